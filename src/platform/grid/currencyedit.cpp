#include "platform/grid/currencyedit.h"

#include "platform/format/numtext.h"

#include <QDoubleValidator>

namespace jxc::grid {

CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* v = new QDoubleValidator(this);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    setValidator(v);
    connect(this, &QLineEdit::editingFinished, this, [this] { commitText(); });
    showValue();
}

void CurrencyEdit::setFormat(const fmt::NumberFormat& f)
{
    format_ = f;
    auto* v = static_cast<QDoubleValidator*>(const_cast<QValidator*>(validator()));
    v->setDecimals(f.decimalPlaces >= 0 ? f.decimalPlaces : 1000);
    setMaxLength(f.maxLength > 0 ? f.maxLength : 32767);
    showValue();
}

void CurrencyEdit::setValue(double v)
{
    const bool changed = v != value_;
    value_ = v;
    showValue();
    if (changed) Q_EMIT valueChanged(v);
}

QString CurrencyEdit::displayText() const
{
    return format_.displayFormat.isEmpty() ? fmt::floatToText(value_) : fmt::formatFloat(format_.displayFormat, value_);
}

void CurrencyEdit::commitText()
{
    // Out of the field the text is the value as shown (currency sign, grouping, fewer places):
    // read back it would be a different number or none. Only text put there otherwise is taken.
    if (!editing_ && text() == displayText()) return;
    double v = fmt::textToFloat(text());
    if (format_.decimalPlaces >= 0) v = fmt::roundMoney(v, format_.decimalPlaces);
    setValue(v);
}

void CurrencyEdit::commitPendingEdit()
{
    if (editing_) commitText();
}

void CurrencyEdit::showValue()
{
    setText(editing_ ? (value_ == 0.0 ? QString() : plainText()) : displayText());
}

QString CurrencyEdit::plainText() const
{
    // To type over, without sign or grouping, but with all its places: 59.2 as money reads "59.20".
    const int n = format_.decimalPlaces;
    if (n < 0) return fmt::floatToText(value_);
    return fmt::formatFloat(n > 0 ? QStringLiteral("0.") + QString(n, QLatin1Char('0')) : QStringLiteral("0"), value_);
}

void CurrencyEdit::focusInEvent(QFocusEvent* e)
{
    editing_ = true;
    showValue();
    QLineEdit::focusInEvent(e);
    selectAll();
}

void CurrencyEdit::focusOutEvent(QFocusEvent* e)
{
    commitText();
    editing_ = false;
    showValue();
    QLineEdit::focusOutEvent(e);
}

}  // namespace jxc::grid
