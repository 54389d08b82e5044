/*
 * Runs a two-step import: a workbook is read through the kind's engine, its rows are previewed
 * with a status symbol each, and the import then hands them to the target. The steps share the
 * data module's Q_JhImport query, which feeds the preview grid and is closed before another
 * workbook is read, after an import and when the window closes. The enabled state of btnNext
 * records whether a workbook was read successfully, and the preview opens only then. The document
 * variant wraps reading and importing with hooks that pass the window's number in and bring the
 * resulting number back.
 */
#include "docframe/forms/lineimportform.h"

#include "core/bizhelpers.h"
#include "core/datamodule.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "docframe/forms/docwindow.h"
#include "masterdata/forms/importicons.h"
#include "masterdata/forms/importsteps.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc::docframe {

namespace {

QLabel* line(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The colour sits inside the HTML, so a hover change replaces the label's whole text; the href is
// a mere marker, the real path coming from templatePath().
QString linkHtml(bool hovered)
{
    return QStringLiteral("1、编辑处理您要导入的Excel文件。格式必须和<a href=\"template\" style=\"color:%1\">软件提供的Excel模板</a>"
                          "中的数据格式一致。")
        .arg(hovered ? QStringLiteral("#e00000") : QStringLiteral("#2a7ae2"));
}

// A legend entry: the status symbol and its meaning.
void legend(QHBoxLayout* row, const QIcon& icon, const QString& text, QWidget* parent)
{
    auto* pic = new QLabel(parent);
    pic->setPixmap(icon.pixmap(16, 16));
    row->addWidget(pic);
    row->addWidget(new QLabel(text, parent));
    row->addSpacing(12);
}

}  // namespace

LineImportForm::LineImportForm(Texts texts)
{
    setWindowTitle(texts.title);
    // Kept as a dynamic property because the texts are not stored; templatePath() reads it back
    // under this same name.
    setProperty("templateFile", texts.templateFile);
    // Room for every preview column with its figures formatted, the note included, at 1024.
    resize(900, 520);
    auto* lay = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    lay->addWidget(pages);

    // Step one.
    const ImportStep first = addImportStep(pages, QStringLiteral("第一步：准备导入数据"));
    gbFirst = first.box;
    QVBoxLayout* g1 = first.content;
    g1->addWidget(line(QStringLiteral("操作说明："), gbFirst));
    lTemplate = line(linkHtml(false), gbFirst);
    lTemplate->setObjectName(QStringLiteral("lTemplate"));
    makeTemplateLink(lTemplate, this, [this] { return templatePath(); });
    // Qt sends the link's href when the mouse enters it and an empty string when it leaves, so
    // emptiness alone tells the two apart.
    ui::wire(lTemplate, &QLabel::linkHovered, this, [this](const QString& link) { setLinkHovered(!link.isEmpty()); });
    g1->addWidget(lTemplate);
    for (const QString& t : {QStringLiteral("否则，会导致导入操作失败。"),
                             QStringLiteral("2、点击“打开文件”按钮，浏览打开整理好的Excel数据文件，点击“下一步”按钮，进入下个"
                                            "操作步骤的面板。"),
                             QStringLiteral("3、在该面板上，每行数据第一列的符号，将标示出哪些数据记录可以导入，哪些是有问题的。"
                                            "此时，用户可以点击“上一步”按钮，返回本面板重新编辑数据文件，或者点击“导入”按钮"
                                            "导入正确的数据记录。"),
                             QStringLiteral("4、导入操作完成。点击“完成”按钮，结束当前导入操作。")})
        g1->addWidget(line(t, gbFirst));
    g1->addStretch(1);
    btnOpen = first.buttons->add(QStringLiteral("打开文件(F2)"), this, &LineImportForm::btnOpenClick);
    btnNext = first.buttons->add(QStringLiteral("下一步(&N)"), this, &LineImportForm::btnNext3Click);
    btnCancel = first.buttons->add(QStringLiteral("取消(Esc)"), this, [this] { closeForm(); });

    // Step two.
    const ImportStep second = addImportStep(pages, QStringLiteral("选择要导入的 商品"));
    gbSecond = second.box;
    QVBoxLayout* g2 = second.content;
    auto* legendRow = new QHBoxLayout;
    legendRow->addWidget(new QLabel(QStringLiteral("符号："), gbSecond));
    // The order matters: 0 is correct, 1 questionable but importable, 2 not importable. value()
    // yields an empty icon if the list is shorter.
    const QList<QIcon> icons = sideImportIcons();
    legend(legendRow, icons.value(0), QStringLiteral("表示数据正确"), gbSecond);
    legend(legendRow, icons.value(1), QStringLiteral("表示数据存在问题，但可导入"), gbSecond);
    legend(legendRow, icons.value(2), QStringLiteral("表示不可导入"), gbSecond);
    legendRow->addStretch(1);
    g2->addLayout(legendRow);
    g2->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), gbSecond));
    cxGrid = new grid::DBGrid(gbSecond);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->setIndicatorVisible(true);
    // A preview: arrows move in it, Tab leaves it for the buttons.
    cxGrid->view()->setTabKeyNavigation(false);
    // The last column takes the spare width, so a kind adds its verdict column last to give the
    // long texts room.
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    QHeaderView* rows = cxGrid->view()->verticalHeader();
    // The style rule below matches checked sections, and a row's header section counts as checked
    // only while highlighting is on.
    rows->setHighlightSections(true);
    rows->setStyleSheet(QStringLiteral("QHeaderView::section:checked { color: #e00000; font-weight: bold; }"));
    g2->addWidget(cxGrid, 1);
    btnPrev = second.buttons->add(QStringLiteral("上一步(&P)"), this, &LineImportForm::btnPrevClick);
    btnImport = second.buttons->add(QStringLiteral("导入(F5)"), this, &LineImportForm::btnImportClick);
    btnCancel2 = second.buttons->add(QStringLiteral("取消(Esc)"), this, [this] { closeForm(); });

    // These keys work on both steps, so btnImportClick can run before a workbook was read; the
    // engine's outcome then decides what is said.
    keys().defaultAction([this] { btnImportClick(); }).escape([this] { closeForm(); }).on(Qt::Key_F2, [this] { btnOpenClick(); });
    if (texts.letterKeys) {
        keys().on(Qt::Key_N, [this] {
            if (btnNext->isEnabled()) btnNext3Click();
        });
        keys().on(Qt::Key_P, [this] {
            if (pages->currentIndex() == 1) btnPrevClick();
        });
    }
}

void LineImportForm::addStatusColumn()
{
    cxGrid->addColumn(engine().statusField(), QStringLiteral(" "), 28)->setEditor(grid::EditorKind::Image).setImages(sideImportIcons());
}

// The columns appear in the order they are added here, with the verdict last so that it stretches.
void LineImportForm::addGoodsRowColumns(const GoodsRowPreview& preview)
{
    addStatusColumn();
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    cxGrid->addColumn(preview.unitField, QStringLiteral("单位"), 50);
    cxGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 70);
    // The price and the quantity read as every such column of the program does: money with its
    // sign and places, the quantity with its places.
    if (preview.price) {
        grid::Column* price = cxGrid->addColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 80);
        setMoneyColumnFormat(price);
        price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    grid::Column* qty = cxGrid->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 72);
    setQtyColumnFormat(qty);
    qty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (preview.note) cxGrid->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 100);
    cxGrid->addColumn(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 160);
}

DocumentLineImportForm::DocumentLineImportForm(Texts texts, DocWindow* window)
    : LineImportForm(std::move(texts)), window_(window)
{
}

// Without a window the workbook is still read, but no document is handed to the engine;
// beforeImport() is what stops the import.
void DocumentLineImportForm::beforeRead()
{
    if (DocWindow* w = document()) takeDocument(w->number(), w->dateText());
}

bool DocumentLineImportForm::beforeImport()
{
    DocWindow* w = document();
    if (!w) return false;
    // Taken again because the window's number or date may have changed since the workbook was
    // read.
    takeDocument(w->number(), w->dateText());
    return true;
}

// The number is set before the lines are loaded, since the engine may report another one than it
// was given; totals and buttons follow once the lines are in. With no window left, nothing is
// refreshed.
void DocumentLineImportForm::afterImport()
{
    DocWindow* w = document();
    if (!w) return;
    const QString n = importedNumber();
    w->setNumber(n);
    w->openGridViewData(n);
    w->updateBottomJe();
    w->setButtons();
}

QString LineImportForm::templatePath() const
{
    return importTemplatePath(property("templateFile").toString());
}

void LineImportForm::setLinkHovered(bool hovered) { lTemplate->setText(linkHtml(hovered)); }

// Callers set btnNext's state first: on step one the focus goes to it when enabled, otherwise to
// btnOpen.
void LineImportForm::showStep(int index)
{
    pages->setCurrentIndex(index);
    if (index == 0) {
        (btnNext->isEnabled() ? btnNext : btnOpen)->setFocus();
    } else {
        cxGrid->view()->setFocus();
    }
}

// Starts over: the engine is reset and btnNext disabled, so a workbook must be opened before the
// preview can be shown.
void LineImportForm::FormActivate()
{
    applyUiFontSize(this);
    engine().reset();
    btnNext->setEnabled(false);
    showStep(0);
}

// The preview query is closed before the scratch rows it shows are cleared, whether or not an
// import took place.
void LineImportForm::FormClose()
{
    F_DataModule->Q_JhImport.close();
    clearTempSpxf();
}

void LineImportForm::btnOpenClick()
{
    const QString path = askImportWorkbook();
    // Cancelling the file choice leaves the current preview and btnNext as they were.
    if (path.isEmpty()) return;
    F_DataModule->Q_JhImport.close();
    btnNext->setEnabled(false);
    beforeRead();
    const cmd::Outcome read = engine().readFile(path);
    // A failed read returns to step one from either step, with btnNext still disabled and the
    // focus therefore on btnOpen.
    if (!read.isDone()) {
        ui::showInfo(read.message);
        showStep(0);
        return;
    }
    btnNext->setEnabled(true);
    // F2 pressed on the preview reopens it with the new rows; btnNext has to be enabled by now, or
    // btnNext3Click would return at once.
    if (pages->currentIndex() == 1) {
        btnNext3Click();
    } else {
        btnNext->setFocus();
    }
}

void LineImportForm::btnNext3Click()
{
    if (!btnNext->isEnabled()) return;
    db::Query& q = F_DataModule->Q_JhImport;
    q.open(engine().previewSql(), engine().previewParams());
    cxGrid->setQuery(&q);
    showStep(1);
    if (cxGrid->rowCount() > 0) cxGrid->setFocusedRow(0);
}

// Going back drops what was read, because activation resets the engine; the edited workbook has to
// be opened again.
void LineImportForm::btnPrevClick() { FormActivate(); }

void LineImportForm::btnImportClick()
{
    if (!beforeImport()) return;
    const cmd::Outcome out = engine().importRows();
    ui::showInfo(out.message);
    // The message is shown for success and refusal alike; after a refusal the window stays open
    // with its preview.
    if (!out.isDone()) return;
    F_DataModule->Q_JhImport.close();
    afterImport();
    closeForm();
}

}  // namespace jxc::docframe
