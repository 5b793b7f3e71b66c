#include "framework/DlgComboBox.h"

DlgComboBox::DlgComboBox(QWidget* parent) : QComboBox(parent)
{
    // Enter in the edit field must not add the text to the list, as it never did.
    setInsertPolicy(QComboBox::NoInsert);
}

void DlgComboBox::showPopup()
{
    if (onPopup)
        onPopup(true);
    QComboBox::showPopup();
}

void DlgComboBox::hidePopup()
{
    QComboBox::hidePopup();
    if (onPopup)
        onPopup(false);
}
