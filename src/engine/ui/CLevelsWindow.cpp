/*
 * Runs the levels window, one dialog object that shows the input meters and clip marks, the status
 * lines of each channel, a progress bar and the mixer volume sliders. Five dialog layouts are
 * registered when the program starts, and GetDialogTemplateId picks one from the channel count,
 * whether a mixer is present and whether loopback sync is on. Show creates the chosen layout, and
 * Refresh rebuilds the window when the choice changes. UpdateControls copies the settings into the
 * controls, and the engine feeds SetMeter, ShowChannelResult and SetProgress while it measures.
 * Slider and edit changes go through writeVolume into the sound-card setup, and m_filling keeps
 * the window's own text changes from being read back as user input.
 */
#include "engine/ui/CLevelsWindow.h"

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <QProgressBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/ui/ShowHelpTopic.h"
#include "engine/CEngineHost.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "framework/AfxStrings.h"
#include "framework/CDialogTemplate.h"
#include "framework/CProgressCtrl.h"
#include "framework/CSliderCtrl.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {

using W = CLevelsWindow;

// Called with true at the end of OnInitDialog and with false in CloseWindow. Refresh detaches it
// while it rebuilds the window, so the listener does not see that close and reopen.
std::function<void(bool)> g_shownNotifier;

// The place is that of the window's inside, read and set alike. A window manager adds its frame
// only once the window is shown, so a place set before that is the inside's whatever the toolkit
// is asked for; read back as the frame's, it moved by the frame's width at every opening.
void PutAt(QWidget& w, const QPoint& at) { w.setGeometry(QRect(at, w.size())); }

// Where a coordinate of the window is: the one it was put at while it is no further from it than
// the frame reaches (the window manager frames the window once it is shown and may push it by
// that much to keep the frame on the screen), else where it is.
int KeptCoordinate(int now, int put, int reach) { return std::abs(now - put) <= reach ? put : now; }

// A bar meter with its value text and its clip mark (normal image and clip image, one shown).
DlgItem meterColumn(const CString& title, int meter, int level, int normal, int clip)
{
    // The clip picture starts hidden, and ShowClip later swaps it with the normal picture so that
    // only one of the two is visible.
    return rc::COLUMN({rc::CTEXT(IDC_STATIC, title), rc::PROGRESS(meter, PBS_VERTICAL | PBS_SMOOTH),
                       rc::CTEXT(level, "-"), rc::PICTURE(normal, SS_NOTIFY | SS_BLACKFRAME),
                       rc::HIDDEN(rc::PICTURE(clip, SS_NOTIFY | SS_BLACKFRAME))});
}

// The unit text starts as "Uncal."; UpdateControls replaces it with the text that fits the current
// calibration state.
DlgItem sliderColumn(const CString& title, int slider, int edit, int unit)
{
    return rc::COLUMN({rc::CTEXT(IDC_STATIC, title), rc::SLIDER(slider, TBS_VERT), rc::EDITTEXT(edit, ES_AUTOHSCROLL, 6),
                       rc::CTEXT(unit, "Uncal.")});
}

// ChannelLineId(2) is IDC_MESSAGE1, so IDC_MESSAGE1 is added on its own only when channel 2 has no
// line, which keeps one id from appearing twice. For example, statusLines(2) gives the progress
// bar, IDC_STATUS, IDC_MESSAGE1 and IDC_MESSAGE2.
DlgItem statusLines(int channels)
{
    std::vector<DlgItem> lines;
    lines.push_back(rc::PROGRESS(W::IDC_PROGRESS, PBS_SMOOTH));
    for (int c = 1; c <= channels; ++c)
        lines.push_back(rc::LTEXT(W::ChannelLineId(c), CString(), 0));
    if (channels < 2)
        lines.push_back(rc::LTEXT(W::IDC_MESSAGE1, CString()));
    lines.push_back(rc::LTEXT(W::IDC_MESSAGE2, CString()));
    return rc::COLUMN(lines);
}

DlgItem buttons()
{
    return rc::BUTTONS({rc::PUSHBUTTON(W::IDC_START, "&Start"), rc::PUSHBUTTON(W::IDC_STOP, "S&top"),
                        rc::PUSHBUTTON(W::IDC_TEST_LEVELS, "Test &Levels"), rc::STRETCH(),
                        rc::DEFPUSHBUTTON(IDOK, "Close"), rc::PUSHBUTTON(IDHELP, "&Help")});
}

// The multi-channel, four-channel and input-only layouts have meters only. Every other id gets the
// slider row, and IDD_SYNC also gets the sync output and sync input sliders and the sync meter.
// Channel 2's slider and meter sit inside one group box, so UpdateControls can hide them together.
CDialogTemplate makeTemplate(int id)
{
    const DlgItem meter1 = meterColumn("Ch. 1", W::IDC_METER1, W::IDC_LEVEL1, W::IDC_CLIP1_NORMAL, W::IDC_CLIP1);
    const DlgItem meter2 = meterColumn("Ch. 2", W::IDC_METER2, W::IDC_LEVEL2, W::IDC_CLIP2_NORMAL, W::IDC_CLIP2);
    switch (id) {
    case W::IDD_MULTI:
        return CDialogTemplate(id, "Multi-Channel Measurement Status",
                               {rc::ROW({meter1, meter2, statusLines(24)}), buttons()});
    case W::IDD_FOUR:
        return CDialogTemplate(id, "4-Channel Measurement Status", {rc::ROW({meter1, meter2, statusLines(4)}), buttons()});
    case W::IDD_INPUT_ONLY:
        return CDialogTemplate(id, "Input Levels",
                               {rc::ROW({meter1, meter2, rc::COLUMN({rc::LTEXT(W::IDC_CAL_TEXT1, "dBFS"),
                                                                     rc::LTEXT(W::IDC_CAL_TEXT2, "dBFS")})}),
                                statusLines(2), buttons()});
    default: break;
    }
    std::vector<DlgItem> row = {sliderColumn("Output", W::IDC_OUT_SLIDER, W::IDC_OUT_EDIT, W::IDC_OUT_UNIT)};
    if (id == W::IDD_SYNC) {
        row.push_back(sliderColumn("Sync out", W::IDC_SYNC_OUT_SLIDER, W::IDC_SYNC_OUT_EDIT, W::IDC_SYNC_OUT_UNIT));
        row.push_back(sliderColumn("Sync in", W::IDC_SYNC_IN_SLIDER, W::IDC_SYNC_IN_EDIT, W::IDC_SYNC_IN_UNIT));
        row.push_back(meterColumn("Sync", W::IDC_METER_SYNC, W::IDC_LEVEL_SYNC, W::IDC_CLIP_SYNC_NORMAL, W::IDC_CLIP_SYNC));
    }
    row.push_back(sliderColumn("Input 1", W::IDC_IN1_SLIDER, W::IDC_IN1_EDIT, W::IDC_IN1_UNIT));
    row.push_back(meter1);
    row.push_back(rc::GROUPBOX("", {rc::ROW({sliderColumn("Input 2", W::IDC_IN2_SLIDER, W::IDC_IN2_EDIT, W::IDC_IN2_UNIT),
                                             meter2})},
                               W::IDC_CHANNEL2_GROUP));
    return CDialogTemplate(id, "Volume and Input Levels",
                           {rc::ROW(row),
                            rc::ROW({rc::PUSHBUTTON(W::IDC_LINK, "&Link"), rc::LTEXT(W::IDC_CAL_TEXT1, "dBFS"),
                                     rc::LTEXT(W::IDC_CAL_TEXT2, "dBFS"), rc::STRETCH()}),
                            statusLines(2), buttons()});
}

// Each layout is built once during static initialisation and registered under its id, so Create
// can later find it by m_nIDTemplate.
const CDialogTemplate::Registrar k244(makeTemplate(W::IDD_MULTI));
const CDialogTemplate::Registrar k241(makeTemplate(W::IDD_FOUR));
const CDialogTemplate::Registrar k240(makeTemplate(W::IDD_INPUT_ONLY));
const CDialogTemplate::Registrar k239(makeTemplate(W::IDD_SYNC));
const CDialogTemplate::Registrar k243(makeTemplate(W::IDD_VOLUME));

// Links a slider to its edit box and unit label; output selects which calibration flags and which
// gain-step table apply to it.
struct SliderInfo {
    int slider;
    int edit;
    int unit;
    bool output;   // the output mixer (excitation or sync output)
};
const SliderInfo kSliders[] = {
    {W::IDC_OUT_SLIDER, W::IDC_OUT_EDIT, W::IDC_OUT_UNIT, true},
    {W::IDC_SYNC_OUT_SLIDER, W::IDC_SYNC_OUT_EDIT, W::IDC_SYNC_OUT_UNIT, true},
    {W::IDC_SYNC_IN_SLIDER, W::IDC_SYNC_IN_EDIT, W::IDC_SYNC_IN_UNIT, false},
    {W::IDC_IN1_SLIDER, W::IDC_IN1_EDIT, W::IDC_IN1_UNIT, false},
    {W::IDC_IN2_SLIDER, W::IDC_IN2_EDIT, W::IDC_IN2_UNIT, false},
};

// Matches a slider id or an edit id and returns null for any other control. OnVScroll and
// OnCommand check for null; SetVolume passes only slider ids from the table, so it always gets an
// entry.
const SliderInfo* sliderOf(int id)
{
    for (const SliderInfo& s : kSliders)
        if (s.slider == id || s.edit == id)
            return &s;
    return nullptr;
}

// The default case answers for IDC_IN2_SLIDER and for any id not listed above.
int volumeOf(int sliderId)
{
    const CSoundCardSetup& setup = CSoundCardSetup::Instance();
    switch (sliderId) {
    case W::IDC_OUT_SLIDER: return setup.GetPlayVolume();
    case W::IDC_SYNC_OUT_SLIDER: return setup.GetSyncOutputVolume();
    case W::IDC_SYNC_IN_SLIDER: return setup.GetSyncInputVolume();
    case W::IDC_IN1_SLIDER: return setup.GetCh1InputVolume();
    default: return setup.GetCh2InputVolume();
    }
}

// Clamps the value first. It then sets the value through the setup's setter and also stores it in
// the matching Values() field, so both hold the same clamped volume.
void writeVolume(int sliderId, int volume)
{
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    volume = levels::ClampVolume(volume);
    switch (sliderId) {
    case W::IDC_OUT_SLIDER: setup.SetPlayVolume(volume); setup.Values().iVolMLSOut = volume; break;
    case W::IDC_SYNC_OUT_SLIDER: setup.SetSyncOutputVolume(volume); setup.Values().iVolSyncOut = volume; break;
    case W::IDC_SYNC_IN_SLIDER: setup.SetSyncInputVolume(volume); setup.Values().iVolSyncIn = volume; break;
    case W::IDC_IN1_SLIDER: setup.SetCh1InputVolume(volume); setup.Values().iVolCh1In = volume; break;
    default: setup.SetCh2InputVolume(volume); setup.Values().iVolCh2In = volume; break;
    }
}

// Builds a copy of one side's calibration flag, step positions and step gains from the current
// settings, ready for LookupMixerGainCalibration.
levels::GainStepTable tableOf(bool output)
{
    const CMeasurementSettings& s = CMeasurementSettings::Current();
    levels::GainStepTable t;
    t.calibrated = output ? s.mixerOutputCalibrated : s.mixerInputCalibrated;
    t.positions = output ? s.outputGainStepPositions : s.inputGainStepPositions;
    t.gains = output ? s.outputGainStepGains : s.inputGainStepGains;
    return t;
}

// True from two channels upward; it decides whether channel 2's edit box is enabled and whether
// its group is shown.
bool twoChannelAveraging()
{
    return CMeasurementSettings::Current().channelCount >= 2;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CLevelsWindow, CDialog)
    ON_WM_VSCROLL()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

int CLevelsWindow::ChannelLineId(int channel)
{
    if (channel == 1)
        return IDC_STATUS;
    if (channel == 2)
        return IDC_MESSAGE1;
    return 1012 + channel - 3;
}

// A function-local static gives one window object for the whole program, created on the first
// call; the dialog itself is created and destroyed many times over that object's life.
CLevelsWindow& CLevelsWindow::Instance()
{
    static CLevelsWindow window;
    return window;
}

CLevelsWindow::CLevelsWindow() : CDialog(IDD_VOLUME)
{
    levels::MeterScale();   // the meter scale is made once, with the window object
}

void CLevelsWindow::SetShownNotifier(std::function<void(bool shown)> notifier)
{
    g_shownNotifier = std::move(notifier);
}

// The checks run in this order, so the channel count wins over the mixer. For example, four
// channels give IDD_FOUR even with a mixer, two channels without a mixer give IDD_INPUT_ONLY, and
// a mixer with loopback sync gives IDD_SYNC.
int CLevelsWindow::GetDialogTemplateId()
{
    const int channels = CMeasurementSettings::Current().channelCount;
    if (channels > 4)
        return IDD_MULTI;
    if (channels > 2)
        return IDD_FOUR;
    if (!CSoundCardSetup::Instance().Values().bMixer)
        return IDD_INPUT_ONLY;
    if (CSoundCardSetup::Instance().IsLoopbackSync())
        return IDD_SYNC;
    return IDD_VOLUME;
}

// The owner is replaced only by a non-null argument, so Refresh can pass m_owner back in. If the
// window is already open, this returns true without checking that its layout still fits.
bool CLevelsWindow::Show(CWnd* owner, CWnd* parent)
{
    if (owner)
        m_owner = owner;
    if (IsOpen())
        return true;
    m_nIDTemplate = GetDialogTemplateId();
    if (!Create(m_nIDTemplate, parent))
        return false;
    ShowWindow(SW_SHOW);
    return true;
}

// Goes through WM_CLOSE, so OnClose and then CloseWindow run, which saves the place and notifies
// the listener; returns false when nothing was open.
bool CLevelsWindow::Close()
{
    if (!IsOpen())
        return false;
    SendMessage(WM_CLOSE);
    return true;
}

// When the settings now call for another layout, the window is destroyed and created again under
// the same parent. The notifier is put back only if one was set before. UpdateControls runs in
// both cases.
void CLevelsWindow::Refresh()
{
    if (!IsOpen())
        return;
    if (GetDialogTemplateId() != GetTemplateId()) {
        CWnd* parent = m_pParentWnd;
        const bool notify = static_cast<bool>(g_shownNotifier);
        auto keep = g_shownNotifier;
        g_shownNotifier = nullptr;   // the window comes straight back: the command stays checked
        CloseWindow();
        Show(m_owner, parent);
        if (notify)
            g_shownNotifier = keep;
    }
    UpdateControls();
}

// While the window is open this gives its current place; when it is closed it gives the last
// stored one.
void CLevelsWindow::GetScreenPlace(int& left, int& top) const
{
    const QPoint at = IsOpen() ? PlaceNow() : QPoint(m_placeX, m_placeY);
    left = at.x();
    top = at.y();
}

// With no stored place, this returns the inside's top-left corner. Otherwise the reach on each
// axis is the wider frame side, and each coordinate is reported as the stored value while it lies
// within that reach. For example, stored x=100, an 8-pixel frame and a window now at x=108 give
// |108-100| = 8, which is not more than 8, so the result is 100.
QPoint CLevelsWindow::PlaceNow() const
{
    const QWidget& w = *GetSafeHwnd();
    const QRect inside = w.geometry();
    if (!m_hasPlace)
        return inside.topLeft();
    const QRect frame = w.frameGeometry();
    const int reachX = std::max(inside.left() - frame.left(), frame.right() - inside.right());
    const int reachY = std::max(inside.top() - frame.top(), frame.bottom() - inside.bottom());
    return QPoint(KeptCoordinate(inside.left(), m_placeX, reachX), KeptCoordinate(inside.top(), m_placeY, reachY));
}

// The place is stored even when the window is closed; OnInitDialog applies it at the next opening.
void CLevelsWindow::SetScreenPlace(int left, int top)
{
    m_hasPlace = true;
    m_placeX = left;
    m_placeY = top;
    if (QWidget* w = GetSafeHwnd())
        PutAt(*w, QPoint(left, top));
}

// The place has to be read before DestroyWindow, because PlaceNow needs the live widget. The
// listener hears false before the window goes away.
void CLevelsWindow::CloseWindow()
{
    // The next opening puts the window back where the user left it.
    if (IsOpen()) {
        const QPoint at = PlaceNow();
        m_hasPlace = true;
        m_placeX = at.x();
        m_placeY = at.y();
    }
    if (g_shownNotifier)
        g_shownNotifier(false);
    DestroyWindow();
}

// OK, Cancel and the close box all lead to CloseWindow, so the window is destroyed and its place
// kept, whichever way it is closed.
void CLevelsWindow::OnOK() { CloseWindow(); }
void CLevelsWindow::OnCancel() { CloseWindow(); }
void CLevelsWindow::OnClose() { CloseWindow(); }

// m_filling stays true for the whole setup, so OnCommand ignores the EN_CHANGE notices caused by
// filling in the edit boxes. The progress bar gets back m_progress, so a value set while the
// window was closed is shown. The stored place is applied only after the controls are set up, and
// the listener is told last.
bool CLevelsWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_filling = true;
    for (const SliderInfo& s : kSliders)
        if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(s.slider))) {
            slider->SetRange(0, levels::kSliderTop);
            slider->SetTicFreq(2000);
            slider->SetPageSize(1);
        }
    for (int id : {IDC_METER1, IDC_METER2, IDC_METER_SYNC})
        if (CWnd* m = GetDlgItem(id)) {
            static_cast<CProgressCtrl*>(m)->SetRange(0, levels::kMeterSteps);
            m->GetSafeHwnd()->setStyleSheet("QProgressBar { background: black; border: 1px solid #404040; }"
                                            "QProgressBar::chunk { background: #00d000; }");
            m->GetSafeHwnd()->setMinimumHeight(140);
        }
    for (int id : {IDC_CLIP1_NORMAL, IDC_CLIP2_NORMAL, IDC_CLIP_SYNC_NORMAL, IDC_CLIP1, IDC_CLIP2, IDC_CLIP_SYNC})
        if (CWnd* p = GetDlgItem(id)) {
            auto* label = static_cast<QLabel*>(p->GetSafeHwnd());
            const bool clip = id == IDC_CLIP1 || id == IDC_CLIP2 || id == IDC_CLIP_SYNC;
            label->setAlignment(Qt::AlignCenter);
            label->setText(clip ? "CLIP" : "");
            label->setStyleSheet(clip ? "QLabel { background: #e00000; color: white; font-weight: bold; }"
                                      : "QLabel { background: #003000; }");
            label->setMinimumSize(34, 14);
        }
    UpdateControls();
    if (auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS)))
        progress->SetPos(m_progress);
    // Up to 24 channel lines are cleared; ids that the smaller layouts lack are skipped.
    for (int c = 1; c <= 24; ++c)
        if (GetDlgItem(ChannelLineId(c)))
            SetDlgItemText(ChannelLineId(c), CString());
    if (m_hasPlace)
        PutAt(*GetSafeHwnd(), QPoint(m_placeX, m_placeY));
    if (g_shownNotifier)
        g_shownNotifier(true);
    m_filling = false;
    return true;
}

// Exactly one picture of each normal and clip pair is shown.
void CLevelsWindow::ShowClip(int normalId, int clipId, bool clip)
{
    if (CWnd* n = GetDlgItem(normalId))
        n->ShowWindow(clip ? SW_HIDE : SW_SHOW);
    if (CWnd* c = GetDlgItem(clipId))
        c->ShowWindow(clip ? SW_SHOW : SW_HIDE);
}

// The slider always shows the clamped volume. The edit box shows the gain with two decimals when
// the side is calibrated and the table lookup at direction 0 succeeds; otherwise it shows the
// volume as a percentage. m_filling is saved and restored, not cleared, so a call made during
// OnInitDialog leaves it true.
void CLevelsWindow::ShowVolume(int sliderId, int editId, int volume, bool calibrated, bool output)
{
    volume = levels::ClampVolume(volume);
    if (auto* s = static_cast<CSliderCtrl*>(GetDlgItem(sliderId)))
        s->SetPos(levels::VolumeToSliderPosition(volume));
    if (!GetDlgItem(editId))
        return;
    const bool was = m_filling;
    m_filling = true;
    double gain = 0.0;
    int snapped = volume;
    if (calibrated && levels::LookupMixerGainCalibration(tableOf(output), volume, 0, gain, snapped))
        SetDlgItemText(editId, CString::Formatted("%.2f", gain));
    else
        SetDlgItemText(editId, levels::FormatVolumePercent(volume));
    m_filling = was;
}

// Clears every clip mark and meter, then shows each slider's stored volume using that side's
// calibration flag.
void CLevelsWindow::UpdateControls()
{
    if (!IsOpen())
        return;
    const CMeasurementSettings& s = CMeasurementSettings::Current();
    ShowClip(IDC_CLIP1_NORMAL, IDC_CLIP1, false);
    ShowClip(IDC_CLIP2_NORMAL, IDC_CLIP2, false);
    ShowClip(IDC_CLIP_SYNC_NORMAL, IDC_CLIP_SYNC, false);
    for (int id : {IDC_METER1, IDC_METER2, IDC_METER_SYNC})
        if (auto* m = static_cast<CProgressCtrl*>(GetDlgItem(id)))
            m->SetPos(0);
    for (const SliderInfo& info : kSliders) {
        const bool calibrated = info.output ? s.mixerOutputCalibrated : s.mixerInputCalibrated;
        ShowVolume(info.slider, info.edit, volumeOf(info.slider), calibrated, info.output);
    }
    // Mixer and hardware calibration both on give "dB Cal.", mixer only gives "dB", hardware only
    // gives "Cal.", and neither gives "Uncal.".
    const auto unit = [](bool mixerCalibrated, bool hardwareOn) {
        if (mixerCalibrated)
            return CString(hardwareOn ? "dB Cal." : "dB");
        return CString(hardwareOn ? "Cal." : "Uncal.");
    };
    // Only the slider layouts have IDC_OUT_UNIT, so this block is skipped for meter-only windows.
    // The output unit shows plain "dB" whenever the output mixer is calibrated, and the output
    // edit box is then read-only.
    if (GetDlgItem(IDC_OUT_UNIT)) {
        SetDlgItemText(IDC_OUT_UNIT, s.mixerOutputCalibrated ? CString("dB") : unit(false, s.outputCalibrationOn));
        SetDlgItemText(IDC_SYNC_OUT_UNIT, unit(s.mixerOutputCalibrated, s.outputCalibrationOn));
        if (CWnd* e = GetDlgItem(IDC_OUT_EDIT))
            e->EnableWindow(!s.mixerOutputCalibrated);
        for (int id : {IDC_IN1_UNIT, IDC_IN2_UNIT, IDC_SYNC_IN_UNIT})
            SetDlgItemText(id, unit(s.mixerInputCalibrated, s.inputCalibrationOn));
        if (CWnd* e = GetDlgItem(IDC_IN2_EDIT))
            e->EnableWindow(twoChannelAveraging());
    }
    for (int c = 1; c <= 2; ++c) {
        CString label;
        s.levelParams[static_cast<size_t>(c)].GetLevelDisplayOffset(s.inputCalibrationOn ? 2 : 0, label,
                                                                   s.mixerInputCalibrated);
        if (GetDlgItem(c == 1 ? IDC_CAL_TEXT1 : IDC_CAL_TEXT2))
            SetDlgItemText(c == 1 ? IDC_CAL_TEXT1 : IDC_CAL_TEXT2, CString::Formatted("Ch. %d: ", c) + label);
    }
    // Channel 2's controls only with two-channel averaging.
    if (CWnd* g = GetDlgItem(IDC_CHANNEL2_GROUP))
        g->ShowWindow(twoChannelAveraging() ? SW_SHOW : SW_HIDE);
}

// Index -1 is the sync meter, 0 and 1 are the two bar meters, and 2 to 23 update only their
// channel lines; anything above 23 returns false. The bar position comes from the raw level, while
// the text shows the level plus the channel's display offset in the unit returned with that
// offset.
bool CLevelsWindow::SetMeter(int index, int average, double level)
{
    if (index > 23)
        return false;
    const int position = levels::MeterPosition(level);
    const CMeasurementSettings& s = CMeasurementSettings::Current();
    CString unit = "dBFS";
    if (index >= 0) {
        const int channel = index + 1;
        level += s.levelParams[static_cast<size_t>(channel)].GetLevelDisplayOffset(s.inputCalibrationOn ? 2 : 0, unit,
                                                                                  s.mixerInputCalibrated);
        if (IsOpen() && GetDlgItem(ChannelLineId(channel)))
            SetDlgItemText(ChannelLineId(channel),
                           CString::Formatted("Avg no:%2d  Max level ch.%2d:%.2f dB", average, channel, level));
    }
    // The clip mark depends on the raw level reaching the top meter step, not on the offset value
    // shown in the text.
    const bool clip = position >= levels::kMeterSteps;
    const CString value = clip ? CString("CLIP") : CString::Formatted("%.2f", level);
    // Channels beyond the second have no bar meter or status pane, so they stop here after their
    // line is written.
    if (index > 1)
        return true;
    if (IsOpen()) {
        const int meter = index < 0 ? IDC_METER_SYNC : index == 0 ? IDC_METER1 : IDC_METER2;
        const int text = index < 0 ? IDC_LEVEL_SYNC : index == 0 ? IDC_LEVEL1 : IDC_LEVEL2;
        if (auto* m = static_cast<CProgressCtrl*>(GetDlgItem(meter)))
            m->SetPos(position);
        if (GetDlgItem(text))
            SetDlgItemText(text, value);
        if (clip) {
            if (index < 0)
                ShowClip(IDC_CLIP_SYNC_NORMAL, IDC_CLIP_SYNC, true);
            else
                ShowClip(index == 0 ? IDC_CLIP1_NORMAL : IDC_CLIP2_NORMAL, index == 0 ? IDC_CLIP1 : IDC_CLIP2, true);
        }
    }
    // Channel 1 goes to status pane 4 and channel 2 to pane 5. With two or more channels the text
    // gains a prefix, for example "Ch1:-3.20 dBFS". The sync meter never writes a pane.
    if (index >= 0) {
        CString pane = clip ? value : value + " " + unit;
        if (CMeasurementSettings::Current().channelCount >= 2)
            pane = CString::Formatted("Ch%d:", index + 1) + pane;
        CEngineHost::Current().SetStatusText(4 + index, pane);
    }
    return true;
}

// A positive clipAverage means the maximum level was reached in that average; otherwise the
// maximum level is shown cut to whole dB. Returns true only when there was no such average, even
// if the channel number is outside 1 to 24 and no line is written.
bool CLevelsWindow::ShowChannelResult(int channel, int clipAverage, double maxLevel)
{
    const CString text = clipAverage > 0
                             ? CString::Formatted("Max level ch. %d was reached in avg.: %d ", channel, clipAverage)
                             : CString::Formatted("Max level ch. %d was %d dB", channel, static_cast<int>(maxLevel));
    if (channel >= 1 && channel <= 24)
        SetItemText(ChannelLineId(channel), text);
    return clipAverage <= 0;
}

// The value is clamped to 0 to 100 and kept even while the window is closed, so OnInitDialog can
// show it at the next opening.
void CLevelsWindow::SetProgress(int value)
{
    m_progress = std::clamp(value, 0, 100);
    if (IsOpen())
        if (auto* p = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS)))
            p->SetPos(m_progress);
}

void CLevelsWindow::SetItemText(int item, const CString& text)
{
    if (IsOpen() && GetDlgItem(item))
        SetDlgItemText(item, text);
}

// Passing true enables Start and disables Stop; passing false does the opposite.
void CLevelsWindow::EnableStartStop(bool running)
{
    if (!IsOpen())
        return;
    if (CWnd* start = GetDlgItem(IDC_START))
        start->EnableWindow(running);
    if (CWnd* stop = GetDlgItem(IDC_STOP))
        stop->EnableWindow(!running);
}

// The volume is written even when the window is closed, and shown only when it is open. input
// false means the output slider, and channel2 picks the second input.
void CLevelsWindow::SetVolume(int value, bool input, bool channel2)
{
    const int slider = !input ? IDC_OUT_SLIDER : channel2 ? IDC_IN2_SLIDER : IDC_IN1_SLIDER;
    writeVolume(slider, value);
    if (IsOpen()) {
        const SliderInfo* info = sliderOf(slider);
        const CMeasurementSettings& s = CMeasurementSettings::Current();
        ShowVolume(info->slider, info->edit, volumeOf(slider), input ? s.mixerInputCalibrated : s.mixerOutputCalibrated,
                   !input);
    }
}

// On a calibrated table, the lookup with a direction gives the position of the next gain step.
// When the lookup fails, StepMixerPosition steps from the current position, downward for a
// negative direction. Always returns true so that the auto-volume loop keeps going.
bool CLevelsWindow::StepVolume(bool output, int direction, bool channel2)
{
    // The position of the volume that is set, channel 2's when channel 2 is stepped.
    const int slider = output ? IDC_OUT_SLIDER : channel2 ? IDC_IN2_SLIDER : IDC_IN1_SLIDER;
    const int position = volumeOf(slider);
    double gain = 0.0;
    int next = position;
    if (!levels::LookupMixerGainCalibration(tableOf(output), position, direction, gain, next))
        next = levels::StepMixerPosition(position, direction < 0);
    SetVolume(next, !output, channel2);
    UpdateControls();
    return true;
}

// Works on the output side only when automatic output volume is on and automatic input volume is
// off; otherwise a channel of 1 means the second input. A new advice text replaces the caller's
// only when it is not empty. Returns true for another round or after a step, and false when
// finished.
bool CLevelsWindow::AutoVolumeStep(double level, int channel, CString& advice)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& s = CMeasurementSettings::Current();
    const bool output = engine.autoOutputVolume && !engine.autoInputVolume;
    const bool channel2 = !output && channel == 1;
    const int slider = output ? IDC_OUT_SLIDER : channel2 ? IDC_IN2_SLIDER : IDC_IN1_SLIDER;
    const double low = output ? s.outputLowLimit : s.inputLowLimit;
    const double high = output ? s.outputHighLimit : s.inputHighLimit;
    const levels::AutoVolumeDecision d = levels::DecideAutoVolumeStep(level, volumeOf(slider), low, high, m_roundsInside[channel2 ? 1 : 0]);
    if (!d.advice.IsEmpty())
        advice = d.advice;
    if (d.cancelSecondPhase)
        engine.pendingSecondPhase = false;
    switch (d.action) {
    case levels::AutoVolumeAction::AnotherRound: return true;
    case levels::AutoVolumeAction::Finished: return false;
    case levels::AutoVolumeAction::StepDown: return StepVolume(output, -1, channel2);
    case levels::AutoVolumeAction::StepUp: return StepVolume(output, 1, channel2);
    }
    return false;
}

// A line step moves the volume by 1000 from the slider's current position. A page step has size 1,
// so the slider position is taken almost as it is. Sync sliders skip the refusal check below.
void CLevelsWindow::OnVScroll(unsigned code, unsigned, CWnd* control)
{
    const int id = control ? control->GetDlgCtrlID() : 0;
    const SliderInfo* info = sliderOf(id);
    auto* slider = static_cast<CSliderCtrl*>(control);
    if (!info || !slider)
        return;
    int volume = levels::SliderPositionToVolume(slider->GetPos());
    if (code == TB_LINEUP)
        volume = levels::ClampVolume(volume + 1000LL);
    else if (code == TB_LINEDOWN)
        volume = levels::ClampVolume(volume - 1000LL);

    const CMeasurementSettings& s = CMeasurementSettings::Current();
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    // A calibrated chain holds only for the volume it was calibrated at, unless the mixer's gain
    // steps are calibrated too.
    if (id == IDC_OUT_SLIDER || id == IDC_IN1_SLIDER || id == IDC_IN2_SLIDER) {
        const bool output = id == IDC_OUT_SLIDER;
        const bool hardwareOn = output ? s.outputCalibrationOn : s.inputCalibrationOn;
        const bool mixerCalibrated = output ? s.mixerOutputCalibrated : s.mixerInputCalibrated;
        // The slider is put back to the stored volume and nothing is written. The message appears
        // only on every third refusal: the third, the sixth and so on.
        if (hardwareOn && !mixerCalibrated && !engine.AutoVolume()) {
            slider->SetPos(levels::VolumeToSliderPosition(volumeOf(id)));
            if (++m_refusals % 3 == 0)
                AfxMessageBox(CString::Formatted(AfxLoadString(62503).c_str(),
                                                 output ? "Use output Calibration" : "Use input Calibration"));
            return;
        }
    }
    const bool calibrated = info->output ? s.mixerOutputCalibrated : s.mixerInputCalibrated;
    // On a calibrated side the volume is moved to the position the table lookup returns, so only
    // calibrated steps are set.
    if (calibrated) {
        double gain = 0.0;
        int snapped = volume;
        if (levels::LookupMixerGainCalibration(tableOf(info->output), volume, 0, gain, snapped))
            volume = snapped;
    }
    writeVolume(id, volume);
    ShowVolume(info->slider, info->edit, volume, calibrated, info->output);
    // With link on, moving one input slider sets the other to the same volume; both are input
    // sliders, so the input calibration flag applies to the other one too.
    if (m_link && (id == IDC_IN1_SLIDER || id == IDC_IN2_SLIDER)) {
        const int other = id == IDC_IN1_SLIDER ? IDC_IN2_SLIDER : IDC_IN1_SLIDER;
        if (volumeOf(other) != volume) {
            writeVolume(other, volume);
            const SliderInfo* o = sliderOf(other);
            ShowVolume(o->slider, o->edit, volume, calibrated, false);
        }
    }
}

// The low word of wParam holds the control id and the high word the notification code. While the
// window fills in its own controls, every command goes straight to the base class.
bool CLevelsWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    const unsigned code = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    if (m_filling)
        return CDialog::OnCommand(wParam, lParam);
    if (code == EN_CHANGE) {
        const SliderInfo* info = sliderOf(id);
        // Only edit boxes from the slider table are handled here; any other EN_CHANGE goes to the
        // base class.
        if (!info || info->edit != id)
            return CDialog::OnCommand(wParam, lParam);
        const CMeasurementSettings& s = CMeasurementSettings::Current();
        // A calibrated volume shows a gain, not a percentage: typing does not set it.
        if (info->output ? s.mixerOutputCalibrated : s.mixerInputCalibrated)
            return true;
        CString text;
        GetDlgItemText(id, text);
        // The typed percentage becomes a volume that moves the slider. The edit text itself is not
        // rewritten, so the user can keep typing.
        const int volume = levels::PercentToVolume(std::atof(text.c_str()));
        writeVolume(info->slider, volume);
        if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(info->slider)))
            slider->SetPos(levels::VolumeToSliderPosition(volume));
        return true;
    }
    // Clicking a clip mark clears it, and clicks on the normal pictures are swallowed. Start and
    // Stop are posted to the owner under their own ids. Test Levels sets levelTest before posting
    // Start, so the owner sees the flag when it starts. Link toggles the slider link.
    if (code == STN_CLICKED || code == BN_CLICKED) {
        switch (id) {
        case IDC_CLIP1: ShowClip(IDC_CLIP1_NORMAL, IDC_CLIP1, false); return true;
        case IDC_CLIP2: ShowClip(IDC_CLIP2_NORMAL, IDC_CLIP2, false); return true;
        case IDC_CLIP_SYNC: ShowClip(IDC_CLIP_SYNC_NORMAL, IDC_CLIP_SYNC, false); return true;
        case IDC_CLIP1_NORMAL:
        case IDC_CLIP2_NORMAL:
        case IDC_CLIP_SYNC_NORMAL: return true;
        case IDC_START:
        case IDC_STOP:
            if (m_owner)
                m_owner->PostMessage(WM_COMMAND, static_cast<WPARAM>(id));
            return true;
        case IDC_TEST_LEVELS:
            CMeasurementEngine::Instance().levelTest = true;
            if (m_owner)
                m_owner->PostMessage(WM_COMMAND, static_cast<WPARAM>(IDC_START));
            return true;
        case IDC_LINK: m_link = !m_link; return true;
        case IDHELP: ShowHelpTopic(533, this); return true;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}
