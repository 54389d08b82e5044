/*
 * Connects the preset periods to widgets: a menu reports the chosen range, a button writes it into
 * two date boxes and runs the query, and a row builder creates the boxes and that button together.
 * A choice thus travels from menu action through the range callback to the boxes and then to the
 * query.
 */
#include "core/forms/datepreset.h"

#include "platform/format/datetime.h"
#include "platform/ui/kit.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace jxc {

QMenu* createDatePresetMenu(QWidget* parent, std::function<void(const DateRange&)> chosen)
{
    auto* menu = new QMenu(parent);
    for (const DatePreset p : datePresets()) {
        QAction* a = menu->addAction(datePresetCaption(p));
        // Today is read when the action fires, not when the menu is built, so a window left open
        // past midnight still gets the right period.
        ui::wire(a, &QAction::triggered, parent, [p, chosen] { chosen(datePresetRange(p, fmt::today())); });
        if (datePresetEndsGroup(p)) menu->addSeparator();
    }
    return menu;
}

QPushButton* createDatePresetButton(QWidget* parent, QDateEdit* from, QDateEdit* to, std::function<void()> query)
{
    // A push button takes the skin's button colours; with its menu it opens right below itself.
    auto* button = new QPushButton(QStringLiteral("时间"), parent);
    button->setObjectName(QStringLiteral("btnMenu"));
    button->setToolTip(QStringLiteral("选择查询时间"));
    button->setAutoDefault(false);
    // setMenu takes no ownership, so the button is also the menu's parent. The callback keeps
    // plain pointers, so both date boxes must exist whenever a preset is chosen.
    button->setMenu(createDatePresetMenu(button, [from, to, query](const DateRange& r) {
        from->setDate(r.from);
        to->setDate(r.to);
        query();
    }));
    return button;
}

QPushButton* addPeriodFields(QHBoxLayout* row, QWidget* parent, const QString& caption, QDateEdit*& from,
                             QDateEdit*& to, std::function<void()> query)
{
    auto* label = new QLabel(caption, parent);
    row->addWidget(label);
    // Fills the caller's pointers through their addresses; the buddy and the button below need
    // them already set.
    for (QDateEdit** d : {&from, &to}) {
        *d = new QDateEdit(parent);
        (*d)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        (*d)->setCalendarPopup(true);
        (*d)->setMinimumWidth(110);
    }
    label->setBuddy(from);
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("至"), parent));
    row->addWidget(to);
    QPushButton* presets = createDatePresetButton(parent, from, to, std::move(query));
    row->addWidget(presets);
    return presets;
}

}  // namespace jxc
