/*
 * Parses wizard text fields from a stream. readKey and readInt throw InvalidConfigFileException
 * when the stream failed before or during their read. readString and readText check only
 * beforehand and clear the end and fail bits afterwards, so the next read can go on. readFile
 * loads a whole file with normalized line ends.
 */
#include "setups/WizardText.h"

#include <fstream>
#include <istream>
#include <sstream>

#include "core/InvalidConfigFileException.h"
#include "platform/StoredPath.h"

namespace wizard_text {

namespace {
// Stops at eof too: peek then sets the eof bit and good() turns false.
void skipSpace(std::istream& is)
{
    while (is.good()) {
        const int c = is.peek();
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return;
        is.get();
    }
}

void check(std::istream& is)
{
    if (is.fail())
        throw InvalidConfigFileException();
}
}  // namespace

bool atEnd(std::istream& is)
{
    if (is.fail())
        return false;
    skipSpace(is);
    return is.peek() == std::char_traits<char>::eof();
}

void readKey(std::istream& is)
{
    // The word is dropped unchecked; only a failed read throws.
    std::string word;
    is >> word;
    check(is);
}

long long readInt(std::istream& is)
{
    long long v = 0;
    is >> v;
    check(is);
    return v;
}

CString readString(std::istream& is)
{
    check(is);
    skipSpace(is);
    std::string value;
    // skipSpace crosses line ends, so an empty value line yields the next line's text unless that
    // begins with '[', which stays for the next key.
    if (is.peek() == '[')
        return CString();
    for (int c = is.get(); c != std::char_traits<char>::eof() && c != '\n'; c = is.get())
        if (value.size() < 1024)
            value += static_cast<char>(c);
    is.clear(is.rdstate() & ~std::ios::eofbit & ~std::ios::failbit);
    while (!value.empty() && value.back() == '\r')
        value.pop_back();
    return CString(value);
}

CString readText(std::istream& is)
{
    check(is);
    skipSpace(is);
    std::string text;
    bool lineStart = true;
    for (;;) {
        const int next = is.peek();
        // Ends at eof or at a '[' that begins a line: "a\r\nb\n[Next]" gives "a\nb" and leaves the
        // stream at '['.
        if (next == std::char_traits<char>::eof() || (lineStart && next == '['))
            break;
        const char c = static_cast<char>(is.get());
        if (c == '\r')
            continue;   // line ends read as LF, however many CRs they carry
        text += c;
        lineStart = c == '\n';
    }
    is.clear(is.rdstate() & ~std::ios::eofbit & ~std::ios::failbit);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return CString(text);
}

std::string normalizeLineEnds(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            size_t j = i;
            while (j < text.size() && text[j] == '\r')
                ++j;
            // Only the last one or two CRs before an LF are dropped, so in a longer run the
            // earlier CRs stay: "a\r\r\r\nb" gives "a\r\nb".
            if (j < text.size() && text[j] == '\n' && j - i <= 2) {
                i = j - 1;   // CR LF and CR CR LF read as LF
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool readFile(const CString& path, std::string& content)
{
    std::ifstream in(StoredPath::Resolve(path.str()), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        return false;
    content = normalizeLineEnds(ss.str());
    return true;
}

CString toCrLf(const CString& text)
{
    std::string out;
    for (char c : text.str()) {
        if (c == '\r')
            continue;
        // Every CR is dropped and one put before each LF: "a\r\r\nb" gives "a\r\nb", and a lone CR
        // vanishes.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return CString(out);
}

CString toLf(const CString& text)
{
    std::string out;
    for (char c : text.str())
        if (c != '\r')
            out += c;
    return CString(out);
}

}  // namespace wizard_text
