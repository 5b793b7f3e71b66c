#pragma once
// The status bar: panes by index, pane 0 the stretching message pane; indicator panes (caps
// lock, num lock, scroll lock) show their key state.
#include <vector>

#include "framework/CWnd.h"

class QLabel;
class QStatusBar;
class CFrameWnd;

enum : unsigned { ID_SEPARATOR = 0, ID_INDICATOR_CAPS = 59137, ID_INDICATOR_NUM = 59138, ID_INDICATOR_SCRL = 59139 };
enum : unsigned { SBPS_NORMAL = 0, SBPS_NOBORDERS = 0x100, SBPS_STRETCH = 0x800 };

class CStatusBar : public CWnd {
public:
    CStatusBar();
    ~CStatusBar() override;

    bool Create(CFrameWnd* frame, int id = 59393);
    bool SetIndicators(const unsigned* ids, int count);
    void SetPaneInfo(int index, unsigned id, unsigned style, int width);
    bool SetPaneText(int index, const char* text);
    CString GetPaneText(int index) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    unsigned GetItemID(int index) const;
    int GetPaneWidth(int index) const;
    // The width a pane needs to show the text whole in its font (0 for no such pane).
    int GetTextWidth(int index, const char* text) const;

private:
    struct Pane {
        unsigned id;
        QLabel* label;
    };
    std::vector<Pane> m_panes;
};
