/*
 * Edits the airborne rating settings held in m_values and computes the rating from post-processing
 * windows. ComputeAirborneRating picks windows by name fragment and reads their mean band curves
 * into L1, L2, B2 and T2. It substitutes constant curves for the reverberation time (parameter D)
 * or for background noise when that is not measured, and adjusts a small specimen area. It then
 * calls airborne1997 and passes the outputs to SetResultTexts, which writes the result line,
 * footer, integer rating and adaptation terms back into m_values. DoDataExchange loads the two
 * profile flags when filling the controls and writes them when saving.
 */
#include "building/ui/CAirborneSettingsDlg.h"

#include <algorithm>
#include <QLayout>
#include <QWidget>
#include <cmath>

#include "building/airborne1997.h"
#include "building/ui/InsulationTexts.h"
#include "building/ui/RatingWindowChecks.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CAirborneSettingsDlg;
// The combo item order is part of the contract: the IDC_PARAMETER index is parameterType, passed
// as Pp to airborne1997 (0 R', 1 D, 2 Dn, 3 DnT), and IDC_SMALL_AREA index 1 selects S = 10. The
// Advanced group carries IDC_ADVANCED so ShowMorePart can hide it as one item.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Airborne Settings (ISO 140-4 / ISO 717-1)", {
    rc::GROUPBOX("General", {rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "V - volume of receiving room [m^3]:"), rc::EDITTEXT(D::IDC_VOLUME)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "S - area of test specimen [m^2]:"), rc::EDITTEXT(D::IDC_AREA)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "V - volume of sending room [m^3]:"), rc::EDITTEXT(D::IDC_VOLUME_SOURCE)),
    })}),
    rc::AUTOCHECKBOX(D::IDC_SHOW_BEFORE, "Display this dialog box before calculation"),
    rc::BUTTONS({rc::PUSHBUTTON(D::IDC_MORE, "More "), rc::DEFPUSHBUTTON(IDOK, "&OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"),
                 rc::PUSHBUTTON(IDHELP, "&Help")}),
    rc::GROUPBOX("Advanced", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Parameter:"),
                      rc::COMBOBOX(D::IDC_PARAMETER, CBS_DROPDOWNLIST,
                                   {"R - Apparent sound reduction index ", "D - Level difference ",
                                    "Dn - Normalized level difference ", "DnTw - Standardized level difference "})),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Default if cannot compute value:"), rc::EDITTEXT(D::IDC_DEFAULT_VALUE)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Reference reverberation time [s]:"), rc::EDITTEXT(D::IDC_REF_REVERB)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "If S<10, then"),
                      rc::COMBOBOX(D::IDC_SMALL_AREA, CBS_DROPDOWNLIST, {"S = max(S, V/7.5)", "S = 10"})),
        }),
        rc::AUTOCHECKBOX(D::IDC_FIELD, "&Field measurement"),
        rc::AUTOCHECKBOX(D::IDC_FOOTER, "&Display correction factors in footer"),
        rc::AUTOCHECKBOX(D::IDC_BACKGROUND, "Measure &background noise separately"),
        rc::LTEXT(IDC_STATIC, "(turn off only if ISO/WD 18233)"),
    }, D::IDC_ADVANCED),
}));

// Profile section shared by the "Always display airborne" and "MoreAirborne" keys.
const char* const kProfileSection = "Tavelo";

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// These are matched with Find as substrings, so a window whose name contains the text anywhere is
// taken.
const char* const CAirborneSettingsDlg::kTR = "Airborne_Reverb Time Receiving Room (TR)";
const char* const CAirborneSettingsDlg::kLS = "Airborne_Level Sending Room (LS)";
const char* const CAirborneSettingsDlg::kLR = "Airborne_Level Receiving Room (LR)";
const char* const CAirborneSettingsDlg::kBR = "Airborne_Backgr. Noise Receiving Room (BR)";
const char* const CAirborneSettingsDlg::kResultWindow = "Airborne_Result";

BEGIN_MESSAGE_MAP(CAirborneSettingsDlg, CDialog)
    ON_BN_CLICKED(IDHELP, OnHelp)
    ON_BN_CLICKED(CAirborneSettingsDlg::IDC_MORE, OnMore)
END_MESSAGE_MAP()

CAirborneSettingsDlg::CAirborneSettingsDlg(CWnd* parent) : CDialog(IDD, parent)
{
    // A missing key reads as 1, so the dialog is shown before calculation until the user turns it
    // off.
    m_bShowBeforeCalc = ProfileStore::instance().GetProfileInt(kProfileSection, "Always display airborne", 1) != 0;
}

void CAirborneSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    ProfileStore& profile = ProfileStore::instance();
    // When filling the controls, both flags are reloaded from the profile, replacing whatever the
    // members held before.
    if (!pDX->m_bSaveAndValidate) {
        m_bShowBeforeCalc = profile.GetProfileInt(kProfileSection, "Always display airborne", 1) != 0;
        m_bMore = profile.GetProfileInt(kProfileSection, "MoreAirborne", 0) != 0;
    }
    AirborneSettings& v = m_values;
    DDX_Text(pDX, IDC_AREA, v.area);
    DDV_MaxChars(pDX, v.area, 30);
    DDX_Check(pDX, IDC_FOOTER, v.infoToFooter);
    DDX_CBIndex(pDX, IDC_PARAMETER, v.parameterType);
    DDX_Text(pDX, IDC_REF_REVERB, v.refReverb);
    DDV_MaxChars(pDX, v.refReverb, 30);
    DDX_Text(pDX, IDC_VOLUME, v.volume);
    DDV_MaxChars(pDX, v.volume, 30);
    // Anything but "S = 10" rates with S = max(S, V/7.5): the list shows that rule rather than
    // nothing for a setup that never chose.
    int smallArea = v.ifSmallArea == 1 ? 1 : 0;
    DDX_CBIndex(pDX, IDC_SMALL_AREA, smallArea);
    if (pDX->m_bSaveAndValidate && smallArea != (v.ifSmallArea == 1 ? 1 : 0))
        v.ifSmallArea = smallArea;
    DDX_Check(pDX, IDC_SHOW_BEFORE, m_bShowBeforeCalc);
    DDX_Text(pDX, IDC_DEFAULT_VALUE, v.defaultValue);
    DDX_Check(pDX, IDC_BACKGROUND, v.backgroundNoise);
    DDX_Text(pDX, IDC_VOLUME_SOURCE, v.volumeSource);
    DDX_Check(pDX, IDC_FIELD, v.fieldMeasurement);
    // These writes happen only on the saving pass, so toggling More and then cancelling does not
    // persist m_bMore.
    if (pDX->m_bSaveAndValidate) {
        profile.WriteProfileInt(kProfileSection, "Always display airborne", m_bShowBeforeCalc ? 1 : 0);
        profile.WriteProfileInt(kProfileSection, "MoreAirborne", m_bMore ? 1 : 0);
    }
}

bool CAirborneSettingsDlg::OnInitDialog()
{
    // The button is subclassed before the base initialisation; ShowMorePart runs afterwards to
    // match the layout to m_bMore.
    m_btnMore.SubclassDlgItem(IDC_MORE, this);
    CDialog::OnInitDialog();
    ShowMorePart();
    return true;
}

void CAirborneSettingsDlg::ShowMorePart()
{
    m_btnMore.SetExpanded(m_bMore);
    if (CWnd* advanced = GetDlgItem(IDC_ADVANCED))
        advanced->ShowWindow(m_bMore ? SW_SHOW : SW_HIDE);
    // The advanced group is the whole lower part: the dialog ends below the buttons without it.
    if (QWidget* dialog = GetSafeHwnd()) {
        // The layout is activated first so that adjustSize measures the dialog with the advanced
        // group's current visibility.
        if (dialog->layout())
            dialog->layout()->activate();
        dialog->adjustSize();
    }
}

void CAirborneSettingsDlg::OnMore()
{
    m_bMore = !m_bMore;
    ShowMorePart();
}

void CAirborneSettingsDlg::OnHelp()
{
    ShowHelpTopic(kHelpTopic, this);
}

bool CAirborneSettingsDlg::IsAirborneWindow(const CString& name) const
{
    // For D (parameterType 1) the reverberation time is not read from any window, so TR windows
    // are not counted here; a constant T2 is supplied later instead.
    if (m_values.parameterType == 1 && name.Find(kTR) >= 0)
        return false;
    for (const char* text : {kTR, kLS, kLR, kBR})
        if (name.Find(text) >= 0)
            return true;
    return false;
}

int CAirborneSettingsDlg::ComputeAirborneRating(const RatingWindows& windows, RatingCurves& curves, CString& label)
{
    const AirborneSettings& v = m_values;
    mlib::M<double> L1, L2, B2, T2;
    bool foundTR = false, foundLS = false, foundLR = false, foundBR = false;
    // Any failed check aborts with -1 before airborne1997 runs. A later window of the same kind
    // overwrites the curve read from an earlier one.
    for (const RatingWindow& w : windows) {
        if (!IsAirborneWindow(w.name))
            continue;
        if (!CheckMeanCurve(w))
            return -1;
        mlib::M<double>* target = nullptr;
        bool* found = nullptr;
        // The fragments are tested in this order, so a name containing both kTR and a level
        // fragment is read as the reverberation time.
        if (w.name.Find(kTR) >= 0 && v.parameterType != 1) {
            if (!CheckReverberationWindow(w))
                return -1;
            target = &T2;
            found = &foundTR;
        } else if (w.name.Find(kLS) >= 0 || w.name.Find(kLR) >= 0) {
            if (!CheckLevelWindow(w, true))
                return -1;
            const bool sending = w.name.Find(kLS) >= 0;
            target = sending ? &L1 : &L2;
            found = sending ? &foundLS : &foundLR;
        } else if (w.name.Find(kBR) >= 0) {
            if (!CheckLevelWindow(w, false))
                return -1;
            target = &B2;
            found = &foundBR;
        } else {
            continue;
        }
        if (!ReadMeanBands(w, v.defaultValue, *target))
            return -1;
        *found = true;
    }
    if (v.parameterType == 1) {
        // D does not depend on T2; a constant 1 s in all 21 bands only keeps the other normalised
        // curves finite.
        T2 = mlib::M<double>::fromRow(std::vector<double>(21, 1.0));
        foundTR = true;
    }
    if (!v.backgroundNoise) {
        // A constant -1000 dB background lies far below any measured level in all 21 bands.
        B2 = mlib::M<double>::fromRow(std::vector<double>(21, -1000.0));
        foundBR = true;
    }
    // The message lists each missing name fragment on its own line.
    if (!foundTR || !foundLS || !foundLR || !foundBR) {
        CString text = "Error. Could not find all windows needed to compute airborne.\n Missing post-processing "
                       "windows must contain this text in their name:";
        const std::pair<bool, const char*> curvesNeeded[] = {{foundTR, kTR}, {foundLS, kLS}, {foundLR, kLR},
                                                             {foundBR, kBR}};
        for (const auto& [found, text2] : curvesNeeded)
            if (!found)
                text += CString("\n'") + text2 + "'";
        text += "\n\nSee your documentation for more information.";
        AfxMessageBox(text, MB_OK);
        return -1;
    }
    // Example: with S = 6 and V = 60, rule 0 gives max(6, 8) = 8 and rule 1 gives 10. With S = 6
    // and V = 30, rule 0 keeps S = 6.
    double S = LeadingNumber(v.area);
    const double V = LeadingNumber(v.volume);
    if (S < 10.0)
        S = v.ifSmallArea == 1 ? 10.0 : std::max(S, V / 7.5);
    using Mat = mlib::M<double>;
    Mat f_corr, f_ignore, f, Ldiff, f_ref, Lref, Rw, dRmax, Dw, Dnw, DnTw, CRw, CDnTw;
    airborne1997(L1, L2, B2, T2, Mat(S), Mat(V), Mat(LeadingNumber(v.refReverb)),
                 Mat(v.parameterType), f_corr, f_ignore, f, Ldiff, f_ref, Lref, Rw, dRmax, Dw, Dnw, DnTw, CRw,
                 CDnTw);
    // Ldiff, f_ref and Lref come back empty when parameterType is outside 0 to 3, leaving the
    // plotted curves empty.
    curves.f = f;
    curves.values = Ldiff;
    curves.fRef = f_ref;
    curves.ref = Lref;
    SetResultTexts(Rw(1), dRmax(1), Dw(1), Dnw(1), DnTw(1), CRw, CDnTw, label);
    ShowBackgroundNoiseReport(f_corr, f_ignore);
    return 1;
}

void CAirborneSettingsDlg::SetResultTexts(double Rw, double dRmax, double Dw, double Dnw, double DnTw,
                                          const mlib::M<double>& CRw, const mlib::M<double>& CDnTw, CString& label)
{
    AirborneSettings& v = m_values;
    // The failure path of airborne1997 returns CRw and CDnTw as a single NaN, so an index past the
    // end reads as NaN instead of out of range.
    auto term = [](const mlib::M<double>& m, int i) { return i <= m.numel() ? m(i) : std::nan(""); };
    double rating = 0;
    switch (v.parameterType) {
    case 0: {
        v.result = "Apparent sound reduction index R'w = " + RatingNumberText(Rw) + " dB";
        label = "R'";
        static const char* const names[] = {"C", "Ctr", "C50-3150", "C50-5k", "C100-5k", "Ctr50-3150", "Ctr50-5k",
                                            "Ctr100-5k"};
        CString footer = "MaxDev: " + RatingNumberText(dRmax);
        for (int i = 0; i < 8; ++i)
            footer += CString(", ") + names[i] + "=" + RatingNumberText(term(CRw, i + 1));
        v.footer = footer;
        rating = Rw;
        break;
    }
    case 1:
        v.result = "Level difference D = " + RatingNumberText(Dw) + " dB";
        label = "D";
        v.footer = CString();
        rating = Dw;
        break;
    case 2:
        v.result = "Normalized level difference Dn = " + RatingNumberText(Dnw) + " dB";
        label = "Dn";
        v.footer = CString();
        rating = Dnw;
        break;
    case 3:
        v.result = "Standardized level difference DnTw = " + RatingNumberText(DnTw) + " dB";
        label = "DnT";
        v.footer = "C=" + RatingNumberText(term(CDnTw, 1)) + ", Ctr=" + RatingNumberText(term(CDnTw, 2));
        rating = DnTw;
        break;
    default:
        break;
    }
    // static_cast truncates toward zero, and a NaN rating is stored as 0. A parameterType outside
    // 0 to 3 leaves the stored rating unchanged.
    if (v.parameterType >= 0 && v.parameterType <= 3)
        v.rating = std::isnan(rating) ? 0 : static_cast<int>(rating);
    // The adaptation terms are whole numbers; one that is not a number leaves the list empty.
    v.adaptationTerms.clear();
    // The list is filled only if there are exactly 8 terms and none is NaN; the single-NaN failure
    // output therefore leaves it empty.
    bool allNumbers = CRw.numel() == 8;
    for (int i = 1; i <= CRw.numel(); ++i)
        allNumbers = allNumbers && !std::isnan(CRw(i));
    if (allNumbers)
        for (int i = 1; i <= 8; ++i)
            v.adaptationTerms.push_back(static_cast<int>(CRw(i)));
}
