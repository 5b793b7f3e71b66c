/*
 * Shows and stores the impact sound settings, and rates impact insulation from the post-processing
 * windows. A static registrar object registers the dialog template. DoDataExchange moves the
 * settings in m_values to and from the controls, and keeps the show-before flag and the fold state
 * in the profile. OnMore and ShowMorePart fold the advanced group in and out. ComputeImpactRating
 * picks the impact windows by name, checks and reads each one's third-octave "Mean" curve, and
 * hands the curves and the typed volume and reverberation time to impactISO717. SetResultTexts
 * then writes the result texts and sets the caller's label.
 */
#include "building/ui/CImpactSettingsDlg.h"

#include <QLayout>
#include <QWidget>
#include <cmath>

#include "building/impactISO717.h"
#include "building/ui/InsulationTexts.h"
#include "building/ui/RatingWindowChecks.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CImpactSettingsDlg;
// The Advanced group carries IDC_ADVANCED, so ShowMorePart can hide it as one control. The
// parameter combo lists its entries in the order of m_values.parameter (0, 1, 2), which
// DDX_CBIndex exchanges and SetResultTexts switches on.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Impact Settings (ISO 140 / ISO 717-2)", {
    rc::GROUPBOX("General", {rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "V - volume of recieving room [m^3]:"), rc::EDITTEXT(D::IDC_VOLUME)),
    })}),
    rc::AUTOCHECKBOX(D::IDC_SHOW_BEFORE, "Display this dialog box before calculation"),
    rc::BUTTONS({rc::PUSHBUTTON(D::IDC_MORE, "&More "), rc::DEFPUSHBUTTON(IDOK, "&OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"),
                 rc::PUSHBUTTON(IDHELP, "&Help")}),
    rc::GROUPBOX("Advanced", {
        rc::GROUPBOX("Parameter", {rc::COMBOBOX(D::IDC_PARAMETER, CBS_DROPDOWNLIST,
                                                {"L'nw - Normalized Impact SPL", "L'nTw - Standardized Impact SPL",
                                                 "deltaLw - Weighted Reduction"})},
                     D::IDC_PARAMETER_GROUP),
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Default if cannot compute value:"), rc::EDITTEXT(D::IDC_DEFAULT_VALUE)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Reference reverberation time [s]:"), rc::EDITTEXT(D::IDC_REF_REVERB)),
        }),
        rc::AUTOCHECKBOX(D::IDC_FOOTER, "&Display correction factors in footer"),
    }, D::IDC_ADVANCED),
}));

const char* const kProfileSection = "Tavelo";

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// These are the exact window names the rating looks for. IsImpactWindow matches them without
// regard to case, while ComputeImpactRating tells them apart by case-sensitive substring search.
const char* const CImpactSettingsDlg::kTR = "Impact_Reverb Time Receiving Room (TR)";
const char* const CImpactSettingsDlg::kLR0 = "Impact_Level Bare Floor (LR0)";
const char* const CImpactSettingsDlg::kLR = "Impact_Level Covered Floor (LR)";
const char* const CImpactSettingsDlg::kBR = "Impact_Backgr. Noise Receiving Room (BR)";
const char* const CImpactSettingsDlg::kResultWindow = "Impact_Result";

// The Help button has no topic of its own: pressing it does nothing.
BEGIN_MESSAGE_MAP(CImpactSettingsDlg, CDialog)
    ON_BN_CLICKED(CImpactSettingsDlg::IDC_MORE, OnMore)
END_MESSAGE_MAP()

CImpactSettingsDlg::CImpactSettingsDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CImpactSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    ProfileStore& profile = ProfileStore::instance();
    ImpactSettings& v = m_values;
    // When filling the controls, the two profile values are read first, so the checkbox shows the
    // stored choice rather than whatever m_values held. The defaults are 1 (show before
    // calculation) and 0 (advanced part folded).
    if (!pDX->m_bSaveAndValidate) {
        v.showBeforeCalc = profile.GetProfileInt(TAVELO_UNITY_ID::kProfileSection, "Always display impact", 1) != 0;
        m_bMore = profile.GetProfileInt(TAVELO_UNITY_ID::kProfileSection, "MoreImpact", 0) != 0;
    }
    DDX_Text(pDX, IDC_VOLUME, v.volume);
    // Each text is limited to 30 characters. LeadingNumber later reads only the number at its
    // start, so "12.5 m3" gives 12.5.
    DDV_MaxChars(pDX, v.volume, 30);
    DDX_Text(pDX, IDC_REF_REVERB, v.refReverb);
    DDV_MaxChars(pDX, v.refReverb, 30);
    DDX_Text(pDX, IDC_DEFAULT_VALUE, v.defaultValue);
    DDX_CBIndex(pDX, IDC_PARAMETER, v.parameter);
    DDX_Check(pDX, IDC_FOOTER, v.footer);
    DDX_Check(pDX, IDC_SHOW_BEFORE, v.showBeforeCalc);
    // The profile is written only after the controls were read, so it gets what the user left.
    // m_bMore is stored here too, so a fold toggled with More is kept only through a saving
    // exchange.
    if (pDX->m_bSaveAndValidate) {
        profile.WriteProfileInt(TAVELO_UNITY_ID::kProfileSection, "MoreImpact", m_bMore ? 1 : 0);
        profile.WriteProfileInt(TAVELO_UNITY_ID::kProfileSection, "Always display impact", v.showBeforeCalc ? 1 : 0);
    }
}

bool CImpactSettingsDlg::OnInitDialog()
{
    // ShowMorePart runs last, so the dialog opens with the advanced part shown or hidden as
    // m_bMore says.
    m_btnMore.SubclassDlgItem(IDC_MORE, this);
    CDialog::OnInitDialog();
    ShowMorePart();
    return true;
}

void CImpactSettingsDlg::ShowMorePart()
{
    // Sets the More button's expanded look and the advanced group's visibility from m_bMore. With
    // no IDC_ADVANCED control, only the button changes.
    m_btnMore.SetExpanded(m_bMore);
    if (CWnd* advanced = GetDlgItem(IDC_ADVANCED))
        advanced->ShowWindow(m_bMore ? SW_SHOW : SW_HIDE);
    // The advanced group is the whole lower part: the dialog ends below the buttons without it.
    if (QWidget* dialog = GetSafeHwnd()) {
        // The layout is activated before adjustSize, so the new size follows the group's new
        // visibility rather than the old one.
        if (dialog->layout())
            dialog->layout()->activate();
        dialog->adjustSize();
    }
}

void CImpactSettingsDlg::OnMore()
{
    // Only flips the flag and refolds; nothing reaches the profile until the next saving exchange.
    m_bMore = !m_bMore;
    ShowMorePart();
}

bool CImpactSettingsDlg::IsImpactWindow(const CString& name) const
{
    // For L'nw and L'nTw (parameter 0 or 1) the bare-floor window is not wanted and is skipped,
    // but only under its exact name. Any other case-insensitive match with one of the four names
    // counts as an impact window.
    if ((m_values.parameter == 0 || m_values.parameter == 1) && name == kLR0)
        return false;
    for (const char* text : {kTR, kLR0, kLR, kBR})
        if (name.CompareNoCase(text) == 0)
            return true;
    return false;
}

int CImpactSettingsDlg::ComputeImpactRating(const RatingWindows& windows, RatingCurves& curves, CString& label)
{
    // This is set before anything can fail, so the caller has the 16 rating frequencies from 100
    // to 3150 Hz even when -1 is returned.
    curves.fRef = mlib::M<double>::fromRow(
        {100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500, 3150});
    const ImpactSettings& v = m_values;
    mlib::M<double> T2, LR0, L2, B2;
    bool foundTR = false, foundLR0 = false, foundLR = false, foundBR = false;
    // Windows that are not impact windows are passed over. Each impact window must first show its
    // Mean curve, and any failed check or failed read abandons the whole rating with -1. A second
    // window of the same kind overwrites the curve read from the first.
    for (const RatingWindow& w : windows) {
        if (!IsImpactWindow(w.name))
            continue;
        if (!CheckMeanCurve(w))
            return -1;
        mlib::M<double>* target = nullptr;
        bool* found = nullptr;
        if (w.name.Find(kTR) >= 0) {
            if (!CheckReverberationWindow(w))
                return -1;
            target = &T2;
            found = &foundTR;
        } else if (w.name.Find(kLR0) >= 0 || w.name.Find(kLR) >= 0) {
            if (!CheckLevelWindow(w, true))
                return -1;
            // Both floor levels take the level check that also allows a room-acoustics plot. Which
            // curve they fill depends on whether the name holds the bare-floor text.
            const bool bare = w.name.Find(kLR0) >= 0;
            target = bare ? &LR0 : &L2;
            found = bare ? &foundLR0 : &foundLR;
        } else if (w.name.Find(kBR) >= 0) {
            if (!CheckLevelWindow(w, false))
                return -1;
            target = &B2;
            found = &foundBR;
        } else {
            continue;   // the name matched only without regard to case
        }
        if (!ReadMeanBands(w, v.defaultValue, *target))
            return -1;
        *found = true;
    }
    // For parameters 0 and 1 the bare-floor curve is not needed, so its absence is not reported.
    // For example, with parameter 0 and the TR, LR and BR windows present, all four flags are true
    // and the rating goes on.
    if (v.parameter == 0 || v.parameter == 1)
        foundLR0 = true;
    // The message lists each missing window by its full name, one per line, in the order TR, LR0,
    // LR, BR.
    if (!foundTR || !foundLR0 || !foundLR || !foundBR) {
        CString text = "Error. Could not find all windows needed to compute airborne.\n Missing post-processing "
                       "windows are:";
        const std::pair<bool, const char*> needed[] = {{foundTR, kTR}, {foundLR0, kLR0}, {foundLR, kLR}, {foundBR, kBR}};
        for (const auto& [found, name] : needed)
            if (!found)
                text += CString("\n'") + name + "'";
        text += "\n\nSee your documentation for more information.";
        AfxMessageBox(text, MB_OK);
        return -1;
    }
    using Mat = mlib::M<double>;
    Mat f_corr, f_ignore, Par, Parw, Dev, Refs, CI, f;
    // Volume and reference reverberation time are the numbers at the start of their texts, or 0
    // when a text starts with none.
    impactISO717(L2, B2, T2, Mat(LeadingNumber(v.volume)), Mat(LeadingNumber(v.refReverb)), Mat(v.parameter), f_corr,
                 f_ignore, Par, Parw, Dev, Refs, CI, f);
    curves.f = f;
    curves.values = Par;
    std::vector<double> ref;
    // Takes entries 4 through 19 of Refs, at most 16, as many as fRef has frequencies. A shorter
    // Refs gives a shorter reference curve.
    for (int i = 4; i <= 19 && i <= Refs.numel(); ++i)
        ref.push_back(Refs(i));
    curves.ref = Mat::fromRow(ref);
    // The largest deviation of the levels above the shifted reference curve; not a number when none is.
    double maxDeviation = std::nan("");
    // Example: Dev = [NaN, 2, 5, NaN] gives 5. An empty or all-NaN Dev leaves NaN, which the
    // footer shows as "NaN".
    for (int i = 1; i <= Dev.numel(); ++i)
        if (!std::isnan(Dev(i)) && (std::isnan(maxDeviation) || Dev(i) > maxDeviation))
            maxDeviation = Dev(i);
    // The first element of Parw is taken as the rating, or NaN when Parw is empty. The
    // background-noise report comes after the texts are set, and its message box appears only when
    // the report has text.
    SetResultTexts(Parw.numel() > 0 ? Parw(1) : std::nan(""), maxDeviation, CI, label);
    ShowBackgroundNoiseReport(f_corr, f_ignore);
    return 1;
}

void CImpactSettingsDlg::SetResultTexts(double rating, double maxDeviation, const mlib::M<double>& CI, CString& label)
{
    ImpactSettings& v = m_values;
    // Example: a rating of 57.8 reads "57", so parameter 0 gives "Normalized Impact SPL, L'n,w =
    // 57 dB" with the label L'nw.
    const CString r = RatingNumberText(rating);
    switch (v.parameter) {
    case 0:
        v.result = "Normalized Impact SPL, L'n,w = " + r + " dB";
        label = "L'nw";
        v.axisLabel = "L'nw [dB]";
        break;
    case 1:
        v.result = "Standardized Impact SPL (rooms), L'nT,w = " + r + " dB";
        label = "L'nTw";
        v.axisLabel = "L'nTw [dB]";
        break;
    case 2:
        v.result = "Reduction Difference, deltaL'w = " + r + " dB";
        label = "deltaL'w";
        v.axisLabel = "deltaL'w [dB]";
        break;
    // Any other parameter leaves the result, label, axis label and footer as they were.
    default:
        return;
    }
    // Spectrum terms past the end of CI read as NaN, so a CI with one element gives "C50-2500 =
    // NaN".
    auto term = [&](int i) { return i <= CI.numel() ? CI(i) : std::nan(""); };
    v.footerText = "MaxDev: " + RatingNumberText(maxDeviation) + ", C = " + RatingNumberText(term(1)) +
                   ", C50-2500 = " + RatingNumberText(term(2));
}
