/*
 * A dialog that chooses how many plots a window holds and how they are stacked and resized, and
 * for each chart its plot type, channel routing and limit-curve file, as well as the
 * reference-measurement operation. The view reads and sets these values through getters and
 * setters that work whether or not the dialog is open; GetPlotCount reads the live combo box while
 * the window exists. The setup streams are written by WritePlotTypes and WriteLimitSettings and
 * read back, field for field in the same order, by ReadSettings and ReadLimitSettings. Limit-file
 * choices made in the dialog are kept in a separate edited copy until OK. Routing candidates hold
 * measurement pointers that ForgetMeasurement and GetRoutingRef clear once a measurement leaves
 * the document.
 */
#include "charts/CPlotTypeDlg.h"

#include <QComboBox>
#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>

#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "charts/PlotHooks.h"
#include "core/CMeasurement.h"
#include "core/FileUtilities.h"
#include "core/SetupLines.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/MessageMap.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CPlotTypeDlg;

// One header row, then one row per chart. Each control's id is its base id plus the row index, and
// the message map ranges and the handlers' row arithmetic depend on this layout.
std::vector<DlgItem> rows()
{
    std::vector<DlgItem> r;
    r.push_back(rc::ROW({rc::LTEXT(IDC_STATIC, "Plot"), rc::LTEXT(IDC_STATIC, "Plot Type"), rc::LTEXT(IDC_STATIC, "Routing"),
                         rc::LTEXT(IDC_STATIC, "Limit curve")}));
    for (int i = 0; i < D::kCharts; ++i)
        r.push_back(rc::ROW({rc::COMBOBOX(D::IDC_ROW_PLOT + i, CBS_DROPDOWNLIST, {}, 4),
                             rc::COMBOBOX(D::IDC_ROW_TYPE + i, CBS_DROPDOWNLIST, {}, 28),
                             rc::COMBOBOX(D::IDC_ROW_ROUTING + i, CBS_DROPDOWN, {}, 18),
                             rc::AUTOCHECKBOX(D::IDC_ROW_LIMIT + i, ""), rc::PUSHBUTTON(D::IDC_ROW_EDIT + i, "Edit..."),
                             rc::PUSHBUTTON(D::IDC_ROW_NEW + i, "New...")}));
    return r;
}

// With the two leading entries, index 0 means all channels, 1 means none, and index k ≥ 2 is
// channel k − 2 counted from zero. GetChartChannels and the item data in OnInitDialog use the same
// mapping.
std::vector<CString> channelEntries(bool withAllAndNone)
{
    std::vector<CString> e;
    if (withAllAndNone) {
        e.push_back("All channels");
        e.push_back("No channels");
    }
    for (int c = 1; c <= D::kMaxChannels; ++c)
        e.push_back(CString::Formatted("Ch. %d", c));
    return e;
}

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Plot Type, Routing and Test Settings", [] {
    std::vector<DlgItem> items;
    items.push_back(rc::ROW({
        rc::GROUPBOX("Plots in window", {rc::COMBOBOX(D::IDC_PLOT_COUNT, CBS_DROPDOWNLIST,
                                                      {"Single", "Double", "Triple", "4", "5", "6", "7", "8"})}),
        rc::COLUMN({rc::ROW({rc::LTEXT(D::IDC_STACK_LABEL, "Stack plots"),
                             rc::COMBOBOX(D::IDC_STACK, CBS_DROPDOWNLIST, {"Horizontally", "Vertically"}), rc::STRETCH()}),
                    rc::ROW({rc::LTEXT(D::IDC_RESIZE_LABEL, "Resizing"),
                             rc::COMBOBOX(D::IDC_RESIZE, CBS_DROPDOWNLIST, {"Enable", "Disable"}),
                             rc::LTEXT(D::IDC_RATIO_LABEL, "Ratio"), rc::EDITTEXT(D::IDC_RATIO, ES_AUTOHSCROLL, 4),
                             rc::LTEXT(D::IDC_RATIO_UNIT, "[%]"), rc::STRETCH()})}),
        rc::GROUPBOX("Limit curve", {rc::PUSHBUTTON(D::IDC_TEST_OPTIONS, "Test options...")}),
    }));
    items.push_back(rc::COLUMN(rows()));
    items.push_back(rc::GROUPBOX(
        "Reference measurement routing",
        {rc::ROW({rc::COMBOBOX(D::IDC_REF_OPERATION, CBS_DROPDOWNLIST, {"No operation", "Divide (complex)", "Multiply (conjugate)"}),
                  rc::LTEXT(IDC_STATIC, "active measurement with reference measurement")}),
         rc::ROW({rc::AUTOCHECKBOX(D::IDC_UPDATE_AFTER, "U&pdate after new measurement with:"),
                  rc::COMBOBOX(D::IDC_UPDATE_CHANNEL, CBS_DROPDOWNLIST, channelEntries(false)),
                  rc::PUSHBUTTON(D::IDC_REF_SETTINGS, "&Settings...")})}));
    items.push_back(rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"),
                                 rc::PUSHBUTTON(IDHELP, "&Help")}));
    return items;
}()));

// An integer with blanks around it; false for anything else.
bool parseInt(const CString& text, int& v)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long r = std::strtol(t.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || r < -1000000 || r > 1000000)
        return false;
    v = static_cast<int>(r);
    return true;
}

// Always returns at least one piece: "" gives one empty piece, and "1,,3" gives "1", "", "3".
// Callers discard pieces that parseInt rejects.
std::vector<CString> split(const CString& text)
{
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int comma = text.Find(',', start);
        if (comma < 0) {
            parts.push_back(text.Mid(start));
            return parts;
        }
        parts.push_back(text.Mid(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// The range entries pass the clicked control's id, and each handler subtracts its base id to find
// the row.
BEGIN_MESSAGE_MAP(CPlotTypeDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_PLOT_COUNT, OnPlotCountChange)
    {WM_COMMAND, BN_CLICKED, IDC_ROW_LIMIT, IDC_ROW_LIMIT + kCharts - 1, &afx::callRange<&ThisClass::OnLimitCheck>, false},
    {WM_COMMAND, BN_CLICKED, IDC_ROW_NEW, IDC_ROW_NEW + kCharts - 1, &afx::callRange<&ThisClass::OnNew>, false},
    {WM_COMMAND, BN_CLICKED, IDC_ROW_EDIT, IDC_ROW_EDIT + kCharts - 1, &afx::callRange<&ThisClass::OnEdit>, false},
    ON_BN_CLICKED(IDC_TEST_OPTIONS, OnTestOptions)
    ON_CBN_SELCHANGE(IDC_REF_OPERATION, OnReferenceChange)
    ON_BN_CLICKED(IDC_UPDATE_AFTER, OnReferenceChange)
    ON_BN_CLICKED(IDC_REF_SETTINGS, OnSettings)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CPlotTypeDlg::CPlotTypeDlg(CWnd* view, PlotHooks* hooks) : CDialog(IDD, view), m_pView(view), m_pHooks(hooks)
{
    InitPlotTypeTable();
}

// ---- what the view reads ------------------------------------------------------------------------------

int CPlotTypeDlg::GetPlotCount()
{
    // While the window exists, the count comes from the combo box. A selection outside the list
    // resets it to the first entry and returns 0 for this call.
    if (m_hWnd) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(IDC_PLOT_COUNT));
        const int sel = box ? box->GetCurSel() : -1;
        if (sel >= 0 && sel < kCharts)
            return sel + 1;
        if (box)
            box->SetCurSel(0);
        return 0;
    }
    return m_nPlotCountChoice + 1;
}

const CPlotInfo* CPlotTypeDlg::GetPlotTypeInfo(int chart) const { return CPlotInfo::Template(GetPlotType(chart)); }

// Unknown charts or types are ignored, so m_nPlotType only ever holds types that have a template.
void CPlotTypeDlg::SetPlotType(int chart, int type)
{
    if (InRange(chart) && CPlotInfo::Template(type))
        m_nPlotType[chart] = type;
}

// A separator is added only when missing: "setups" and "setups/" both give "setups/LimitCurves/".
// An empty folder gives "LimitCurves/".
CString CPlotTypeDlg::LimitFolder() const
{
    CString folder = m_pHooks->SetupsFolder();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\')
        folder += "/";
    return folder + "LimitCurves/";
}

CString CPlotTypeDlg::GetLimitFilePath(int chart) const
{
    return InRange(chart) ? LimitFolder() + m_strLimitFile[chart] : CString();
}

// Returns -1 for all channels, -2 for none, or zero-based channel numbers. A negative index means
// free text typed into the routing box: "1,3,x" gives {0, 2}, and text with no valid channel gives
// {-2}.
std::vector<int> CPlotTypeDlg::GetChartChannels(int chart) const
{
    if (!InRange(chart))
        return {-2};
    const int index = m_nChannelIndex[chart];
    if (index == 0)
        return {-1};
    if (index == 1)
        return {-2};
    if (index >= 2)
        return {index - 2};
    std::vector<int> list;
    for (const CString& piece : split(m_strChannelList[chart])) {
        int v = 0;
        if (parseInt(piece, v) && v >= 1 && v <= kMaxChannels)
            list.push_back(v - 1);
    }
    if (list.empty())
        list.push_back(-2);
    return list;
}

// The inverse of GetChartChannels. {4} selects index 6, and {0, 2} stores index -1 with the
// one-based text "1,3", which the routing box then shows as typed text.
void CPlotTypeDlg::SetChartChannels(int chart, const std::vector<int>& list)
{
    if (!InRange(chart))
        return;
    if (list.empty() || list[0] == -2) {
        m_nChannelIndex[chart] = 1;
    } else if (list[0] == -1) {
        m_nChannelIndex[chart] = 0;
    } else if (list.size() == 1) {
        m_nChannelIndex[chart] = list[0] + 2;
    } else {
        m_nChannelIndex[chart] = -1;
        CString text;
        for (size_t i = 0; i < list.size(); ++i)
            text.AppendFormat(i ? ",%d" : "%d", list[i] + 1);
        m_strChannelList[chart] = text;
    }
}

// A routed measurement no longer in the document is cleared in m_routed itself, not only in the
// returned copy.
CChannelRef CPlotTypeDlg::GetRoutingRef(int chart)
{
    if (!InRange(chart))
        return CChannelRef();
    CChannelRef& ref = m_routed[chart];
    if (ref.measurement) {
        const std::vector<CMeasurement*> doc = m_pHooks->DocumentMeasurements();
        if (std::find(doc.begin(), doc.end(), ref.measurement) == doc.end())
            ref = CChannelRef();
    }
    return ref;
}

// A reference that is not among the candidates falls back to the first one. With no candidates
// nothing changes and false is returned.
bool CPlotTypeDlg::SetRouting(int chart, const CChannelRef& ref)
{
    if (!InRange(chart) || m_candidates[chart].empty())
        return false;
    const auto& c = m_candidates[chart];
    m_routed[chart] = std::find(c.begin(), c.end(), ref) != c.end() ? ref : c.front();
    return true;
}

// The plot's curves come first, from the last series back, followed by every channel of the
// document's measurements from the last measurement back. Duplicates keep their first position.
void CPlotTypeDlg::BuildRoutingCandidates(int chart, CPlot* plot)
{
    if (!InRange(chart))
        return;
    std::vector<CChannelRef>& list = m_candidates[chart];
    list.clear();
    auto add = [&list](const CChannelRef& r) {
        if (std::find(list.begin(), list.end(), r) == list.end())
            list.push_back(r);
    };
    if (plot)
        for (int i = plot->Chart().SeriesCount() - 1; i >= 0; --i) {
            const CChannelRef r = plot->GetCurve(i);
            if (r.measurement)
                add(r);
        }
    const std::vector<CMeasurement*> doc = m_pHooks->DocumentMeasurements();
    for (auto it = doc.rbegin(); it != doc.rend(); ++it)
        if (*it)
            for (int d = 0; d < (*it)->GetChannelCount(); ++d)
                add(CChannelRef(*it, d));
}

// Does nothing while the dialog is open. Otherwise it rebuilds each chart's candidates and then
// revalidates the current routing against them.
void CPlotTypeDlg::UpdateRoutings()
{
    if (m_hWnd)
        return;
    CPlotCollection* plots = m_pHooks->Collection();
    for (int chart = 0; chart < kCharts; ++chart) {
        BuildRoutingCandidates(chart, plots ? plots->GetPlot(chart) : nullptr);
        SetRouting(chart, GetRoutingRef(chart));
    }
}

// Removes m from both the routing and the candidate lists, so no chart keeps the pointer
// afterwards.
void CPlotTypeDlg::ForgetMeasurement(const CMeasurement* m)
{
    if (!m)
        return;
    for (int chart = 0; chart < kCharts; ++chart) {
        if (m_routed[chart].measurement == m)
            m_routed[chart] = CChannelRef();
        std::vector<CChannelRef>& list = m_candidates[chart];
        list.erase(std::remove_if(list.begin(), list.end(), [m](const CChannelRef& r) { return r.measurement == m; }),
                   list.end());
    }
}

bool CPlotTypeDlg::IsDivisionUpdateOn() const
{
    const FreqDomainValues fd = m_pHooks->FreqDomain();
    return !fd.referenceFromFile && fd.updateAfterNew;
}

// ---- setup sections ----------------------------------------------------------------------------------

void CPlotTypeDlg::ResetCharts()
{
    for (int i = 0; i < kCharts; ++i) {
        m_nLimitFlag[i] = 0;
        m_strLimitFile[i].Empty();
        m_nChannelIndex[i] = 0;
    }
}

// Writes the plot count, the number of charts, then one type per chart, in the order ReadSettings
// reads them.
bool CPlotTypeDlg::WritePlotTypes(std::ostream& os)
{
    WriteSetupInt("PlotTypeDlg_PlotNo", GetPlotCount(), os);
    WriteSetupInt("PlotTypeDlg_ChartNo", kCharts, os);
    for (int i = 0; i < kCharts; ++i)
        WriteSetupInt("PlotTypeDlg_SelectedPlotType", m_nPlotType[i], os);
    return !os.bad();
}

bool CPlotTypeDlg::ReadSettings(std::istream& is)
{
    ResetCharts();
    try {
        const int count = ReadNextSetupInt(is);
        // The stored count is written as a number from 1 upward, while m_nPlotCountChoice is the
        // zero-based combo index.
        if (count < 1 || count > kCharts)
            throw InvalidConfigFileException();
        m_nPlotCountChoice = count - 1;
        const int charts = ReadNextSetupInt(is);
        // A negative count would leave charts to copy from nowhere.
        if (charts < 0)
            throw InvalidConfigFileException();
        // Every stored type is read, even beyond kCharts, so the stream stays aligned; the extra
        // types are discarded.
        for (int i = 0; i < charts; ++i) {
            const int type = ReadNextSetupInt(is);
            // Each type picks one of the eleven plot-type templates.
            if (!CPlotInfo::Template(type))
                throw InvalidConfigFileException();
            if (i < kCharts)
                m_nPlotType[i] = type;
        }
        // Charts that have no stored type copy the first chart's type. When none is stored, that
        // first type keeps its current value.
        for (int i = std::min(charts, kCharts); i < kCharts; ++i)
            m_nPlotType[i] = m_nPlotType[0];
    } catch (...) {
        is.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

// Routing is saved as the encoded values (-1, -2 or zero-based channels), not as the dialog's
// one-based text. The update type is always written as 1.
bool CPlotTypeDlg::WriteLimitSettings(std::ostream& os) const
{
    WriteSetupInt("PlotTypeDlg_LimitNo", kCharts, os);
    for (int i = 0; i < kCharts; ++i) {
        WriteSetupInt("PlotTypeDlg_RoutingID", i, os);
        WriteSetupInt("PlotTypeDlg_LimitFlag", m_nLimitFlag[i], os);
        WriteSetupString("PlotTypeDlg_LimitFile", m_strLimitFile[i], os);
        CString routing;
        const std::vector<int> channels = GetChartChannels(i);
        for (size_t k = 0; k < channels.size(); ++k)
            routing.AppendFormat(k ? ",%d" : "%d", channels[k]);
        WriteSetupEntry("PlotTypeDlg_Routing", routing, os);
    }
    WriteSetupInt("PlotTypeDlg_Stack", m_nStack, os);
    WriteSetupInt("PlotTypeDlg_Resize", m_nResize, os);
    WriteSetupInt("PlotTypeDlg_Div_Update_Type", 1, os);
    WriteSetupInt("PlotTypeDlg_Div_Update_Channel", m_nUpdateChannel, os);
    return !os.bad();
}

bool CPlotTypeDlg::ReadLimitSettings(std::istream& is)
{
    ResetCharts();
    try {
        const int n = ReadNextSetupInt(is);
        // All n entries are read, four fields each, to keep the stream aligned. Only the first
        // kCharts are applied.
        for (int i = 0; i < n; ++i) {
            ReadNextSetupInt(is);   // the routing id
            const int flag = ReadNextSetupInt(is);
            const CString file = ReadNextSetupString(is);
            const CString routing = ReadNextSetupString(is);
            // Values that name no channel (outside -2..23) are dropped.
            std::vector<int> values;
            for (const CString& piece : split(routing)) {
                int v = 0;
                if (parseInt(piece, v) && v >= -2 && v < kMaxChannels)
                    values.push_back(v);
            }
            if (i < kCharts) {
                m_nLimitFlag[i] = flag;
                m_strLimitFile[i] = file;
                SetChartChannels(i, values);
            }
        }
        m_nStack = ReadNextSetupInt(is);
        m_nResize = ReadNextSetupInt(is);
        ReadNextSetupInt(is);   // the update type
        m_nUpdateChannel = ReadNextSetupInt(is);
    } catch (...) {
        is.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

// ---- the dialog --------------------------------------------------------------------------------------

bool CPlotTypeDlg::OnInitDialog()
{
    // The plot-count entries carry item data one above their index.
    auto* count = static_cast<CComboBox*>(GetDlgItem(IDC_PLOT_COUNT));
    for (int i = 0; i < count->GetCount(); ++i)
        count->SetItemData(i, static_cast<std::uintptr_t>(i + 1));
    for (int row = 0; row < kCharts; ++row) {
        auto* number = static_cast<CComboBox*>(GetDlgItem(IDC_ROW_PLOT + row));
        number->AddString(CString::Formatted("%d", row + 1));
        number->SetCurSel(0);
        auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_ROW_TYPE + row));
        for (int t = 0; t < CPlotInfo::kPlotTypes; ++t)
            type->SetItemData(type->AddString(CPlotInfo::TypeName(t)), static_cast<std::uintptr_t>(t));
        // The plot type names are long ("Integrated Time Data (Step Response)"): the list, closed
        // and open, is as wide as its longest name, so that none is cut.
        if (auto* box = qobject_cast<QComboBox*>(type->m_hWnd)) {
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            box->setMinimumWidth(std::max(box->minimumWidth(), box->sizeHint().width()));
            type->SetDroppedWidth(box->minimumWidth());
        }
        auto* routing = static_cast<CComboBox*>(GetDlgItem(IDC_ROW_ROUTING + row));
        const std::vector<CString> entries = channelEntries(true);
        for (size_t k = 0; k < entries.size(); ++k)
            routing->SetItemData(routing->AddString(entries[k]), static_cast<std::uintptr_t>(static_cast<intptr_t>(k) - 2));
        // The dialog works on a copy of each limit file, so Cancel leaves m_strLimitFile
        // untouched.
        m_strEditedLimitFile[row] = m_strLimitFile[row];
    }
    const FreqDomainValues fd = m_pHooks->FreqDomain();
    m_nReferenceOperation = std::clamp(fd.referenceMode, 0, 2);
    m_bUpdateAfter = fd.updateAfterNew ? 1 : 0;
    // The Apply calls after this read the controls' check marks and selections, which is why they
    // run after the base initialisation.
    CDialog::OnInitDialog();
    for (int row = 0; row < kCharts; ++row)
        ApplyLimitCheck(row);
    ApplyPlotCount();
    ApplyReferenceControls();
    return true;
}

// The ratio is checked against 0..100.
void CPlotTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PLOT_COUNT, m_nPlotCountChoice);
    DDX_CBIndex(pDX, IDC_STACK, m_nStack);
    DDX_CBIndex(pDX, IDC_RESIZE, m_nResize);
    DDX_Text(pDX, IDC_RATIO, m_nRatio);
    DDV_MinMaxInt(pDX, m_nRatio, 0, 100);
    for (int row = 0; row < kCharts; ++row) {
        DDX_CBIndex(pDX, IDC_ROW_TYPE + row, m_nPlotType[row]);
        DDX_Check(pDX, IDC_ROW_LIMIT + row, m_nLimitFlag[row]);
        auto* routing = static_cast<CComboBox*>(pDX->PrepareCtrl(IDC_ROW_ROUTING + row));
        if (!routing)
            continue;
        // The routing box is editable. Text exactly matching an entry stores that entry's index.
        // Anything else stores index -1 and keeps the raw text as the channel list.
        if (pDX->m_bSaveAndValidate) {
            const CString text = routing->GetWindowText();
            const int index = routing->FindStringExact(-1, text);
            m_nChannelIndex[row] = index;
            if (index < 0)
                m_strChannelList[row] = text;
        } else if (m_nChannelIndex[row] >= 0) {
            routing->SetCurSel(m_nChannelIndex[row]);
        } else {
            routing->SetCurSel(-1);
            routing->SetWindowText(m_strChannelList[row]);
        }
    }
    DDX_CBIndex(pDX, IDC_REF_OPERATION, m_nReferenceOperation);
    DDX_Check(pDX, IDC_UPDATE_AFTER, m_bUpdateAfter);
    DDX_CBIndex(pDX, IDC_UPDATE_CHANNEL, m_nUpdateChannel);
}

void CPlotTypeDlg::ApplyLimitCheck(int row)
{
    const bool on = IsDlgButtonChecked(IDC_ROW_LIMIT + row) != 0;
    GetDlgItem(IDC_ROW_EDIT + row)->EnableWindow(on);
    GetDlgItem(IDC_ROW_NEW + row)->EnableWindow(on);
}

// Stacking, resizing and ratio are shown only for exactly two plots. Rows past the plot count are
// hidden but keep their values.
void CPlotTypeDlg::ApplyPlotCount()
{
    const int count = GetPlotCount();
    const int two = count == 2 ? SW_SHOW : SW_HIDE;
    for (int id : {IDC_STACK_LABEL, IDC_STACK, IDC_RESIZE_LABEL, IDC_RESIZE, IDC_RATIO_LABEL, IDC_RATIO, IDC_RATIO_UNIT})
        GetDlgItem(id)->ShowWindow(two);
    for (int row = 0; row < kCharts; ++row) {
        const int show = row < count ? SW_SHOW : SW_HIDE;
        for (int base : {IDC_ROW_PLOT, IDC_ROW_TYPE, IDC_ROW_ROUTING, IDC_ROW_LIMIT, IDC_ROW_EDIT, IDC_ROW_NEW})
            GetDlgItem(base + row)->ShowWindow(show);
    }
}

void CPlotTypeDlg::ApplyReferenceControls()
{
    const int op = static_cast<CComboBox*>(GetDlgItem(IDC_REF_OPERATION))->GetCurSel();
    // Updating after a new measurement can be chosen only when an operation other than "No
    // operation" is selected and the reference does not come from a file. The channel also needs
    // the check mark.
    const bool checkable = op > 0 && !m_pHooks->FreqDomain().referenceFromFile;
    GetDlgItem(IDC_UPDATE_AFTER)->EnableWindow(checkable);
    GetDlgItem(IDC_UPDATE_CHANNEL)->EnableWindow(checkable && IsDlgButtonChecked(IDC_UPDATE_AFTER));
}

void CPlotTypeDlg::OnPlotCountChange() { ApplyPlotCount(); }

void CPlotTypeDlg::OnLimitCheck(unsigned id) { ApplyLimitCheck(static_cast<int>(id) - IDC_ROW_LIMIT); }

void CPlotTypeDlg::OnNew(unsigned id)
{
    // Row is the clicked button's id minus the base id.
    const int row = static_cast<int>(id) - IDC_ROW_NEW;
    FileDialogRequest request;
    request.open = true;
    request.title = "Select Limit curve";
    request.filter = "Column Text Files (*.txt)|*.txt||";
    // Limit files have to come from this folder: it is made when missing, so that the dialog
    // opens in it rather than somewhere the choice would be refused.
    CreateFolderIfMissing(LimitFolder());
    request.initialFolder = LimitFolder();
    request.fileName = LimitFolder() + m_strEditedLimitFile[row];
    request.owner = this;
    const FileDialogAnswer answer = PromptService::current().fileDialog(request);
    if (answer.result != IDOK || answer.paths.empty())
        return;
    // Limit files are stored relative to the limit-curve folder, so they must come from it.
    const CString path = answer.paths.front();
    // The first occurrence of the folder name decides. The 12 characters of "LimitCurves/" are
    // skipped, so ".../LimitCurves/sub/a.txt" is stored as "sub/a.txt".
    int at = path.Find("LimitCurves/");
    if (at < 0)
        at = path.Find("LimitCurves\\");
    if (at < 0) {
        AfxMessageBox(CString::Formatted("Error. The limit curve %s has to be opened from the Tavelo folder '%s', or a "
                                         "sub-folder in order to be correctly saved.",
                                         path.c_str(), LimitFolder().c_str()));
        return;
    }
    m_strEditedLimitFile[row] = path.Mid(at + 12);
}

void CPlotTypeDlg::OnEdit(unsigned id)
{
    const int row = static_cast<int>(id) - IDC_ROW_EDIT;
    const CString path = LimitFolder() + m_strEditedLimitFile[row];
    const std::string native = StoredPath::Resolve(path.str());
    // An empty choice, or a path that does not resolve to an existing regular file, is refused
    // before any program is started.
    if (m_strEditedLimitFile[row].IsEmpty() || !std::filesystem::is_regular_file(native)) {
        AfxMessageBox("No file is selected.\nClick the 'New...' button to select a file before you can modify it using "
                      "this button.");
        return;
    }
    // The desktop's editor for the file, started with an argument list (no shell), not waited for.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(native)}))
        AfxMessageBox(CString::Formatted("The data could not be displayed\nPlease open the file %s manually.", native.c_str()));
}

void CPlotTypeDlg::OnTestOptions() { m_pHooks->RunTestOptionsDialog(); }

void CPlotTypeDlg::OnReferenceChange() { ApplyReferenceControls(); }

void CPlotTypeDlg::OnSettings()
{
    // The dialog's current choices are handed over first so the settings dialog starts from them.
    // Afterwards they are read back, since that dialog may change them.
    m_pHooks->SetFreqDomainReference(std::max(0, static_cast<CComboBox*>(GetDlgItem(IDC_REF_OPERATION))->GetCurSel()),
                                     IsDlgButtonChecked(IDC_UPDATE_AFTER) != 0);
    m_pHooks->EditFrequencyDomainSettings();
    const FreqDomainValues fd = m_pHooks->FreqDomain();
    static_cast<CComboBox*>(GetDlgItem(IDC_REF_OPERATION))->SetCurSel(std::clamp(fd.referenceMode, 0, 2));
    CheckDlgButton(IDC_UPDATE_AFTER, fd.updateAfterNew ? 1 : 0);
    ApplyReferenceControls();
}

void CPlotTypeDlg::OnHelp() { m_pHooks->ShowHelpTopic(746); }

void CPlotTypeDlg::OnOK()
{
    // If validation fails, for example a ratio outside 0..100, the dialog stays open and nothing
    // is copied.
    if (!UpdateData(true))
        return;
    // Limit-file choices become the stored ones only here, on OK.
    for (int row = 0; row < kCharts; ++row)
        m_strLimitFile[row] = m_strEditedLimitFile[row];
    m_pHooks->SetFreqDomainReference(m_nReferenceOperation, m_bUpdateAfter != 0);
    m_pHooks->RepaintView();
    EndDialog(IDOK);
}
