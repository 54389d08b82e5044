#pragma once
// TF_Spxxgl_JmModi ("简码修改"): overwrites the search short code of the goods item that is
// current in the catalogue's goods query, and puts that query back on the same item. Created for
// one use by the catalogue, which hands over its query.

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

    // The catalogue's goods query, positioned on the item to change.
    void setGoods(db::Query* goods) { goods_ = goods; }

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
