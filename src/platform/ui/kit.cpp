/*
 * Lays out button rows and captioned field grids and colours marked texts. Both layouts parent the
 * widgets they create to the owner passed in, and find earlier ones again by walking their own
 * items, so no separate list has to be kept in step.
 */
#include "platform/ui/kit.h"

#include <QLabel>
#include <QPalette>
#include <QVariant>

namespace jxc::ui {

ButtonRow::ButtonRow(QWidget* owner, Align align) : owner_(owner)
{
    if (align == Align::Right) addStretch(1);
}

QPushButton* ButtonRow::add(const QString& text) { return add(new QPushButton(text, owner_)); }

ButtonRow& ButtonRow::minimumButtonWidth(int width)
{
    minimumWidth_ = width;
    // A stretch has no widget and is skipped; buttons added later get the width in add().
    for (int i = 0; i < count(); ++i)
        if (QWidget* w = itemAt(i)->widget()) applyMinimumWidth(w);
    return *this;
}

void ButtonRow::applyMinimumWidth(QWidget* w)
{
    // Zero sets nothing, so it does not undo a width already applied.
    if (minimumWidth_ > 0 && qobject_cast<QPushButton*>(w)) w->setMinimumWidth(minimumWidth_);
}

FieldGrid::FieldGrid(QWidget* owner) : owner_(owner) {}

void FieldGrid::addRow(const QString& caption, QWidget* w)
{
    auto* label = new QLabel(caption, owner_);
    label->setBuddy(w);
    addWidget(label, next_, 0);
    addWidget(w, next_, 1);
    // note() and span() advance the same counter, which keeps rows in call order.
    ++next_;
}

QLabel* FieldGrid::captionOf(const QWidget* field) const
{
    for (int i = 0; i < count(); ++i) {
        auto* label = qobject_cast<QLabel*>(itemAt(i)->widget());
        if (label && label->buddy() == field) return label;
    }
    return nullptr;
}

QPushButton* pickButton(QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("…"), parent);
    // A click leaves the focus in the box beside it.
    b->setFocusPolicy(Qt::NoFocus);
    // In a dialog, Enter could otherwise press this button.
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    b->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    return b;
}

namespace {

void mark(QWidget* w, const char* property, const QColor& light)
{
    w->setProperty(property, true);
    QPalette p = w->palette();
    // Labels draw with WindowText, editors with Text.
    p.setColor(QPalette::WindowText, light);
    p.setColor(QPalette::Text, light);
    w->setPalette(p);
}

}  // namespace

void markAlert(QWidget* w) { mark(w, "alert", QColor(0xd0, 0x10, 0x10)); }

void markNotice(QWidget* w) { mark(w, "notice", QColor(0x1e, 0x50, 0xc8)); }

}  // namespace jxc::ui
