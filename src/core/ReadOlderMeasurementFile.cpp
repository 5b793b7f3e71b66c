#include "core/ReadOlderMeasurementFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/LittleEndian.h"
#include "core/PlausibleSamplingFrequency.h"
#include "platform/StoredPath.h"

namespace {

// Buffered reading of a text file: lines (LF or CR LF) and then numbers as scanf("%f") reads
// them, in the C locale.
class TextReader {
public:
    explicit TextReader(std::FILE* f) : f_(f) {}

    bool getLine(std::string& line)
    {
        line.clear();
        bool any = false;
        for (;;) {
            if (pos_ == buf_.size() && !fill())
                break;
            any = true;
            const char c = buf_[pos_++];
            if (c == '\n')
                break;
            line.push_back(c);
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return any;
    }

    // The next number; false at the end of the file or at text that is no number.
    bool getNumber(double& v)
    {
        for (;;) {
            while (pos_ < buf_.size() && isSpace(buf_[pos_]))
                ++pos_;
            if (pos_ < buf_.size())
                break;
            if (!fill())
                return false;
        }
        // Keep a whole number in the buffer.
        if (buf_.size() - pos_ < 256 && !eof_) {
            buf_.erase(0, pos_);
            pos_ = 0;
            while (buf_.size() < 256 && fill(false)) {
            }
        }
        const char* p = buf_.data() + pos_;
        const char* end = buf_.data() + buf_.size();
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negative = *p == '-';
            ++p;
        }
        const auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc() || (p < end && (*p == '+' || *p == '-')))
            return false;
        if (negative)
            v = -v;
        pos_ = static_cast<size_t>(r.ptr - buf_.data());
        return true;
    }

    // True when nothing but white space is left.
    bool atEnd()
    {
        for (;;) {
            while (pos_ < buf_.size() && isSpace(buf_[pos_]))
                ++pos_;
            if (pos_ < buf_.size())
                return false;
            if (!fill())
                return true;
        }
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f'; }

    // Appends the next block; with replace (the default) the consumed part is dropped first.
    bool fill(bool replace = true)
    {
        if (eof_)
            return false;
        if (replace) {
            buf_.erase(0, pos_);
            pos_ = 0;
        }
        char block[1 << 16];
        const size_t n = std::fread(block, 1, sizeof block, f_);
        if (n == 0) {
            eof_ = true;
            return false;
        }
        buf_.append(block, n);
        return true;
    }

    std::FILE* f_;
    std::string buf_;
    size_t pos_ = 0;
    bool eof_ = false;
};

// atof in the C locale: the leading number of the text, 0 when there is none.
double leadingNumber(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    double v = 0.0;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (r.ec != std::errc())
        return 0.0;
    return negative ? -v : v;
}

// The next line that is not a comment line (one that starts with "#" and holds no other "#").
bool nextValueLine(TextReader& in, std::string& line)
{
    while (in.getLine(line)) {
        if (!line.empty() && line[0] == '#' && line.find('#', 1) == std::string::npos)
            continue;
        return true;
    }
    return false;
}

int readText(std::FILE* f, mlib::M<double>& format, CString& comment, double& fs, mlib::M<double>& data)
{
    TextReader in(f);
    std::string line;
    if (!in.getLine(line) || line != "#Tavelo datafile")
        return kOlderFileNotText;
    double v[8] = {};   // version, averages, order, fs, recording bits, playing bits, level, channel
    for (int i = 0; i < 8; ++i) {
        if (!nextValueLine(in, line))
            return kOlderFileOtherError;
        v[i] = leadingNumber(line);
        if (i == 0 && v[0] > 1)
            return kOlderFileBadTextVersion;
    }
    if (!nextValueLine(in, line))
        return kOlderFileOtherError;
    const std::string text = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
    nextValueLine(in, line);   // the end-of-header line

    std::vector<double> samples;
    double x = 0.0;
    while (in.getNumber(x)) {
        // "nan" and "inf" read as numbers, but no measurement holds them.
        if (!std::isfinite(x))
            return kOlderFileNotText;
        samples.push_back(x);
    }
    if (std::ferror(f))
        return kOlderFileOtherError;   // a read error is no end of the data
    // Text that is no number ("1,5") is damage, not the end of the data: loading the samples
    // before it would pass off part of the measurement as the whole.
    if (!in.atEnd())
        return kOlderFileNotText;
    if (!IsPlausibleSamplingFrequency(v[3]))
        return kOlderFileNotText;

    format = mlib::M<double>::fromRow({v[2], v[1], v[7], v[6], v[4], v[5]});
    comment = CString(text);
    fs = v[3];
    data = mlib::M<double>::fromCol(std::move(samples));
    return kOlderFileRead;
}

int readBinaryV1(std::FILE* f, mlib::M<double>& format, CString& comment, double& fs, mlib::M<double>& data)
{
    uint64_t size = 0;
    if (::fseeko(f, 0, SEEK_END) == 0) {
        const off_t end = ::ftello(f);
        size = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
    std::rewind(f);
    uint8_t h[40];
    if (std::fread(h, 1, 4, f) != 4 || std::memcmp(h, "TAVL", 4) != 0)
        return kOlderFileNotBinary;
    if (std::fread(h + 4, 1, 4, f) != 4)
        return kOlderFileOtherError;
    if (le::GetU32(h + 4) > 1)
        return kOlderFileBadBinaryVersion;
    if (std::fread(h + 8, 1, 32, f) != 32)
        return kOlderFileOtherError;
    const uint32_t averages = le::GetU32(h + 8);
    const uint32_t order = le::GetU32(h + 12);
    const uint32_t rate = le::GetU32(h + 16);
    const uint32_t recBits = le::GetU32(h + 20);
    const uint32_t playBits = le::GetU32(h + 24);
    const int32_t level = le::GetI32(h + 28);   // dB, below full scale: stored from a signed value
    const uint32_t channel = le::GetU32(h + 32);
    const uint32_t commentLength = le::GetU32(h + 36);

    uint64_t left = size > 40 ? size - 40 : 0;
    if (static_cast<uint64_t>(commentLength) + 1 > left)
        return kOlderFileOtherError;
    std::string text(commentLength + 1, '\0');
    if (std::fread(text.data(), 1, text.size(), f) != text.size())
        return kOlderFileOtherError;
    text.resize(std::strlen(text.c_str()));
    left -= static_cast<uint64_t>(commentLength) + 1;

    if (order > 31 || !IsPlausibleSamplingFrequency(rate))
        return kOlderFileOtherError;
    const uint64_t n = (1ull << order) - 1;
    if (n * 4 > left)
        return kOlderFileOtherError;
    std::vector<float> raw(n);
    if (std::fread(raw.data(), 4, n, f) != n)
        return kOlderFileOtherError;
    le::FixF32ArrayInPlace(raw.data(), n);
    for (float v : raw)
        if (!std::isfinite(v))
            return kOlderFileOtherError;
    std::vector<double> samples(raw.begin(), raw.end());

    format = mlib::M<double>::fromRow({static_cast<double>(order), static_cast<double>(averages),
                                       static_cast<double>(channel), static_cast<double>(level),
                                       static_cast<double>(recBits), static_cast<double>(playBits)});
    comment = CString(text);
    fs = rate;
    data = mlib::M<double>::fromCol(std::move(samples));
    return kOlderFileRead;
}

}  // namespace

int ReadOlderMeasurementFile(const CString& fileName, mlib::M<double>& format, CString& comment,
                             double& samplingFrequency, mlib::M<double>& data)
{
    std::FILE* f = std::fopen(StoredPath::Resolve(fileName.str()).c_str(), "rb");
    if (!f)
        return kOlderFileCannotOpen;
    CString kind = fileName.Right(3);
    kind.MakeUpper();
    int result = kOlderFileOtherError;
    if (kind == "TVX")
        result = readBinaryV1(f, format, comment, samplingFrequency, data);
    else if (kind == "TVT")
        result = readText(f, format, comment, samplingFrequency, data);
    std::fclose(f);
    return result;
}
