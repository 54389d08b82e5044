/*
 * Lists WeChat and Alipay payment records for a period, search key and wallet, and lets the user
 * delete, export or print them. One query owned by the data module feeds both the grid and the
 * report: a search reopens it, a deletion refreshes it and closing the form closes it. The form
 * must be activated before there are rows, because the constructor only binds the grid to the
 * query. Printing builds its template in code and runs over the same rows.
 */
#include "sales/forms/wxcx.h"

#include "core/datamodule.h"
#include "core/forms/datepreset.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/loginstate.h"
#include "platform/app/messages.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/ui/kit.h"
#include "sales/paymentrecords.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace jxc {

namespace {

// The query lives in the data module, so F_DataModule must exist before this form is constructed.
// Whatever reopens or closes the query changes what the grid and the report see.
db::Query& records()
{
    return F_DataModule->Q_Xjyh2;
}

// This name ties three places together: the data band, the field expressions in the cells and the
// setDataset call in fillReport. They all take it from here so that they cannot drift apart.
const QString kDataset = QStringLiteral("frxDBDataset1");

// Makes one text object, measured in millimetres like the page. The height starts at 6, the height
// of a data row; callers that need more, such as the heading and the column captions, set it
// afterwards.
report::ReportObject text(double left, double top, double width, const QString& t, const QString& align = QStringLiteral("left"),
                          const QString& frame = {}, const QString& format = {})
{
    report::ReportObject o;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = 6;
    o.text = t;
    o.align = align;
    o.frame = frame;
    o.format = format;
    o.shrink = true;
    return o;
}

}  // namespace

TF_Wxcx::TF_Wxcx()
{
    setWindowTitle(QStringLiteral("微信支付宝业务查询"));
    resize(1000, 600);
    auto* lay = new QVBoxLayout(this);

    auto* tools = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnExit = tools->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    btnPrint = tools->add(QStringLiteral("打印"), this, &TF_Wxcx::btnPrintClick);
    btnDel = tools->add(QStringLiteral("删除"), this, &TF_Wxcx::btnDelClick);
    btnExport = tools->add(QStringLiteral("导出"), this, &TF_Wxcx::btnExportClick);
    tools->minimumButtonWidth(64).stretch();
    lay->addLayout(tools);

    auto* bar = new QHBoxLayout;
    btnMenu1 = addPeriodFields(bar, this, QStringLiteral("查询日期："), tdate11, tdate12, [this] { btnSearch1Click(); });
    bar->addSpacing(12);
    auto* keyLabel = new QLabel(QStringLiteral("单号/操作员："), this);
    bar->addWidget(keyLabel);
    tKey1 = new QLineEdit(this);
    tKey1->setMaxLength(32);
    tKey1->setMinimumWidth(110);
    tKey1->setToolTip(QStringLiteral("单据号、单据类型、往来单位、备注信息进行查询"));
    refuseSearchSigns(tKey1);
    keyLabel->setBuddy(tKey1);
    bar->addWidget(tKey1, 1);
    auto* walletLabel = new QLabel(QStringLiteral("支付方式："), this);
    bar->addWidget(walletLabel);
    comZffs = new QComboBox(this);
    comZffs->addItems({QStringLiteral("全部"), QStringLiteral("微信支付"), QStringLiteral("支付宝支付")});
    walletLabel->setBuddy(comZffs);
    bar->addWidget(comZffs);
    btnSearch1 = new QPushButton(QStringLiteral("查询(F2)"), this);
    btnSearch1->setAutoDefault(false);
    ui::wire(btnSearch1, &QPushButton::clicked, this, &TF_Wxcx::btnSearch1Click);
    bar->addWidget(btnSearch1);
    bar->addStretch(1);
    lay->addLayout(bar);

    cxGrid1View = new grid::DBGrid(this);
    cxGrid1View->setQuery(&records());
    cxGrid1View->setFooterVisible(true);
    auto col = [this](const char* field, const char* caption, int width) {
        return cxGrid1View->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    };
    col("gl_djh", "单据号", 110)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    col("auth_code", "授权码", 150);
    col("xsje", "交易额", 80)
        ->setDisplayFormat(QStringLiteral("0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
        .setSummary(grid::SummaryKind::Sum, QStringLiteral("0.00"));
    col("trade_type", "交易类型", 140);
    col("wx_flag", "业务类型", 70);
    col("mch_create_ip", "操作员IP", 110);
    col("wx_time", "时间", 140);
    col("a_name", "操作员", 70);
    col("err_msg", "提示信息", 120);
    col("transaction_id", "机器订单号", 200);
    col("out_transaction_id", "第三方订单号", 200);
    // The id column is hidden but must stay: btnDelClick reads it from the focused row to know
    // which record to delete.
    for (const char* hidden : {"id", "out_trade_no", "refund_fee", "service", "out_refund_no", "refund_id", "mch_id", "time_end"})
        cxGrid1View->addColumn(QString::fromLatin1(hidden))->setVisible(false);
    cxGrid1View->addColumn(QStringLiteral("err_code"), QStringLiteral("错误代码"))->setVisible(false);
    lay->addWidget(cxGrid1View, 1);

    keys().on(Qt::Key_F2, [this] { btnSearch1Click(); }).escape([this] { closeForm(); });
}

// Each activation sets the period back to the current month so far and the wallet to all, then
// searches. On 17 March the period is 1 March to 17 March. The search key is not reset, so text
// left in it still takes part in the search.
void TF_Wxcx::FormActivate()
{
    applyUiFontSize(this);
    const QDate today = fmt::today();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    comZffs->setCurrentIndex(0);
    btnSearch1Click();
}

void TF_Wxcx::FormClose()
{
    // The query outlives the form, so it is closed here and not by the form's destruction.
    records().close();
}

void TF_Wxcx::btnSearch1Click()
{
    // The order must match the items of comZffs, since its index picks the entry: 2 is 支付宝支付 and
    // gives Alipay. With nothing selected the index is -1, which max turns into 0, all wallets. A
    // new item in the box needs an entry here too, or the index would run past the array.
    static const sales::Wallet wallets[] = {sales::Wallet::All, sales::Wallet::WeChat, sales::Wallet::Alipay};
    const sales::SqlWithParams s = sales::paymentRecordsSql(
        {tdate11->date(), tdate12->date(), tKey1->text(), wallets[std::max(0, comZffs->currentIndex())]});
    records().open(s.sql, s.params);
}

bool TF_Wxcx::hasRows() const
{
    // isOpen comes first, so the grid is not asked for rows while the query is closed.
    return records().isOpen() && cxGrid1View->rowCount() > 0;
}

void TF_Wxcx::btnDelClick()
{
    if (!hasRows() || cxGrid1View->focusedRow() < 0) return;
    // The id is taken before the question is shown, so the record deleted is the one focused at
    // the click, even if the focus moves meanwhile.
    const qint64 id = cxGrid1View->value(cxGrid1View->focusedRow(), QStringLiteral("id")).toLongLong();
    if (!ui::askYesNo(QStringLiteral("您确定要删除该信息吗！"))) return;
    cmd::run([id](const cmd::Answers&) { return sales::deletePaymentRecord(id); });
    // Runs whatever the outcome of the command, so the grid shows what the table holds now.
    records().refresh();
}

void TF_Wxcx::btnExportClick()
{
    if (hasRows()) cxGrid1View->exportWithDialog();
}

report::Template TF_Wxcx::listReport()
{
    using report::Band;
    using report::BandType;
    report::Template t;
    t.title = QStringLiteral("微信支付宝付款信息表");
    t.page.landscape = true;
    t.page.width = 297;
    t.page.height = 210;
    t.page.fontSize = 9;

    // Seven columns across the 277 mm between the margins.
    struct Col {
        const char* caption;
        const char* field;
        double width;
        const char* align;
        const char* format;
    };
    static const Col cols[] = {
        {"单据号", "gl_djh", 32, "left", ""},          {"发生金额", "xsje", 24, "right", "0.00"},
        {"交易类型", "trade_type", 40, "left", ""},    {"发生时间", "wx_time", 38, "left", ""},
        {"操作员", "a_name", 22, "left", ""},          {"机器订单号", "transaction_id", 66, "left", ""},
        {"授权码", "auth_code", 55, "left", ""},
    };

    Band title;
    title.type = BandType::ReportTitle;
    title.height = 24;
    report::ReportObject heading = text(0, 0, 277, QStringLiteral("微信支付宝付款信息表"), QStringLiteral("center"));
    heading.fontSize = 16;
    heading.bold = true;
    heading.height = 10;
    title.objects = {heading, text(0, 10, 277, QStringLiteral("[comName]"), QStringLiteral("center")),
                     text(0, 17, 140, QStringLiteral("查询日期：[date1] 至 [date2]")),
                     text(140, 17, 137, QStringLiteral("打印日期：[printDate]"), QStringLiteral("right"))};
    t.bands.push_back(title);

    Band header;
    header.type = BandType::ColumnHeader;
    header.height = 7;
    Band data;
    data.type = BandType::MasterData;
    data.height = 6;
    data.dataset = kDataset;
    // Caption and cell are made in the same pass with the same left edge and width, which keeps
    // them aligned. The edge moves on by each width: 0, then 32, then 32 + 24 = 56. The widths add
    // up to 277, so widening one column means narrowing another. The first cell's text becomes
    // [frxDBDataset1."gl_djh"].
    double left = 0;
    for (const Col& c : cols) {
        report::ReportObject h = text(left, 0, c.width, QString::fromUtf8(c.caption), QStringLiteral("center"), QStringLiteral("LTRB"));
        h.height = 7;
        h.bold = true;
        header.objects.push_back(h);
        data.objects.push_back(text(left, 0, c.width, QStringLiteral("[%1.\"%2\"]").arg(kDataset, QString::fromLatin1(c.field)),
                                    QString::fromLatin1(c.align), QStringLiteral("LTRB"), QString::fromLatin1(c.format)));
        left += c.width;
    }
    // The bands are copied into the template, so they are added only after the loop has filled
    // them.
    t.bands.push_back(header);
    t.bands.push_back(data);

    Band summary;
    summary.type = BandType::Summary;
    summary.height = 8;
    summary.objects = {text(0, 1, 277, QStringLiteral("金额合计：[SUM(%1.\"xsje\")]").arg(kDataset), QStringLiteral("left"), {},
                            QStringLiteral("0.00"))};
    t.bands.push_back(summary);

    Band footer;
    footer.type = BandType::PageFooter;
    footer.height = 8;
    footer.objects = {text(0, 2, 200, QStringLiteral("[comAddress]  [comLxr]  [comTele]  [comNote]")),
                      text(200, 2, 77, QStringLiteral("第[Page#]页 / 共[TotalPages#]页"), QStringLiteral("right"))};
    t.bands.push_back(footer);
    return t;
}

void TF_Wxcx::fillReport(report::Report& r) const
{
    r.clear();
    r.setTemplate(listReport());
    // Clearing has to come before the variables are set, or it would wipe them. The names date1,
    // date2 and printDate must match the bracketed names in the title band of listReport.
    r.clearVariables();
    // Values, never expressions.
    r.setVariable(QStringLiteral("date1"), fmt::dateText(tdate11->date()));
    r.setVariable(QStringLiteral("date2"), fmt::dateText(tdate12->date()));
    r.setVariable(QStringLiteral("printDate"), fmt::dateTimeText(fmt::now()));
    setCompanyVariables(r);
    r.setDataset(kDataset, &records());
}

void TF_Wxcx::btnPrintClick()
{
    if (!hasRows()) return;
    // The report is local and holds a pointer to the shared query, so that query must stay open
    // until showReport returns.
    report::Report frxReport1;
    fillReport(frxReport1);
    frxReport1.showReport();
}

}  // namespace jxc
