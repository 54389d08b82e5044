#pragma once
// The partner filter panel of the pending and query tabs: a floating list of the enabled
// partners that a search field filters while the operator types, with "确定(F5)" (or a double
// click, or Enter in the field) to take the row's name, the two check boxes that put the
// "all partners" and "partners of the list" texts into the field (which filter nothing), and
// "退出(Esc)". The owner puts the chosen text into its field and runs its search.

#include "docframe/forms/docwindow.h"

#include <QFrame>
#include <QString>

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
    QString allCheck;      // "查询全部供货商"
    QString currentCheck;  // "查询当前列表中的供货商"
    QString allText;       // "全部供货商"
    QString currentText;   // "当前供货商"
};

class PartnerFilterPanel : public QFrame {
    Q_OBJECT
public:
    PartnerFilterPanel(const PartnerSpec& partner, PartnerFilterTexts texts, QWidget* parent);
    ~PartnerFilterPanel() override;

    const PartnerFilterTexts& texts() const { return texts_; }
    // Whether a field's text names no partner (empty, or one of the two texts).
    bool filtersNothing(const QString& text) const;

    // Typing in `field`: the panel shows under it, filtered by the text; both boxes unticked.
    void fieldEdited(QLineEdit* field);
    // The speed button: the panel shows unfiltered.
    void showUnfiltered(QLineEdit* field);
    void hidePanel();
    // "确定(F5)": the focused row's name, when there is a row.
    void btnOK2Click();
    // Up/Down from the field move the panel's row.
    void moveRow(int delta);
    bool isShown() const { return isVisible(); }
    QLineEdit* field() const { return field_; }

    QCheckBox* chkGhsAll = nullptr;
    QCheckBox* chkGhsCurr = nullptr;
    QPushButton* btnOK2 = nullptr;
    QPushButton* btnExit2 = nullptr;
    grid::DBGrid* cxGrid4View = nullptr;

signals:
    // The text for the field; the owner runs its search.
    void chosen(const QString& text);

private:
    void openList();
    void filter(const QString& text);
    void place();
    void takeText(const QString& text);

    PartnerSpec partner_;
    PartnerFilterTexts texts_;
    db::Query* list_ = nullptr;
    QLineEdit* field_ = nullptr;
};

}  // namespace jxc::docframe
