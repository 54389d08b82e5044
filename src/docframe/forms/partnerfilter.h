#pragma once
// The partner filter panel of the pending and query tabs: a floating list of the enabled
// partners below a tab's partner box. Typing in the box filters it; "确定(F5)" or a double click
// takes the row's name, the two check boxes take the texts that stand for no filter ("全部供货商",
// "当前供货商"); each choice hides the panel and runs the tab's query.

#include "docframe/forms/docwindow.h"

#include <QFrame>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class DBGrid;
}

namespace jxc::docframe {

struct PartnerFilterTexts {
    QString all;          // "全部供货商"
    QString current;      // "当前供货商"
    QString allCaption;   // "查询全部供货商"
    QString currentCaption;  // "查询当前列表中的供货商"
    QString nameCaption;     // the name column: "供货商名称"
};

class PartnerFilterPanel : public QFrame {
    Q_OBJECT
public:
    // `field` is the tab's partner box, `query` runs the tab's query after a choice.
    PartnerFilterPanel(QWidget* tab, QLineEdit* field, const PartnerSpec& partner, PartnerFilterTexts texts,
                       std::function<void()> query);

    // Typing in the box: the panel shows, filtered by the text (the no-filter texts filter nothing).
    void fieldEdited();
    // The box's button: the panel with no filter, both boxes unticked.
    void showAll();
    void ok();
    void exit();
    bool shown() const { return isVisible(); }
    // Up/Down from the box move the panel's row.
    void moveRow(int delta);
    // The texts that stand for no filter.
    QStringList anyTexts() const { return {texts_.all, texts_.current}; }

    QCheckBox* chkAll = nullptr;
    QCheckBox* chkCurrent = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    grid::DBGrid* grid = nullptr;

private:
    void place();
    void fill();
    void filter(const QString& text);
    void take(const QString& text);

    QLineEdit* field_;
    PartnerSpec partner_;
    PartnerFilterTexts texts_;
    std::function<void()> query_;
    db::Query* list_ = nullptr;
};

}  // namespace jxc::docframe
