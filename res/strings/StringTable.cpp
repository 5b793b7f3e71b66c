// The program's string table: message texts by id, as the dialogs show them (typos included).
// Ids are grouped by who uses them; keep each group in ascending order.
#include "framework/AfxStrings.h"

// Declared extern because a const object at namespace scope otherwise has internal linkage and
// could not be reached from other files. The element count comes from the initializer, so adding a
// line here adds an entry. Adjacent string literals, as in the longer messages, join into one text
// at compile time, so breaking a message over source lines adds no characters; only the \n escapes
// put line breaks in the text. Texts with %s take a single printf-style string argument, while %1
// and %2 are numbered inserts, so each text must be formatted in the style its own placeholders
// use.
extern const StringTableEntry kStringTable[] = {
    // ---- shell: command prompts ("status line text\ntool tip") ----
    {32791, "Start a measurement\nStart"},
    {32793, "Start a new measurement (CTRL+G)\nStart"},
    {32801, "Cancel the running measurement\nCancel"},
    {32803, "Show the volume and input levels\nLevels"},
    {32806, "Delete the previous plots on a new measurement\nDel. prev."},
    {32821, "Save plot and plotwindow configuration file\nSave plot to file"},
    {32836, "Frequency response settings\nFreq. settings"},
    {32851, "Overlay - hold plotted curves\nOverlay"},
    {32862, "Phase response settings\nPhase settings"},
    {32866, "Waterfall settings\nWaterfall"},
    {32872, "Time data settings\nTime settings"},
    {32875, "Open a measurement file\nOpen"},
    {32885, "Curve styles and colors\nStyles"},
    {32905, "Group delay settings\nGroup delay"},
    {32913, "Smoothing of active plot\nSmoothing"},
    {32924, "Logarithmic horizontal axis\nLog"},
    {32925, "Divide using reference measurement as divisor\nDivide"},
    {32926, "Update memory reference meas. on new meas.\nUpdate ref."},
    {32927, "Microphone compensation of frequency response (magnitude)\nMic. comp."},
    {32928, "Guidelines for frequency response (magnitude)\nGuidelines"},
    {32961, "Erase curves\nErase"},
    {32969, "Show the legend\nLegend"},
    {32970, "Show the gridlines\nGrid"},
    {32982, "Test the levels\nTest levels"},
    {32985, "Show the title\nTitle"},
    {32986, "Show the footer\nFooter"},
    {32987, "Show the axis titles\nAxis titles"},
    {32991, "Invert frequency response (complex)\nInvert"},
    {32997, "Solo active measurement curve\nSolo"},
    {33038, "Show the cursor\nCursor"},
    {33040, "Enable OpenGL if active plot is 3D\nOpenGL"},
    {33048, "Set new X-axis (samples, ms, meter, feet)\nX-axis"},
    {33050, "Increase filter frequency\nFilter +"},
    {33051, "Decrease filter frequency\nFilter -"},
    {33052, "Filter settings\nFilter"},
    {33053, "Set new Y-axis (linear, squared, dB)\nY-axis"},
    {33098, "New instance of Tavelo\nNew"},
    {33099, "Print all plots\nPrint all"},
    {33101, "Add curve(s)\nAdd curve"},
    {33104, "Reference measurement used for division (complex)\nReference"},
    {33111, "Start or stop the animation\nAnimate"},
    {33125, "Calculate reverb times (RT-60)\nRT-60"},
    {33158, "Measurement settings\nSettings"},
    {33159, "Show the cursor value\nCursor value"},
    {33267, "Background color\nBackground"},
    {33271, "Show the marker\nMarker"},
    {32781, "Sound card settings\nSound card"},
    {57600, "Open a new plot window\nNew window"},
    {57601, "Open from File\nOpen"},
    {57604, "Save the active measurement as\nSave as"},
    {57606, "Print Setup\nPrint setup"},
    {57616, "Open this document\nRecent file"},
    {57634, "Copy the plot\nCopy"},

    // ---- shell: messages ----
    {34434, "Select a document window to measure in"},
    // The maker's support page that the About box's "&Support" opens.
    {34447, "https://tavelo.quorin.example/support"},
    {62500, "You have decided not to use the Startup Help. \nYou can enable the Startup Help feature again from the Help menu (Help->Startup Help...). \nThe Startup Help helps you access the most essential information on how to use Tavelo and helps you select the setup you need for your type of measurement."},

    // ---- plot settings: smoothing ----
    {34528, "Smoothing Error. The Octave Fraction Bandwidth does not have a correct value."},
    {34529, "Smoothing Error. The number of points per bandwidth is not correct."},
    {34530, "Smoothing Error. The start octave division value is invalid."},
    {34531, "Smoothing Error. The constant bandwidth value is invalid."},

    // ---- plot settings: time window and frequency domain ----
    {34480, "The length of the fourier transform is less than the time window.  Increase the fourier transform size or decrease the time window."},
    {34481, "The length of the fourier transform is less than the reference time window.  Increase the fourier transform size or decrease the time window for the reference measurement."},
    {34510, "The specified file does not exist"},
    {34512, "Could not open the reference measurement file: '%s'.\nPlease select a valid reference file in Plot->Plot Type Settings->General Frequency Domain..."},
    {34533, "Reference Measurement Time Window"},

    // ---- shell: measurement information ----
    {34532, "No active measurement available."},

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

    // ---- engine: sound card settings and levels window ----
    {34458, "The file extension for the save to disk filename has been changed to '.wav'."},
    {62502, "Note that the recommended setting is 'Stereo', and should not be changed unless the sound card only "
            "supports mono full duplex."},
    {62503, "It is not possible to adjust the volume because calibration is turned on, and a change in the volume will "
            "affect the calibration.\n\nTo set the volume, you can either turn off the calibration from "
            "'Measurement->Calibration....' In this dialog, make sure the check box '%s' is NOT checked. \n\nNote: If "
            "you get this message while setting the level during calibration, you can avoid this message by first "
            "clicking the 'Test Levels' button. \n\nIf you want the level calibration to be valid for any volume "
            "settings, go to 'Measurement->Calibration...' and make sure the mixer gain steps are calibrated."},
    // ---- setups: selection dialogs ----
    {34466, "Could not open the file %1 for writing."},
    {34469, "Do you want to delete the selected setup?"},
    {34470, "Could not delete this setup."},
    {34476, "Warning: the setups directory is empty"},
    {34492, "Please select a setup."},
    {62494, "The post-processing setup name field is empty. Please type a name."},
    {62495, "The measurement setup name field is empty. Please type a name."},
    {62497, "You have specified a new %1 setup name,\nbut '%2' already exists.\nDo you want to overwrite?"},
    {62491, "Note that the measurement setup has to be saved in order for this settings to be changed. This is "
            "because when a new measurement setup is loaded, this setting is reset to the setting in the specified "
            "measurement setup."},
};

// Counts the entries by dividing the array's total size by the size of one entry: with n entries
// of s bytes each, the total is n·s bytes and the quotient is n. The count therefore follows any
// added or removed line without edits. It is extern const for the same linkage reason as the
// table. It has to stay in this file after the definition, because sizeof needs the array's
// complete type and length.
extern const unsigned kStringTableSize = sizeof(kStringTable) / sizeof(kStringTable[0]);
