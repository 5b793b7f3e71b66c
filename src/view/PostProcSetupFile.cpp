/*
 * Reads and writes a post-processing setup file as a fixed sequence of lines. The lines come from
 * section objects held in slots, interleaved with four key-value tables (head_, middle_, tail1_,
 * tail2_) bound to fields of a PlotViewSettings and of this object, plus counted lists of
 * statistics weights and plot chart files. The constructor binds every table, fills the slots and
 * copies them as defaults before building the plain tables, so a section replaced through
 * SetSection can later be restored. WriteTo and ReadFrom walk the same order. ReadLines reads
 * leniently from the "[EraseBeforePlot]" line on and reports which line group stopped it.
 */
#include "view/PostProcSetupFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/SetupLines.h"
#include "platform/AfxNumbers.h"
#include "platform/AtomicFile.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

// Fills fmt's single %s with path. The buffer is sized as fmt plus path plus 8, which holds the
// result because the two-character %s is replaced. For a 60-character fmt and the path "a.txt",
// the buffer is 73 and the text is 63. A negative snprintf result gives an empty string.
CString withPath(const char* fmt, const CString& path)
{
    std::string out(std::string(fmt).size() + path.str().size() + 8, '\0');
    const int n = std::snprintf(out.data(), out.size(), fmt, path.c_str());
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return CString(out);
}

// Reads one line for key and takes its value as a count. The value must parse as a whole number
// from 0 to 100000, so "3" gives 3, while "2.5", "-1" and "200000" fail and leave n unchanged.
bool readCount(std::istream& is, const char* key, long long& n)
{
    std::string line, value;
    if (!PostProcTable::ReadLine(is, line) || !PostProcTable::ValueOf(line, key, value))
        return false;
    double v = 0;
    if (!AfxParseDouble(value.c_str(), v) || v < 0 || v > 100000 || v != static_cast<long long>(v))
        return false;
    n = static_cast<long long>(v);
    return true;
}

// True only when a line is read and ValueOf accepts it for key, filling value.
bool readValue(std::istream& is, const char* key, std::string& value)
{
    std::string line;
    return PostProcTable::ReadLine(is, line) && PostProcTable::ValueOf(line, key, value);
}

}  // namespace

// The table reads and writes s's fields through their addresses, in file order. Each
// SmoothingSection builds a fresh table for every Write or Read.
PostProcTable PostProcSetupFile::SmoothingTable(SmoothingSettings& s)
{
    PostProcTable t;
    t.Int("Smoothing_BandwidthType", &s.bandwidthType)
        .String("Smoothing_PointsPerBandwidth", &s.pointsPerBandwidth)
        .String("Smoothing_StartWithOctave", &s.startOctaveHz)
        .String("Smoothing_FractionBandwidth", &s.fraction)
        .String("Smoothing_ConstantBandwidth", &s.constantHz);
    return t;
}

// s is set by the constructor for each of the three smoothing slots and must point at a live
// smoothing record.
bool PostProcSetupFile::SmoothingSection::Write(std::ostream& os) const { return SmoothingTable(*s).Write(os); }

bool PostProcSetupFile::SmoothingSection::Read(std::istream& is)
{
    PostProcTable t = SmoothingTable(*s);
    return t.Read(is);
}

// Twenty rows, one per waterfall field, in the file's order. The key Waterfall_bShiftMagn is read
// and written as an Int into shiftType.
PostProcTable PostProcSetupFile::WaterfallTable(WaterfallSettings& w)
{
    PostProcTable t;
    t.Int("Waterfall_nXAxis", &w.xAxis)
        .Int("Waterfall_nYAxis", &w.yAxis)
        .Int("Waterfall_nZAxis", &w.zAxis)
        .Int("Waterfall_nMode", &w.mode)
        .String("Waterfall_strFFTSize", &w.fftSize)
        .Double("Waterfall_dFloor", &w.floor)
        .Int("Waterfall_nAutoFloorPercentage", &w.autoFloorPercentage)
        .String("Waterfall_strShiftSlices", &w.shiftSlices)
        .Int("Waterfall_nWindowType", &w.windowType)
        .Int("Waterfall_nFloorType", &w.floorType)
        .Bool("Waterfall_bSmoothing", &w.smoothingOn)
        .Bool("Waterfall_bPerspective", &w.perspective)
        .Bool("Waterfall_bReference", &w.reference)
        .Int("Waterfall_nRefSliceNr", &w.refSliceNr)
        .Int("Waterfall_bShiftMagn", &w.shiftType)
        .Double("Waterfall_dShiftMagn", &w.shiftMagn)
        .Bool("Waterfall_DisplayEachSlice", &w.displayEachSlice)
        .Int("Waterfall_LayoutMode", &w.layoutMode)
        .Int("Waterfall_nCyclesCSD", &w.cyclesCSD)
        .Bool("Waterfall_bMicComp", &w.micComp);
    return t;
}

// enabled and color share one index per guideline: 0 is the maximum, 1 the minimum, 2 the average,
// and 3 to 6 the four user lines. The flags are listed average, minimum, maximum, so file order
// and index order differ.
PostProcTable PostProcSetupFile::GuidelinesTable(GuidelinesSettings& g)
{
    PostProcTable t;
    t.Bool("GuideLinesOpt_GainAvg", &g.enabled[2])
        .Bool("GuideLinesOpt_GainMin", &g.enabled[1])
        .Bool("GuideLinesOpt_GainMax", &g.enabled[0]);
    // User line k+1 maps to index 3+k: GuideLinesOpt_GainUser1 sets enabled[3], and
    // GuideLinesOpt_GainUser4 sets enabled[6].
    for (int k = 0; k < 4; ++k)
        t.Bool(CString("GuideLinesOpt_GainUser") + CString(std::to_string(k + 1).c_str()), &g.enabled[3 + k]);
    t.Bool("GuideLinesOpt_DisplayNumVal", &g.displayNumVal)
        .Bool("GuideLinesOpt_NumValTransparent", &g.numValTransparent)
        .Double("GuideLinesOpt_FreqMax", &g.freqMax)
        .Double("GuideLinesOpt_FreqMin", &g.freqMin);
    // The keys UserVal1 to UserVal4 go to userVal[0] to userVal[3], one below their key number.
    for (int k = 0; k < 4; ++k)
        t.Double(CString("GuideLinesOpt_UserVal") + CString(std::to_string(k + 1).c_str()), &g.userVal[k]);
    t.Int("GuideLinesOpt_ColMax", &g.color[0]).Int("GuideLinesOpt_ColMin", &g.color[1]).Int("GuideLinesOpt_ColAvg", &g.color[2]);
    for (int k = 0; k < 4; ++k)
        t.Int(CString("GuideLinesOpt_ColUser") + CString(std::to_string(k + 1).c_str()), &g.color[3 + k]);
    // The style and width keys number from 0 to 6, straight into the array index, unlike the user
    // keys above, which start at 1.
    for (int k = 0; k < 7; ++k)
        t.Int(CString("GuideLinesOpt_LineStyle") + CString(std::to_string(k).c_str()), &g.lineStyle[k]);
    for (int k = 0; k < 7; ++k)
        t.Int(CString("GuideLinesOpt_LineWidth") + CString(std::to_string(k).c_str()), &g.lineWidth[k]);
    return t;
}

// Four rows: the parameter plot's type, whether it uses time data processing, and its octave start
// and end.
PostProcTable PostProcSetupFile::ParameterPlotTable(ParameterPlotSettings& p)
{
    PostProcTable t;
    t.Int("LevelsPlotType_nType", &p.type)
        .Bool("LevelsPlotType_bUseTimeDataProcessing", &p.useTimeDataProcessing)
        .String("LevelsPlotType_strOctStart", &p.octStart)
        .String("LevelsPlotType_strOctEnd", &p.octEnd);
    return t;
}

PostProcTable PostProcSetupFile::RoomAcPlotTable(RoomAcPlotSettings& r)
{
    PostProcTable t;
    t.Bool("RoomAcPlotType_bDisplaySNR", &r.displaySnr)
        .Int("RoomAcPlotType_nPlotType", &r.plotType, 1)
        .Bool("RoomAcPlotType_bDisplaySNRTransparent", &r.displaySnrTransparent)
        .Double("RoomAcPlotType_dDontPlotSNRLimit", &r.dontPlotSnrLimit, 15.0)
        .Bool("RoomAcPlotType_bDontPlot", &r.dontPlot);
    return t;
}

// One table over three records: the user-defined parameters with their speech and strength
// sub-records, and the calculation options c. The rows interleave these records as the file orders
// them, so a new row must go at its file position, not beside its record's other rows.
PostProcTable PostProcSetupFile::UserDefinedTable(UserDefinedSettings& u, CalculationOptions& c)
{
    SpeechSettings& sp = u.speech;
    StrengthSettings& st = u.strengthSettings;
    PostProcTable t;
    t.Bool("RoomAcSettings_bC", &u.clarity).Bool("RoomAcSettings_bD", &u.definition);
    t.Bool("RoomAcSettings_bEDT", &u.edt).Bool("RoomAcSettings_bG", &u.strength);
    t.Bool("RoomAcSettings_bIACC_E", &u.iaccEarly).String("RoomAcSettings_strC_Early", &u.clarityEarly);
    t.String("RoomAcSettings_strD_Early", &u.definitionEarly).String("RoomAcSettings_strIACC_Early", &u.iaccEarlyTime);
    t.Bool("RoomAcSettings_bIACC_L", &u.iaccLate).String("RoomAcSettings_strIACC_Late", &u.iaccLateTime);
    t.Bool("RoomAcSettings_bIACC_T", &u.iaccTotal).Bool("RoomAcSettings_bLF", &u.lateralFraction);
    t.String("RoomAcSettings_strLF_Direct", &u.lfDirect).String("RoomAcSettings_strLF_Early", &u.lfEarly);
    t.Bool("RoomAcSettings_bLG", &u.lateStrength).Bool("RoomAcSettings_bMTF", &sp.mtf);
    t.Bool("RoomAcSettings_bRasti", &sp.rasti).Bool("RoomAcSettings_bRevUser", &u.txx);
    t.String("RoomAcSettings_strRevUser_Lower", &u.txxLower).String("RoomAcSettings_strRevUser_Upper", &u.txxUpper);
    t.Bool("RoomAcSettings_bST1", &u.support).String("RoomAcSettings_strST1_Direct", &u.supportDirect);
    t.String("RoomAcSettings_strST1_Early", &u.supportEarly).String("RoomAcSettings_strST1_Late", &u.supportLate);
    t.Bool("RoomAcSettings_bSTI", &sp.sti).Bool("RoomAcSettings_bT30", &u.t30);
    t.Bool("RoomAcSettings_bTC", &u.centreTime).String("RoomAcSettings_strLG_Late", &u.lateStrengthLate);
    t.Int("RoomAcSettings_nMTFComp", &sp.mtfComp).Int("RoomAcSettings_nBandwidth", &c.bandwidth);
    // No longer an option: written 0, whatever was read.
    t.Int("RoomAcSettings_nIntegrationOpt", nullptr);
    t.String("RoomAcSettings_strNoiseMargin", &c.noiseFloorMargin).Int("RoomAcSettings_nMikeType", &c.microphoneType);
    t.Bool("RoomAcSettings_bSendToGrid", &c.toPopup).Bool("RoomAcSettings_bSendToFile", &c.toTextFile);
    t.Int("RoomAcSettings_nDirEnergyOpt", &st.type, 1).Float("RoomAcSettings_fDirWindowLength", &st.directWindowMs);
    t.Float("RoomAcSettings_fTemperature", &st.temperature);
    t.Int("RoomAcSettings_DirEnergyCompute_nWindowType", &st.calibration.windowType);
    t.Int("RoomAcSettings_nManualSourceDist", &st.calibration.sourceDistanceMode, 1);
    t.Double("RoomAcSettings_dSourceDist", &st.calibration.sourceDistance, 3.0);
    // Nine octave corrections, RoomAcSettings_dDirEnergyOctCorr0 to
    // RoomAcSettings_dDirEnergyOctCorr8, go into octCorr[0] to octCorr[8].
    for (int k = 0; k < 9; ++k)
        t.Double(CString::Formatted("RoomAcSettings_dDirEnergyOctCorr%d", k), &st.calibration.octCorr[k]);
    t.Float("RoomAcSettings_DirEnergyCompute_fTemperature", &st.calibration.temperature);
    // Seven noise corrections, then seven speech corrections, with indices 0 to 6 in both the key
    // and the array.
    for (int k = 0; k < 7; ++k)
        t.Double(CString::Formatted("RoomAcSettings_dMTFNoiseOctCorr%d", k), &sp.noiseOctCorr[k]);
    for (int k = 0; k < 7; ++k)
        t.Double(CString::Formatted("RoomAcSettings_dMTFSpeechOctCorr%d", k), &sp.speechOctCorr[k]);
    return t;
}

// The progress count that ReadEach reports is not needed here, so it goes to a local.
bool PostProcSetupFile::LineByLineSection::Read(std::istream& is)
{
    size_t done = 0;
    return table.ReadEach(is, done);
}

// Writes the tables in list order and stops at the first refusal; whatever was already written
// stays in the stream.
bool PostProcSetupFile::TablesSection::Write(std::ostream& os) const
{
    for (const PostProcTable& t : tables)
        if (!t.Write(os))
            return false;
    return true;
}

// Reads in the same order as Write. A failing table stops the rest, whose fields keep their
// values, while the tables before it have already filled theirs.
bool PostProcSetupFile::TablesSection::Read(std::istream& is)
{
    for (PostProcTable& t : tables)
        if (!t.Read(is))
            return false;
    return true;
}

// Builds the dialogs' sections and places them in their slots. Every table binds to fields of
// view_, so view_ must already point at the settings record.
void PostProcSetupFile::BuildDialogSections()
{
    // The waterfall section holds two tables, its own rows and then its smoothing rows, read and
    // written in that order.
    waterfall_.tables = {WaterfallTable(view_->waterfall), SmoothingTable(view_->waterfall.smoothing)};
    guidelines_.tables = {GuidelinesTable(view_->guidelines)};
    parameterPlot_.tables = {ParameterPlotTable(view_->parameterPlot)};
    // The limit test's curve look, in the two groups the file keeps apart: the limits and the
    // failed background first, the parts beyond the limits later.
    ::TestCurveStyles& styles = view_->testCurveStyles;
    // colours[2] is the failure background, and colours[0] and colours[1] are the upper and lower
    // limits; styles and widths use 0 and 1 for the same two limits.
    testCurveStyles_.table.Int("LimitError_BKColour", &styles.colours[2])
        .Int("LimitError_LineCol_Upper", &styles.colours[0])
        .Int("LimitError_LineStyle_Upper", &styles.styles[0])
        .Int("LimitError_LineWidth_Upper", &styles.widths[0])
        .Int("LimitError_LineCol_Lower", &styles.colours[1])
        .Int("LimitError_LineStyle_Lower", &styles.styles[1])
        .Int("LimitError_LineWidth_Lower", &styles.widths[1]);
    // These rows continue the same arrays: colours 3 and 4, and styles and widths 2 and 3.
    testCurveStylesExtended_.table.Int("LimitError_LineCol_UpperAbove", &styles.colours[3])
        .Int("LimitError_LineStyle_UpperAbove", &styles.styles[2])
        .Int("LimitError_LineWidth_UpperAbove", &styles.widths[2])
        .Int("LimitError_LineCol_LowerBelow", &styles.colours[4])
        .Int("LimitError_LineStyle_LowerBelow", &styles.styles[3])
        .Int("LimitError_LineWidth_LowerBelow", &styles.widths[3]);
    // The statistics curves' look: colour, style and width of the mean or sum, then of the upper
    // and the lower spread.
    ::StatisticsStyles& stats = view_->statisticsStyles;
    const char* const statRows[] = {"AutoStat", "Upper", "Lower"};
    // Row k binds index k. With k = 1 the keys are Statistics_LineCol_Upper,
    // Statistics_LineStyle_Upper and Statistics_LineWidth_Upper, over colours[1], styles[1] and
    // widths[1].
    for (size_t k = 0; k < 3; ++k) {
        const CString row(statRows[k]);
        statisticsStyles_.table.Int(CString("Statistics_LineCol_") + row, &stats.colours[k])
            .Int(CString("Statistics_LineStyle_") + row, &stats.styles[k])
            .Int(CString("Statistics_LineWidth_") + row, &stats.widths[k]);
    }
    sections_[StatisticsStyles] = &statisticsStyles_;
    sections_[TestCurveStyles] = &testCurveStyles_;
    sections_[TestCurveStylesExtended] = &testCurveStylesExtended_;
    sections_[Waterfall] = &waterfall_;
    sections_[Guidelines] = &guidelines_;
    sections_[ParameterPlot] = &parameterPlot_;
    // The room acoustics plot and the user-defined tables are built here and fill the last two
    // dialog slots.
    roomAcPlot_.table = RoomAcPlotTable(view_->roomAcPlot);
    userDefined_.table = UserDefinedTable(view_->userDefined, view_->calculation);
    sections_[RoomAcousticsPlot] = &roomAcPlot_;
    sections_[UserDefined] = &userDefined_;
}

// skipFirst drops the leading DisplayWindowInTimeDataPlot_NOTUSED row, which only the active
// window's section keeps. unit is dereferenced after each Read, so it must stay valid for the
// section's life.
PostProcSetupFile::TimeWindowSection::TimeWindowSection(TimeWindowSettings* w, bool skipFirst, const int* unit)
    : window(w), unit(unit)
{
    if (!skipFirst)
        table.Int("DisplayWindowInTimeDataPlot_NOTUSED", &w->detectStartNotUsed, 1);
    table.Double("WindowLowerLimit", &w->lowerLimit).Double("WindowUpperLimit", &w->upperLimit, 1000.0);
    table.Bool("UseWholeSizeOnNewMeas", &w->setEndAsUpper, true).Int("WindowType", &w->windowType);
}

// Only after the whole table reads is valuesUnit set from *unit. The file holds no unit row for
// the window, and on failure valuesUnit is left as it was.
bool PostProcSetupFile::TimeWindowSection::Read(std::istream& is)
{
    if (!table.Read(is))
        return false;
    window->valuesUnit = *unit;
    return true;
}

// codes holds curves 1 to 16 at indices 0 to 15 and the three FFT window lines at 16 to 18. The
// file lists the window lines first, so key order and array order differ. colours has 20 entries,
// PlotStyle_Color0 to PlotStyle_Color19.
PostProcSetupFile::CurveStylesSection::CurveStylesSection(CurveStyleTable* t)
{
    // The time-window lines first, then curves 1 to 16.
    for (int row : {16, 17, 18})
        table.Int(row == 16 ? "PlotStyle_LineStyleFFTStart" : row == 17 ? "PlotStyle_LineStyleFFTEnd" : "PlotStyle_LineStyleFFTShape",
                  &t->codes[static_cast<size_t>(row)], -1);
    for (int row = 0; row < 16; ++row) {
        CString key;
        key.Format("PlotStyle_LineStyle%d", row + 1);
        table.Int(key, &t->codes[static_cast<size_t>(row)], -1);
    }
    // PlotStyle_ActiveWidth has no field behind it.
    table.Int("PlotStyle_UseDefault", &t->useDefault)
        .Int("PlotStyle_WrapIndex", &t->repeatIndex, -1)
        .Int("PlotStyle_PlotSelection", &t->plotSelection, -1)
        .Int("PlotStyle_ActiveWidth", nullptr, 0);
    for (int row = 0; row < 20; ++row) {
        CString key;
        key.Format("PlotStyle_Color%d", row);
        table.Int(key, &t->colours[static_cast<size_t>(row)]);
    }
}

// Peeks at the next line and rewinds, so the stream must be seekable. If the curve-style block is
// absent, the read reports success and goes on to the next section, with this section's values
// unchanged. It fails only at end of input or when the table refuses.
bool PostProcSetupFile::CurveStylesSection::Read(std::istream& is)
{
    const std::streampos start = is.tellg();
    std::string first;
    if (!std::getline(is, first))
        return false;
    is.seekg(start);
    if (first.compare(0, 11, "[PlotStyle_") != 0)
        return true;
    return table.Read(is);
}

// The same peek as CurveStylesSection::Read, with this section's own prefix. An empty prefix
// matches every line, so the table is then read.
bool PostProcSetupFile::OptionalSection::Read(std::istream& is)
{
    const std::streampos start = is.tellg();
    std::string first;
    if (!std::getline(is, first))
        return false;
    is.seekg(start);
    if (first.compare(0, prefix.size(), prefix) != 0)
        return true;
    return table.Read(is);
}

// A null view makes the file work on its own ownView_. The initializers that follow read view_, so
// view_ must be declared before those members for its value to be set first. Both time-window
// sections take the time data plot's x-axis as their unit, and only the reference window skips the
// first row.
PostProcSetupFile::PostProcSetupFile(PlotViewSettings* view)
    : view_(view ? view : &ownView_),
      timeWindow_(&view_->freqDomain.timeWindow, false, &view_->timeData[0].xAxis),
      refTimeWindow_(&view_->freqDomain.refTimeWindow, true, &view_->timeData[0].xAxis),
      curveStyles_(&view_->curveStyles), plotTypesSetup_(view_->layout)
{
    sections_[CurveStyles] = &curveStyles_;
    sections_[PlotTypesSetup] = &plotTypesSetup_;
    sections_[TimeWindow] = &timeWindow_;
    sections_[RefTimeWindow] = &refTimeWindow_;
    // The three smoothing sections point at the frequency response, phase and group delay records,
    // in the same order as their slots.
    SmoothingSettings* smoothing[] = {&view_->freqResponse.smoothing, &view_->phase.smoothing,
                                      &view_->groupDelay.smoothing};
    const Slot smoothingSlots[] = {FreqResponseSmoothing, PhaseSmoothing, GroupDelaySmoothing};
    for (int k = 0; k < 3; ++k) {
        smoothing_[k].s = smoothing[k];
        sections_[smoothingSlots[k]] = &smoothing_[k];
    }
    // All slots must be filled before defaults_ copies them, because SetSection(slot, nullptr)
    // restores from that copy. BuildTables touches no slot, so it can come after.
    BuildSettingsSections();
    BuildDialogSections();
    defaults_ = sections_;
    BuildTables();
}

// The settings dialogs' sections, each in its record's key order.
void PostProcSetupFile::BuildSettingsSections()
{
    PlotViewSettings& v = *view_;
    const Slot timeSlots[] = {TimeData, StepResponse, Etc, Schroeder};
    const Slot filterSlots[] = {TimeDataFilter, StepResponseFilter, EtcFilter, SchroederFilter};
    // For each of the four time-domain kinds, the same ten rows bind to its own timeData record,
    // and its filter table binds to that record's filter. Only k = 0, the time data plot, adds
    // Time_DisplayFFTWin.
    for (int k = 0; k < 4; ++k) {
        TimeDataSettings& t = v.timeData[k];
        PostProcTable& tt = timeData_[k].table;
        tt.Int("Time_XAxis", &t.xAxis)
            .Int("Time_YAxis", &t.yAxis)
            .Double("Time_SpeedOfSoundInMeterPerSec", &t.speedOfSoundInMeterPerSec)
            .Bool("Time_RemoveDC", &t.removeDC)
            .Int("Time_ProcessType", &t.processType)
            .Bool("Time_Filtering", &t.filtering)
            .Int("Time_SchEtcSpecial", &t.schEtcSpecial)
            .Bool("Time_ETCZeropadding", &t.etcZeropadding)
            .Int("Time_YAxisShiftType", &t.yAxisShiftType)
            .Double("Time_YAxisShiftFactor", &t.yAxisShiftFactor);
        if (k == 0)
            tt.Bool("Time_DisplayFFTWin", &t.displayFFTWin);
        sections_[timeSlots[k]] = &timeData_[k];
        timeFilter_[k].table = FilterTable(t.filter);
        sections_[filterSlots[k]] = &timeFilter_[k];
    }

    FreqResponseSettings& fr = v.freqResponse;
    // Eleven frequency response rows. This record's smoothing fields are read and written by the
    // FreqResponseSmoothing section and by rows of middle_.
    freqResponse_.table.Int("FreqResponse_XAxisScaling", &fr.xAxis)
        .Int("FreqResponse_YAxisScaling", &fr.yAxis)
        .Int("FreqResponse_Type", &fr.type)
        .Bool("FreqResponse_UseSmoothing", &fr.useSmoothing)
        .Bool("FreqResponse_MicrophoneCompensation", &fr.micCompensation)
        .String("FreqResponse_MicrophoneCompensationFile", &fr.micFile)
        .Int("FreqResponse_MagnitudeCorrection", &fr.shiftType)
        .Float("FreqResponse_MagCorrect_FixAtFrequency", &fr.fixAtFrequency)
        .Float("FreqResponse_MagCorrect_FixMagnitude", &fr.fixMagnitude)
        .Float("FreqResponse_MagCorrect_ShiftMagnitude", &fr.shiftMagnitude)
        .Bool("FreqResponse_AddGuidelines", &fr.guidelines);
    sections_[FreqResponse] = &freqResponse_;

    PhaseSettings& ph = v.phase;
    // Nine phase rows; the delay to subtract and the removal range are Float rows.
    phase_.table.Int("PhaseResponse_XAxisScaling", &ph.xAxis)
        .Int("PhaseResponse_YAxisScaling", &ph.yAxis)
        .Int("PhaseResponse_PhaseType", &ph.phaseType)
        .Bool("PhaseResponse_UseSmoothing", &ph.useSmoothing)
        .Bool("PhaseResponse_SubtractDelay", &ph.subtractDelay)
        .Float("PhaseResponse_SubtractDelay_Value", &ph.subtractDelayMs)
        .Bool("PhaseResponse_RemoveDelay", &ph.removeDelay)
        .Float("PhaseResponse_RemoveDelay_From", &ph.removeDelayFrom)
        .Float("PhaseResponse_RemoveDelay_To", &ph.removeDelayTo);
    sections_[Phase] = &phase_;

    // The general frequency-domain settings; the two window sections follow it in the file.
    FreqDomainSettings& fd = v.freqDomain;
    freqDomain_.table.Int("DivideUsingRefMeasAsDivisor", &fd.divideUsingRefMeasAsDivisor)
        .Bool("InvertFrequencyResponse", &fd.invertFrequencyResponse)
        .String("FFTSizeFixed", &fd.fftSizeFixed)
        .Int("FFTSize", &fd.fftSizeMode)
        .String("ReferenceMeasFilename", &fd.referenceMeasFilename)
        .Bool("UseTimeDataProcessing", &fd.useTimeDataProcessing)
        .Bool("AddLineIndicatingFreqResolution", &fd.addLineIndicatingFreqResolution)
        .Bool("UpdateRefMeasInMemoryOnMeas", &fd.updateRefMeasInMemoryOnMeas)
        .Int("FrequencyResponseMode", &fd.scope.scopeMode)
        .Int("DivisionMeasurementFromFile", &fd.divisionMeasurementFromFile);
    sections_[FreqDomain] = &freqDomain_;

    GroupDelaySettings& gd = v.groupDelay;
    groupDelay_.table.Int("GroupDelay_XAxisScaling", &gd.xAxis)
        .Int("GroupDelay_YAxisScaling", &gd.yAxis)
        .Int("GroupDelay_ProcessingType", &gd.processingType)
        .Bool("GroupDelay_Smoothing", &gd.useSmoothing);
    sections_[GroupDelay] = &groupDelay_;
}

// Ten rows over one filter record. It is called once per time-domain kind, so each kind's filter
// has its own table.
PostProcTable PostProcSetupFile::FilterTable(FilterSettings& f)
{
    PostProcTable t;
    t.String("Filter_Octave", &f.octave)
        .String("Filter_BP_BS_CenterFreq", &f.bpBsCenterFreq)
        .String("Filter_BP_BS_CenterFreqEnd", &f.bpBsCenterFreqEnd)
        .Bool("Filter_MultipleBands", &f.multipleBands)
        .String("Filter_CutOff", &f.cutOff)
        .String("Filter_BP_BS_Order", &f.bpBsOrder)
        .String("Filter_LP_HP_Order", &f.lpHpOrder)
        .Int("Filter_Type", &f.type)
        .Int("Filter_BP_BS_Type", &f.bpBsType)
        .Int("Filter_LP_HP_Type", &f.lpHpType);
    return t;
}

// A null section restores the slot's default from the constructor. Otherwise only the caller's
// section's address is kept, so that section must outlive its use by this object.
void PostProcSetupFile::SetSection(Slot slot, PostProcSection* section)
{
    if (!section)
        section = defaults_[slot];
    sections_[slot] = section;
}

// Builds the four plain tables written between the sections. Some rows bind this object's own
// members, such as eraseBeforePlot and description, rather than view_, and rows given nullptr have
// no field behind them.
void PostProcSetupFile::BuildTables()
{
    head_.Bool("EraseBeforePlot", &eraseBeforePlot)
        .Bool("SoloActiveMeas", &soloActiveMeas)
        .Int("AutoRefresh", &autoRefresh)
        .Bool("WhiteBackground", &whiteBackground)
        .Int("NumberOfLinesToRead", nullptr, 1)
        .String("SetupDescription", &description)
        .Int("AddCurveAlgorithm", &view_->addCurve.statisticsKind)
        .Bool("WindowAddEarlyReflectionPicture", &view_->freqDomain.timeWindow.earlyReflectionPicture);

    PlotViewSettings& v = *view_;
    SmoothingSettings& freqRes = v.freqResponse.smoothing;
    SmoothingSettings& waterfall = v.waterfall.smoothing;
    // The frequency response's power smoothing first, then the waterfall's under the same key.
    middle_.Bool("AddCurveUseWeights", &v.addCurve.weights)
        .Int("SmoothingFreqRes_RMS", &freqRes.powerSmoothing)
        .Int("SmoothingFreqRes_RMS", &waterfall.powerSmoothing)
        .Int("SmoothingFreqRes_Interpolate", &freqRes.interpolate)
        .Int("SmoothingFreqRes_StopAtLowFreq", &freqRes.stopAtLowFreq)
        .Int("SmoothingWaterfall_Interpolate", &waterfall.interpolate)
        .Int("SmoothingWaterfall_StopAtLowFreq", &waterfall.stopAtLowFreq)
        .Int("SmoothingPhase_Interpolate", &v.phase.smoothing.interpolate)
        .Int("SmoothingPhase_StopAtLowFreq", &v.phase.smoothing.stopAtLowFreq)
        .Int("SmoothingGroupDelay_Interpolate", &v.groupDelay.smoothing.interpolate)
        .Int("SmoothingGroupDelay_StopAtLowFreq", &v.groupDelay.smoothing.stopAtLowFreq)
        .Bool("PlotOpt_OnlySetupNameAsTitle", &v.layout.nameOnlyTitle);
    TestOptions& test = v.testOptions;
    middle_.Bool("ErrorLimits_bDispPicture", &test.showPassFail)
        .Bool("ErrorLimits_bDispDialogbox", &test.messageBox)
        .Bool("ErrorLimits_bBackgroundColor", &test.failureBackground)
        .Int("ErrorLimits_nInterpol", &test.interpolation)
        .Bool("ErrorLimits_bDisplayLimCurves", &test.plotLimitCurves)
        .Bool("ErrorLimits_bErrorsToLogFile", &test.logErrors);

    // tail1_ follows the extended test-curve styles in the file. Its last rows carry the fixed
    // window lengths of the active and reference windows.
    PostProcTable& t = tail1_;
    t.Int("AddCurveType", &v.addCurve.curveType).Int("StatisticsCurves", &v.addCurve.statisticsCurves);
    FreqResponseSettings& fr = v.freqResponse;
    t.Bool("FreqResponse_Distortion", &fr.distortion).Int("FreqResponse_DistortionType", &fr.distortionType);
    t.Float("FreqResponse_ShiftMagnLin", &fr.shiftMagnLin);
    t.Int("FreqResponse_MarkDecimals", &fr.markDecimals).Bool("FreqResponse_AddMarks", &fr.addMarks);
    t.Int("FreqResponse_SmoothType", &fr.smoothType).Int("FreqResponse_TypeFast", &fr.typeFast);
    AirborneSettings& air = v.airborne;
    t.String("Airborne_Area", &air.area).String("Airborne_RefReverb", &air.refReverb).String("Airborne_Volume", &air.volume);
    t.Int("Airborne_InfoToFooter", &air.infoToFooter).Int("Airborne_ParameterType", &air.parameterType);
    t.Int("Airborne_IfSmallArea", &air.ifSmallArea);
    TimeWindowSettings& active = v.freqDomain.timeWindow;
    TimeWindowSettings& reference = v.freqDomain.refTimeWindow;
    t.Double("WindowActive_FixedLimit", &active.fixedLength, 200.0).Int("WindowActive_UseUpperLimit", &active.useFixedSize);
    t.Double("WindowReference_FixedLimit", &reference.fixedLength, 200.0)
        .Int("WindowReference_UseFixedSize", &reference.useFixedSize);
    // tail2_ is built in its own method but continues the same sequence, after tail1_.
    BuildTail2();
}

// tail2_ holds the last key lines before the chart paths. ReadLines splits its rows into groups,
// each opened by a key in kGroupStarts, so moving rows or renaming a group's first key changes the
// group that ReadLines reports.
void PostProcSetupFile::BuildTail2()
{
    PlotViewSettings& v = *view_;
    TimeWindowSettings& active = v.freqDomain.timeWindow;
    TimeWindowSettings& reference = v.freqDomain.refTimeWindow;
    CalculationOptions& calc = v.calculation;
    PostProcTable& t = tail2_;
    t.Int("PlotRefresh_ManualRefreshAllCurves", &v.manualRefresh.which)
        .Int("PlotRefresh_ManualRefreshAllPlots", &v.manualRefresh.scope);
    t.Int("PlotErase_AllCurves", &v.eraseCurves.which).Int("PlotErase_ActivePlot", &v.eraseCurves.scope);
    t.Bool("LayoutText_AddAxisLabels", &v.textRefresh.units);
    t.Bool("PlotLevel_SeveralSlices", &v.parameterPlot.severalSlices);
    HarmonicDistortionSettings& h = v.harmonics;
    // Orders 0 to 49 as flags; the weights of orders 2 to 51, held to the prompt's 1-100 because
    // the power sum divides by their sum and takes its root.
    t.FlagArray("SweepDistortion_Orders", &h.orderSelected[0], 50);
    t.IntArray("SweepDistortion_Weights", &h.weight[2], 50, 1, 100);
    t.Bool("SweepDistortion_UseWeights", &h.useWeights).Int("SweepDistortion_nWindowType", &h.windowType);
    t.Int("SweepDistortion_nWinLenPercent", &h.winLenPercent).Bool("SweepDistortion_nDisplayWinDebug", &h.sweepInverted);
    t.Int("SweepDistortion_nInterpType", &h.interpType).Bool("SweepDistortion_bDivWithFundamental", &h.divWithFundamental);
    t.Int("SweepDistortion_nFreqRangePercent", &h.freqRangePercent);
    t.Bool("SweepDistortion_bPlotFundamental", &h.plotFundamental);
    t.Int("WindowActive_nTextInside", &active.textInside).Bool("WindowActive_bAdaptiveWin", &active.adaptiveWin);
    t.String("WindowActive_strAdaptiveWinLen", &active.adaptiveWinLen)
        .String("WindowActive_strAdaptiveFreqStart", &active.adaptiveFreqStart)
        .String("WindowActive_strAdaptiveFreqEnd", &active.adaptiveFreqEnd);
    t.Bool("WindowReference_bAdaptiveWin", &reference.adaptiveWin)
        .String("WindowReference_strAdaptiveWinLen", &reference.adaptiveWinLen)
        .String("WindowReference_strAdaptiveFreqStart", &reference.adaptiveFreqStart)
        .String("WindowReference_strAdaptiveFreqEnd", &reference.adaptiveFreqEnd);
    t.Bool("RoomAcPlotType_bDisplayMark", &v.roomAcPlot.displayMark, true)
        .Bool("ErrorLimits_bEmpErrorCurve", &v.testOptions.emphasiseErrors);
    t.Bool("ErrorLimits_bLimitsAsTolerances", &v.testOptions.tolerances);
    t.Bool("FFTsettings_DivideUsingSpecialRefMeasTimeWindow", &v.freqDomain.divideUsingSpecialRefMeasTimeWindow);
    // IntList is given the size 8, and WriteTo sets gridlinesCount to 8 before writing, so the
    // count row and that size agree.
    t.Int("Gridlines_PlotsCount", &gridlinesCount).IntList("Gridlines_InPlot", &gridlines, 8);
    t.Bool("PlotErase_ClearMemory", &v.eraseCurves.clearMemory);
    t.Bool("FrequencyDomain_UseTimeConstant", &v.freqDomain.useTimeConstant)
        .String("FrequencyDomain_TimeConstantSeconds", &v.freqDomain.timeConstantSeconds);
    t.Bool("Window_DetectAutoStart", &active.detectStart);
    t.Bool("RoomAcAdvSettings_bAutoTruncation", &calc.autoTruncation)
        .Bool("RoomAcAdvSettings_bLimitUsingUpperTimeWinLimit", &calc.limitUsingUpperTimeWinLimit)
        .Bool("RoomAcAdvSettings_bTruncationCompensation", &calc.truncationCompensation)
        .Int("RoomAcAdvSettings_nManualDetectionImpResStart", &calc.manualDetectionImpResStart);
    // IncludeAllOnExportPrint_NotUsed has no field behind it. It opens the second of the groups
    // that ReadLines counts.
    t.Bool("IncludeAllOnExportPrint_NotUsed", nullptr).Int("PlotRouting_TwoPlotRatioInPercent", &twoPlotRatio);
    t.Bool("Waterfall_bConstantFFTsize", &v.waterfall.constantFFTSize);
    t.Int("LevelPlot_MarkDecimals", &v.parameterPlot.markDecimals)
        .Bool("LevelPlot_AddMarks", &v.parameterPlot.addMarks)
        .Bool("LevelPlot_ChannelToSameCurve", &v.parameterPlot.channelToSameCurve);
    t.Int("SpeechSettings_RevisedMTIandMTF", &v.userDefined.speech.revisedMtiAndMtf)
        .String("SpeechSettings_Speech_dBA", &v.userDefined.speech.speechDBA, "0");
    SpeechSettings& speech = v.userDefined.speech;
    t.Int("SpeechSettings_StandardNoise", &speech.standardNoise)
        .Int("SpeechSettings_StandardSpeech", &speech.standardSpeech)
        .Bool("SpeechSettings_Alcons", &speech.alcons)
        .Bool("SpeechSettings_STIrFem", &speech.stirFemale, true)
        .Bool("SpeechSettings_STIrMale", &speech.stirMale, true)
        .Bool("SpeechSettings_Definition", &speech.definition, true)
        .Bool("SpeechSettings_EDT", &speech.edt, true)
        .Bool("SpeechSettings_MTI", &speech.mti);
    t.Bool("TextRefreshing_ExtInCurveName", &v.textRefresh.fileExtensionInNames)
        .Bool("TextRefreshing_FolderInCurveName", &v.textRefresh.folderInNames)
        .Bool("TextRefreshing_TagsInCurveName", &v.textRefresh.includeInfo);
    t.Bool("LayoutAdvanced_bUpdateCursorMax", &v.layout.cursorToMax)
        .Int("ParameterPlot_PolarityLimit", &v.parameterPlot.polarityLimit);
    t.Bool("DivideFreqRefMeas", &v.freqDomain.divideFreqRefMeas);
    AirborneSettings& air = v.airborne;
    ImpactSettings& imp = v.impact;
    t.Double("Airborne_DefaultValue", &air.defaultValue).Int("Airborne_BackgroundNoise", &air.backgroundNoise);
    t.Int("SmoothingIntegration", &v.freqResponse.smoothing.integration);
    t.String("ImpVolume", &imp.volume).String("ImpRefReverb", &imp.refReverb).Double("ImpDefaultVal", &imp.defaultValue);
    t.Int("ImpParameter", &imp.parameter).Int("ImpFooter", &imp.footer);
    t.Bool("TuneEQ_Compensation", &v.freqResponse.tuneEQ).String("TuneEQ_CompensationFile", &v.freqResponse.tuneEQFile);
    // PostProcName opens the ninth and last group that ReadLines counts.
    t.String("PostProcName", &postProcName);
    t.Bool("Statistics_DisplayNumVal", &v.statisticsStyles.showValues)
        .Bool("Statistics_NumValTransparent", &v.statisticsStyles.transparentValues);
    t.String("OnFocusMeasurementSetup", &onFocusMeasurementSetup).String("Airborne_VolumeSource", &air.volumeSource);
    t.Int("Airborne_FieldMeasurement", &air.fieldMeasurement);
    CopyPlotOptions& copy = v.copyPlot;
    t.Bool("CopyOptions_UseDefault", &copy.useDisplayedSize)
        .Int("CopyOptions_Width", &copy.width)
        .Int("CopyOptions_Height", &copy.height)
        .Bool("CopyOptions_OpenBeforeCopy", &copy.showBeforeCopy);
    t.Int("CustomButtonOperation", &customButtonOperation);
    t.Bool("ApplyOnFocusMeasurementSetup", &applyFocusMeasurementSetup)
        .Bool("AlsoLoadDefaultFilenameAndPath", &alsoLoadDefaultFilenameAndPath);
    t.Int("PlotFundamentalOption", &v.harmonics.plotFundamentalOption);
    t.Bool("bSkipStart", &calc.ignoreFirstPart)
        .String("strSkipFirstInSamples", &calc.ignoreFirstPartSamples)
        .String("strStartLimit_dB", &calc.searchAboveLevelDB)
        .Bool("bStartLimit_dB", &calc.searchAboveLevel);
}

// Finds the occurrence-th row with key, counting from 1, across head_, middle_, tail1_ and tail2_
// in file order. For example, SmoothingFreqRes_RMS with occurrence 2 gives the waterfall's row in
// middle_. Rows inside sections are not searched, and an occurrence of 0 or below gives null.
const PostProcTable::Row* PostProcSetupFile::FindLine(const CString& key, int occurrence) const
{
    for (const PostProcTable* t : {&head_, &middle_, &tail1_, &tail2_}) {
        for (const PostProcTable::Row& r : t->rows())
            if (r.key == key && --occurrence == 0)
                return &r;
    }
    return nullptr;
}

// Lets the view's choice records check the values just read. ReadFrom calls it only once tail2_
// has been read; ReadLines calls it even when tail2_ stopped early.
void PostProcSetupFile::CheckStoredChoices()
{
    view_->addCurve.CheckStoredValues();
    view_->manualRefresh.CheckStoredValues();
    view_->eraseCurves.CheckStoredValues();
    view_->copyPlot.CheckStoredSize();
}

// Writes the whole file in this order: the slots before LimitSettings, head_, three slots, the
// weights, middle_, the extended test styles, tail1_, the statistics styles, tail2_ and the chart
// files. An empty slot writes nothing and counts as success. The plain tables' results are not
// tested; a stream failure during them shows in the final os.good().
bool PostProcSetupFile::WriteTo(std::ostream& os)
{
    // Set to match the size 8 given to the Gridlines_InPlot list, before tail2_ writes the count.
    gridlinesCount = 8;
    const auto section = [&](Slot s) { return !sections_[s] || sections_[s]->Write(os); };
    for (int s = 0; s < LimitSettings; ++s)
        if (!section(static_cast<Slot>(s)))
            return false;
    head_.Write(os);
    for (Slot s : {LimitSettings, TestCurveStyles, PlotTypesSetup})
        if (!section(s))
            return false;
    // A count line, then one StatWeightsNo line per weight; ReadFrom reads the same shape back.
    WriteSetupInt("StatWeights", static_cast<int>(statWeights.size()), os);
    for (double w : statWeights)
        WriteSetupDouble("StatWeightsNo", w, os);
    middle_.Write(os);
    if (!section(TestCurveStylesExtended))
        return false;
    tail1_.Write(os);
    if (!section(StatisticsStyles))
        return false;
    tail2_.Write(os);
    // All the paths come first, two lines per plot, then all the marker positions. With two plots
    // the order is TeePath, TempTeePath, TeePath, TempTeePath, MarkerXValue, MarkerXValue.
    WriteSetupInt("TeeCount", static_cast<int>(plots.size()), os);
    for (const PlotFiles& p : plots) {
        WriteSetupString("TeePath", p.teePath, os);
        WriteSetupString("TempTeePath", p.tempTeePath, os);
    }
    for (const PlotFiles& p : plots)
        WriteSetupDouble("MarkerXValue", p.markerX, os);
    return os.good();
}

// Saves through AtomicFile: WriteTo fills its stream, and only Commit puts the new file in place
// of the old one.
bool PostProcSetupFile::Write(const CString& path)
{
    AtomicFile file(StoredPath::Resolve(path.str()));
    // When opening fails, for example on a write-protected file, the user is told and nothing is
    // written.
    if (!file.ok()) {
        AfxMessageBox(withPath("Could not open the file %s for writing. Please check that the file is not write "
                               "protected.",
                               path),
                      MB_OK | MB_ICONSTOP);
        return false;
    }
    // A failing section leaves no file: the old one stays.
    if (!WriteTo(file.stream()))
        return false;
    if (!file.Commit()) {
        AfxMessageBox(withPath("Could not write the file %s. The disk may be full; the previous file is kept.", path),
                      MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

// Reads in WriteTo's order and stops at the first refusal. The weights and chart files are
// gathered in locals and stored only at the end, so a failure leaves statWeights and plots as they
// were. Fields bound to the sections and tables may already hold the new values.
bool PostProcSetupFile::ReadFrom(std::istream& is)
{
    const auto section = [&](Slot s) { return !sections_[s] || sections_[s]->Read(is); };
    for (int s = 0; s < LimitSettings; ++s)
        if (!section(static_cast<Slot>(s)))
            return false;
    if (!head_.Read(is))
        return false;
    for (Slot s : {LimitSettings, TestCurveStyles, PlotTypesSetup})
        if (!section(s))
            return false;
    // The count must be a whole number from 0 to 100000, and each weight is then read from its own
    // StatWeightsNo line.
    long long n = 0;
    if (!readCount(is, "StatWeights", n))
        return false;
    std::vector<double> weights;
    for (long long k = 0; k < n; ++k) {
        std::string value;
        double w = 0;
        // A weight that is missing or does not parse fails the read, and the weights gathered so
        // far are dropped with the local vector.
        if (!readValue(is, "StatWeightsNo", value) || !AfxParseDouble(value.c_str(), w))
            return false;
        weights.push_back(w);
    }
    // The short-circuit order matches the file, so the first refusal skips every reader after it.
    if (!middle_.Read(is) || !section(TestCurveStylesExtended) || !tail1_.Read(is) || !section(StatisticsStyles) ||
        !tail2_.Read(is))
        return false;
    // Runs once tail2_ has been read and before the chart files, so the loaded choices are checked
    // even if the chart part then fails.
    CheckStoredChoices();
    if (!readCount(is, "TeeCount", n))
        return false;
    // The count is the file's word only: the entries are taken one by one as they are read, so
    // a damaged count sizes nothing before the first path is missing.
    std::vector<PlotFiles> files;
    for (long long k = 0; k < n; ++k) {
        std::string tee, temp;
        if (!readValue(is, "TeePath", tee) || !readValue(is, "TempTeePath", temp))
            return false;
        PlotFiles p;
        p.teePath = tee.c_str();
        p.tempTeePath = temp.c_str();
        files.push_back(std::move(p));
    }
    // The marker lines follow all the path lines, one per plot in the same order. A missing or
    // unparsable marker fails the whole read.
    for (PlotFiles& p : files) {
        std::string value;
        if (!readValue(is, "MarkerXValue", value) || !AfxParseDouble(value.c_str(), p.markerX))
            return false;
    }
    statWeights = std::move(weights);
    plots = std::move(files);
    return true;
}

// A file that cannot be opened gives false with no message, unlike Write.
bool PostProcSetupFile::Read(const CString& path)
{
    std::ifstream in(StoredPath::Resolve(path.str()), std::ios::binary);
    if (!in)
        return false;
    return ReadFrom(in);
}

// Reads only the slots before LimitSettings, the file's opening sections, skipping empty slots;
// nothing after them is read.
bool PostProcSetupFile::ReadSections(std::istream& is)
{
    for (int s = 0; s < LimitSettings; ++s)
        if (sections_[s] && !sections_[s]->Read(is))
            return false;
    return true;
}

namespace {

// The keys that open the groups 2 to 9 of the window's lines.
const char* const kGroupStarts[] = {"IncludeAllOnExportPrint_NotUsed", "Waterfall_bConstantFFTsize",
                                    "LevelPlot_MarkDecimals", "TextRefreshing_ExtInCurveName",
                                    "ParameterPlot_PolarityLimit", "Airborne_DefaultValue",
                                    "TuneEQ_Compensation", "PostProcName"};

// Like readCount but with no range: any whole number is taken, so "-3" gives -3 and callers must
// bound the result.
bool readLenientInt(std::istream& is, const char* key, long long& n)
{
    std::string value;
    double v = 0;
    if (!readValue(is, key, value) || !AfxParseDouble(value.c_str(), v) || v != static_cast<long long>(v))
        return false;
    n = static_cast<long long>(v);
    return true;
}

}  // namespace

// Returns 0 when everything was read. It returns 1 when reading stopped before tail2_: no
// [EraseBeforePlot] line, or a failure in head_, the weights, middle_ or tail1_. A failure in
// tail2_ returns the group number counted from kGroupStarts, and a failure in the chart part
// returns kLineGroups. statWeights is replaced while it is read, plots only on full success.
int PostProcSetupFile::ReadLines(std::istream& is)
{
    // Lines of sections this program does not read stand before the window's first line.
    for (;;) {
        const std::streampos at = is.tellg();
        std::string line;
        if (!PostProcTable::ReadLine(is, line))
            return 1;
        // The line is put back so that head_ reads it as its first row.
        if (line.rfind("[EraseBeforePlot]", 0) == 0) {
            is.seekg(at);
            break;
        }
    }
    // done is handed to every ReadEach; after tail2_ it shows how far that table got.
    size_t done = 0;
    if (!head_.ReadEach(is, done))
        return 1;
    // These readers' results are not tested: a refusal shows in the next line's reading.
    for (Slot s : {LimitSettings, TestCurveStyles, PlotTypesSetup})
        if (sections_[s])
            sections_[s]->Read(is);
    long long n = 0;
    if (!readLenientInt(is, "StatWeights", n))
        return 1;
    n = n < 0 ? 0 : n > 10000 ? 1 : n;
    // The weights are sized from the count first and filled in place, so a failure here leaves
    // statWeights partly read.
    statWeights.assign(static_cast<size_t>(n), 0.0);
    for (double& w : statWeights) {
        std::string value;
        if (!readValue(is, "StatWeightsNo", value) || !AfxParseDouble(value.c_str(), w))
            return 1;
    }
    if (!middle_.ReadEach(is, done))
        return 1;
    if (sections_[TestCurveStylesExtended])
        sections_[TestCurveStylesExtended]->Read(is);
    if (!tail1_.ReadEach(is, done))
        return 1;
    if (sections_[StatisticsStyles])
        sections_[StatisticsStyles]->Read(is);
    const bool tail2Read = tail2_.ReadEach(is, done);
    CheckStoredChoices();
    // Starts from group 1 and adds one for each group-start key among tail2_'s rows from index 0
    // to done, inclusive. If done lies past Waterfall_bConstantFFTsize's row but before
    // LevelPlot_MarkDecimals's, two starts are seen and group 3 is returned.
    if (!tail2Read) {
        int group = 1;
        for (size_t k = 0; k <= done && k < tail2_.rows().size(); ++k)
            for (const char* start : kGroupStarts)
                if (tail2_.rows()[k].key == start)
                    ++group;
        return group;
    }
    // The plots' chart files and marker positions end the last group.
    if (!readLenientInt(is, "TeeCount", n) || n < 0 || n > 100000)
        return kLineGroups;
    // Unlike ReadFrom, this list is sized from the count before any path is read, and the 100000
    // bound limits that size.
    std::vector<PlotFiles> files(static_cast<size_t>(n));
    for (PlotFiles& p : files) {
        std::string tee, temp;
        if (!readValue(is, "TeePath", tee) || !readValue(is, "TempTeePath", temp))
            return kLineGroups;
        p.teePath = tee.c_str();
        p.tempTeePath = temp.c_str();
    }
    for (size_t k = 0; k < files.size(); ++k) {
        std::string value;
        if (!readValue(is, "MarkerXValue", value) || !AfxParseDouble(value.c_str(), files[k].markerX))
            return kLineGroups;
    }
    // plots is replaced only when every path and marker line has been read.
    plots = std::move(files);
    return 0;
}
