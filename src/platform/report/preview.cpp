/*
 * Shows a report's pages one at a time and passes printing and exporting on to the report. The
 * page buttons, the zoom box and the keys lead to showPage or setZoom, which clamp the value,
 * store it and call render to redraw the page and its label. Report's own entry points at the end
 * make sure the pages are prepared before the form opens, since its constructor already draws the
 * first one.
 */
#include "platform/report/preview.h"

#include "platform/report/report.h"
#include "platform/ui/kit.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace jxc::report {

namespace {

// Pixels per inch at zoom 1.0: a page 210 mm wide takes 210 / 25.4 * 96, about 794 pixels.
constexpr double kScreenDpi = 96.0;

// exportAs looks its kind up in this table and relies on finding it, so every Export value needs a
// row.
struct ExportKind {
    PreviewForm::Export kind;
    const char* caption;  // UTF-8
    const char* filter;
    const char* suffix;
};
const ExportKind kExports[] = {
    {PreviewForm::Export::Pdf, "PDF 文件", "PDF 文件 (*.pdf)", "pdf"},
    {PreviewForm::Export::Xls, "Excel 表格", "Excel 表格 (*.xls)", "xls"},
    {PreviewForm::Export::Rtf, "RTF 文档", "RTF 文档 (*.rtf)", "rtf"},
    {PreviewForm::Export::Html, "HTML 网页", "HTML 网页 (*.html *.htm)", "html"},
    {PreviewForm::Export::Jpeg, "JPEG 图片", "JPEG 图片 (*.jpg)", "jpg"},
};

}  // namespace

// The form keeps a plain pointer to the report and does not own it, so the report has to outlive
// the form.
PreviewForm::PreviewForm(Report* report, QWidget* parent) : ui::Form(parent), report_(report)
{
    setWindowTitle(report->templ().title.isEmpty() ? QStringLiteral("打印预览")
                                                   : QStringLiteral("打印预览 - ") + report->templ().title);
    resize(1000, 760);
    auto* lay = new QVBoxLayout(this);
    auto* bar = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    bar->add(QStringLiteral("打印"), this, &PreviewForm::printReport);
    // A push button with its menu, like the bar's others: a tool button's arrow sits on its caption.
    QPushButton* exportButton = bar->add(QStringLiteral("导出"));
    auto* menu = new QMenu(exportButton);
    for (const auto& e : kExports) {
        const Export kind = e.kind;
        ui::wire(menu->addAction(QString::fromUtf8(e.caption)), &QAction::triggered, this, [this, kind] { exportAs(kind); });
    }
    exportButton->setMenu(menu);
    bar->addSpacing(16);
    bar->add(QStringLiteral("首页"), this, [this] { showPage(0); });
    // No check for the first page is needed here: showPage clamps -1 to 0, and likewise a page
    // past the last.
    bar->add(QStringLiteral("上页"), this, [this] { showPage(page_ - 1); });
    lblPage_ = new QLabel(this);
    bar->addWidget(lblPage_);
    bar->add(QStringLiteral("下页"), this, [this] { showPage(page_ + 1); });
    bar->add(QStringLiteral("末页"), this, [this] { showPage(pageCount() - 1); });
    bar->addSpacing(16);
    comZoom_ = new QComboBox(this);
    for (int z : {50, 75, 100, 125, 150, 200}) {
        comZoom_->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    }
    // The value 0 marks the page-width entry for the handler below. It has to stay last, because
    // showEvent selects it by position.
    comZoom_->addItem(QStringLiteral("页宽"), 0.0);
    // Index 2 is 100%, which matches the initial zoom_ of 1.0.
    comZoom_->setCurrentIndex(2);
    // `activated` reports only the user's choices, so selecting an entry from code does not change
    // the zoom by itself.
    connect(comZoom_, &QComboBox::activated, this, [this](int i) {
        const double z = comZoom_->itemData(i).toDouble();
        if (z > 0) {
            setZoom(z);
        } else {
            fitWidth();
        }
    });
    bar->addWidget(comZoom_);
    bar->stretch();
    bar->add(QStringLiteral("关闭"), this, &PreviewForm::closeForm);
    // In a dialog Enter presses an auto-default button, which here could start a print.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    lay->addLayout(bar);
    closeOnEscape();
    keys().on(Qt::Key_PageDown, [this] { showPage(page_ + 1); })
        .on(Qt::Key_PageUp, [this] { showPage(page_ - 1); })
        .on(Qt::Key_Home, [this] { showPage(0); })
        .on(Qt::Key_End, [this] { showPage(pageCount() - 1); })
        .on(Qt::Key_Plus, [this] { setZoom(zoom_ * 1.25); })
        .on(Qt::SHIFT | Qt::Key_Plus, [this] { setZoom(zoom_ * 1.25); })  // "+" above "=" on most keyboards
        .on(Qt::Key_Minus, [this] { setZoom(zoom_ / 1.25); });

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageView_ = new QLabel;
    pageView_->setFrameShape(QFrame::Box);
    // The scroll area takes ownership of the label, which is why it was created without a parent.
    scroll_->setWidget(pageView_);
    lay->addWidget(scroll_, 1);
    // Has to come last, as it writes to the page view and the page label created above.
    render();
}

int PreviewForm::pageCount() const
{
    return report_->pageCount();
}

void PreviewForm::showPage(int page)
{
    // Without pages the upper bound would be -1, below the lower one, so it is held at 0.
    page_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
    render();
}

void PreviewForm::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.1, 5.0);
    render();
}

void PreviewForm::fitWidth()
{
    const double pageWidthPx = report_->prepared().width / 25.4 * kScreenDpi;
    // The 24 pixels leave room around the page. A viewport of 918 pixels and a page of 794 give
    // 894 / 794, a zoom of about 1.13.
    setZoom((scroll_->viewport()->width() - 24) / pageWidthPx);
}

// The viewport has its real width only once the form is laid out, so the fit is decided here and
// not in the constructor. shown_ limits it to the first showing, so that a later one does not undo
// the user's zoom.
void PreviewForm::showEvent(QShowEvent* e)
{
    ui::Form::showEvent(e);
    if (shown_) {
        return;
    }
    shown_ = true;
    // A landscape list on a small screen opens at the page's width rather than cut at its right,
    // which the clerk would have to scroll to for every row.
    const double pageWidthPx = report_->prepared().width / 25.4 * kScreenDpi;
    if (pageWidthPx + 24 > scroll_->viewport()->width()) {
        comZoom_->setCurrentIndex(comZoom_->count() - 1);
        fitWidth();
    }
}

void PreviewForm::render()
{
    // The page is painted anew at the zoomed resolution, 144 dpi at 150%, so text stays sharp
    // where a scaled picture would blur.
    const QImage img = pageImage(report_->prepared(), page_, kScreenDpi * zoom_);
    pageView_->setPixmap(QPixmap::fromImage(img));
    // The scroll area does not resize its widget by itself, so the label has to take the picture's
    // size for the scroll bars to fit.
    pageView_->resize(img.size());
    lblPage_->setText(QStringLiteral("第 %1 / %2 页").arg(pageCount() == 0 ? 0 : page_ + 1).arg(pageCount()));
}

bool PreviewForm::printReport()
{
    // Report::print prepares the report again instead of using the pages on show, and returns
    // false when the print dialog is cancelled.
    return report_->print(true);
}

void PreviewForm::exportTo(Export kind, const QString& path)
{
    switch (kind) {
    case Export::Pdf: report_->exportPdf(path); break;
    case Export::Xls: report_->exportXls(path); break;
    case Export::Rtf: report_->exportRtf(path); break;
    case Export::Html: report_->exportHtml(path); break;
    case Export::Jpeg: report_->exportImages(path); break;
    }
}

bool PreviewForm::exportAs(Export kind)
{
    const auto* e = std::find_if(std::begin(kExports), std::end(kExports), [kind](const ExportKind& x) { return x.kind == kind; });
    // Only the last suffix is dropped: "stock.v2.xml" suggests "stock.v2.pdf". A report that has
    // no file name suggests none.
    const QString base = QFileInfo(report_->fileName()).completeBaseName();
    const QString path = ui::saveFileAs(QString::fromUtf8(e->caption), QString::fromUtf8(e->filter),
                                        base.isEmpty() ? QString() : base + QLatin1Char('.') + QLatin1String(e->suffix));
    if (path.isEmpty()) {
        return false;
    }
    exportTo(kind, path);
    return true;
}

// Lays the report out again even if it was prepared before, so changed rows and variables show;
// showPreparedReport reuses existing pages.
void Report::showReport()
{
    prepareReport();
    showPreparedReport();
}

void Report::showPreparedReport()
{
    ensurePrepared();
    PreviewForm f(this, ui::Form::activeForm());
    f.showModal();
}

}  // namespace jxc::report
