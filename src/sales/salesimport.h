#pragma once
// The sales line import (TF_Spxs_Import) on the goods-row import of the line-import frame:
// columns by position (goods code, name, price, discount rate, quantity, note), staged per
// operator, then moved onto the sale being entered. A price of 0 becomes the customer's price; a
// rate empty, 0 or not a number is 1, any other taken as it stands. The amount is quantity x
// price x rate and the cost quantity x moving average, rounded to the total decimals with
// cs_zjews. The status is kept in ghs_sn, the rate in ts_dzl.

#include "docframe/lineimport.h"

#include <QString>

namespace jxc::sales {

class SalesService;

class SalesLineImport : public docframe::GoodsLineImport {
public:
    explicit SalesLineImport(SalesService& service);

    // The sale on screen and its customer.
    void setSale(const QString& number, const QString& date, const QString& customer)
    {
        setDocument(number, date);
        customer_ = customer;
    }

    QString statusField() const override { return QStringLiteral("ghs_sn"); }

protected:
    double priceForZero(const QString& code) override;
    void writeRow(const docframe::GoodsRow& row) override;

private:
    QString customer_;
};

}  // namespace jxc::sales
