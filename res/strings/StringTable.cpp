// The program's string table: message texts by id, as the dialogs show them (typos included).
// Ids are grouped by who uses them; keep each group in ascending order.
#include "framework/AfxStrings.h"

extern const StringTableEntry kStringTable[] = {
    // ---- plot settings: smoothing ----
    {34528, "Smoothing Error. The Octave Fraction Bandwidth does not have a correct value."},
    {34529, "Smoothing Error. The number of points per bandwidth is not correct."},
    {34530, "Smoothing Error. The start octave division value is invalid."},
    {34531, "Smoothing Error. The constant bandwidth value is invalid."},

    // ---- core: save dialogs ----
    {62505, "Changes to the default settings will not change the current settings of the 'Save' dialog.\n"
            "To update, close the 'Save' dialog box clicking 'Cancel' and then open it again."},

    // ---- framework: data exchange and validation ----
    {61712, "Please enter an integer."},
    {61713, "Please enter a number."},
    {61714, "Please enter an integer between %1 and %2."},
    {61715, "Please enter a number between %1 and %2."},
    {61716, "Please enter no more than %1 characters."},

    // ---- setups: measurement settings ----
    {62498, "Measurement Settings"},
    {62508, "Warning. The sound card name that is specified in this setup is not found. This may be because:\n\n"
            "Your sound card is given a different name in your operating system. If this is the case, you must "
            "select the appropriate settings in step 1, 2 and 3 in the dialog box displayed when you close this "
            "message ('Measurement->Sound Card...').\n\nOr the correct sound card may not be connected.\n\n"
            "After connecting the sound card, reload the setup."},
};

extern const unsigned kStringTableSize = sizeof(kStringTable) / sizeof(kStringTable[0]);
