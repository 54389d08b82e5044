#pragma once
// The colour, unit and shelf lists (TF_Color "颜色管理", TF_Dwgl "单位管理", TF_HJxx "货架信息")
// and their add dialogs (TF_Color_Add "颜色", TF_Dwgl_Add "增加单位", TF_Hjxx_Add "增加货架信息").
// One family: the members differ only in their dictionary. "确定" (or a double click) refills the
// combo of the window named in dlgCaller and closes.

#include "masterdata/dictionaries.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class DictAddForm : public ui::Form {
    Q_OBJECT
public:
    explicit DictAddForm(masterdata::Dictionary d);
    void FormActivate() override;
    void btnSaveClick();

    QLineEdit* tName;
    QPushButton *btnSave, *btnExit;

private:
    masterdata::Dictionary dict_;
};

class TF_Color_Add : public DictAddForm {
    Q_OBJECT
public:
    TF_Color_Add() : DictAddForm(masterdata::Dictionary::Color) {}
    QString className() const override { return QStringLiteral("TF_Color_Add"); }
};
class TF_Dwgl_Add : public DictAddForm {
    Q_OBJECT
public:
    TF_Dwgl_Add() : DictAddForm(masterdata::Dictionary::Unit) {}
    QString className() const override { return QStringLiteral("TF_Dwgl_Add"); }
};
class TF_Hjxx_Add : public DictAddForm {
    Q_OBJECT
public:
    TF_Hjxx_Add() : DictAddForm(masterdata::Dictionary::Shelf) {}
    QString className() const override { return QStringLiteral("TF_Hjxx_Add"); }
};

class DictListForm : public ui::Form {
    Q_OBJECT
public:
    explicit DictListForm(masterdata::Dictionary d);
    void FormActivate() override;
    void FormClose() override;

    void btnAddClick();
    void btnDelClick();
    void btnOKClick();

    grid::DBGrid* cxGrid;
    QPushButton *btnAdd, *btnDel, *btnOK, *btnExit;

private:
    db::Query* query() const;
    masterdata::Dictionary dict_;
};

class TF_Color : public DictListForm {
    Q_OBJECT
public:
    TF_Color() : DictListForm(masterdata::Dictionary::Color) {}
    QString className() const override { return QStringLiteral("TF_Color"); }
};
class TF_Dwgl : public DictListForm {
    Q_OBJECT
public:
    TF_Dwgl() : DictListForm(masterdata::Dictionary::Unit) {}
    QString className() const override { return QStringLiteral("TF_Dwgl"); }
};
class TF_HJxx : public DictListForm {
    Q_OBJECT
public:
    TF_HJxx() : DictListForm(masterdata::Dictionary::Shelf) {}
    QString className() const override { return QStringLiteral("TF_HJxx"); }
};

// Opens the list of `d` modally for the caller key (dlgCaller set around it), freed after use.
void openDictionaryList(masterdata::Dictionary d, const QString& callerKey);

}  // namespace jxc
