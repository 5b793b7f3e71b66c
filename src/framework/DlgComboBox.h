#pragma once
// The Qt combo box behind CComboBox: tells when its list opens and closes (CBN_DROPDOWN and
// CBN_CLOSEUP have no Qt signal). Internal to the framework.
#include <QComboBox>
#include <functional>

class DlgComboBox : public QComboBox {
public:
    explicit DlgComboBox(QWidget* parent = nullptr);
    std::function<void(bool open)> onPopup;

    void showPopup() override;
    void hidePopup() override;
};
