#pragma once
// The program-wide modeless levels window: input levels on bar meters with clip marks, the
// average number, the sync level, the run's progress and status texts, and (when the program
// controls the mixer) sliders for the output, sync and input volumes, calibrated or in percent.
// It also takes the steps of the automatic input and output volume. One instance for the whole
// run of the program; its window exists while it is shown.

#include <QPoint>

#include "engine/LevelsRules.h"
#include "framework/CDialog.h"

class CLevelsWindow : public CDialog {
public:
    enum : int {
        IDD_MULTI = 244,
        IDD_FOUR = 241,
        IDD_INPUT_ONLY = 240,
        IDD_SYNC = 239,
        IDD_VOLUME = 243,

        IDC_METER1 = 267,
        IDC_METER2 = 268,
        IDC_METER_SYNC = 270,
        IDC_LEVEL1 = 253,
        IDC_LEVEL2 = 252,
        IDC_LEVEL_SYNC = 259,
        IDC_CLIP1_NORMAL = 2003,
        IDC_CLIP1 = 2004,
        IDC_CLIP2_NORMAL = 2005,
        IDC_CLIP2 = 2006,
        IDC_CLIP_SYNC_NORMAL = 2007,
        IDC_CLIP_SYNC = 2009,
        IDC_OUT_SLIDER = 310,
        IDC_SYNC_OUT_SLIDER = 311,
        IDC_SYNC_IN_SLIDER = 314,
        IDC_IN1_SLIDER = 315,
        IDC_IN2_SLIDER = 318,
        IDC_OUT_EDIT = 312,
        IDC_SYNC_OUT_EDIT = 313,
        IDC_SYNC_IN_EDIT = 316,
        IDC_IN1_EDIT = 317,
        IDC_IN2_EDIT = 319,
        IDC_IN1_UNIT = 248,
        IDC_IN2_UNIT = 249,
        IDC_OUT_UNIT = 250,
        IDC_SYNC_OUT_UNIT = 251,
        IDC_SYNC_IN_UNIT = 254,
        IDC_CAL_TEXT1 = 1307,
        IDC_CAL_TEXT2 = 1308,
        IDC_PROGRESS = 266,
        IDC_STATUS = 243,
        IDC_MESSAGE1 = 244,
        IDC_MESSAGE2 = 245,
        IDC_START = 208,
        IDC_STOP = 209,
        IDC_TEST_LEVELS = 1523,
        IDC_LINK = 1708,
        IDC_CHANNEL2_GROUP = 4301,
    };
    // The text line of channels 1 to 24.
    static int ChannelLineId(int channel);

    static CLevelsWindow& Instance();
    CLevelsWindow();

    // The template for the channel count and mixer state: more than 4 channels 244, more than 2
    // 241, no program mixer 240, loop-back sync 239, else 243.
    static int GetDialogTemplateId();
    // Opens the window with the template that fits unless it is open; `owner` receives start (208)
    // and stop (209).
    bool Show(CWnd* owner, CWnd* parent = nullptr);
    // False when it was not open.
    bool Close();
    // When the window is open and its template no longer fits, it reopens with the one that
    // does; then its controls are refreshed.
    void Refresh();
    bool IsOpen() const { return m_hWnd != nullptr; }
    // Its place as a measurement setup stores it: the top-left corner of its inside (without the
    // window manager's frame) in screen coordinates, where it is while open, else where it opens
    // next ((0, 0) before it ever had a place).
    void GetScreenPlace(int& left, int& top) const;
    // A setup's place: an open window moves there, a closed one opens there next.
    void SetScreenPlace(int left, int top);
    int GetOpenTemplateId() const { return IsOpen() ? GetTemplateId() : 0; }

    bool SetMeter(int index, int average, double level);
    bool ShowChannelResult(int channel, int clipAverage, double maxLevel);
    void SetProgress(int value);
    int GetProgress() const { return m_progress; }
    void SetItemText(int item, const CString& text);
    void UpdateControls();
    void SetVolume(int value, bool input, bool channel2);
    bool AutoVolumeStep(double level, int channel, CString& advice);
    void EnableStartStop(bool running);
    // The show byte a measurement setup stores: kept as the setup gave it, opening and closing
    // the window leave it (else merely looking at the levels marked the setup changed).
    bool GetShowFlag() const { return m_showFlag; }
    void SetShowFlag(bool shown) { m_showFlag = shown; }
    bool IsLinked() const { return m_link; }
    int RefusalCount() const { return m_refusals; }

    // What the window tells the main frame: the check state of the levels command.
    static void SetShownNotifier(std::function<void(bool shown)> notifier);

protected:
    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnVScroll(unsigned code, unsigned pos, CWnd* slider);

private:
    struct SliderSide;
    bool StepVolume(bool output, int direction, bool channel2);
    void ShowVolume(int sliderId, int editId, int volume, bool calibrated, bool output);
    void ShowClip(int normalId, int clipId, bool clip);
    void CloseWindow();
    // The open window's place, as GetScreenPlace gives it.
    QPoint PlaceNow() const;

    // Where the window opens: its top-left corner on the screen when it was last closed or a
    // setup put it there (the place a setup stores), else where the system puts it.
    bool m_hasPlace = false;
    int m_placeX = 0;
    int m_placeY = 0;
    CWnd* m_owner = nullptr;
    int m_progress = 0;
    bool m_showFlag = false;
    bool m_link = false;
    int m_refusals = 0;
    // Per input channel: both channels of a two-channel run settle on their own.
    int m_roundsInside[2] = {0, 0};
    bool m_filling = false;

    DECLARE_MESSAGE_MAP()
};
