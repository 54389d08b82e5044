#include "core/forms/datepreset.h"

#include "platform/format/datetime.h"
#include "platform/ui/kit.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QToolButton>

namespace jxc {

QMenu* createDatePresetMenu(QWidget* parent, std::function<void(const DateRange&)> chosen)
{
    auto* menu = new QMenu(parent);
    for (const DatePreset p : datePresets()) {
        QAction* a = menu->addAction(datePresetCaption(p));
        ui::wire(a, &QAction::triggered, parent, [p, chosen] { chosen(datePresetRange(p, fmt::today())); });
        if (datePresetEndsGroup(p)) menu->addSeparator();
    }
    return menu;
}

QToolButton* createDatePresetButton(QWidget* parent, QDateEdit* from, QDateEdit* to, std::function<void()> query)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("btnMenu"));
    button->setText(QStringLiteral("▼"));
    button->setToolTip(QStringLiteral("选择查询时间"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(createDatePresetMenu(button, [from, to, query](const DateRange& r) {
        from->setDate(r.from);
        to->setDate(r.to);
        query();
    }));
    return button;
}

}  // namespace jxc
