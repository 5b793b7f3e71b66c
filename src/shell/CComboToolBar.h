#pragma once
// A toolbar that carries a combo box in place of one of its buttons; choosing an entry sends the
// button's command with CBN_SELCHANGE along the frame's command route.
#include <memory>

#include "framework/CToolBar.h"

class CComboBox;
class QComboBox;

class CComboToolBar : public CToolBar {
public:
    CComboToolBar();
    ~CComboToolBar() override;

    // The button `id` becomes a drop-down list of `width` pixels with that id; false when the
    // toolbar has no such button.
    bool CreateCombo(unsigned id, int width);
    QComboBox* GetCombo() const { return m_pCombo; }
    // The same combo box as the program's lists fill it (null before CreateCombo). The channel
    // records its items carry are freed with the toolbar.
    CComboBox* GetComboBox() const { return m_pComboWnd.get(); }

private:
    QComboBox* m_pCombo = nullptr;
    std::unique_ptr<CComboBox> m_pComboWnd;
};
