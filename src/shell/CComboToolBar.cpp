/*
 * Replaces one toolbar button with a read-only combo box and wraps it in a CComboBox that the
 * program's list helpers fill. A selection goes to the docking frame as the button's command with
 * CBN_SELCHANGE.
 */
#include "shell/CComboToolBar.h"

#include <QComboBox>

#include "core/ui/MeasurementCombo.h"
#include "framework/CComboBox.h"
#include "framework/CFrameWnd.h"

CComboToolBar::CComboToolBar() = default;

CComboToolBar::~CComboToolBar()
{
    if (m_pComboWnd && m_pComboWnd->GetSafeHwnd())
        FreeMeasurementComboItems(m_pComboWnd.get());
}

bool CComboToolBar::CreateCombo(unsigned id, int width)
{
    // A second call fails, so a toolbar carries at most one combo.
    if (m_pCombo)
        return false;
    auto* combo = new QComboBox();
    combo->setObjectName(QString::number(id));
    combo->setEditable(false);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (!ReplaceButton(id, combo, width)) {
        // Nothing owns the new combo on failure, so it is deleted and both members stay null.
        delete combo;
        return false;
    }
    m_pCombo = combo;
    m_pComboWnd = std::make_unique<CComboBox>();
    m_pComboWnd->SubclassWindow(combo);
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [this, id](int) {
        if (CFrameWnd* frame = GetDockingFrame())
            frame->OnCmdMsg(id, CBN_SELCHANGE);
    });
    return true;
}
