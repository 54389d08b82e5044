#pragma once
// The partner filter panel: a floating list of the enabled partners below a window's partner
// box. Typing in the box filters it; "确定(F5)" or a double click takes the row; each choice hides
// the panel and runs the window's query. The document windows' pending and query tabs add two
// check boxes that take the texts standing for no filter ("全部供货商", "当前供货商"); the report
// windows list the departments beside the partners and keep the chosen code in a global.

#include <QFrame>
#include <QStringList>

#include <functional>

class QCheckBox;
class QFocusEvent;
class QLineEdit;
class QPushButton;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class DBGrid;
}

namespace jxc {

// What the panel lists and how typing filters it.
struct PartnerFilterList {
    QString table;   // "jxc_ghsxx"
    QString prefix;  // "ghs_": <prefix>sn, name, lxr, tele, address, jm
    QString where;   // the enabled partners: "coalesce(ghs_forbid,0)=0"
    // Departments listed beside the partners under "d" + their code, the list ordered by code.
    bool departments = false;
    // The fields the typed text is looked for in (suffixes after the prefix); empty: name, short
    // code, code, telephone and address.
    QStringList filterFields;
    // Only the code and the name are listed (a list without contacts: the departments).
    bool codeAndNameOnly = false;
    // When set, taking a row writes its code here (the report windows' curGhsSn / curKhSn).
    QString* current = nullptr;

    // The enabled partners of one table, no departments, the usual filter fields.
    static PartnerFilterList of(const QString& table, const QString& prefix, const QString& where)
    {
        PartnerFilterList l;
        l.table = table;
        l.prefix = prefix;
        l.where = where;
        return l;
    }
};

struct PartnerFilterTexts {
    QString all;             // "全部供货商"; empty: no check boxes
    QString current;         // "当前供货商"
    QString allCaption;      // "查询全部供货商"
    QString currentCaption;  // "查询当前列表中的供货商"
    QString nameCaption;     // the name column: "供货商名称"

    // The five texts from the partner's noun: "供货商" gives the texts above.
    static PartnerFilterTexts ofNoun(const QString& noun)
    {
        return {QStringLiteral("全部") + noun, QStringLiteral("当前") + noun, QStringLiteral("查询全部") + noun,
                QStringLiteral("查询当前列表中的") + noun, noun + QStringLiteral("名称")};
    }
};

class PartnerFilterPanel : public QFrame {
    Q_OBJECT
public:
    // `host` is the widget the panel floats over, `field` the partner box, `query` runs the
    // window's query after a choice.
    PartnerFilterPanel(QWidget* host, QLineEdit* field, PartnerFilterList list, PartnerFilterTexts texts,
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
    // The box lost the focus (a window that watches its box calls this): tabbed or clicked away
    // to another control, the panel hides instead of hanging over the grid; into the panel itself
    // it stays.
    void fieldLeft(const QFocusEvent* e);
    // The texts that stand for no filter.
    QStringList anyTexts() const { return {texts_.all, texts_.current}; }
    // Reloads the list (a window's activation), keeping the panel hidden.
    void reload();
    // Hides the panel and closes its list (a window closing its data sets).
    void closeList();

    QCheckBox* chkAll = nullptr;
    QCheckBox* chkCurrent = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    grid::DBGrid* grid = nullptr;

private:
    void place();
    void fill();
    void filter(const QString& text);
    void take(const QString& code, const QString& text);
    QString listSql() const;

    QLineEdit* field_;
    PartnerFilterList list_;
    PartnerFilterTexts texts_;
    std::function<void()> query_;
    db::Query* rows_ = nullptr;
    bool filled_ = false;
};

}  // namespace jxc
