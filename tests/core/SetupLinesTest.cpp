// Setup-file lines: the bytes each writer produces, positional reading (empty values, over-long
// values, failures), multi-line entries, keyed lookup and replacing one key line in a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include "core/SetupLines.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "platform/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// A fresh scratch folder for each test name, so files from earlier runs don't interfere.
std::string folder(const char* name) { return freshScratchFolder("setuplines", name).string(); }

void writeBytes(const std::string& path, const std::string& bytes)
{
    // Binary mode, so the test's LF and CR LF bytes reach the file untranslated.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts a CR before every LF: "a\nb" becomes "a\r\nb".
std::string toCrlf(const std::string& s)
{
    std::string o;
    for (char c : s) {
        if (c == '\n')
            o += '\r';
        o += c;
    }
    return o;
}

// A stream locale that writes and reads "1,5": setup files must not follow it.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

}  // namespace

TEST(SetupLineWriters, WriteOneLineEachInTheCLocale)
{
    struct Case {
        const char* what;
        std::function<void(std::ostream&)> write;
        const char* bytes;
    };
    // The smallest int is spelled -2147483647 - 1 because 2147483648 doesn't fit in an int.
    // Doubles use six significant digits in the shortest form: 0.1234567 gives 0.123457, 1234567
    // gives 1.23457e+06 and 0.00001 gives 1e-05. CR LF and LF both become {:+:}, a lone CR stays,
    // and WriteSetupEntry writes its text unchanged.
    const Case cases[] = {
        {"int", [](std::ostream& o) { WriteSetupInt("MainAvgNo", 16, o); }, "[MainAvgNo]\t16\n"},
        {"negative int", [](std::ostream& o) { WriteSetupInt("K", -2147483647 - 1, o); }, "[K]\t-2147483648\n"},
        {"bool true", [](std::ostream& o) { WriteSetupBool("K", true, o); }, "[K]\t1\n"},
        {"bool false", [](std::ostream& o) { WriteSetupBool("K", false, o); }, "[K]\t0\n"},
        {"double integral", [](std::ostream& o) { WriteSetupDouble("Fs", 48000.0, o); }, "[Fs]\t48000\n"},
        {"double 6 digits", [](std::ostream& o) { WriteSetupDouble("K", 0.1234567, o); }, "[K]\t0.123457\n"},
        {"double small", [](std::ostream& o) { WriteSetupDouble("K", 0.00001, o); }, "[K]\t1e-05\n"},
        {"double large", [](std::ostream& o) { WriteSetupDouble("K", 1234567.0, o); }, "[K]\t1.23457e+06\n"},
        {"float", [](std::ostream& o) { WriteSetupFloat("K", 0.1f, o); }, "[K]\t0.1\n"},
        {"float negative", [](std::ostream& o) { WriteSetupFloat("K", -2.5f, o); }, "[K]\t-2.5\n"},
        {"string line breaks", [](std::ostream& o) { WriteSetupString("T", "a\r\nb\nc", o); }, "[T]\ta{:+:}b{:+:}c\n"},
        {"lone CR kept", [](std::ostream& o) { WriteSetupString("T", "a\rb", o); }, "[T]\ta\rb\n"},
        {"empty string", [](std::ostream& o) { WriteSetupString("T", "", o); }, "[T]\t\n"},
        {"entry unchanged", [](std::ostream& o) { WriteSetupEntry("T", "a\nb", o); }, "[T]\ta\nb\n"},
    };
    // Each writer runs on a default stream and on a decimal-comma stream, and both must give the
    // same bytes, so the writers never use the stream's locale.
    for (const Case& c : cases) {
        std::ostringstream plain, comma;
        comma.imbue(std::locale(std::locale::classic(), new CommaPunct));
        c.write(plain);
        c.write(comma);
        EXPECT_EQ(plain.str(), c.bytes) << c.what;
        EXPECT_EQ(comma.str(), c.bytes) << c.what << " (decimal-comma stream)";
    }
}

TEST(SetupLineWriters, PrecisionIsCappedPerType)
{
    std::ostringstream o;
    // At precision 17 a plain stream would print 0.1f as 0.100000001490116 and 0.1 as
    // 0.10000000000000001. The writers print 0.1 for both, so a high precision is capped per type.
    o.precision(17);
    WriteSetupFloat("F", 0.1f, o);
    WriteSetupDouble("D", 0.1, o);
    EXPECT_EQ(o.str(), "[F]\t0.1\n[D]\t0.1\n");
    std::ostringstream p;
    p.precision(10);
    // A lower requested precision is kept: 10 digits give 3.141592654.
    WriteSetupDouble("D", 3.14159265358979, p);
    EXPECT_EQ(p.str(), "[D]\t3.141592654\n");
}

TEST(SetupLineReaders, SectionRoundTripsWithLfAndCrlf)
{
    std::ostringstream o;
    WriteSetupInt("MainSeqOrder", 16, o);
    WriteSetupBool("MLS_PreEmphasis", true, o);
    WriteSetupFloat("Gain", -3.25f, o);
    WriteSetupDouble("Fs", 0.00001, o);
    WriteSetupString("Name", "", o);
    WriteSetupString("Comment", "two words\nand a line", o);
    WriteSetupInt("Last", -7, o);
    for (const std::string& text : {o.str(), toCrlf(o.str())}) {
        std::istringstream in(text);
        EXPECT_EQ(ReadNextSetupInt(in), 16);
        EXPECT_TRUE(ReadNextSetupBool(in));
        EXPECT_EQ(ReadNextSetupFloat(in), -3.25f);
        EXPECT_DOUBLE_EQ(ReadNextSetupDouble(in), 0.00001);
        EXPECT_EQ(ReadNextSetupString(in), "");
        // The positional string reader hands back the {:+:} marker as it stands; it doesn't turn
        // it back into line breaks.
        EXPECT_EQ(ReadNextSetupString(in), "two words{:+:}and a line");
        EXPECT_EQ(ReadNextSetupInt(in), -7);
        // Reading past the last line throws rather than returning a default.
        EXPECT_THROW(ReadNextSetupInt(in), InvalidConfigFileException);   // no line left
    }
}

TEST(SetupLineReaders, EmptyValueIsFollowedByTheNextKey)
{
    // The LF, the CR LF and the no-final-newline texts must all read the same.
    for (const std::string text : {"[A]\t\n[B]\tx\n", "[A]\t\r\n[B]\tx\r\n", "[A]\t\n[B]\tx"}) {
        // As a section reader does it: key word, blanks and line ends, then the value.
        std::istringstream in(text);
        std::string key;
        in >> key >> std::ws;
        // std::ws has already eaten the tab and the line end, so the stream stands on the next
        // key's '['. ReadSetupValue returns "" there without consuming anything, which lets the
        // next >> read "[B]".
        EXPECT_EQ(ReadSetupValue(in), "");
        EXPECT_FALSE(in.fail());
        in >> key >> std::ws;
        EXPECT_EQ(key, "[B]");
        EXPECT_EQ(ReadSetupValue(in), "x");
        EXPECT_FALSE(in.fail());

        std::istringstream again(text);
        EXPECT_EQ(ReadNextSetupString(again), "");
        EXPECT_EQ(ReadNextSetupString(again), "x");
    }
}

TEST(SetupLineReaders, ValuesOfAnyLengthReadWholeAndInPlace)
{
    // Around the length a fixed buffer would hold, and far beyond it: the value reads whole and
    // the next key line is the next read, with LF and CR LF line ends alike.
    for (const size_t length : {size_t{1022}, size_t{1023}, size_t{1024}, size_t{5000}}) {
        const std::string value(length - 1, 'v');
        for (const char* end : {"\n", "\r\n"}) {
            const std::string text = "[A]\t" + value + "w" + end + "[B]\tsecond" + end + "[C]\t7" + end;
            std::istringstream section(text);
            EXPECT_EQ(ReadNextSetupString(section).str(), value + "w") << length;
            EXPECT_EQ(ReadNextSetupString(section), "second") << length;
            EXPECT_EQ(ReadNextSetupInt(section), 7) << length;

            std::istringstream raw(value + "w" + end + "second" + end);
            // The raw read returns all length characters, and the next read begins at the
            // following line.
            EXPECT_EQ(ReadSetupValue(raw).GetLength(), static_cast<int>(length));
            EXPECT_EQ(ReadSetupValue(raw), "second") << length;
        }
    }

    // A line of 100 KiB is no setup the program wrote: the readers refuse it.
    const std::string huge(100 * 1024, 'h');
    std::istringstream section("[A]\t" + huge + "\n[B]\tsecond\n");
    // A 100 KiB value is refused in three ways: the positional reader throws, the raw reader
    // returns "" with failbit set, and the keyed reader throws.
    EXPECT_THROW(ReadNextSetupString(section), InvalidConfigFileException);
    std::istringstream raw(huge + "\n");
    EXPECT_EQ(ReadSetupValue(raw), "");
    EXPECT_TRUE(raw.fail());
    std::istringstream keyed("[A]\t" + huge + "\n");
    CString v;
    EXPECT_THROW(ReadSetupLineValue(keyed, "A", v), InvalidConfigFileException);
    // 64 KiB itself still reads.
    std::istringstream atBound("[A]\t" + std::string(64 * 1024, 'b') + "\n[B]\tsecond\n");
    // Exactly 64 KiB still reads whole, and the next key follows it.
    EXPECT_EQ(ReadNextSetupString(atBound).GetLength(), 64 * 1024);
    EXPECT_EQ(ReadNextSetupString(atBound), "second");
}

TEST(SetupLineReaders, ValueStatesFollowTheStream)
{
    std::istringstream failed("text\n");
    failed.setstate(std::ios::failbit);
    // A stream already failed returns "" and stays failed.
    EXPECT_EQ(ReadSetupValue(failed), "");
    EXPECT_TRUE(failed.fail());

    std::istringstream atEnd("");
    atEnd.get();   // sets end of file (and fail)
    atEnd.clear(std::ios::eofbit);
    // With only eofbit set, the read returns "" and clears the state to good.
    EXPECT_EQ(ReadSetupValue(atEnd), "");
    EXPECT_TRUE(atEnd.good());   // cleared, so a tolerant caller goes on

    std::istringstream bracket("[Key]\t1\n");
    // A value that would start with '[' is read as empty, and the stream position doesn't move
    // from 0.
    EXPECT_EQ(ReadSetupValue(bracket), "");
    EXPECT_EQ(bracket.tellg(), 0);

    std::istringstream nothing("");
    EXPECT_EQ(ReadSetupValue(nothing), "");
    // An empty stream leaves failbit set but eofbit clear.
    EXPECT_TRUE(nothing.fail());
    EXPECT_FALSE(nothing.eof());
}

TEST(SetupLineReaders, BoolIsTrueOnlyForOne)
{
    // Only a value of 1 is true. "+1" counts as 1, and blanks and line ends before the number are
    // skipped. "2", "0" and "-1" are false without setting failbit.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {" \n 1\n", true}, {"2", false},
                                                  {"0", false}, {"-1", false}, {"+1", true}};
    for (const auto& [text, expected] : cases) {
        std::istringstream in(text);
        EXPECT_EQ(ReadSetupBool(in), expected) << text;
        EXPECT_FALSE(in.fail()) << text;
    }
    std::istringstream bad("yes");
    // A word that isn't a number returns false and does set failbit.
    EXPECT_FALSE(ReadSetupBool(bad));
    EXPECT_TRUE(bad.fail());
}

TEST(SetupLineReaders, FailedPositionalReadsThrow)
{
    const struct {
        const char* text;
        int kind;   // 0 int, 1 double, 2 bool, 3 string
    } cases[] = {
        {"", 0},                        // missing line
        {"[A]\tabc\n", 0},              // not a number
        {"[A]\t1.5\n", 0},              // not an int
        {"[A]\t99999999999\n", 0},      // out of range
        {"[A]\t\n[B]\t1\n", 0},         // value missing: the next key is no number
        {"A]\t1\n", 0},                 // the reader lost its place
        {"[A]\t1,5\n", 1},              // decimal comma
        {"[A]\t1e999\n", 1},            // out of range
        {"[A]\t\n", 2},
        {"[A]", 1},
        {"", 3},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        switch (c.kind) {
        case 0: EXPECT_THROW(ReadNextSetupInt(in), InvalidConfigFileException) << c.text; break;
        case 1: EXPECT_THROW(ReadNextSetupDouble(in), InvalidConfigFileException) << c.text; break;
        case 2: EXPECT_THROW(ReadNextSetupBool(in), InvalidConfigFileException) << c.text; break;
        default: EXPECT_THROW(ReadNextSetupString(in), InvalidConfigFileException) << c.text; break;
        }
    }
    std::istringstream longKey("[" + std::string(300, 'k') + "]\t1\n");
    // A 300-character key throws even though its value is a good int.
    EXPECT_THROW(ReadNextSetupInt(longKey), InvalidConfigFileException);

    // Numbers ignore the stream's locale too.
    std::istringstream comma("[A]\t2.5\n");
    comma.imbue(std::locale(std::locale::classic(), new CommaPunct));
    // A decimal-comma locale on the stream still reads "2.5" as 2.5.
    EXPECT_EQ(ReadNextSetupDouble(comma), 2.5);
}

TEST(SetupLineReaders, TextBlockAndTextEntry)
{
    // The text entry runs up to the next line that begins with '['. CR LF inside it becomes LF,
    // and the result is both returned and stored in out.
    for (const std::string text : {"[Text]\tline one\nline two\n[Next]\t1\n", "[Text]\tline one\r\nline two\r\n[Next]\t1\r\n"}) {
        std::istringstream in(text);
        CString out;
        EXPECT_EQ(ReadSetupTextEntry(out, in), "line one\nline two");
        EXPECT_EQ(out, "line one\nline two");
        EXPECT_EQ(ReadNextSetupInt(in), 1);
    }
    std::istringstream stopsAtLineStart("a\n[not at line start\nb\n");
    // '[' ends the block only at the start of a line, so "a [b" inside a line is kept.
    EXPECT_EQ(ReadSetupTextBlock(stopsAtLineStart, '['), "a");
    std::istringstream inner("a [b\nc");
    EXPECT_EQ(ReadSetupTextBlock(inner, '['), "a [b\nc");
    std::istringstream empty("");
    CString out = "old";
    // An empty stream throws instead of returning "".
    EXPECT_THROW(ReadSetupTextEntry(out, empty), InvalidConfigFileException);
    std::istringstream keyOnly("[Text]\t");
    // A key with nothing after the tab gives an empty entry.
    EXPECT_EQ(ReadSetupTextEntry(out, keyOnly), "");
}

TEST(SetupLineReaders, LineAgainstExpectedKey)
{
    std::istringstream in("[WindowName]\tPlot A\r\n[PlotNumber]\t3\n[Empty]\n");
    CString v;
    // The CR before the LF is stripped from "Plot A". "[Empty]" has no tab and reads as "".
    ReadSetupLineValue(in, "WindowName", v);
    EXPECT_EQ(v, "Plot A");
    ReadSetupLineValue(in, "PlotNumber", v);
    EXPECT_EQ(v, "3");
    ReadSetupLineValue(in, "Empty", v);
    EXPECT_EQ(v, "");

    // The key check is case-sensitive and needs both brackets, so a missing bracket, an empty line
    // or another key name all throw.
    for (const char* line : {"[WindowName]\tx", "WindowName]\tx", "[WindowName\tx", "", "[Window]\tx"}) {
        std::istringstream s(line);
        EXPECT_THROW(ReadSetupLineValue(s, "windowname", v), InvalidConfigFileException) << line;
        // The first line does match "WindowName", so only the other lines are checked against the
        // exact-case key.
        if (std::string(line).find("[WindowName]") != 0) {
            std::istringstream t(line);
            EXPECT_THROW(ReadSetupLineValue(t, "WindowName", v), InvalidConfigFileException) << line;
        }
    }
}

TEST(SetupKeyLookup, FindsTheNthLineContainingTheKey)
{
    const std::string dir = folder("lookup");
    const std::string path = dir + "/a.tvm";
    writeBytes(path, "[SetupDescription]\ta{:+:}b{:+:}c\r\n"
                     "[Other]\t1\n"
                     "[SetupDescriptionLong]\tsecond\n"
                     "[Ensure_WizardSteps_Files_Exist]\t1\n"
                     "[Short]\t\n");
    CString v;
    // The first line containing the key is used, and {:+:} is expanded to CR LF.
    EXPECT_TRUE(GetSetupKeyValue(path.c_str(), "[SetupDescription]", v));
    EXPECT_EQ(v, "a\r\nb\r\nc");
    // Keys are matched as substrings, so "[SetupDescriptionLong]" counts as the second line
    // containing "SetupDescription". A third line doesn't exist, so the call returns false and
    // clears v.
    EXPECT_TRUE(ReadSetupKeyValue(path.c_str(), "SetupDescription", v, 2));   // substring of another key
    EXPECT_EQ(v, "second");
    EXPECT_FALSE(ReadSetupKeyValue(path.c_str(), "SetupDescription", v, 3));
    EXPECT_EQ(v, "");
    EXPECT_TRUE(GetSetupKeyValue(path.c_str(), "Ensure_WizardSteps_Files_Exist", v));
    EXPECT_EQ(v, "1");
    EXPECT_TRUE(GetSetupKeyValue(path.c_str(), "[Short]", v));
    EXPECT_EQ(v, "");
    // Matching is case-sensitive: a lower-case key finds nothing.
    EXPECT_FALSE(GetSetupKeyValue(path.c_str(), "[setupdescription]", v));   // case-sensitive

    // Stored paths: "$(Setups)", backslashes and letter case.
    StoredPath::SetSetupsRootProvider([dir] { return dir; });
    // "$(Setups)" expands through the provider, backslashes act as separators, and "A.TVM" opens
    // the file written as "a.tvm".
    EXPECT_TRUE(GetSetupKeyValue("$(Setups)\\A.TVM", "[Other]", v));
    EXPECT_EQ(v, "1");
    // The provider is reset to empty so later tests use the default setups root.
    StoredPath::SetSetupsRootProvider({});
}

TEST(SetupKeyLookup, GivesUpAfterTenThousandLines)
{
    const std::string path = folder("many") + "/big.tvq";
    std::string text;
    for (int k = 0; k < 10000; ++k)
        text += "[Filler]\t" + std::to_string(k) + "\n";
    writeBytes(path, text + "[Late]\t1\n");
    CString v;
    EXPECT_FALSE(GetSetupKeyValue(path.c_str(), "[Late]", v));
    EXPECT_TRUE(ReadSetupKeyValue(path.c_str(), "[Filler]", v, 10000));
    EXPECT_EQ(v, "9999");
}

TEST(SetupKeyLookup, UnopenableFileIsReportedOnce)
{
    QueuedPrompts prompts;
    CString v = "stale";
    EXPECT_FALSE(GetSetupKeyValue("/no/such/folder/x.tvm", "[A]", v));
    // An unopenable file returns false, clears v and shows one error box naming the path, with the
    // stop icon.
    EXPECT_EQ(v, "");
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.Find("/no/such/folder/x.tvm"), -1);
    EXPECT_EQ(prompts.asked()[0].type & MB_ICONMASK, static_cast<unsigned>(MB_ICONSTOP));
}

TEST(SetupFileValue, ReplacesOnlyTheFirstMatchingLine)
{
    std::vector<std::string> lines = {"[Guides_EnabledFlagX]\t5", "[Guides_EnabledFlag]\t1", "[Guides_EnabledFlag]\t1"};
    // "[Guides_EnabledFlagX]" doesn't contain "[Guides_EnabledFlag]" because of its closing
    // bracket, so it is passed over. Only the first matching line is changed, and the key is
    // case-sensitive.
    EXPECT_TRUE(ReplaceSetupLineValue(lines, "[Guides_EnabledFlag]", "0"));
    EXPECT_EQ(lines, (std::vector<std::string>{"[Guides_EnabledFlagX]\t5", "[Guides_EnabledFlag]\t0",
                                               "[Guides_EnabledFlag]\t1"}));
    EXPECT_FALSE(ReplaceSetupLineValue(lines, "[guides_enabledflag]", "0"));

    const std::string path = folder("replace") + "/w.tvm";
    const std::string before = "[A]\t1\r\n[Guides_EnabledFlag]\t1\r\n[B]\tx\n[Guides_EnabledFlag]\t1\r\n[C]\t  trailing  ";
    writeBytes(path, before);
    EXPECT_TRUE(SetSetupFileValue(path.c_str(), "[Guides_EnabledFlag]", "0"));
    // Only the first match changes. Mixed CR LF and LF endings and the trailing blanks stay byte
    // for byte.
    EXPECT_EQ(readBytes(path),
              "[A]\t1\r\n[Guides_EnabledFlag]\t0\r\n[B]\tx\n[Guides_EnabledFlag]\t1\r\n[C]\t  trailing  ");

    const std::string after = readBytes(path);
    // A key that isn't found returns false and leaves the file as it was.
    EXPECT_FALSE(SetSetupFileValue(path.c_str(), "[Missing]", "0"));
    EXPECT_EQ(readBytes(path), after);
    EXPECT_FALSE(SetSetupFileValue((path + ".none").c_str(), "[A]", "0"));
    // A missing file returns false and is not created.
    EXPECT_FALSE(fs::exists(path + ".none"));
    // Only w.tvm is left in the folder, so replacing a line leaves no temporary or backup file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1);
}
