#pragma once
// A picture as a ZSoft PCX file (version 5): 24-bit colour as three 8-bit planes (red, green,
// blue) per scan line, run-length encoded. Lines are padded to an even byte count, as readers
// expect; runs never cross a plane's line, so a reader may decode plane by plane.
#include <cstdint>
#include <string>
#include <vector>

class PcxEncoder {
public:
    // rgb: width * height pixels of three bytes, row after row from the top. Empty for a picture
    // of no pixels, more than 65535 on a side, or pixels that do not match the size.
    static std::string Encode(int width, int height, const std::vector<std::uint8_t>& rgb);
};
