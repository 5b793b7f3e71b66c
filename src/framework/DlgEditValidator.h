#pragma once
// What a single-line edit field lets the user type: at most its limit of characters (the
// program's own texts may be longer, as they could be), digits only for ES_NUMBER. Internal.
#include <QValidator>

class QLineEdit;

class DlgEditValidator : public QValidator {
public:
    DlgEditValidator(QLineEdit* edit, bool digitsOnly);
    int limit = 30000;   // the system's default limit of an edit field
    State validate(QString& input, int& pos) const override;

private:
    QLineEdit* edit_;
    bool digitsOnly_;
};
