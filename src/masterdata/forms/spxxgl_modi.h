#pragma once
// TF_Spxxgl_Modi ("修改商品"): edits the goods item that is current in the catalogue's goods query
// and carries a changed code, name, unit, average price, specification or colour into documents
// and ledger (the goods engine's modifyGoods). The add window's layout without its scan box; the
// extra units, barcodes and bill-of-materials lines are the item's stored rows, changed at once.
// Created for one use by the catalogue, which hands over its query and frees the window after;
// on closing, dlgFlag holds the item's code as stored (the new one after a code change).

#include "masterdata/forms/spxxgl_add.h"

namespace jxc::db {
class Query;
}

namespace jxc {

class TF_Spxxgl_Modi : public TF_Spxxgl_Add {
    Q_OBJECT
public:
    TF_Spxxgl_Modi();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Modi"); }

    // The catalogue's goods query, positioned on the item to change; without one the window reads
    // the data module's Q_Goods. After a save the query is read again and put back on the item.
    void setGoods(db::Query* goods) { goods_ = goods; }

    void FormActivate() override;
    void FormClose() override;
    void saveValue() override;
    void setValue() override {}
    void setVisible() override;
    void N_ShotClick() override;
    void N_ClearClick() override;

    // Key release in the opening-stock box and in the cost total.
    void g_kcKeyUp();
    void tcbzeKeyUp();

    qint64 goodsId() const { return id_; }
    QString previousCode() const { return previousCode_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    QString photoCodeRefusal(const QString& code) const override;

private:
    db::Query* query() const;
    void load(const db::Query& row);

    db::Query* goods_ = nullptr;
    qint64 id_ = 0;
    QString previousCode_;
    QString savedCode_;
    double averageAtOpening_ = 0;
};

}  // namespace jxc
