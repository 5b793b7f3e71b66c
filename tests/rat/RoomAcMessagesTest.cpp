// Texts of the room-acoustic error and warning codes.
#include <gtest/gtest.h>

#include <string>

#include "mlib/mlib.h"
#include "rat/RoomAcMessages.h"

using namespace mlib;

TEST(RoomAcMessages, TablesByCode)
{
    // The arrays are indexed by code: error codes run from 0 to 8 and warning codes from 0 to 7,
    // with code 0 meaning none.
    const char* errors[] = {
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
    const char* warnings[] = {
        "No warning.",
        "Lateral parameters require a different microphone type.",
        "Binaural parameters require a different microphone type.",
        "Strength calculation disabled due to reference energy band mismatch.",
        "MTF-based parameter calculation disabled due to band mismatch.",
        "STIr calculation disabled due to lack of calibration.",
        "Impulse response should be at least 1 second long for STI calculation.",
        "Speech spectrum has unexpected value(s).",
    };
    // Each code must match in both the raw table and the text function.
    for (int k = 0; k < 9; ++k) {
        EXPECT_STREQ(RoomAcErrorMessages[k], errors[k]);
        EXPECT_EQ(RoomAcErrorText(k), errors[k]);
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_STREQ(RoomAcWarningMessages[k], warnings[k]);
        EXPECT_EQ(RoomAcWarningText(k), warnings[k]);
    }
    // Codes are truncated toward zero.
    EXPECT_EQ(RoomAcErrorText(6.9), errors[6]);
}

TEST(RoomAcMessages, UnknownCodesAreNamed)
{
    // Codes outside the table, below or above it, give "Unknown error N"; the warning function
    // uses the word "error" as well.
    EXPECT_EQ(RoomAcErrorText(9), "Unknown error 9");
    EXPECT_EQ(RoomAcErrorText(-1), "Unknown error -1");
    EXPECT_EQ(RoomAcWarningText(8), "Unknown error 8");
    // A formatted error list starts with a header line and ends each message with a newline.
    EXPECT_EQ(FormatRoomAcErrors(BR(12)), "Error in room ac. parameter calculation.\nUnknown error 12\n");
}

TEST(RoomAcMessages, MessagesFromCodeVectors)
{
    EXPECT_EQ(FormatRoomAcErrors(BR(6)),
              "Error in room ac. parameter calculation.\nInvalid parameter calculation limit, RTuser.\n");
    // Each warning code in the vector gives one line under the header, in the given order.
    EXPECT_EQ(FormatRoomAcWarnings(BR(1, 4)),
              "Warning(s) given in room ac. parameter calculation:\n"
              "Lateral parameters require a different microphone type.\n"
              "MTF-based parameter calculation disabled due to band mismatch.\n");
    EXPECT_EQ(FormatRoomAcWarnings(BR(0)), "");
    // A leading 0 yields an empty string even when a known warning follows it.
    EXPECT_EQ(FormatRoomAcWarnings(BR(0, 3)), "");
    // Negative, zero and empty error input all format to nothing, although RoomAcErrorText(-1)
    // names code -1.
    EXPECT_EQ(FormatRoomAcErrors(BR(-1)), "");
    EXPECT_EQ(FormatRoomAcErrors(BR(0)), "");
    EXPECT_EQ(FormatRoomAcErrors(M<double>()), "");
}
