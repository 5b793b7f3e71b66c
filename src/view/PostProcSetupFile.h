#pragma once
// The post-processing setup file (".tvq") of one plot window: the sections of its settings
// dialogs in a fixed order, then the window's own lines. The dialogs' sections are supplied by
// their owners (slots); the smoothing sections and the window's lines are tables bound to the
// view's records here, and rows no record holds yet keep their typed values. The file is written
// whole or not at all; readers compare every key.
#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "plot/PlotSettings.h"
#include "platform/CString.h"
#include "view/PostProcSection.h"
#include "view/PlotTypesSetupSection.h"
#include "view/PostProcTable.h"

class PostProcSetupFile {
public:
    // The dialogs' sections of items 1 to 17, in file order.
    enum Slot {
        AdvancedLayout, PlotTypes, Guidelines, TimeData, TimeDataFilter, StepResponse, StepResponseFilter,
        FreqResponse, FreqResponseSmoothing, Phase, PhaseSmoothing, GroupDelay, GroupDelaySmoothing, Etc,
        EtcFilter, Schroeder, SchroederFilter, CurveStyles, FreqDomain, TimeWindow, RefTimeWindow, Waterfall,
        RoomAcousticsPlot, ParameterPlot, UserDefined,
        // sections inside the window's lines
        LimitSettings, TestCurveStyles, PlotTypesSetup, TestCurveStylesExtended, StatisticsStyles, kSlots
    };
    struct PlotFiles {
        CString teePath;        // "TeePath"
        CString tempTeePath;    // "TempTeePath"
        double markerX = 0.0;   // "MarkerXValue"
    };

    explicit PostProcSetupFile(PlotViewSettings* view = nullptr);
    PostProcSetupFile(const PostProcSetupFile&) = delete;
    PostProcSetupFile& operator=(const PostProcSetupFile&) = delete;

    // An owner's section for a slot (null: the slot's own table over the view's record where
    // there is one, else nothing is written there).
    void SetSection(Slot slot, PostProcSection* section);

    // False (after the message, for a file that cannot be made) when the file cannot be written
    // or a section fails; the file at the path is then left as it was.
    bool Write(const CString& path);
    bool WriteTo(std::ostream& os);
    bool Read(const CString& path);
    bool ReadFrom(std::istream& is);

    // The window's reading, in two steps on one stream. First the dialogs' sections of items 1
    // to 17: false at the first section that refuses (its owner then restores what it had).
    bool ReadSections(std::istream& is);
    // Then the window's own lines, in the nine groups of its reading: values read before a
    // failure keep them; returns 0 when every line was read, else the group (1-9) in which the
    // reading failed, that group and every later one taking their defaults from the caller.
    // Lines before "EraseBeforePlot" that no section read are skipped; a negative "StatWeights"
    // reads no weight, one above 10000 one weight.
    int ReadLines(std::istream& is);
    static constexpr int kLineGroups = 9;

    // ---- what the window's lines carry -----------------------------------------------------
    PlotViewSettings& view() { return *view_; }
    // A smoothing dialog's section bound to its record.
    static PostProcTable SmoothingTable(SmoothingSettings& s);
    // A filter choice's section ("Filter_..." keys) bound to its record.
    static PostProcTable FilterTable(FilterSettings& f);
    // The waterfall, guidelines and parameter plot sections bound to their records.
    static PostProcTable WaterfallTable(WaterfallSettings& w);
    static PostProcTable GuidelinesTable(GuidelinesSettings& g);
    static PostProcTable ParameterPlotTable(ParameterPlotSettings& p);
    // The room-acoustics plot settings' five lines (the parameter, an index outside the list
    // read as the default).
    static PostProcTable RoomAcPlotTable(RoomAcPlotSettings& r);
    // The room-acoustics lines of the user-defined settings: their choices and times, the
    // speech choices and levels, the calculation options kept there and the strength settings
    // with their calibration (65 lines).
    static PostProcTable UserDefinedTable(UserDefinedSettings& u, CalculationOptions& c);
    bool eraseBeforePlot = false;
    bool soloActiveMeas = false;
    int autoRefresh = 0;
    bool whiteBackground = false;
    CString description;
    std::vector<double> statWeights;
    std::vector<int> gridlines = std::vector<int>(8, 0);
    CString postProcName;
    CString onFocusMeasurementSetup;
    int customButtonOperation = 0;
    bool applyFocusMeasurementSetup = false;
    bool alsoLoadDefaultFilenameAndPath = false;
    int twoPlotRatio = 50;                  // "PlotRouting_TwoPlotRatioInPercent"
    int gridlinesCount = 8;                 // "Gridlines_PlotsCount" as read; always written as 8
    std::vector<PlotFiles> plots;
    // A row of the window's lines by key (n-th occurrence), null when there is none.
    const PostProcTable::Row* FindLine(const CString& key, int occurrence = 1) const;

private:
    // The time window sections: limits in the dialog's time unit (kept here as read), the window
    // type bound to the view's record. The reference window has no first line.
    struct TimeWindowSection : PostProcSection {
        // The limits are kept in the time-data plot's unit, *unit.
        TimeWindowSection(TimeWindowSettings* w, bool skipFirst, const int* unit);
        bool Write(std::ostream& os) const override { return table.Write(os); }
        bool Read(std::istream& is) override;
        PostProcTable table;
        TimeWindowSettings* window;
        const int* unit;
    };
    // A dialog's section as a table bound to its record.
    struct TableSection : PostProcSection {
        bool Write(std::ostream& os) const override { return table.Write(os); }
        bool Read(std::istream& is) override { return table.Read(is); }
        PostProcTable table;
    };
    // "PlotStyle_" lines: the curve style dialog's copy of the styles.
    struct CurveStylesSection : PostProcSection {
        explicit CurveStylesSection(CurveStyleTable* t);
        bool Write(std::ostream& os) const override { return table.Write(os); }
        // A file without these lines (written before styles were stored) leaves the styles.
        bool Read(std::istream& is) override;
        PostProcTable table;
    };
    // A look kept with the setup only in later files: the limit test's ("LimitError_" lines) and
    // the statistics curves' ("Statistics_Line" lines). A file written before has none of the
    // lines: it leaves the look as it is.
    struct OptionalSection : PostProcSection {
        explicit OptionalSection(const char* linePrefix) : prefix(linePrefix) {}
        bool Write(std::ostream& os) const override { return table.Write(os); }
        bool Read(std::istream& is) override;
        PostProcTable table;
        std::string prefix;
    };
    struct SmoothingSection : PostProcSection {
        SmoothingSettings* s = nullptr;
        bool Write(std::ostream& os) const override;
        bool Read(std::istream& is) override;
    };
    // A section read line by line: the lines before a failure keep what they read.
    struct LineByLineSection : PostProcSection {
        PostProcTable table;
        bool Write(std::ostream& os) const override { return table.Write(os); }
        bool Read(std::istream& is) override;
    };
    // A dialog's section as tables over the view's records, read and written one after the other.
    struct TablesSection : PostProcSection {
        std::vector<PostProcTable> tables;
        bool Write(std::ostream& os) const override;
        bool Read(std::istream& is) override;
    };
    void BuildTables();
    void BuildSettingsSections();
    void BuildTail2();
    void BuildDialogSections();
    // The dialogs' list choices read from a file: outside their lists, the first entry.
    void CheckStoredChoices();

    PlotViewSettings ownView_;
    PlotViewSettings* view_;
    std::array<PostProcSection*, kSlots> sections_{};
    SmoothingSection smoothing_[3];
    TimeWindowSection timeWindow_, refTimeWindow_;
    // The time plots' sections and their filters (kinds 0-3), the response, phase, group delay and
    // the general frequency-domain settings.
    TableSection timeData_[4], timeFilter_[4], freqResponse_, phase_, groupDelay_, freqDomain_;
    std::array<PostProcSection*, kSlots> defaults_{};
    TablesSection waterfall_, guidelines_, parameterPlot_;
    LineByLineSection roomAcPlot_, userDefined_;
    OptionalSection testCurveStyles_{"[LimitError_"}, testCurveStylesExtended_{"[LimitError_"};
    OptionalSection statisticsStyles_{"[Statistics_Line"};
    CurveStylesSection curveStyles_;
    PlotTypesSetupSection plotTypesSetup_;
    PostProcTable head_, middle_, tail1_, tail2_;
};
