#pragma once
// The sales line import (TF_Spxs_Import) on the line-import frame: columns by position (goods
// code, name, price, discount rate, quantity, note), checked against the catalogue and staged per
// operator, then moved onto the sale being entered under its number, which is drawn again when
// another operator's lines hold it (the operator's earlier drafts move along).
//
// Verdicts, the later overriding the earlier: "可顺利导入" 0; "商品名称和编号不一致" 1; "商品不存在",
// "数量不能为空", "数量不是有效数字", "数量不能为零或负数", "单价不是有效数字", "单价不能为负数" 2;
// and, for a row still importable, "重复的商品" 2 when its goods stands on an earlier importable
// row or on the operator's drafts of the sale (the first row wins), so that the closing message
// holds. An empty price is 0 and a price of 0 becomes the customer's price; a rate empty, 0 or
// not a number is 1, any other taken as it stands. The amount is quantity x price x rate and the
// cost quantity x moving average, rounded to the total decimals with cs_zjews. The status is kept
// in ghs_sn, the rate in ts_dzl. The line note is cut to the 64 characters of its column.

#include "docframe/documentservice.h"
#include "docframe/lineimport.h"

#include <QSet>
#include <QString>

namespace jxc::sales {

class SalesService;

class SalesLineImport : public docframe::LineImport {
public:
    explicit SalesLineImport(SalesService& service) : service_(service) {}

    // The sale on screen and its customer. After an import, number() is the number the lines
    // went under.
    void setSale(const QString& number, const QString& date, const QString& customer)
    {
        number_ = number;
        date_ = date;
        customer_ = customer;
    }
    const QString& number() const { return number_; }

    QString statusField() const override { return QStringLiteral("ghs_sn"); }

protected:
    void beforeStage() override;
    docframe::LineVerdict stageRow(const QStringList& cells) override;
    void transfer() override;

private:
    SalesService& service_;
    QString number_;
    QString date_;
    QString customer_;
    docframe::EntrySettings settings_;
    QSet<QString> seen_;
};

}  // namespace jxc::sales
