#pragma once
// A toolbar: a row of buttons, one per command id of a toolbar resource, in a bar of its own.
// A button shares the frame's one action of its command, so menu item, button and accelerator
// are enabled and checked together. A button shows the picture registered for its command
// (AfxRegisterButtonIcons): one of the program's own icons, or one of the icon theme's.
#include <QIcon>
#include <QString>

#include "framework/CControlBar.h"
#include "framework/CWnd.h"

class QToolBar;

class CToolBar : public CWnd, public CControlBar {
public:
    CToolBar();
    ~CToolBar() override;

    bool CreateEx(CFrameWnd* frame, unsigned style, int barId);
    // The buttons of toolbar resource `resourceId`; false when there is none.
    bool LoadToolBar(int resourceId);
    QToolBar* GetToolBarCtrl() const { return m_pToolBar; }
    // Command ids of the buttons in order (0: a separator or a widget).
    std::vector<unsigned> GetButtonIds() const;
    // The button of `id` gives its place to a widget of the given width; false without one.
    bool ReplaceButton(unsigned id, QWidget* widget, int width);
    void OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler) override;

    // The program names the icon theme its buttons take their standard pictures from, and reads
    // it only from the system's icon folder, so the look does not follow the desktop's theme.
    static void UseIconTheme(const QString& theme);
    // The picture of command `id`: its own icon file when the resource folder has one by that
    // name, else the theme's icon of that name; null when neither has one.
    static QIcon ButtonIcon(unsigned id);
    // The size the buttons show their pictures at: the size the theme draws toolbar icons for.
    static constexpr int kIconSize = 22;

private:
    QToolBar* m_pToolBar = nullptr;
};
