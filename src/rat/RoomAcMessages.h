#pragma once
// The texts of the room-acoustic computation's error and warning codes, and the message texts
// built from a vector of codes.
#include <string>

#include "mlib/M.h"

// Indexed by the code: errors 0 .. 8, warnings 0 .. 7.
extern const char* const RoomAcErrorMessages[9];
extern const char* const RoomAcWarningMessages[8];

// The text of one code (truncated toward zero first); a code outside its table gives
// "Unknown error %d" with the truncated code.
std::string RoomAcErrorText(double code);
std::string RoomAcWarningText(double code);

// When the first code is above 0: "Error in room ac. parameter calculation.\n" followed by the
// text and "\n" of every code in order; otherwise (also for an empty vector) the empty text.
std::string FormatRoomAcErrors(const mlib::M<double>& codes);
// The same for warnings, under "Warning(s) given in room ac. parameter calculation:\n".
std::string FormatRoomAcWarnings(const mlib::M<double>& codes);
