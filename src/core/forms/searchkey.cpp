/*
 * Strips refused signs from a line edit's text through a validator that edits the input instead of
 * rejecting it.
 */
#include "core/forms/searchkey.h"

#include <QLineEdit>
#include <QValidator>

namespace jxc {

namespace {

class RefusedSigns : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        static const QString refused = QStringLiteral("!%&',=?[\\]^\"@");
        QString kept;
        kept.reserve(input.size());
        int newPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            if (refused.contains(input[i])) {
                // A dropped sign left of the cursor pulls it back by one: a%b with the cursor at 2
                // becomes ab with it at 1.
                if (i < pos) --newPos;
                continue;
            }
            kept.append(input[i]);
        }
        input = kept;
        pos = newPos;
        return Acceptable;
    }
};

}  // namespace

void refuseSearchSigns(QLineEdit* edit) { edit->setValidator(new RefusedSigns(edit)); }

}  // namespace jxc
