#include "chart/PcxEncoder.h"

namespace {

void putWord(std::string& out, std::size_t at, unsigned value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// One plane's line: a run of up to 63 equal bytes is a count byte (0xC0 | n) and the value; a
// single byte below 0xC0 stands for itself, one above needs a count of 1 to be told from a count.
void encodeLine(std::string& out, const std::vector<std::uint8_t>& line)
{
    std::size_t i = 0;
    while (i < line.size()) {
        const std::uint8_t value = line[i];
        std::size_t n = 1;
        while (i + n < line.size() && line[i + n] == value && n < 63)
            ++n;
        if (n > 1 || value >= 0xC0)
            out.push_back(static_cast<char>(0xC0 | n));
        out.push_back(static_cast<char>(value));
        i += n;
    }
}

}  // namespace

std::string PcxEncoder::Encode(int width, int height, const std::vector<std::uint8_t>& rgb)
{
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return {};
    const std::size_t bytesPerLine = static_cast<std::size_t>(width + (width & 1));
    std::string out(128, '\0');
    out[0] = 0x0A;  // ZSoft
    out[1] = 5;     // version 3.0 and later: 24-bit colour allowed
    out[2] = 1;     // run-length encoding
    out[3] = 8;     // bits per pixel and plane
    putWord(out, 8, static_cast<unsigned>(width - 1));
    putWord(out, 10, static_cast<unsigned>(height - 1));
    putWord(out, 12, 96);
    putWord(out, 14, 96);
    out[65] = 3;
    putWord(out, 66, static_cast<unsigned>(bytesPerLine));
    putWord(out, 68, 1);  // colour
    out.reserve(out.size() + rgb.size() / 2);
    std::vector<std::uint8_t> line(bytesPerLine, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int plane = 0; plane < 3; ++plane) {
            for (int x = 0; x < width; ++x)
                line[static_cast<std::size_t>(x)] = row[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(plane)];
            encodeLine(out, line);
        }
    }
    return out;
}
