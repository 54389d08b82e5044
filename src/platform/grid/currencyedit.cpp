#include "platform/grid/currencyedit.h"

#include "platform/format/numtext.h"

#include <QStyle>
#include <QStyleOptionFrame>

namespace jxc::grid {

EntryValidator::EntryValidator(QObject* parent) : QDoubleValidator(parent), maxChars_(fmt::kEntryChars)
{
    setNotation(QDoubleValidator::StandardNotation);
    setLocale(QLocale::c());
}

QValidator::State EntryValidator::validate(QString& input, int& pos) const
{
    if (input.size() > maxChars_) return Invalid;
    return QDoubleValidator::validate(input, pos);
}

CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent), validator_(new EntryValidator(this))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    validator_->setMaxChars(32767);
    setValidator(validator_);
    connect(this, &QLineEdit::editingFinished, this, [this] { commitText(); });
    showValue();
}

void CurrencyEdit::setMaxLength(int n) { validator_->setMaxChars(n > 0 ? n : 32767); }

int CurrencyEdit::maxLength() const { return validator_->maxChars(); }

void CurrencyEdit::setFormat(const fmt::NumberFormat& f)
{
    format_ = f;
    validator_->setDecimals(f.decimalPlaces >= 0 ? f.decimalPlaces : 1000);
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
    fitText();
}

QString CurrencyEdit::plainText() const
{
    // To type over, without sign or grouping, but with all its places: 59.2 as money reads "59.20".
    const int n = format_.decimalPlaces;
    if (n < 0) return fmt::floatToText(value_);
    return fmt::formatFloat(n > 0 ? QStringLiteral("0.") + QString(n, QLatin1Char('0')) : QStringLiteral("0"), value_);
}

// A box narrower than its figure grows to it, whatever width its window gave it: a line edit
// scrolls a text that does not fit, and a total would be read without its leading digits.
void CurrencyEdit::fitText()
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QMargins m = textMargins();
    // The line edit keeps 2 pixels clear on either side of its text.
    const QSize text(fontMetrics().horizontalAdvance(this->text()) + m.left() + m.right() + 4, fontMetrics().height());
    const int need = style()->sizeFromContents(QStyle::CT_LineEdit, &opt, text, this).width();
    if (need > maximumWidth()) setMaximumWidth(need);
    if (need > width() && need > minimumWidth()) setMinimumWidth(need);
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
