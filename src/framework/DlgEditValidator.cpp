#include "framework/DlgEditValidator.h"

#include <QLineEdit>

DlgEditValidator::DlgEditValidator(QLineEdit* edit, bool digitsOnly) : QValidator(edit), edit_(edit), digitsOnly_(digitsOnly) {}

QValidator::State DlgEditValidator::validate(QString& input, int&) const
{
    // Over the limit, only edits that shorten the text are taken.
    if (input.size() > limit && input.size() >= edit_->text().size())
        return Invalid;
    if (digitsOnly_)
        for (const QChar c : input)
            if (!c.isDigit())
                return Invalid;
    return Acceptable;
}
