/*
 * Saves and loads a chart model as text: a "TaveloChart <version>" line, then one "[key]\tvalue"
 * line per setting, series, point and tool, closed by an End line. The tables built by ModelProps,
 * SeriesProps and ToolProps pair each key with a getter and a setter bound by reference to a
 * field, so Write and Read share the same property keys. Read builds a separate model and refuses
 * malformed or misordered lines and bad values. It moves the content into the target only when the
 * whole text has passed. Save and Load wrap Write and Read with the file access.
 */
#include "chart/ChartFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "chart/ChartModel.h"
#include "platform/AtomicFile.h"
#include "platform/CLocaleNumber.h"

namespace {

// ---- values ---------------------------------------------------------------------------------------

// The shortest text that reads back as the same double.
CString FormatDouble(double v)
{
    // Tries 15, 16 and then 17 significant digits and keeps the first text that reads back
    // exactly, so 0.1 is written as "0.1" rather than in its 17-digit form. NaN never equals
    // itself, so v != v stops it at the first try.
    for (int digits = 15; digits <= 17; ++digits) {
        CString t = CString::Formatted("%.*g", digits, v);
        if (StrtodC(t.c_str(), nullptr) == v || v != v)
            return t;
    }
    return CString::Formatted("%.17g", v);
}

bool ParseDouble(const CString& t, double& v)
{
    if (t.IsEmpty())
        return false;
    char* end = nullptr;
    const double r = StrtodC(t.c_str(), &end);
    // The whole text must be a number: "1.5x" and "" are refused, so a damaged value is never
    // half-read.
    if (!end || *end != '\0')
        return false;
    v = r;
    return true;
}

bool ParseInt(const CString& t, int& v)
{
    if (t.IsEmpty())
        return false;
    // errno is cleared first because strtol only sets it on overflow. The range check refuses
    // values that a long holds but an int does not.
    errno = 0;
    char* end = nullptr;
    const long r = std::strtol(t.c_str(), &end, 10);
    if (!end || *end != '\0' || errno != 0 || r < INT_MIN || r > INT_MAX)
        return false;
    v = static_cast<int>(r);
    return true;
}

bool ParseBool(const CString& t, bool& v)
{
    // Accepts only "0" and "1", the two texts the writer produces.
    if (t == "0" || t == "1") {
        v = t == "1";
        return true;
    }
    return false;
}

CString Escape(const CString& t)
{
    // Escaping backslash, tab, newline and carriage return keeps every value on one line. It also
    // keeps out the tabs that separate fields in list and point lines.
    CString out;
    for (char c : t.str()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

bool Unescape(const CString& t, CString& out)
{
    std::string r;
    const std::string& s = t.str();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            r += s[i];
            continue;
        }
        // A trailing lone backslash, or any other escape letter, fails the whole value.
        if (++i >= s.size())
            return false;
        switch (s[i]) {
        case '\\': r += '\\'; break;
        case 't': r += '\t'; break;
        case 'n': r += '\n'; break;
        case 'r': r += '\r'; break;
        default: return false;
        }
    }
    out = CString(std::move(r));
    return true;
}

// ---- property tables: one list serves the writer and the reader -----------------------------------

struct Prop {
    // The key a setting is written under. get renders the field as text; set parses text into the
    // field and answers false on a bad value.
    CString key;
    std::function<CString()> get;
    std::function<bool(const CString&)> set;
};
using Props = std::vector<Prop>;

void Int(Props& p, const CString& key, int& v)
{
    // Each helper captures the field by reference, so a table is valid only while the object it
    // was built from lives.
    p.push_back({key, [&v] { return CString::Formatted("%d", v); }, [&v](const CString& t) { return ParseInt(t, v); }});
}
void Bool(Props& p, const CString& key, bool& v)
{
    p.push_back({key, [&v] { return CString(v ? "1" : "0"); }, [&v](const CString& t) { return ParseBool(t, v); }});
}
void Double(Props& p, const CString& key, double& v)
{
    p.push_back({key, [&v] { return FormatDouble(v); }, [&v](const CString& t) { return ParseDouble(t, v); }});
}
void Text(Props& p, const CString& key, CString& v)
{
    p.push_back({key, [&v] { return Escape(v); }, [&v](const CString& t) { return Unescape(t, v); }});
}
void Pen(Props& p, const CString& key, ChartPen& pen)
{
    // A pen becomes four keys under its prefix, for example "Axis1.AxisPen.Color".
    Int(p, key + ".Color", pen.color);
    Int(p, key + ".Width", pen.width);
    Int(p, key + ".Style", pen.style);
    Bool(p, key + ".Visible", pen.visible);
}
void Lines(Props& p, const CString& key, std::vector<CString>& lines)
{
    // A list is written as its count followed by each line, escaped and tab-separated; for
    // example, {"a", ""} becomes "2\ta\t".
    p.push_back({key,
                 [&lines] {
                     CString joined = CString::Formatted("%d", static_cast<int>(lines.size()));
                     for (const CString& l : lines)
                         joined += "\t" + Escape(l);
                     return joined;
                 },
                 [&lines](const CString& t) {
                     std::vector<std::string> parts;
                     std::stringstream ss(t.str());
                     std::string part;
                     // getline yields no field after a final tab, so "2\ta\t" splits into "2" and
                     // "a" only.
                     while (std::getline(ss, part, '\t'))
                         parts.push_back(part);
                     if (parts.empty() || parts[0].empty())
                         return false;
                     // The count is only believed up to the fields that follow it: a damaged
                     // count must not make the reader grow the list towards it.
                     errno = 0;
                     char* end = nullptr;
                     const long long n = std::strtoll(parts[0].c_str(), &end, 10);
                     if (!end || *end != '\0' || errno != 0 || n < 0)
                         return false;
                     // A last empty line leaves no field after its tab: that one field, no more.
                     const long long present = static_cast<long long>(parts.size()) - 1;
                     // Tracing "2\ta\t": one line is present, two are announced, and the text ends
                     // in a tab, so an empty field is added and the count matches. "1\t" for a
                     // single empty line works the same way.
                     if (present == n - 1 && !t.IsEmpty() && t[t.GetLength() - 1] == '\t')
                         parts.push_back("");
                     if (static_cast<long long>(parts.size()) - 1 != n)
                         return false;
                     std::vector<CString> out;
                     out.reserve(static_cast<size_t>(n));
                     for (size_t i = 1; i < parts.size(); ++i) {
                         CString l;
                         // The list is replaced only after every line has unescaped, so a bad line
                         // leaves the old list intact.
                         if (!Unescape(parts[i], l))
                             return false;
                         out.push_back(l);
                     }
                     lines = std::move(out);
                     return true;
                 }});
}
void Flags(Props& p, const CString& prefix, std::map<CString, double>& flags)
{
    // Only flags already in the map get table entries. Flags in a file that the model lacks are
    // taken by Apply through the prefix instead.
    for (auto& [k, v] : flags)
        Double(p, prefix + "Flag." + k, v);
}

Props ModelProps(ChartModel& m)
{
    Props p;
    Int(p, "Panel.Color", m.panel.color);
    Bool(p, "Panel.GradientVisible", m.panel.gradientVisible);
    Int(p, "Panel.GradientStart", m.panel.gradientStart);
    Int(p, "Panel.GradientEnd", m.panel.gradientEnd);
    Int(p, "Panel.GradientMiddle", m.panel.gradientMiddle);
    Text(p, "Panel.PicturePath", m.panel.picturePath);
    Int(p, "Panel.PictureMode", m.panel.pictureMode);
    Bool(p, "Panel.PictureVisible", m.panel.pictureVisible);
    // There is one key per wall entry present, for example "Wall2.Color".
    for (auto& [part, color] : m.wallColor)
        Int(p, CString::Formatted("Wall%d.Color", part), color);
    Bool(p, "Legend.Visible", m.legend.visible);
    Bool(p, "Legend.CheckBoxes", m.legend.checkBoxes);
    Bool(p, "Legend.Inside", m.legend.inside);
    Bool(p, "View3D.Enabled", m.view3D.enabled);
    Int(p, "View3D.Rotation", m.view3D.rotation);
    Int(p, "View3D.Elevation", m.view3D.elevation);
    Int(p, "View3D.Tilt", m.view3D.tilt);
    Int(p, "Printer.MarginLeft", m.printer.marginLeft);
    Int(p, "Printer.MarginTop", m.printer.marginTop);
    Int(p, "Printer.MarginRight", m.printer.marginRight);
    Int(p, "Printer.MarginBottom", m.printer.marginBottom);
    Int(p, "Printer.Detail", m.printer.detail);
    for (int n : ChartModel::kTextBlocks) {
        ChartTextBlock& t = *m.TextBlock(n);
        const CString k = CString::Formatted("Text%d.", n);
        Lines(p, k + "Lines", t.lines);
        Int(p, k + "FontColor", t.fontColor);
        Bool(p, k + "Visible", t.visible);
    }
    // Axes 1 to 5 come in index order, each under its "AxisN." prefix, with its flags under
    // "AxisN.Flag.".
    for (int a = 1; a <= 5; ++a) {
        ChartAxis& ax = *m.Axis(a);
        const CString k = CString::Formatted("Axis%d.", a);
        Text(p, k + "Title", ax.title);
        Bool(p, k + "Logarithmic", ax.logarithmic);
        Bool(p, k + "Automatic", ax.automatic);
        Double(p, k + "Minimum", ax.minimum);
        Double(p, k + "Maximum", ax.maximum);
        Bool(p, k + "Visible", ax.visible);
        Bool(p, k + "LabelsVisible", ax.labelsVisible);
        Bool(p, k + "GridVisible", ax.gridVisible);
        Int(p, k + "MinorTickCount", ax.minorTickCount);
        Int(p, k + "TitleColor", ax.titleColor);
        Int(p, k + "LabelColor", ax.labelColor);
        Pen(p, k + "AxisPen", ax.axisPen);
        Pen(p, k + "GridPen", ax.gridPen);
        Flags(p, k, ax.flags);
    }
    // Model-level flags have an empty prefix, so their keys read "Flag.<name>".
    Flags(p, "", m.flags);
    return p;
}

Props SeriesProps(ChartSeries& s, const CString& k)
{
    Props p;
    Text(p, k + "Name", s.name);
    Text(p, k + "Title", s.title);
    Bool(p, k + "Active", s.active);
    Int(p, k + "Color", s.color);
    Bool(p, k + "ShowInLegend", s.showInLegend);
    Int(p, k + "HorizontalAxis", s.horizontalAxis);
    Int(p, k + "VerticalAxis", s.verticalAxis);
    Text(p, k + "ValueFormat", s.valueFormat);
    Bool(p, k + "MarksVisible", s.marksVisible);
    Pen(p, k + "Pen", s.pen);
    Bool(p, k + "BarUseOrigin", s.barUseOrigin);
    Int(p, k + "ShapeStyle", s.shapeStyle);
    Double(p, k + "ShapeX0", s.shapeX0);
    Double(p, k + "ShapeX1", s.shapeX1);
    Double(p, k + "ShapeY0", s.shapeY0);
    Double(p, k + "ShapeY1", s.shapeY1);
    Flags(p, k, s.flags);
    return p;
}

Props ToolProps(ChartTool& t, const CString& k)
{
    Props p;
    Int(p, k + "Series", t.series);
    Double(p, k + "X", t.x);
    Double(p, k + "Y", t.y);
    Pen(p, k + "Pen", t.pen);
    Bool(p, k + "FollowMouse", t.followMouse);
    Bool(p, k + "Active", t.active);
    Int(p, k + "Style", t.style);
    Bool(p, k + "Snap", t.snap);
    Text(p, k + "Text", t.text);
    Text(p, k + "PicturePath", t.picturePath);
    Bool(p, k + "Shown", t.shown);
    Int(p, k + "Left", t.left);
    Int(p, k + "Top", t.top);
    return p;
}

void Line(std::string& out, const CString& key, const CString& value)
{
    out += '[';
    out += key.str();
    out += "]\t";
    out += value.str();
    out += '\n';
}

// Sets a key from a table; a flag key unknown so far is added. 1: set, 0: unknown key, -1: bad value.
int Apply(Props props, const CString& key, const CString& value, const CString& flagPrefix,
          std::map<CString, double>* flags)
{
    // A key found in the table is either set or reported bad. The table is a copy, but its setters
    // still reach the model through their references.
    for (Prop& p : props)
        if (p.key == key)
            return p.set(value) ? 1 : -1;
    // 5 is the length of "Flag.". With prefix "Axis2.", the key "Axis2.Flag.AutomaticMinimum" sets
    // the flag "AutomaticMinimum", creating it if absent.
    if (flags && key.Left(flagPrefix.GetLength() + 5) == flagPrefix + "Flag.") {
        double v = 0;
        if (!ParseDouble(value, v))
            return -1;
        (*flags)[key.Mid(flagPrefix.GetLength() + 5)] = v;
        return 1;
    }
    // Unknown keys answer 0, which callers let pass, so a file may carry settings this reader does
    // not know.
    return 0;
}

// "S12.Name" gives 12 and "Name".
bool SplitIndexed(const CString& key, char letter, int& index, CString& rest)
{
    // A dot at position 1 ("S.x"), no dot at all, or a non-numeric index is refused. This is how
    // model keys such as "Text1.Lines" and "Series" avoid being taken for tool or series keys.
    if (key.GetLength() < 3 || key[0] != letter)
        return false;
    const int dot = key.Find('.');
    if (dot < 2)
        return false;
    if (!ParseInt(key.Mid(1, dot - 1), index))
        return false;
    rest = key.Mid(dot + 1);
    return true;
}

}  // namespace

std::string ChartFile::Write(const ChartModel& constModel, bool withData)
{
    // The tables hold references for reading too; writing only calls their getters.
    ChartModel& m = const_cast<ChartModel&>(constModel);
    // The version written is kVersion; Read accepts any version from 1 up to it.
    std::string out = CString::Formatted("TaveloChart %d\n", kVersion).str();
    for (const Prop& p : ModelProps(m))
        Line(out, p.key, p.get());
    Line(out, "Series", CString::Formatted("%d", m.SeriesCount()));
    for (int i = 0; i < m.SeriesCount(); ++i) {
        ChartSeries& s = *m.Series(i);
        const CString k = CString::Formatted("S%d.", i);
        // Kind comes first for each series because the reader creates the series on that line,
        // before any other S key of that index.
        Line(out, k + "Kind", CString::Formatted("%d", s.kind));
        for (const Prop& p : SeriesProps(s, k))
            Line(out, p.key, p.get());
        if (withData) {
            // Point lines follow their count directly. Each holds x, y, z, a 0/1 null flag and the
            // escaped label, tab-separated.
            Line(out, k + "Points", CString::Formatted("%d", s.Count()));
            for (int j = 0; j < s.Count(); ++j) {
                std::string l = "[P]\t";
                l += FormatDouble(s.XValue(j)).str();
                l += '\t';
                l += FormatDouble(s.YValue(j)).str();
                l += '\t';
                l += FormatDouble(s.ZValue(j)).str();
                l += s.IsNull(j) ? "\t1\t" : "\t0\t";
                l += Escape(s.Label(j)).str();
                l += '\n';
                out += l;
            }
        }
    }
    Line(out, "Tools", CString::Formatted("%d", m.ToolCount()));
    for (int i = 0; i < m.ToolCount(); ++i) {
        ChartTool& t = *m.Tool(i);
        const CString k = CString::Formatted("T%d.", i);
        // Type opens each tool's block for the same reason Kind opens a series' block.
        Line(out, k + "Type", CString::Formatted("%d", t.type));
        for (const Prop& p : ToolProps(t, k))
            Line(out, p.key, p.get());
    }
    // The End line lets the reader tell a complete file from a truncated one.
    Line(out, "End", "1");
    return out;
}

bool ChartFile::Read(ChartModel& target, const std::string& text)
{
    // Everything is read into a separate model, so any failure returns before the target is
    // touched.
    ChartModel m;
    m.autoRepaint = false;
    std::istringstream in(text);
    std::string raw;
    if (!std::getline(in, raw))
        return false;
    // A trailing carriage return is dropped, so files with CRLF line ends read the same.
    if (!raw.empty() && raw.back() == '\r')
        raw.pop_back();
    if (raw.rfind("TaveloChart ", 0) != 0)
        return false;
    int version = 0;
    // The header prefix is 12 characters long. A version above kVersion is refused.
    if (!ParseInt(CString(raw.substr(12)), version) || version < 1 || version > kVersion)
        return false;

    int seriesDeclared = -1, toolsDeclared = -1;
    ChartSeries* pointsOf = nullptr;
    long pointsLeft = 0;
    bool ended = false;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (raw.empty())
            continue;
        // Any non-blank line after End fails the read.
        if (ended)
            return false;
        const size_t close = raw.find("]\t");
        // The key runs to the first "]\t"; the value is the rest of the line as written.
        if (raw[0] != '[' || close == std::string::npos)
            return false;
        const CString key(raw.substr(1, close - 1));
        const CString value(raw.substr(close + 2));

        if (key == "P") {
            // A point line is accepted only while the series named by the last Points line still
            // expects points.
            if (!pointsOf || pointsLeft <= 0)
                return false;
            std::vector<std::string> f;
            size_t start = 0;
            // Exactly four tabs are split off, and the label takes the rest, since escaping keeps
            // tabs out of it.
            for (int k = 0; k < 4; ++k) {
                const size_t tab = value.str().find('\t', start);
                if (tab == std::string::npos)
                    return false;
                f.push_back(value.str().substr(start, tab - start));
                start = tab + 1;
            }
            f.push_back(value.str().substr(start));
            double x, y, z;
            bool isNull;
            CString label;
            if (!ParseDouble(f[0], x) || !ParseDouble(f[1], y) || !ParseDouble(f[2], z) || !ParseBool(f[3], isNull) ||
                !Unescape(f[4], label))
                return false;
            // A point with z exactly 0 is added through AddXY, and any other through AddXYZ. The
            // null flag is applied after adding.
            const int j = z != 0 ? pointsOf->AddXYZ(x, y, z, label) : pointsOf->AddXY(x, y, label);
            if (isNull)
                pointsOf->SetNull(j, true);
            --pointsLeft;
            continue;
        }
        // The first non-point line ends the point block. Fewer points than announced fails the
        // read, and clearing pointsOf makes later stray point lines fail too.
        if (pointsLeft > 0)
            return false;   // fewer points than announced
        pointsOf = nullptr;

        if (key == "End") {
            ended = true;
            continue;
        }
        if (key == "Series") {
            int n = 0;
            // Each count may be given only once and is bounded: 100000 series and 10000 tools.
            // Series and tool keys must come after their count, since their index is checked
            // against it.
            if (seriesDeclared >= 0 || !ParseInt(value, n) || n < 0 || n > 100000)
                return false;
            seriesDeclared = n;
            continue;
        }
        if (key == "Tools") {
            int n = 0;
            if (toolsDeclared >= 0 || !ParseInt(value, n) || n < 0 || n > 10000)
                return false;
            toolsDeclared = n;
            continue;
        }
        int index = 0;
        CString rest;
        if (SplitIndexed(key, 'S', index, rest)) {
            if (index < 0 || index >= seriesDeclared)
                return false;
            if (rest == "Kind") {
                int kind = 0;
                // Kind must name the next series in order (0, 1, 2, ...), so each series is
                // created exactly once.
                if (index != m.SeriesCount() || !ParseInt(value, kind) || m.AddSeries(kind) != index)
                    return false;
                continue;
            }
            ChartSeries* s = m.Series(index);
            if (!s)
                return false;
            if (rest == "Points") {
                int n = 0;
                // A series takes one Points line, and only while it is still empty.
                if (!ParseInt(value, n) || n < 0 || s->Count() != 0)
                    return false;
                pointsOf = s;
                pointsLeft = n;
                continue;
            }
            const CString prefix = CString::Formatted("S%d.", index);
            // The series' table is rebuilt for each line with that series' prefix, so keys resolve
            // against that series only. A bad value fails the read; an unknown key passes.
            if (Apply(SeriesProps(*s, prefix), key, value, prefix, &s->flags) < 0)
                return false;
            continue;
        }
        if (SplitIndexed(key, 'T', index, rest)) {
            if (index < 0 || index >= toolsDeclared)
                return false;
            if (rest == "Type") {
                int type = 0;
                if (index != m.ToolCount() || !ParseInt(value, type) || m.AddTool(type) != index)
                    return false;
                continue;
            }
            ChartTool* t = m.Tool(index);
            if (!t)
                return false;
            const CString prefix = CString::Formatted("T%d.", index);
            // Tools have no flag map, so a "Flag." key under a tool prefix is unknown and ignored.
            if (Apply(ToolProps(*t, prefix), key, value, prefix, nullptr) < 0)
                return false;
            continue;
        }
        std::map<CString, double>* flags = &m.flags;
        CString prefix;
        // Keys under an axis prefix carry that axis's flag map and prefix into Apply. All other
        // keys use the model's flags with an empty prefix.
        for (int a = 1; a <= 5; ++a) {
            const CString k = CString::Formatted("Axis%d.", a);
            if (key.Left(k.GetLength()) == k) {
                flags = &m.Axis(a)->flags;
                prefix = k;
            }
        }
        if (Apply(ModelProps(m), key, value, prefix, flags) < 0)
            return false;
    }
    // At the end, End must have been seen, the last point block must be complete, and as many
    // series and tools must exist as were declared.
    if (!ended || pointsLeft > 0 || seriesDeclared != m.SeriesCount() || toolsDeclared != m.ToolCount())
        return false;
    // Tools bound to series the file does not have are free.
    for (int i = 0; i < m.ToolCount(); ++i)
        if (m.Tool(i)->series >= m.SeriesCount() || m.Tool(i)->series < -1)
            m.Tool(i)->series = -1;
    // The target's autoRepaint is held off during TakeContentFrom and then set back to its
    // previous value.
    const bool repaint = target.autoRepaint;
    target.autoRepaint = false;
    target.TakeContentFrom(m);
    target.autoRepaint = repaint;
    return true;
}

bool ChartFile::Save(const ChartModel& model, const std::string& nativePath, bool withData)
{
    // Write produces the full text, which is streamed into the AtomicFile. Commit's result alone
    // says whether the file was saved.
    AtomicFile f(nativePath);
    if (!f.ok())
        return false;
    f.stream() << Write(model, withData);
    return f.Commit();
}

bool ChartFile::Load(ChartModel& model, const std::string& nativePath)
{
    // The file is read in binary, so the bytes reach Read unchanged; Read itself strips the
    // carriage returns.
    std::ifstream in(nativePath, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // A read error fails the load. An empty file reaches Read, which refuses it for lacking the
    // header.
    if (in.bad())
        return false;
    return Read(model, ss.str());
}
