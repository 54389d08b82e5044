#pragma once
// CurrencyEdit: a number editor. While it has the focus it shows the plain number to type over,
// with its decimal places;
// otherwise the value through its display pattern (formatFloat notation). Decimal places and the
// maximum length come from its NumberFormat, which the display-format routines fill.

#include "platform/format/formatfloat.h"
#include "platform/ui/keymap.h"

#include <QDoubleValidator>
#include <QLineEdit>

namespace jxc::grid {

// What a clerk may type as a number, in the number boxes and in the grids' number cells alike:
// plain decimal notation (no exponent, no grouping), at most the format's decimal places, and no
// more characters than the box's width (fmt::kEntryChars, 9, unless the box gives its own). The
// width binds the typing only: a wider value the program puts in the box is shown whole and may
// be shortened, never cut.
class EntryValidator : public QDoubleValidator {
public:
    explicit EntryValidator(QObject* parent = nullptr);
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n; }
    State validate(QString& input, int& pos) const override;

private:
    int maxChars_;
};

class CurrencyEdit : public QLineEdit, public ui::PendingEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    const fmt::NumberFormat& format() const { return format_; }
    void setFormat(const fmt::NumberFormat& f);

    // The most characters a clerk types (the box's width); a value the program sets is shown
    // whole however wide it is (QLineEdit's own maximum would cut "¥19,999,999,999,980.00" to
    // "¥19,999,999,999"). Hides QLineEdit's: every box of the windows is a CurrencyEdit*.
    void setMaxLength(int n);
    int maxLength() const;

    double value() const { return value_; }
    void setValue(double v);
    // The value as the field shows it when it does not have the focus.
    QString displayText() const;
    // The typed text becomes the value (rounded to the format's places), as on leaving the field;
    // every key a window binds does this first (ui::PendingEdit).
    void commitPendingEdit() override;
    // Takes the typed text as the value now, as leaving the field would (a key that saves while
    // the field still has the focus).
    void commit() { commitText(); }

Q_SIGNALS:
    void valueChanged(double value);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void commitText();
    void showValue();
    void fitText();
    EntryValidator* validator_;
    QString plainText() const;
    fmt::NumberFormat format_;
    double value_ = 0.0;
    bool editing_ = false;
};

}  // namespace jxc::grid
