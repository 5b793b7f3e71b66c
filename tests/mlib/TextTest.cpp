// Texts of the matrix runtime: sprintf's format recycling, int2str, str2num, comparisons,
// case, character codes and disp. The tables hold Octave's results, made once with
// tools/mlib_text_refs.m.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommaLocale.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

// One sprintf argument built at run time. If text is set, it is a text held in s; otherwise it is
// a rows x cols matrix whose values in v are in the order fromData takes them.
struct Arg {
    bool text = false;
    std::string s;
    int rows = 0;
    int cols = 0;
    std::vector<double> v;
};
// T and N build the two kinds of Arg, so that each entry of the case table fits on one line.
Arg T(const char* s) { return {true, s, 0, 0, {}}; }
Arg N(int rows, int cols, std::vector<double> v) { return {false, "", rows, cols, std::move(v)}; }

struct SprintfCase {
    const char* format;
    std::vector<Arg> args;
    const char* expected;
};

// Runs the formatting engine of sprintf and fprintf with arguments chosen at run time.
std::string format(const SprintfCase& c)
{
    // All matrices are made first, in the order of the numeric Args, so that the counter m below
    // pairs each numeric Arg with its own matrix.
    std::vector<M<double>> mats;
    mats.reserve(c.args.size());
    for (const Arg& a : c.args)
        if (!a.text)
            mats.push_back(M<double>::fromData(a.rows, a.cols, a.v));
    std::vector<detail::FmtArg> args;
    size_t m = 0;
    for (const Arg& a : c.args) {
        // Texts are passed as string_view over the strings held in c.args, which live until
        // formatArgs returns.
        if (a.text)
            args.emplace_back(std::string_view(a.s));
        else
            args.emplace_back(mats[m++]);
    }
    return detail::formatArgs(c.format, args.data(), args.size(), "sprintf");
}

// Same values, NaN equal to NaN and zeros compared with their signs.
bool sameBits(double a, double b)
{
    // Needed because NaN never equals itself and 0.0 == -0.0; the str2num case "-0" expects a
    // negative zero.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

std::string dispOutput(const M<double>& x)
{
    // Uses the internal stdout capture of gtest, so this sees only what disp writes to standard
    // output.
    testing::internal::CaptureStdout();
    disp(x);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(Text, SprintfRecyclesTheFormatAsOctaveDoes)
{
    // The table pins several rules. The format is reused while data remains, and output stops at
    // the first conversion with none left: "%d and %d\n" with 1, 2, 3 gives "1 and 2\n3 and ". %d
    // with a non-integer falls back to a float form that keeps the width. Texts feed %d by
    // character codes, so "abc" gives "97 bc". Empty matrices are consumed but print nothing.
    // "%.0f" of 0.5, 1.5 and 2.5 gives 0 2 2.
    const SprintfCase cases[] = {
    {"%d,", {N(1, 3, {1, 2, 3})}, "1,2,3,"},
    {"%d", {N(1, 1, {3.1415926535897931})}, "3.14159"},
    {"%5d|", {N(1, 1, {1.5})}, "  1.5|"},
    {"%.2d|", {N(1, 1, {1.5})}, "1.5|"},
    {"%d", {N(1, 1, {10000000000.5})}, "1e+10"},
    {"%d", {N(1, 1, {1e+20})}, "1e+20"},
    {"%d", {N(1, 1, {9007199254740992})}, "9007199254740992"},
    {"%d", {N(1, 1, {123456789012})}, "123456789012"},
    {"%d", {N(1, 1, {-0.0})}, "0"},
    {"%i", {N(1, 1, {3.0000000001})}, "3"},
    {"%d|%i|%u", {N(1, 1, {NaN}), N(1, 1, {Inf}), N(1, 1, {-Inf})}, "NaN|Inf|-Inf"},
    {"%x|%o|%X", {N(1, 1, {1.5}), N(1, 1, {8.25}), N(1, 1, {255})}, "1.5|8.25|FF"},
    {"%u|%x", {N(1, 1, {-3}), N(1, 1, {-3})}, "-3|-3"},
    {"%f|%5.2f|%-6.1f|%e", {N(1, 1, {Inf}), N(1, 1, {NaN}), N(1, 1, {-Inf}), N(1, 1, {NaN})}, "Inf|  NaN|-Inf  |NaN"},
    {"%+f|% d|%-+8.2f|%08.3e|%#f", {N(1, 1, {NaN}), N(1, 1, {Inf}), N(1, 1, {Inf}), N(1, 1, {-Inf}), N(1, 1, {NaN})}, "+NaN|Inf|+Inf    |    -Inf|NaN"},
    {"%s|", {N(1, 2, {72, 105})}, "Hi|"},
    {"%s|", {T("Hi")}, "Hi|"},
    {"%s-", {N(1, 3, {65, 66, 67})}, "ABC-"},
    {"%s|", {N(2, 2, {65, 67, 66, 68})}, "ACBD|"},
    {"%d %s|", {T("abc")}, "97 bc|"},
    {"%d %s|", {N(1, 3, {97, 98, 99})}, "97 bc|"},
    {"%d-%s|", {N(1, 1, {5}), N(1, 2, {65, 66}), N(1, 1, {7})}, "5-AB|7-"},
    {"%c|", {T("AB")}, "A|B|"},
    {"%c", {N(1, 1, {65.5})}, "65.5"},
    {"%c%c", {T("abc")}, "abc"},
    {"%5s|%-5s|%.1s|", {T("ab"), T("cd"), T("ef")}, "   ab|cd   |e|"},
    {"%5c|", {N(1, 1, {65})}, "    A|"},
    {"%s", {N(1, 1, {3})}, "\003"},
    {"%d and %d\012", {N(1, 1, {1}), N(1, 1, {2}), N(1, 1, {3})}, "1 and 2\0123 and "},
    {"%d %d|", {N(1, 1, {1})}, "1 "},
    {"%s and %s", {T("a")}, "a and "},
    {"%d %d\012", {N(2, 2, {1, 3, 2, 4})}, "1 3\0122 4\012"},
    {"%5.2f %5.2f\012", {N(1, 3, {1, 2, 3})}, " 1.00  2.00\012 3.00 "},
    {"%d", {}, ""},
    {"a %d b", {}, "a "},
    {"\012%d", {}, "\012"},
    {"100%%", {}, "100%"},
    {"%d%%", {}, ""},
    {"%d%%", {N(1, 1, {5})}, "5%"},
    {"hello", {}, "hello"},
    {"hello", {N(1, 1, {1}), N(1, 1, {2})}, "hello"},
    {"hello %d", {N(1, 1, {1}), N(1, 1, {2})}, "hello 1hello 2"},
    {"%%d", {N(1, 1, {5})}, "%d"},
    {"a %d b", {N(0, 0, {})}, "a  b"},
    {"[%5d]", {N(0, 0, {})}, "[]"},
    {"%d|", {N(0, 0, {}), N(1, 1, {5}), N(0, 0, {})}, "|5||"},
    {"%s|", {T(""), T("x")}, "|x|"},
    {"a%sb", {T("")}, "ab"},
    {"x%s", {N(1, 0, {})}, "x"},
    {"%d|", {N(1, 1, {1}), T("ab"), N(1, 1, {2})}, "1|97|98|2|"},
    {"%s=%d;", {T("ab"), N(1, 1, {1}), T("cd"), N(1, 1, {2})}, "ab=1;cd=2;"},
    {"%d %s\012", {N(1, 1, {5}), T("xy"), N(1, 1, {6}), T("zw")}, "5 xy\0126 zw\012"},
    {"x%%y%d", {N(1, 1, {5})}, "x%y5"},
    {"%*d|", {N(1, 1, {5}), N(1, 1, {3})}, "    3|"},
    {"%.*f|", {N(1, 1, {2}), N(1, 1, {3.1415926535897931})}, "3.14|"},
    {"%ld|%hd|%lu", {N(1, 1, {5}), N(1, 1, {6}), N(1, 1, {7})}, "5|6|7"},
    {"%g|%G", {N(1, 1, {1e-10}), N(1, 1, {1e+20})}, "1e-10|1E+20"},
    {"%e|%E", {N(1, 1, {12345}), N(1, 1, {1.5})}, "1.234500e+04|1.500000E+00"},
    {"%-3d|%03d|%+3d", {N(1, 1, {1}), N(1, 1, {2}), N(1, 1, {3})}, "1  |002| +3"},
    {"%#o|%#x", {N(1, 1, {8}), N(1, 1, {255})}, "010|0xff"},
    {"% d", {N(1, 1, {5})}, " 5"},
    {"%3.0f", {N(1, 1, {62.5})}, " 62"},
    {"%.2f", {N(1, 1, {2.6749999999999998})}, "2.67"},
    {"%.0f %.0f %.0f", {N(1, 1, {0.5}), N(1, 1, {1.5}), N(1, 1, {2.5})}, "0 2 2"},
    {"%f|%g|%d", {N(1, 1, {-0.0}), N(1, 1, {-0.0}), N(1, 1, {-0.0})}, "-0.000000|-0|0"},
    {"%5.1d|%-8d|%+.3d|", {N(1, 1, {3.1415926535897931}), N(1, 1, {2.5}), N(1, 1, {2.5})}, "    3|2.5     |+2.5|"},
    {"%d|", {N(1, 4, {1, NaN, 2.5, -Inf})}, "1|NaN|2.5|-Inf|"},
    {"%d", {N(1, 1, {-9.2233720368547758e+18})}, "-9223372036854775808"},
    {"%.10g|%.17g", {N(1, 1, {0.10000000000000001}), N(1, 1, {0.10000000000000001})}, "0.1|0.10000000000000001"},
    {"Computing band %3.0f Hz...\012Press ESC to abort the operation.", {N(1, 1, {63})}, "Computing band  63 Hz...\012Press ESC to abort the operation."},
    {"\011%i", {N(1, 8, {63, 125, 250, 500, 1000, 2000, 4000, 8000})}, "\01163\011125\011250\011500\0111000\0112000\0114000\0118000"},
    {"\011%.2f", {N(1, 1, {0.123456})}, "\0110.12"},
    {"%.2fHz", {N(1, 1, {1.6000000000000001})}, "1.60Hz"},
    };
    for (const SprintfCase& c : cases) {
        // The format is the trace label, so a failing case shows which row it came from.
        SCOPED_TRACE(c.format);
        EXPECT_EQ(format(c), c.expected);
    }
}

TEST(Text, SprintfTakesMatricesNumbersAndTextsAndGivesARow)
{
    EXPECT_EQ(Mstr(sprintf("%d,", BR(1, 2, 3))), "1,2,3,");
    // Formats and arguments may mix char pointers, TM texts, std::string and plain doubles in one
    // call.
    EXPECT_EQ(Mstr(sprintf(TM("%s-%s=%g"), "ab", TM("cd"), 2.5)), "ab-cd=2.5");
    EXPECT_EQ(Mstr(sprintf(std::string("%d|"), transpose(BR(4, 5)))), "4|5|");
    M<double> x = BR(1, 2, 3);
    // x(2) gives 2 and x(2:3) gives 2 and 3. "%g %g" takes 2 and 2, is then reused for 3, and
    // stops at its second conversion, giving "2 23 ".
    EXPECT_EQ(Mstr(sprintf("%g %g", x(2), x(Idx::range(2, 3)))), "2 23 ");
    // true prints as 1 under %d, and the char 'c' prints as a one-character text under %s.
    EXPECT_EQ(Mstr(sprintf("%g|%d|%s", x.r(3), true, 'c')), "3|1|c");
    EXPECT_EQ(formatText("%5.1f|%s", 2.26, std::string("z")), "  2.3|z");

    // The result is a 1 x n row of characters, 1 x 3 for "a7b". With no data at all it is 1 x 0,
    // not 0 x 0.
    const M<double> text = sprintf("a%db", 7);
    EXPECT_EQ(text.rows(), 1);
    EXPECT_EQ(text.cols(), 3);
    const M<double> none = sprintf("%d", nop_M);
    EXPECT_EQ(none.rows(), 1);
    EXPECT_EQ(none.cols(), 0);

    // A format built from pieces, as the results writer does.
    EXPECT_EQ(Mstr(sprintf(BR(TM("\t%."), int2str(2), TM("f")), 3.14159)), "\t3.14");

    // The C function stays reachable for a char buffer under `using namespace mlib`.
    char buf[16];
    sprintf(buf, "%d", 42);
    EXPECT_STREQ(buf, "42");
}

TEST(Text, SprintfRejectsBrokenFormats)
{
    // Each of these formats ends inside a conversion or names a conversion the engine does not
    // know, and each throws rather than printing.
    for (const char* f : {"abc%", "%", "%y", "%5", "%.3", "%-"}) {
        SCOPED_TRACE(f);
        EXPECT_THROW((void)sprintf(f, 5), MatrixError);
    }
    EXPECT_THROW((void)sprintf(BR(37, 100.5), 1), MatrixError);   // a format that is no text
}

TEST(Text, Int2strMatchesOctave)
{
    struct Case {
        int rows, cols;
        std::vector<double> values;
        std::vector<std::string> lines;
    };
    // int2str rounds halves away from zero: 2.5 gives 3, -2.5 gives -3, and -0.5 in the 2 x 2 case
    // gives -1. -0.4 keeps its sign as "-0". A matrix becomes one text row per matrix row, with
    // right-aligned fields that include NaN and Inf.
    const Case cases[] = {
    {1, 1, {2.5}, {"3"}},
    {1, 1, {-2.5}, {"-3"}},
    {1, 1, {0.40000000000000002}, {"0"}},
    {1, 1, {-0.40000000000000002}, {"-0"}},
    {1, 1, {10000000000}, {"10000000000"}},
    {1, 1, {NaN}, {"NaN"}},
    {1, 1, {-Inf}, {"-Inf"}},
    {1, 1, {1500000000000000}, {"1500000000000000"}},
    {2, 2, {1.2, -0.5, 3.7000000000000002, 4}, {" 1  4", "-1  4"}},
    {1, 3, {1, NaN, -Inf}, {"1  NaN -Inf"}},
    {2, 1, {7, 123}, {"  7", "123"}},
    {1, 2, {0, 0}, {"0  0"}},
    };
    for (const Case& c : cases) {
        const M<double> r = int2str(M<double>::fromData(c.rows, c.cols, c.values));
        SCOPED_TRACE(c.lines.front());
        // Mstr(r) is compared with the expected lines joined in order, so each row is checked
        // together with its padding.
        ASSERT_EQ(r.rows(), static_cast<int>(c.lines.size()));
        std::string all;
        for (const std::string& l : c.lines)
            all += l;
        EXPECT_EQ(Mstr(r), all);
    }
    // An empty matrix gives an empty text.
    EXPECT_TRUE(int2str(nop_M).isempty());
}

TEST(Text, Str2numMatchesOctaveAndNeverEvaluates)
{
    struct Case {
        const char* text;
        int numeric, rows, cols;
        std::vector<double> values;
    };
    // numeric is the second output of str2num: 0 with an empty result when the text is not a plain
    // list of numbers, otherwise 1, even for an empty or blank text. Rows split at ';' or a
    // newline, empty rows between ';' are skipped, ragged rows and "1,,2" fail, and 'd' is an
    // exponent letter. "inf" and "Inf" pass but "INF" fails. Values past the double range become
    // +-Inf or 0.
    const Case cases[] = {
    {"1 2 3", 1, 1, 3, {1, 2, 3}},
    {"1e-3", 1, 1, 1, {0.001}},
    {"-inf", 1, 1, 1, {-Inf}},
    {"-Inf", 1, 1, 1, {-Inf}},
    {"Inf", 1, 1, 1, {Inf}},
    {"nan", 1, 1, 1, {NaN}},
    {"NaN", 1, 1, 1, {NaN}},
    {"NA", 1, 1, 1, {NaN}},
    {"1,2;3,4", 1, 2, 2, {1, 3, 2, 4}},
    {"abc", 0, 0, 0, {}},
    {"", 1, 0, 0, {}},
    {"   ", 1, 0, 0, {}},
    {"  5  ", 1, 1, 1, {5}},
    {"1 2; 3", 0, 0, 0, {}},
    {"+5", 1, 1, 1, {5}},
    {".5", 1, 1, 1, {0.5}},
    {"5.", 1, 1, 1, {5}},
    {"1e", 0, 0, 0, {}},
    {"1 -2", 1, 1, 2, {1, -2}},
    {"1,,2", 0, 0, 0, {}},
    {"1,;2", 1, 2, 1, {1, 2}},
    {";1", 1, 1, 1, {1}},
    {"1;", 1, 1, 1, {1}},
    {"1d3", 1, 1, 1, {1000}},
    {"1E+2", 1, 1, 1, {100}},
    {"INF", 0, 0, 0, {}},
    {"1.2.3", 0, 0, 0, {}},
    {"--5", 0, 0, 0, {}},
    {"1\0112", 1, 1, 2, {1, 2}},
    {"1 2\0123 4", 1, 2, 2, {1, 3, 2, 4}},
    {"1 2\015\0123 4", 1, 2, 2, {1, 3, 2, 4}},
    {"[1 2]", 1, 1, 2, {1, 2}},
    {"-.5e-1", 1, 1, 1, {-0.050000000000000003}},
    {"1e400", 1, 1, 1, {Inf}},
    {"-1e400", 1, 1, 1, {-Inf}},
    {"4e-330", 1, 1, 1, {0}},
    {"- 5", 1, 1, 1, {-5}},
    {"1 2 3;", 1, 1, 3, {1, 2, 3}},
    {"1;;2", 1, 2, 1, {1, 2}},
    {"12abc", 0, 0, 0, {}},
    {"Inf -Inf NaN", 1, 1, 3, {Inf, -Inf, NaN}},
    {"3,", 1, 1, 1, {3}},
    {",3", 1, 1, 1, {3}},
    {"1 2,3", 1, 1, 3, {1, 2, 3}},
    {"1e+", 0, 0, 0, {}},
    {"e5", 0, 0, 0, {}},
    {"0.1", 1, 1, 1, {0.10000000000000001}},
    {"0.30000000000000004", 1, 1, 1, {0.30000000000000004}},
    {"1.7976931348623157e308", 1, 1, 1, {1.7976931348623157e+308}},
    {"4.9406564584124654e-324", 1, 1, 1, {4.9406564584124654e-324}},
    {"-0", 1, 1, 1, {-0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        M<double> state;
        const M<double> r = str2num(TM(c.text), state);
        EXPECT_EQ(state.scalar(), c.numeric);
        ASSERT_EQ(r.rows(), c.rows);
        ASSERT_EQ(r.cols(), c.cols);
        for (int k = 0; k < r.numel(); ++k)
            EXPECT_TRUE(sameBits(r.re()[k], c.values[static_cast<size_t>(k)])) << k;
    }
    // Expressions and names are not numbers here (Octave would run them).
    for (const char* code : {"1+2", "pi", "exit", "system('true')", "2i", "0x10"})
        EXPECT_TRUE(str2num(TM(code)).isempty()) << code;
    // The rows of a text matrix are rows of numbers.
    const M<double> rows = BR(TM("1 2"), semi, TM("3 4"));
    // The two text rows stack into a 2 x 2 matrix, and reVec lists it column by column as 1 3 2 4.
    EXPECT_EQ(str2num(rows).reVec(), (std::vector<double>{1, 3, 2, 4}));
    // A numeric argument is no text, so it throws.
    EXPECT_THROW(str2num(BR(1.5)), MatrixError);
}

TEST(Text, StrcmpComparesTextsOfTheSameSize)
{
    const M<double> mtf = TM("MTF");
    // strcmp is true only for two texts of equal size and equal characters, and its result is
    // logical.
    EXPECT_TRUE(istrue(strcmp(mtf, "MTF")));
    EXPECT_TRUE(strcmp(mtf, "MTF").islogical());
    EXPECT_TRUE(istrue(strcmp("MTF", mtf)));
    EXPECT_TRUE(istrue(strcmp(mtf, TM("MTF"))));
    EXPECT_FALSE(istrue(strcmp(mtf, "MTF ")));
    EXPECT_FALSE(istrue(strcmp(mtf, "mtf")));
    EXPECT_FALSE(istrue(strcmp(mtf, transpose(mtf))));
    EXPECT_TRUE(istrue(strcmp(TM(""), nop_M)));
    EXPECT_FALSE(istrue(strcmp(TM(""), M<double>(1, 0))));   // 0 x 0 and 1 x 0 differ, as in Octave
    EXPECT_FALSE(istrue(strcmp(BR(1.5), BR(1.5))));          // numbers are no texts
}

TEST(Text, FindstrFindsEveryStartOfTheShorterText)
{
    // The shorter text is searched for in the longer one, whichever order they come in, and
    // overlapping starts count: "aba" starts at 1, 3 and 5 of "abababa".
    EXPECT_EQ(findstr(TM("abababa"), TM("aba")).reVec(), (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(findstr(TM("aba"), TM("abababa")).reVec(), (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(findstr(TM("T20[s]"), TM("[")).reVec(), (std::vector<double>{4}));
    EXPECT_TRUE(findstr(TM("abc"), TM("x")).isempty());
    EXPECT_TRUE(findstr(TM(""), TM("x")).isempty());
    // A matrix of more than one row throws.
    EXPECT_THROW(findstr(BR(1, 2, semi, 3, 4), TM("a")), MatrixError);
}

TEST(Text, CaseAndCharacterCodes)
{
    // Only the letters A to Z and a to z change case; digits, spaces and brackets stay as they
    // are.
    EXPECT_EQ(Mstr(lower(TM("ABC def 1"))), "abc def 1");
    EXPECT_EQ(Mstr(upper(TM("abc DEF [z]"))), "ABC DEF [Z]");
    EXPECT_EQ(Mstr(lower(TM("\xc3\x84Z"))), "\xc3\x84z");   // UTF-8 bytes are kept
    // The result of == is logical, but lower of it is not.
    EXPECT_FALSE(lower(TM("A") == TM("A")).islogical());

    // setstr rounds to the nearest code: 65.7 becomes 66 and 65.2 becomes 65.
    EXPECT_EQ(setstr(BR(65.7, 65.2, 97)).reVec(), (std::vector<double>{66, 65, 97}));
    testing::internal::CaptureStderr();
    // Codes such as -1 and 300 become 0, and a "range error" message goes to stderr, hence the
    // capture around the call.
    EXPECT_EQ(setstr(BR(-1, 300)).reVec(), (std::vector<double>{0, 0}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("range error"), std::string::npos);
    // NaN and complex values throw instead.
    EXPECT_THROW(setstr(NaN), MatrixError);
    EXPECT_THROW(setstr(M<double>(cplx(1, 1))), MatrixError);

    EXPECT_TRUE(istrue(isstr(TM("abc"))));
    EXPECT_TRUE(istrue(isstr(TM(""))));
    // The result of sprintf counts as text.
    EXPECT_TRUE(istrue(isstr(sprintf("%d", 5))));
    EXPECT_FALSE(istrue(isstr(-1)));   // what fgetl gives at the end of a file
    EXPECT_FALSE(istrue(isstr(2.5)));
    EXPECT_FALSE(istrue(isstr(TM("ab") == TM("ab"))));
    // A numeric matrix of character codes is not text.
    EXPECT_FALSE(istrue(isstr(BR(65, 66, semi, 67, 68))));
}

TEST(Text, DispWritesNumbersAsOctaveDoes)
{
    struct Case {
        int rows, cols;
        std::vector<double> values;
        const char* expected;
    };
    // Integer scalars are written plainly up to 1234567 and in e-notation from 12345678 on. pi and
    // -0.5 get 4 decimals, 0.01 to 0.099 get 6, and 0.001, 12345.6 and 1e10 go to e-notation. All
    // entries of a matrix share one format and width, so 1000000 next to 1 turns the whole row
    // into e-notation.
    const Case cases[] = {
    {1, 1, {5}, "5\012"},
    {1, 1, {-5}, "-5\012"},
    {1, 1, {3.1415926535897931}, "3.1416\012"},
    {1, 1, {-3.1415926535897931}, "-3.1416\012"},
    {1, 1, {0}, "0\012"},
    {1, 1, {-0.5}, "-0.5000\012"},
    {1, 1, {NaN}, "NaN\012"},
    {1, 1, {Inf}, "Inf\012"},
    {1, 1, {-Inf}, "-Inf\012"},
    {1, 1, {10000000000}, "1.0000e+10\012"},
    {1, 1, {123456}, "123456\012"},
    {1, 1, {1234567}, "1234567\012"},
    {1, 1, {12345678}, "1.2346e+07\012"},
    {1, 1, {0.001}, "1.0000e-03\012"},
    {1, 1, {0.01}, "0.010000\012"},
    {1, 1, {0.012345}, "0.012345\012"},
    {1, 1, {0.099000000000000005}, "0.099000\012"},
    {1, 1, {0.10000000000000001}, "0.1000\012"},
    {1, 1, {1234.5}, "1234.5\012"},
    {1, 1, {12345.6}, "1.2346e+04\012"},
    {1, 1, {100000.5}, "1.0000e+05\012"},
    {1, 3, {1, 2, 3}, "   1   2   3\012"},
    {1, 2, {10, -2}, "   10   -2\012"},
    {1, 2, {1.5, 2.25}, "   1.5000   2.2500\012"},
    {1, 2, {100.5, 2.25}, "   100.5000     2.2500\012"},
    {2, 1, {1, 2}, "   1\012   2\012"},
    {1, 3, {1, NaN, 3}, "     1   NaN     3\012"},
    {1, 3, {1.5, NaN, -Inf}, "   1.5000      NaN     -Inf\012"},
    {1, 2, {1, 1000000}, "   1.0000e+00   1.0000e+06\012"},
    {1, 2, {0.001, 1000.5}, "   1.0000e-03   1.0005e+03\012"},
    {1, 2, {1, 123456}, "        1   123456\012"},
    {1, 2, {1, 1234567}, "   1.0000e+00   1.2346e+06\012"},
    {1, 2, {0.01, 0.02}, "   0.010000   0.020000\012"},
    {1, 2, {0.5, 1.5}, "   0.5000   1.5000\012"},
    {1, 2, {-1, -12345}, "      -1  -12345\012"},
    {1, 2, {0.10000000000000001, 100.5}, "     0.1000   100.5000\012"},
    {1, 2, {0.01, 100.5}, "   1.0000e-02   1.0050e+02\012"},
    {1, 2, {NaN, 1.5}, "      NaN   1.5000\012"},
    {1, 2, {Inf, 2}, "   Inf     2\012"},
    {1, 2, {NaN, NaN}, "   NaN   NaN\012"},
    {2, 1, {1, -Inf}, "     1\012  -Inf\012"},
    {2, 2, {1, 3, 2, 4}, "   1   2\012   3   4\012"},
    {1, 2, {0, 1.5}, "        0   1.5000\012"},
    {2, 1, {0.5, 0.25}, "   0.5000\012   0.2500\012"},
    {0, 3, {}, "[](0x3)\012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(dispOutput(M<double>::fromData(c.rows, c.cols, c.values)), c.expected);
    }
    // Band frequencies are numbers, though their codes are printable characters.
    EXPECT_EQ(dispOutput(BR(63, 125)), "    63   125\n");
}

TEST(Text, DispWritesTexts)
{
    // disp of a text writes it followed by a newline, so disp(" ") gives a line holding one space.
    // std::string and sprintf results print the same way.
    testing::internal::CaptureStdout();
    disp(TM("Data set is not in desired range (50-5000 Hz)!"));
    disp(" ");
    disp(sprintf("Background noise level at %d Hz too high.", 125));
    disp(std::string("done"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Data set is not in desired range (50-5000 Hz)!\n \nBackground noise level at 125 Hz too high.\ndone\n");
}

TEST(Text, NumbersAreWrittenAndReadInTheCLocale)
{
    // CommaLocale switches to a locale whose decimal mark is a comma; the output must still use a
    // point.
    CommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no locale with a decimal comma is installed (de_DE or fr_FR; see locale -a)";
    // %f, %g and %e all keep the point under that locale, and %d of 2.5 still falls back to "2.5".
    EXPECT_EQ(Mstr(sprintf("%.1f|%g|%e|%d", 1.5, 0.25, 1.5, 2.5)), "1.5|0.25|1.500000e+00|2.5");
    EXPECT_EQ(Mstr(int2str(2.5)), "3");
    // Reading is not affected either: in "1.5 2,5" the comma separates elements, giving 1.5, 2 and
    // 5.
    EXPECT_EQ(str2num(TM("1.5 2,5")).reVec(), (std::vector<double>{1.5, 2, 5}));
    EXPECT_EQ(dispOutput(1.5), "1.5000\n");
}
