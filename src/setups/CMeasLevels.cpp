/*
 * The "Levels" page keeps five stored output levels, one per kind of excitation, and shows only
 * the edit field of the signal type the sheet reports. DoDataExchange moves them between the
 * controls and MeasSheetValues. UpdateOutputLevel copies the active level into the current level,
 * which a stepped series then moves through ApplyLevelIncrement and GetOutputLevel reads back with
 * or without a window. UpdateLevelUnitDisplay rebuilds the output calibration and shows the level
 * in a calibrated unit. OnCalibratedEntry turns a value typed there back into the active dBFS
 * field, and m_bReactToEntry keeps the page's own writes to that field from being taken as
 * entries.
 */
#include "setups/CMeasLevels.h"


#include <cmath>

#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/MeasSheetRules.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/MessageMap.h"
#include "setups/CMeasSheet.h"
#include "setups/ComboEditText.h"

namespace {
namespace TAVELO_UNITY_ID {
using L = CMeasLevels;

// The label text and the one visible level field are set per signal type in DoDataExchange. The
// group box with IDC_MORE_PART holds the level step and offset settings, which show only with
// More.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(L::IDD, "Levels", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(L::IDC_LABEL, "Sine sweep:"),
                  rc::ROW({rc::EDITTEXT(L::IDC_GENERATOR, ES_AUTOHSCROLL, 8), rc::EDITTEXT(L::IDC_SWEEP, ES_AUTOHSCROLL, 8),
                           rc::EDITTEXT(L::IDC_MLS, ES_AUTOHSCROLL, 8), rc::EDITTEXT(L::IDC_FILE, ES_AUTOHSCROLL, 8),
                           rc::EDITTEXT(L::IDC_NOISE, ES_AUTOHSCROLL, 8), rc::LTEXT(L::IDC_DBFS, "[dBFS]"),
                           rc::AUTOCHECKBOX(L::IDC_NORMALIZE, "normalize"), rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(L::IDC_EQUALS, " ="),
                  rc::ROW({rc::EDITTEXT(L::IDC_CALIBRATED, ES_AUTOHSCROLL, 8), rc::LTEXT(L::IDC_UNIT, ""),
                           rc::COMBOBOX(L::IDC_UNIT_LIST, CBS_DROPDOWNLIST, {"Vrms", "dBV", "dBu"}, 6),
                           rc::PUSHBUTTON(L::IDC_CAL, "Cal..."), rc::LTEXT(L::IDC_CAL_HINT, "(click button to calibrate)"), rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Current [dBFS]:"),
                  rc::ROW({rc::LTEXT(L::IDC_CURRENT, ""), rc::PUSHBUTTON(L::IDC_RESET, "&Reset to initial output level"), rc::STRETCH()})),
    }),
    rc::GROUPBOX("", {rc::FORM({
        rc::FIELD(rc::AUTOCHECKBOX(L::IDC_ADJUST, "&Adjust with"),
                  rc::ROW({rc::EDITTEXT(L::IDC_INCREMENT, ES_AUTOHSCROLL, 6), rc::LTEXT(IDC_STATIC, "dB every"),
                           rc::EDITTEXT(L::IDC_EVERY, ES_AUTOHSCROLL, 6), rc::LTEXT(IDC_STATIC, "measurement(s)"),
                           rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Stop at [dBFS]:"),
                  rc::ROW({rc::COMBOBOX(L::IDC_STOP, CBS_DROPDOWN, {"0", "-5", "-10", "-15", "-20", "-25"}, 8), rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Pre offset [dB]:"), rc::ROW({rc::EDITTEXT(L::IDC_PRE_OFFSET, ES_AUTOHSCROLL, 8), rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Post offset [dB]:"), rc::ROW({rc::EDITTEXT(L::IDC_POST_OFFSET, ES_AUTOHSCROLL, 8), rc::STRETCH()})),
        rc::AUTOCHECKBOX(L::IDC_INVERT, "&Invert output signal"),
    })}, CMeasPage::IDC_MORE_PART),
    CMeasPage::DontOpenCheck("&Don't open this dialog"),
    CMeasPage::PageButtons(),
}, DS_CHILD));

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Leaving any level field, typing in the file-loop field or picking a unit all refresh the
// calibrated display. Only leaving the calibrated field converts its text back into dBFS.
BEGIN_MESSAGE_MAP(CMeasLevels, CMeasPage)
    ON_BN_CLICKED(IDC_ADJUST, OnAdjust)
    ON_BN_CLICKED(IDC_RESET, UpdateOutputLevel)
    ON_EN_KILLFOCUS(IDC_GENERATOR, UpdateLevelUnitDisplay)
    ON_EN_KILLFOCUS(IDC_SWEEP, UpdateLevelUnitDisplay)
    ON_EN_KILLFOCUS(IDC_MLS, UpdateLevelUnitDisplay)
    ON_EN_KILLFOCUS(IDC_FILE, UpdateLevelUnitDisplay)
    ON_EN_CHANGE(IDC_FILE, UpdateLevelUnitDisplay)
    ON_EN_KILLFOCUS(IDC_NOISE, UpdateLevelUnitDisplay)
    ON_CBN_SELCHANGE(IDC_UNIT_LIST, UpdateLevelUnitDisplay)
    ON_EN_KILLFOCUS(IDC_CALIBRATED, OnCalibratedEntry)
    ON_BN_CLICKED(IDC_CAL, OnCalibrate)
END_MESSAGE_MAP()

CMeasLevels::CMeasLevels(CMeasSheet* sheet, MeasSheetValues* values) : CMeasPage(IDD, "Levels", sheet, values)
{
    // Cancel on this page closes and stores like Close.
    m_bDiscardOnCancel = false;
}

// Signal type 0 maps to the sweep field, 1 to MLS, 3 to file loop, and 4 or 5 to noise. Every
// other type, including 2 and 6, falls to the generator field.
int CMeasLevels::ActiveLevelControl() const
{
    switch (m_pMeasSheet->GetSignalType()) {
    case 0: return IDC_SWEEP;
    case 1: return IDC_MLS;
    case 3: return IDC_FILE;
    case 4:
    case 5: return IDC_NOISE;
    default: return IDC_GENERATOR;
    }
}

void CMeasLevels::DoDataExchange(CDataExchange* pDX)
{
    CMeasPage::DoDataExchange(pDX);
    const struct {
        int id;
        double* value;
    } levels[] = {{IDC_GENERATOR, &v.levels.generatorLevel}, {IDC_MLS, &v.levels.mlsLevel},
                  {IDC_NOISE, &v.levels.noiseLevel},         {IDC_SWEEP, &v.levels.sweepLevel},
                  {IDC_FILE, &v.levels.fileLevel}};
    // Every level shares one range: a value above 0 or below -144 dBFS fails validation and leaves
    // the page.
    for (const auto& l : levels) {
        DDX_Text(pDX, l.id, *l.value);
        DDV_MinMaxDouble(pDX, *l.value, -144.0, 0.0);
    }
    DDX_Check(pDX, IDC_NORMALIZE, v.levels.normalize);
    DDX_Text(pDX, IDC_PRE_OFFSET, v.levels.preOffset);
    DDV_MinMaxDouble(pDX, v.levels.preOffset, -400.0, 400.0);
    DDX_Text(pDX, IDC_POST_OFFSET, v.levels.postOffset);
    DDV_MinMaxDouble(pDX, v.levels.postOffset, -400.0, 400.0);
    DDX_CBEditText(pDX, IDC_STOP, v.levels.stopInc);
    DDV_MaxChars(pDX, v.levels.stopInc, 20);
    DDX_Text(pDX, IDC_INCREMENT, v.levels.inc);
    DDV_MinMaxDouble(pDX, v.levels.inc, -144.0, 144.0);
    DDX_Check(pDX, IDC_ADJUST, v.levels.incLevel);
    DDX_Text(pDX, IDC_EVERY, v.levels.incCount);
    DDV_MinMaxInt(pDX, v.levels.incCount, 1, 1000000);
    DDX_Check(pDX, IDC_INVERT, v.levels.invertOutput);
    // The index follows the list order in the template: 0 Vrms, 1 dBV, 2 dBu.
    DDX_CBIndex(pDX, IDC_UNIT_LIST, v.levels.electricalUnit);

    // One level control shows, the one of the signal in use.
    const int s = m_pMeasSheet->GetSignalType();
    // Type 2 is the external source, which has no output level of its own, so the Cal button and
    // the "[dBFS]" label hide.
    ShowItem(IDC_CAL, s != 2);
    ShowItem(IDC_DBFS, s != 2);
    const int active = ActiveLevelControl();
    for (int id : {IDC_GENERATOR, IDC_SWEEP, IDC_MLS, IDC_FILE, IDC_NOISE})
        ShowItem(id, id == active);
    // A type outside 0..6 leaves the label empty.
    const char* label = "";
    switch (s) {
    case 0: label = "Sine sweep:"; break;
    case 1: label = "MLS:"; break;
    case 2: label = "External source."; break;
    case 3: label = "File loop:"; break;
    case 4:
    case 5: label = "Pseudo-Noise:"; break;
    case 6: label = "Generator:"; break;
    default: break;
    }
    SetDlgItemText(IDC_LABEL, label);
}

bool CMeasLevels::OnInitDialog()
{
    // The base exchange fills the controls first, so OnAdjust sees the stored check state and
    // UpdateOutputLevel reads the stored level of the active field. From here on, leaving the
    // calibrated field converts its entry.
    CMeasPage::OnInitDialog();
    OnAdjust();
    UpdateOutputLevel();
    m_bReactToEntry = true;
    return true;
}

void CMeasLevels::OnAdjust()
{
    // The step size, the interval and the stop level only apply while "Adjust with" is checked.
    const bool on = IsDlgButtonChecked(IDC_ADJUST) != 0;
    for (int id : {IDC_INCREMENT, IDC_EVERY, IDC_STOP})
        EnableItem(id, on);
}

void CMeasLevels::UpdateOutputLevel()
{
    // Restarts the series: the counter goes back to 1 and the current level becomes the starting
    // level.
    v.levels.counter = 1;
    const int s = m_pMeasSheet->GetSignalType();
    if (m_hWnd) {
        // Types above 6 start at -20 and the external source at -96. Any other type takes the
        // active field's text exactly as typed.
        CString text = s > 6 ? CString("-20") : s == 2 ? CString("-96") : ItemText(ActiveLevelControl());
        v.levels.currentLevel = text;
        SetDlgItemText(IDC_CURRENT, text);
    } else {
        // Without a window the stored level of the signal type is formatted, e.g. -12.5 becomes
        // "-12.500".
        v.levels.currentLevel = CString::Formatted("%1.3f", StoredLevelOfSignalType(v.levels, s));
    }
    UpdateLevelUnitDisplay();
}

double CMeasLevels::GetOutputLevel()
{
    // An empty current level is first filled with the starting level.
    if (v.levels.currentLevel.IsEmpty())
        UpdateOutputLevel();
    // The -20 and -96 cases match UpdateOutputLevel. Otherwise the value is the number shown in
    // IDC_CURRENT, which ApplyLevelIncrement keeps up to date.
    if (m_hWnd) {
        const int s = m_pMeasSheet->GetSignalType();
        if (s > 6)
            return -20.0;
        if (s == 2)
            return -96.0;
        return ItemNumber(IDC_CURRENT);
    }
    return SheetNumber(v.levels.currentLevel);
}

bool CMeasLevels::ApplyLevelIncrement()
{
    // The rule function steps v.levels. When it refuses, the sheet's onSeriesEnd runs if it is
    // set, and the current level falls back to the starting level.
    if (!::ApplyLevelIncrement(v.levels)) {
        if (m_pMeasSheet->onSeriesEnd)
            m_pMeasSheet->onSeriesEnd();
        UpdateOutputLevel();
        return false;
    }
    if (m_hWnd)
        SetDlgItemText(IDC_CURRENT, v.levels.currentLevel);
    return true;
}

int CMeasLevels::GetLevelUnitIndex() const
{
    // The live selection is used while the combo exists; otherwise the stored index is.
    if (m_hWnd)
        if (auto* c = static_cast<CComboBox*>(GetDlgItem(IDC_UNIT_LIST)))
            return c->GetCurSel();
    return v.levels.electricalUnit;
}

void CMeasLevels::takeOutputCalibration()
{
    // Only the first entry of levelParams describes the output chain used here.
    const CMeasurementSettings& s = CMeasurementSettings::Current();
    const CInputLevelParams& out = s.levelParams[0];
    calibration.on = s.outputCalibrationOn;
    calibration.quantity = out.GetQuantityName();
    // The level the chain delivers at the page's output level: the chain's level at full scale,
    // and with calibrated output gain steps the gain of the output volume's step.
    double chain = out.combinedCalibration
                       ? out.totalConversion
                       : out.soundCardLevel + (out.preAmpUsed ? out.preampGain : 0.0) +
                             (out.useTransducer ? 20.0 * std::log10(out.transducerSensitivity * 0.001) : 0.0);
    // A sensitivity of 0 or below makes log10 infinite or NaN. Counting the chain as 0 then keeps
    // levelDb finite.
    if (!std::isfinite(chain))
        chain = 0.0;
    // For example, an output of -20 dBFS with a chain of 20 and no mixer gain gives 0 dB.
    calibration.levelDb = GetOutputLevel() + chain +
                          s.CalibratedMixerGain(true, CSoundCardSetup::Instance().GetPlayVolume());
}

void CMeasLevels::UpdateLevelUnitDisplay()
{
    if (!m_hWnd)
        return;
    takeOutputCalibration();
    const bool c = calibration.on;
    const LevelUnitDisplay d =
        CalibratedLevelDisplay(calibration.quantity, GetLevelUnitIndex(), calibration.levelDb, calibration.dbFlag);
    v.levels.vrmsDisplay = d.vrms;
    // The flag is off while the page writes the field, so OnCalibratedEntry ignores any
    // notification this write raises.
    m_bReactToEntry = false;
    SetDlgItemText(IDC_CALIBRATED, CString::Formatted("%3.4f", d.value));
    m_bReactToEntry = true;
    ShowItem(IDC_CALIBRATED, c);
    ShowItem(IDC_EQUALS, c);
    // With calibration on, the level is entered through the calibrated field, so the raw dBFS
    // field is disabled.
    if (auto* e = GetDlgItem(ActiveLevelControl()))
        e->EnableWindow(!c);
    // Volt-based quantities choose their unit from the list; others show their unit as fixed text.
    ShowItem(IDC_UNIT, c && !d.volts);
    SetDlgItemText(IDC_UNIT, d.unit);
    ShowItem(IDC_UNIT_LIST, c && d.volts);
    // The shown value is kept so that a later entry can be compared with it.
    v.levels.lastCalibratedValue = d.value;
}

void CMeasLevels::OnCalibrate()
{
    CLevelCalibration::CalibrateOutput(this);
    // The display is recomputed from the calibration just made, and focus goes to the calibrated
    // field for an entry.
    UpdateLevelUnitDisplay();
    if (CWnd* w = GetDlgItem(IDC_CALIBRATED))
        w->SetFocus();
}

void CMeasLevels::OnCalibratedEntry()
{
    if (!m_bReactToEntry)
        return;
    double level = 0;
    const double x = ItemNumber(IDC_CALIBRATED);
    // CalibratedEntryLevel takes the active dBFS level, the typed value, the last shown value and
    // the Vrms flag. When it returns false, the dBFS field stays as it is.
    if (!CalibratedEntryLevel(ItemNumber(ActiveLevelControl()), x, v.levels.lastCalibratedValue, v.levels.vrmsDisplay,
                              level))
        return;
    SetDlgItemText(ActiveLevelControl(), CString::Formatted("%3.4f", level));
    // The typed value becomes the reference for the next entry.
    v.levels.lastCalibratedValue = x;
}
