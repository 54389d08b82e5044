/*
 * Edits a report template in place in a modal window. The selection is a pair of indices, band_
 * and object_, with -1 for none; the outline sets it, and propertyNames, property and setProperty
 * read it to find the element they act on. An accepted change alters the template, marks the form
 * modified, rebuilds the outline and the property table and lays the report out again for the
 * preview. The filling_ flag keeps these rebuilds from being taken for input. Report::designReport
 * opens the form and puts the earlier template back when changes stay unsaved.
 */
#include "platform/report/designer.h"

#include "platform/report/report.h"
#include "platform/ui/kit.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTimer>

#include <cmath>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jxc::report {

namespace {

// Indexed by the numeric value of BandType, and kObjectCaptions by ObjectKind; the menus cast the
// index back to the type. A new type needs its caption at the matching place and a higher loop
// bound in the constructor.
const char* const kBandCaptions[] = {"报表标题", "页眉", "列标题", "分组页眉", "主数据", "分组页脚", "报表合计", "页脚"};
const char* const kObjectCaptions[] = {"文本", "直线", "矩形", "图片", "条码"};

// Ten significant digits hide the noise of binary fractions: 0.1 + 0.2 is shown as 0.3, and a
// whole 10 as 10 without decimals.
QString numText(double v)
{
    return QString::number(v, 'g', 10);
}

// Blanks around the number are ignored. When the text is no number the target keeps its value, so
// such an input leaves the template untouched.
bool toNum(const QString& s, double* v)
{
    bool ok = false;
    const double x = s.trimmed().toDouble(&ok);
    if (ok) {
        *v = x;
    }
    return ok;
}

// Anything but 1, true in any letter case and 是 counts as no, the empty text included, so a flag
// never refuses an input.
bool toBool(const QString& s)
{
    const QString t = s.trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QStringLiteral("是");
}

QString bandCaption(const Band& b)
{
    QString s = QString::fromUtf8(kBandCaptions[static_cast<int>(b.type)]);
    if (!b.dataset.isEmpty()) s += QStringLiteral("：") + b.dataset;
    if (!b.condition.isEmpty()) s += QStringLiteral("：") + b.condition;
    return s;
}

QString objectCaption(const ReportObject& o)
{
    QString s = QString::fromUtf8(kObjectCaptions[static_cast<int>(o.kind)]);
    if (!o.name.isEmpty()) s += QLatin1Char(' ') + o.name;
    if (!o.text.isEmpty()) s += QStringLiteral("  ") + o.text.left(40);
    return s;
}

}  // namespace

// Builds and connects the widgets, then fills the outline and the table with the page selected.
// The preview stays empty until FormShow. The report is held as a plain pointer and must outlive
// the form.
DesignerForm::DesignerForm(Report* report, QWidget* parent) : ui::Form(parent), report_(report)
{
    // The template by its name: a whole path says nothing more and pushes the name out of view.
    setWindowTitle(QStringLiteral("报表设计 - ") +
                   (report->fileName().isEmpty() ? QStringLiteral("新报表") : QFileInfo(report->fileName()).fileName()));
    resize(1200, 800);
    auto* lay = new QVBoxLayout(this);
    auto* bar = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    auto* addBandButton = new QToolButton(this);
    addBandButton->setText(QStringLiteral("增加带区"));
    addBandButton->setPopupMode(QToolButton::InstantPopup);
    auto* bandMenu = new QMenu(addBandButton);
    for (int i = 0; i < 8; ++i) {
        bandMenu->addAction(QString::fromUtf8(kBandCaptions[i]), this, [this, i] { addBand(static_cast<BandType>(i)); });
    }
    addBandButton->setMenu(bandMenu);
    bar->addWidget(addBandButton);
    auto* addObjectButton = new QToolButton(this);
    addObjectButton->setText(QStringLiteral("增加对象"));
    addObjectButton->setPopupMode(QToolButton::InstantPopup);
    auto* objectMenu = new QMenu(addObjectButton);
    for (int i = 0; i < 5; ++i) {
        objectMenu->addAction(QString::fromUtf8(kObjectCaptions[i]), this, [this, i] { addObject(static_cast<ObjectKind>(i)); });
    }
    addObjectButton->setMenu(objectMenu);
    bar->addWidget(addObjectButton);
    bar->add(QStringLiteral("删除"), this, &DesignerForm::deleteSelected);
    bar->add(QStringLiteral("预览"), this, [this] { report_->showReport(); });
    bar->stretch();
    bar->add(QStringLiteral("保存"), this, &DesignerForm::save);
    bar->add(QStringLiteral("退出(Esc)"), this, &DesignerForm::closeForm);
    // Enter belongs to the property editors, never to a button of the bar.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    lay->addLayout(bar);
    closeOnEscape();
    keys().on(Qt::CTRL | Qt::Key_S, [this] { save(); });

    auto* split = new QSplitter(this);
    auto* left = new QSplitter(Qt::Vertical, split);
    tree_ = new QTreeWidget(left);
    tree_->setHeaderLabel(QStringLiteral("带区和对象"));
    props_ = new QTableWidget(0, 2, left);
    props_->setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
    props_->horizontalHeader()->setStretchLastSection(true);
    props_->verticalHeader()->hide();
    auto* scroll = new QScrollArea(split);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    preview_ = new QLabel;
    scroll->setWidget(preview_);
    split->setStretchFactor(1, 1);
    split->setSizes({420, 780});
    lay->addWidget(split, 1);

    // Clearing and refilling the tree also moves the current item; filling_ drops those signals,
    // which would otherwise overwrite the selection that rebuildOutline is about to restore. An
    // item carries its selection as a point: x the band, y the object.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (filling_ || !item) {
            return;
        }
        const QPoint sel = item->data(0, Qt::UserRole).toPoint();
        band_ = sel.x();
        object_ = sel.y();
        rebuildProperties();
    });
    connect(props_, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (filling_ || col != 1) {
            return;
        }
        // The name and the new text are copied out first: setProperty rebuilds the table, which
        // deletes the items they came from. A refused value gives way to the stored one through
        // rebuildProperties.
        const QString name = props_->item(row, 0)->text();
        if (!setProperty(name, props_->item(row, 1)->text())) {
            rebuildProperties();
        }
    });
    rebuildOutline();
    rebuildProperties();
}

void DesignerForm::FormShow()
{
    // The window comes up at once and the page follows: laying out a template over a large print
    // data set takes a while, and a clerk's keys meanwhile reached the window behind.
    preview_->clear();
    QTimer::singleShot(0, this, [this] { refreshPreview(); });
    // The first key goes to the property table, where Enter edits and Esc closes as elsewhere.
    props_->setFocus();
    if (props_->rowCount() > 0) props_->setCurrentCell(0, 1);
}

Template& DesignerForm::t()
{
    return report_->templ();
}

// Mirrors the template as page, bands and objects, and picks the node that matches band_ and
// object_. The page is the fallback, so the tree has a current item even for a template without
// bands.
void DesignerForm::rebuildOutline()
{
    filling_ = true;
    tree_->clear();
    auto* page = new QTreeWidgetItem(tree_, {QStringLiteral("页面")});
    page->setData(0, Qt::UserRole, QPoint(-1, -1));
    QTreeWidgetItem* current = page;
    for (int b = 0; b < static_cast<int>(t().bands.size()); ++b) {
        const Band& band = t().bands[static_cast<size_t>(b)];
        auto* bi = new QTreeWidgetItem(page, {bandCaption(band)});
        bi->setData(0, Qt::UserRole, QPoint(b, -1));
        if (b == band_ && object_ < 0) current = bi;
        for (int o = 0; o < static_cast<int>(band.objects.size()); ++o) {
            auto* oi = new QTreeWidgetItem(bi, {objectCaption(band.objects[static_cast<size_t>(o)])});
            oi->setData(0, Qt::UserRole, QPoint(b, o));
            if (b == band_ && o == object_) current = oi;
        }
    }
    tree_->expandAll();
    tree_->setCurrentItem(current);
    filling_ = false;
}

// The list follows the level of the selection: page, band or object. These texts are also the keys
// that property and setProperty compare, so a new property has to be added in all three, and
// setProperty refuses one that is missing here.
QStringList DesignerForm::propertyNames() const
{
    if (band_ < 0) {
        return {QStringLiteral("标题"), QStringLiteral("宽度"), QStringLiteral("高度"), QStringLiteral("左边距"),
                QStringLiteral("上边距"), QStringLiteral("右边距"), QStringLiteral("下边距"), QStringLiteral("横向"),
                QStringLiteral("字体"), QStringLiteral("字号")};
    }
    if (object_ < 0) {
        return {QStringLiteral("名称"), QStringLiteral("高度"), QStringLiteral("数据集"), QStringLiteral("分组条件"),
                QStringLiteral("栏数"), QStringLiteral("栏间距")};
    }
    return {QStringLiteral("名称"), QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("宽"), QStringLiteral("高"),
            QStringLiteral("内容"), QStringLiteral("显示格式"), QStringLiteral("字体"), QStringLiteral("字号"),
            QStringLiteral("粗体"), QStringLiteral("水平对齐"), QStringLiteral("垂直对齐"), QStringLiteral("换行"),
            QStringLiteral("缩小字体"), QStringLiteral("最多行数"), QStringLiteral("空白条件"), QStringLiteral("边框"), QStringLiteral("线宽"), QStringLiteral("条码类型"), QStringLiteral("显示条码文字")};
}

// Gives one value as text, flags as 1 or 0, and an empty string for a name the selected level does
// not have. The indices are used unchecked; select keeps them within the template.
QString DesignerForm::property(const QString& name) const
{
    auto* self = const_cast<DesignerForm*>(this);
    if (band_ < 0) {
        const PageSetup& p = self->t().page;
        if (name == QStringLiteral("标题")) return self->t().title;
        if (name == QStringLiteral("宽度")) return numText(p.width);
        if (name == QStringLiteral("高度")) return numText(p.height);
        if (name == QStringLiteral("左边距")) return numText(p.marginLeft);
        if (name == QStringLiteral("上边距")) return numText(p.marginTop);
        if (name == QStringLiteral("右边距")) return numText(p.marginRight);
        if (name == QStringLiteral("下边距")) return numText(p.marginBottom);
        if (name == QStringLiteral("横向")) return p.landscape ? QStringLiteral("1") : QStringLiteral("0");
        if (name == QStringLiteral("字体")) return p.fontFamily;
        if (name == QStringLiteral("字号")) return numText(p.fontSize);
        return {};
    }
    const Band& b = self->t().bands[static_cast<size_t>(band_)];
    if (object_ < 0) {
        if (name == QStringLiteral("名称")) return b.name;
        if (name == QStringLiteral("高度")) return numText(b.height);
        if (name == QStringLiteral("数据集")) return b.dataset;
        if (name == QStringLiteral("分组条件")) return b.condition;
        if (name == QStringLiteral("栏数")) return QString::number(b.columns);
        if (name == QStringLiteral("栏间距")) return numText(b.columnGap);
        return {};
    }
    const ReportObject& o = b.objects[static_cast<size_t>(object_)];
    if (name == QStringLiteral("名称")) return o.name;
    if (name == QStringLiteral("左")) return numText(o.left);
    if (name == QStringLiteral("上")) return numText(o.top);
    if (name == QStringLiteral("宽")) return numText(o.width);
    if (name == QStringLiteral("高")) return numText(o.height);
    if (name == QStringLiteral("内容")) return o.text;
    if (name == QStringLiteral("显示格式")) return o.format;
    if (name == QStringLiteral("字体")) return o.fontFamily;
    if (name == QStringLiteral("字号")) return numText(o.fontSize);
    if (name == QStringLiteral("粗体")) return o.bold ? QStringLiteral("1") : QStringLiteral("0");
    if (name == QStringLiteral("水平对齐")) return o.align;
    if (name == QStringLiteral("垂直对齐")) return o.valign;
    if (name == QStringLiteral("换行")) return o.wrap ? QStringLiteral("1") : QStringLiteral("0");
    if (name == QStringLiteral("缩小字体")) return o.shrink ? QStringLiteral("1") : QStringLiteral("0");
    if (name == QStringLiteral("最多行数")) return QString::number(o.maxLines);
    if (name == QStringLiteral("空白条件")) return o.blankIf;
    if (name == QStringLiteral("边框")) return o.frame;
    if (name == QStringLiteral("线宽")) return numText(o.lineWidth);
    if (name == QStringLiteral("条码类型")) return o.barcodeType;
    if (name == QStringLiteral("显示条码文字")) return o.showText ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// Writes into the element the selection points to. Names are checked against the selected level
// first, so a band's dataset cannot be set while the page is selected. Dataset names and barcode
// types are stored trimmed.
bool DesignerForm::setProperty(const QString& name, const QString& value)
{
    if (!propertyNames().contains(name)) {
        return false;
    }
    bool ok = true;
    if (band_ < 0) {
        PageSetup& p = t().page;
        if (name == QStringLiteral("标题")) t().title = value;
        else if (name == QStringLiteral("宽度")) ok = toNum(value, &p.width) && p.width > 0;
        else if (name == QStringLiteral("高度")) ok = toNum(value, &p.height) && p.height > 0;
        else if (name == QStringLiteral("左边距")) ok = toNum(value, &p.marginLeft);
        else if (name == QStringLiteral("上边距")) ok = toNum(value, &p.marginTop);
        else if (name == QStringLiteral("右边距")) ok = toNum(value, &p.marginRight);
        else if (name == QStringLiteral("下边距")) ok = toNum(value, &p.marginBottom);
        else if (name == QStringLiteral("横向")) {
            const bool land = toBool(value);
            // Width and height are swapped only on a real change: a 210 by 297 page becomes 297 by
            // 210 on 1, and entering 1 again leaves it so.
            if (land != p.landscape) std::swap(p.width, p.height);
            p.landscape = land;
        } else if (name == QStringLiteral("字体")) p.fontFamily = value;
        else if (name == QStringLiteral("字号")) ok = toNum(value, &p.fontSize) && p.fontSize > 0;
    } else if (object_ < 0) {
        Band& b = t().bands[static_cast<size_t>(band_)];
        if (name == QStringLiteral("名称")) b.name = value;
        else if (name == QStringLiteral("高度")) ok = toNum(value, &b.height) && b.height >= 0;
        else if (name == QStringLiteral("数据集")) b.dataset = value.trimmed();
        else if (name == QStringLiteral("分组条件")) b.condition = value;
        else if (name == QStringLiteral("栏数")) {
            // Read into a local and copied only after the test, so 2.5, 0 or 21 is refused and
            // leaves the column count as it was.
            double n = 0;
            ok = toNum(value, &n) && n >= 1 && n <= 20 && n == std::floor(n);
            if (ok) b.columns = int(n);
        } else if (name == QStringLiteral("栏间距")) ok = toNum(value, &b.columnGap) && b.columnGap >= 0;
    } else {
        // Border letters are stored in upper case, since the exports look for L, T, R and B; "lt"
        // becomes LT. A font size of 0 is accepted here, while the page's own must be above 0.
        ReportObject& o = t().bands[static_cast<size_t>(band_)].objects[static_cast<size_t>(object_)];
        if (name == QStringLiteral("名称")) o.name = value;
        else if (name == QStringLiteral("左")) ok = toNum(value, &o.left);
        else if (name == QStringLiteral("上")) ok = toNum(value, &o.top);
        else if (name == QStringLiteral("宽")) ok = toNum(value, &o.width);
        else if (name == QStringLiteral("高")) ok = toNum(value, &o.height);
        else if (name == QStringLiteral("内容")) o.text = value;
        else if (name == QStringLiteral("显示格式")) o.format = value;
        else if (name == QStringLiteral("字体")) o.fontFamily = value;
        else if (name == QStringLiteral("字号")) ok = toNum(value, &o.fontSize) && o.fontSize >= 0;
        else if (name == QStringLiteral("粗体")) o.bold = toBool(value);
        else if (name == QStringLiteral("水平对齐")) {
            ok = value == QLatin1String("left") || value == QLatin1String("center") || value == QLatin1String("right");
            if (ok) o.align = value;
        } else if (name == QStringLiteral("垂直对齐")) {
            ok = value == QLatin1String("top") || value == QLatin1String("middle") || value == QLatin1String("bottom");
            if (ok) o.valign = value;
        } else if (name == QStringLiteral("换行")) o.wrap = toBool(value);
        else if (name == QStringLiteral("缩小字体")) o.shrink = toBool(value);
        else if (name == QStringLiteral("最多行数")) {
            double n = 0;
            ok = toNum(value, &n) && n >= 0 && n <= 100 && n == std::floor(n);
            if (ok) o.maxLines = int(n);
        }
        else if (name == QStringLiteral("空白条件")) o.blankIf = value;
        else if (name == QStringLiteral("边框")) o.frame = value.toUpper();
        else if (name == QStringLiteral("线宽")) ok = toNum(value, &o.lineWidth) && o.lineWidth >= 0;
        else if (name == QStringLiteral("条码类型")) o.barcodeType = value.trimmed().toUpper();
        else if (name == QStringLiteral("显示条码文字")) o.showText = toBool(value);
    }
    if (!ok) {
        return false;
    }
    // The outline is rebuilt because its captions show names, datasets and contents, and the table
    // because a value may have been normalised or, with the orientation, width and height changed
    // along.
    modified_ = true;
    rebuildOutline();
    rebuildProperties();
    refreshPreview();
    return true;
}

// Fills the table from propertyNames and property. While it runs, filling_ keeps cellChanged from
// taking each new cell for an edit, which would call setProperty and come back here. The name
// cells are not editable.
void DesignerForm::rebuildProperties()
{
    filling_ = true;
    const QStringList names = propertyNames();
    props_->setRowCount(static_cast<int>(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        auto* key = new QTableWidgetItem(names[i]);
        key->setFlags(Qt::ItemIsEnabled);
        props_->setItem(i, 0, key);
        props_->setItem(i, 1, new QTableWidgetItem(property(names[i])));
    }
    filling_ = false;
}

// Lays out the whole report again, then draws page 0 alone. At 72 dots per inch a point is one
// pixel, and a page 210 mm wide comes to about 595 pixels.
void DesignerForm::refreshPreview()
{
    report_->prepareReport();
    const QImage img = pageImage(report_->prepared(), 0, 72);
    preview_->setPixmap(QPixmap::fromImage(img));
    // The scroll area does not size its widget by default, so the label takes the image's size
    // itself.
    preview_->resize(img.size());
}

// Indices out of range fall back a level: an unknown band selects the page, an unknown object its
// band. With three objects in band 2, select(2, 5) selects the band itself. Other methods index
// the vectors with these values unchecked, so a change that removes or shifts elements must end
// here.
void DesignerForm::select(int band, int object)
{
    band_ = band >= 0 && band < static_cast<int>(t().bands.size()) ? band : -1;
    object_ = band_ >= 0 && object >= 0 && object < static_cast<int>(t().bands[static_cast<size_t>(band_)].objects.size()) ? object : -1;
    rebuildOutline();
    rebuildProperties();
}

void DesignerForm::addBand(BandType type)
{
    Band b;
    b.type = type;
    b.height = type == BandType::MasterData ? 6 : 10;
    if (type == BandType::MasterData) {
        b.dataset = QStringLiteral("frxDBDataset1");
    }
    // Bands print in the order of their types; the new band goes after the last of its kind.
    auto& bands = t().bands;
    auto pos = std::find_if(bands.begin(), bands.end(), [type](const Band& x) { return x.type > type; });
    // The index is taken before the insertion, which may move the elements and invalidate pos.
    // Among bands of types 0, 4 and 7, a new 4 goes before the 7, at index 2.
    const int index = static_cast<int>(pos - bands.begin());
    bands.insert(pos, std::move(b));
    modified_ = true;
    select(index);
    refreshPreview();
}

// Appends to the band of the selection, so with an object selected the new one becomes its
// sibling. With the page selected there is no band to take it and nothing happens.
void DesignerForm::addObject(ObjectKind kind)
{
    if (band_ < 0) {
        return;
    }
    ReportObject o;
    o.kind = kind;
    if (kind == ObjectKind::Text) o.text = QStringLiteral("文本");
    if (kind == ObjectKind::Line) o.height = 0;
    if (kind == ObjectKind::Barcode) o.text = QStringLiteral("6901234567892");
    auto& objects = t().bands[static_cast<size_t>(band_)].objects;
    objects.push_back(o);
    modified_ = true;
    select(band_, static_cast<int>(objects.size()) - 1);
    refreshPreview();
}

// Deleting a band takes its objects with it and selects the page; deleting an object selects its
// band. The element is erased before select runs, since select checks its indices against the
// template as it then stands.
void DesignerForm::deleteSelected()
{
    if (band_ < 0) {
        return;
    }
    auto& bands = t().bands;
    if (object_ >= 0) {
        auto& objects = bands[static_cast<size_t>(band_)].objects;
        objects.erase(objects.begin() + object_);
        select(band_);
    } else {
        bands.erase(bands.begin() + band_);
        select(-1);
    }
    modified_ = true;
    refreshPreview();
}

// The modified mark is cleared only after the saving call has returned, so one that throws leaves
// the form marked as changed. So does choosing no path, which returns false.
bool DesignerForm::save()
{
    // A template with a place of its own (report/<name>.fr3) is saved there and nowhere else, so
    // a failure is said as of that folder; only a new one is saved where the clerk chooses.
    if (!report_->fileName().isEmpty()) {
        report_->saveInPlace();
    } else {
        const QString path = ui::saveFileAs(QStringLiteral("保存报表"), QStringLiteral("报表模板 (*.fr3)"));
        if (path.isEmpty()) {
            return false;
        }
        report_->saveToFile(path);
    }
    modified_ = false;
    return true;
}

bool DesignerForm::FormCloseQuery()
{
    if (!modified_) {
        return true;
    }
    switch (ui::askYesNoCancel(QStringLiteral("报表已修改，是否保存？"))) {
    case ui::Answer::Yes: {
        // Starts as false and is set only when save returns, so a save that was cancelled or
        // failed keeps the form open.
        bool saved = false;
        ui::guarded([this, &saved] { saved = save(); });
        return saved;
    }
    // The form closes with modified_ still set, which tells designReport to put the old template
    // back.
    case ui::Answer::No: return true;
    default: return false;
    }
}

void Report::designReport()
{
    // The designer edits the template in place; a closed designer that did not save leaves the
    // file as it was, and the report is reloaded from it.
    const Template before = templ_;
    // The form works on templ_ itself so that the preview lays out the edited state; the copy
    // above is what a declined save returns to.
    DesignerForm f(this, ui::Form::activeForm());
    f.showModal();
    if (f.isModified()) {
        templ_ = before;
    }
}

}  // namespace jxc::report
