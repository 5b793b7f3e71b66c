/*
 * Maps numeric room-acoustic error and warning codes to fixed texts, and builds a multi-line
 * message from a vector of codes. The single-code text functions and both formatters share one
 * lookup, which truncates a code toward zero and checks it against its table's length. The
 * formatters return nothing unless the first code is positive; then they list every code, later
 * zero codes included.
 */
#include "rat/RoomAcMessages.h"

#include <cmath>

#include "mlib/Text.h"

const char* const RoomAcErrorMessages[9] = {
    "No error.",
    "Two impulse responses required for this microphone type.",
    "Too short impulse response for required calculation.",
    "Could not detect start of primary impulse response.",
    "Could not detect start of secondary impulse response.",
    "Invalid parameter calculation limit.",
    "Invalid parameter calculation limit, RTuser.",
    "Invalid parameter calculation limit, LF.",
    "Invalid parameter calculation limit, ST1.",
};

const char* const RoomAcWarningMessages[8] = {
    "No warning.",
    "Lateral parameters require a different microphone type.",
    "Binaural parameters require a different microphone type.",
    "Strength calculation disabled due to reference energy band mismatch.",
    "MTF-based parameter calculation disabled due to band mismatch.",
    "STIr calculation disabled due to lack of calibration.",
    "Impulse response should be at least 1 second long for STI calculation.",
    "Speech spectrum has unexpected value(s).",
};

namespace {

// Truncation makes 2.7 give index 2 and -0.5 give 0, so -0.5 maps to the table's first text. A
// code of -1, or 9 on the error table, falls through to the unknown text.
std::string lookup(const char* const* table, int size, double code)
{
    const double k = std::trunc(code);
    if (k >= 0 && k < size)
        return table[static_cast<int>(k)];
    return mlib::formatText("Unknown error %d", k);
}

std::string format(const char* heading, const char* const* table, int size, const mlib::M<double>& codes)
{
    // Only the first code decides. Codes [0 3] give the empty text although 3 is an error, while
    // [3 0] lists both. A NaN first code also gives the empty text, since the comparison is false.
    if (codes.isempty() || !(codes(1) > 0))
        return std::string();
    std::string text = heading;
    for (int k = 1; k <= codes.numel(); ++k) {
        text += lookup(table, size, codes(k));
        text += '\n';
    }
    return text;
}

}  // namespace

// The sizes passed here must match the array lengths declared above, because lookup indexes the
// table with any value below the size.
std::string RoomAcErrorText(double code) { return lookup(RoomAcErrorMessages, 9, code); }

std::string RoomAcWarningText(double code) { return lookup(RoomAcWarningMessages, 8, code); }

std::string FormatRoomAcErrors(const mlib::M<double>& codes)
{
    return format("Error in room ac. parameter calculation.\n", RoomAcErrorMessages, 9, codes);
}

std::string FormatRoomAcWarnings(const mlib::M<double>& codes)
{
    return format("Warning(s) given in room ac. parameter calculation:\n", RoomAcWarningMessages, 8, codes);
}
