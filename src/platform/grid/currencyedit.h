#pragma once
// CurrencyEdit: a number editor. While it has the focus it shows the plain number to type over,
// with its decimal places;
// otherwise the value through its display pattern (formatFloat notation). Decimal places and the
// maximum length come from its NumberFormat, which the display-format routines fill.

#include "platform/format/formatfloat.h"
#include "platform/ui/keymap.h"

#include <QLineEdit>

namespace jxc::grid {

class CurrencyEdit : public QLineEdit, public ui::PendingEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    const fmt::NumberFormat& format() const { return format_; }
    void setFormat(const fmt::NumberFormat& f);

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
    QString plainText() const;
    fmt::NumberFormat format_;
    double value_ = 0.0;
    bool editing_ = false;
};

}  // namespace jxc::grid
