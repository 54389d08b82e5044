#pragma once
// The supplier list TF_Ghsgl and the customer list TF_Khgl, with their search dialogs. Both are
// one list over the data module's partner query; the side decides the table, columns, texts,
// template and the customer's quote button. Commands run through the partner service.

#include "masterdata/partnerservice.h"
#include "platform/ui/form.h"

#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class PartnerListForm : public ui::Form {
    Q_OBJECT
public:
    explicit PartnerListForm(masterdata::PartnerSide side);

    void FormActivate() override;
    void FormClose() override;

    void searchKeys();
    void filterData();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnFindClick();
    void btnPrintClick();
    void btnImportClick();
    void btnExportClick();
    void btnAllClick();
    void btnForbidClick(bool pressed);
    void btnJmClick();
    void popupMenuPopup();

    masterdata::PartnerSide side() const { return side_; }
    db::Query& query() const;
    // The list's SQL, reopened on every activation.
    QString listSql() const;

    // The detailed-search criteria, in the order of the search dialog's fields: name, contact,
    // telephone, address, type, region. Kept from one search to the next.
    QStringList criteria{QString(), QString(), QString(), QString(), QString(), QString()};

    QPushButton *btnAdd, *btnModi, *btnDel, *btnFind, *btnPrint, *btnImport, *btnExport, *btnExit;
    QPushButton* btnKhbj = nullptr;  // customers only: "报价"
    QLineEdit* tkey;
    QPushButton* btnSearch;
    QLabel* lNote;
    grid::DBGrid* cxGrid;
    QMenu* PopupMenu1;
    QAction *mAdd, *mModi, *mDel, *mForbid, *mJm, *mFind, *mAll, *mPrint;

    void btnKhbjClick();

private:
    bool hasRows() const;
    QString current(const char* suffix) const;
    qint64 currentId() const;
    QString importWindow() const;
    masterdata::PartnerSide side_;
};

class TF_Ghsgl : public PartnerListForm {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Ghsgl"); }
    TF_Ghsgl();
};

class TF_Khgl : public PartnerListForm {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Khgl"); }
    TF_Khgl();
};

// The detailed search: four texts and the type and region lists; "确定(F5)" hands the trimmed
// texts to the list, which filters by all of them.
class PartnerSearchForm : public ui::Form {
    Q_OBJECT
public:
    PartnerSearchForm(masterdata::PartnerSide side, PartnerListForm* list);
    void FormActivate() override;
    void btnOKClick();

    QLineEdit *tname, *tlxr, *ttele, *taddress;
    QComboBox *comType, *comZone;
    QPushButton *btnOK, *btnCancel;

private:
    masterdata::PartnerSide side_;
    PartnerListForm* list_;
};

class TF_Ghsgl_Search : public PartnerSearchForm {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Ghsgl_Search"); }
    explicit TF_Ghsgl_Search(PartnerListForm* list);
};

class TF_Khgl_Search : public PartnerSearchForm {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Khgl_Search"); }
    explicit TF_Khgl_Search(PartnerListForm* list);
};

}  // namespace jxc
