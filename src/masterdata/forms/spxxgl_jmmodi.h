#pragma once
// TF_Spxxgl_JmModi ("简码修改"): overwrites the search short code of the goods item that is
// current in the catalogue's goods query (the data module's Q_Goods unless another query is handed
// over), and puts that query back on the same item. Registered by name; the catalogue opens it for
// one use.

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::db {
class Query;
}

namespace jxc {

class TF_Spxxgl_JmModi : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_JmModi();
    QString className() const override { return QStringLiteral("TF_Spxxgl_JmModi"); }

    // A goods query positioned on the item to change, instead of Q_Goods.
    void setGoods(db::Query* goods) { goods_ = goods; }
    db::Query* goods() const;

    void FormActivate() override;
    void btnSaveClick();

    QLabel* lName = nullptr;
    QLineEdit* tjm = nullptr;
    QPushButton *btnSave = nullptr, *btnExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    db::Query* goods_ = nullptr;
    qint64 id_ = 0;
};

}  // namespace jxc
