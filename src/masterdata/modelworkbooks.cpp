/*
 * Writes a set of one-row sample workbooks that show how the imports expect their data to be laid
 * out. writeModelWorkbooks makes the folder, then hands each file name, header row, example row
 * and list of red columns to write, which fills a table and saves it. Headers and example values
 * are matched by position alone, so a column added to one has to be added to the other at the same
 * place. The goods and partner headers come from public functions, so other code can use the same
 * lists.
 */
#include "masterdata/modelworkbooks.h"

#include "platform/excel/workbookwriter.h"

#include <QDir>

namespace jxc::masterdata {

namespace {

// modelWorkbookNames and writeModelWorkbooks both take the file names from these constants, so a
// listed name and a written file cannot drift apart. A new workbook needs a constant, an entry in
// that list and a write call.
const QString kGoods = QStringLiteral("商品信息模板.xlsx");
const QString kBom = QStringLiteral("配料模板.xlsx");
const QString kUnits = QStringLiteral("商品辅助单位模板.xlsx");
const QString kPrices = QStringLiteral("商品单价模板.xlsx");
const QString kLocations = QStringLiteral("商品库位信息模板.xlsx");
const QString kReceipt = QStringLiteral("采购进货单模板.xlsx");
const QString kQuotes = QStringLiteral("客户报价模板.xlsx");
const QString kSuppliers = QStringLiteral("供货商模板.xlsx");
const QString kCustomers = QStringLiteral("客户模板.xlsx");
const QString kRequisition = QStringLiteral("部门领用单模板.xlsx");
const QString kSale = QStringLiteral("商品销售单模板.xlsx");
const QString kStockTake = QStringLiteral("库存盘点模板.xlsx");

// The example goods item that the other examples refer to by its code.
const QString kExampleCode = QStringLiteral("20000001");
const QString kExampleName = QStringLiteral("示例商品");

// `required`: the columns whose titles are red, as the import windows' hints say.
void write(const QString& folder, const QString& name, const QStringList& headers, std::vector<QVariant> example,
           std::vector<int> required = {})
{
    excel::TableData t;
    t.headers = headers;
    // Zero-based column indexes; the default empty list leaves no title red.
    t.redHeaders = std::move(required);
    // One width per header: the 21 goods captions get 21 widths of 100.
    t.widths.assign(static_cast<size_t>(headers.size()), 100);
    t.rows.push_back(std::move(example));
    excel::writeXlsx(folder + QLatin1Char('/') + name, t);
}

}  // namespace

QStringList modelWorkbookNames() { return {kGoods, kBom, kUnits, kPrices, kLocations, kReceipt, kQuotes, kSuppliers, kCustomers, kRequisition, kSale, kStockTake}; }

// The two lists differ only in the first, fourth and fifth captions (name, opening amount, type).
// The order is the same on both sides, so the two example rows have the same shape.
QStringList partnerModelCaptions(bool suppliers)
{
    if (suppliers)
        return {QStringLiteral("供货商名称"), QStringLiteral("联系人"), QStringLiteral("联系电话"), QStringLiteral("期初应付"),
                QStringLiteral("供货商类型"), QStringLiteral("所属地区"), QStringLiteral("联系地址"), QStringLiteral("备注")};
    return {QStringLiteral("客户名称"), QStringLiteral("联系人"), QStringLiteral("联系电话"), QStringLiteral("期初应收"),
            QStringLiteral("客户类型"), QStringLiteral("所属地区"), QStringLiteral("联系地址"), QStringLiteral("备注")};
}

QStringList goodsModelCaptions()
{
    // The goods example row in writeModelWorkbooks follows this order value for value, 21 in each.
    // Its figures agree with one another: an opening stock of 10 at an average cost of 8.5 gives
    // the total cost of 85.
    return {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("规格型号"),
            QStringLiteral("颜色"),     QStringLiteral("预设进价"), QStringLiteral("预设售价"), QStringLiteral("一级价格"),
            QStringLiteral("二级价格"), QStringLiteral("三级价格"), QStringLiteral("四级价格"), QStringLiteral("五级价格"),
            QStringLiteral("所在库位"), QStringLiteral("成本均价"), QStringLiteral("成本总额"), QStringLiteral("最低库存"),
            QStringLiteral("期初库存"), QStringLiteral("商品条码"), QStringLiteral("生产厂商"), QStringLiteral("商品类别"),
            QStringLiteral("备注")};
}

void writeModelWorkbooks(const QString& folder)
{
    // mkpath also succeeds when the folder is already there. Nothing below catches an exception,
    // so a workbook that cannot be written ends the run and leaves the ones written before it in
    // place.
    QDir().mkpath(folder);
    // Numbers as numbers, codes and barcodes as text, as a user types them.
    write(folder, kGoods, goodsModelCaptions(),
          {kExampleCode, kExampleName, QStringLiteral("个"), QStringLiteral("A4"), QStringLiteral("白色"), 8.5, 12, 11.5, 11,
           10.5, 10, 9.5, QStringLiteral("默认货架"), 8.5, 85, 5, 10, QStringLiteral("6900000000017"),
           QStringLiteral("示例厂商"), QStringLiteral("默认类别"), QStringLiteral("示例")});
    write(folder, kBom, {QStringLiteral("商品编号"), QStringLiteral("数量")}, {kExampleCode, 2});
    write(folder, kUnits,
          {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("转换系数"),
           QStringLiteral("商品条码")},
          {kExampleCode, kExampleName, QStringLiteral("箱"), 12, QStringLiteral("6900000000024")});
    write(folder, kPrices, {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价")},
          {kExampleCode, kExampleName, 12.5});
    write(folder, kLocations, {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("库位")},
          {kExampleCode, kExampleName, QStringLiteral("A-01")});
    // The line imports read by position: code, name, price, quantity, note; and customer, code,
    // name, price.
    write(folder, kReceipt,
          {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("数量"),
           QStringLiteral("备注")},
          {kExampleCode, kExampleName, 8.5, 10, QStringLiteral("示例")}, {0, 3});
    // Red indexes 0, 1 and 3 are the customer, the goods code and the price; the goods name at
    // index 2 stays unmarked.
    write(folder, kQuotes,
          {QStringLiteral("客户名称"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价")},
          {QStringLiteral("普通客户"), kExampleCode, kExampleName, 12}, {0, 1, 3});
    // The eight values follow partnerModelCaptions; the plain 0 in fourth place is the opening
    // amount. Only the name, index 0, is red.
    write(folder, kSuppliers, partnerModelCaptions(true),
          {QStringLiteral("示例供货商"), QStringLiteral("张三"), QStringLiteral("0755-12345678"), 0,
           QStringLiteral("A级供货商"), QStringLiteral("省会地区"), QStringLiteral("示例路1号"), QStringLiteral("示例")},
          {0});
    write(folder, kCustomers, partnerModelCaptions(false),
          {QStringLiteral("示例客户"), QStringLiteral("李四"), QStringLiteral("0755-87654321"), 0, QStringLiteral("零售客户"),
           QStringLiteral("省会地区"), QStringLiteral("示例路2号"), QStringLiteral("示例")},
          {0});
    // The requisition's lines: code, name, quantity, note.
    write(folder, kRequisition,
          {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("数量"), QStringLiteral("备注")},
          {kExampleCode, kExampleName, 2, QStringLiteral("示例")}, {0, 2});
    // The sale's lines: code, name, price (empty or 0: the customer's price), discount rate,
    // quantity, note.
    write(folder, kSale,
          {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("折扣"),
           QStringLiteral("数量"), QStringLiteral("备注")},
          {kExampleCode, kExampleName, 12, 1, 2, QStringLiteral("示例")}, {0, 4});
    // The stock take's counts: counted quantity, then code; both required.
    write(folder, kStockTake, {QStringLiteral("盘点数量"), QStringLiteral("商品编号")}, {10, kExampleCode}, {0, 1});
}

}  // namespace jxc::masterdata
