/*
 * Runs three bulk operations on goods: setting a wholesale price level from a base price and a
 * factor, deleting the selected goods, and setting their minimum stock. The constructors build the
 * widgets and bind the keys to the same handlers as the buttons. FormActivate must run before a
 * handler, because it resets the inputs and takes the snapshot the handler works on: the selected
 * ids, or the class of the current goods row. The handler then passes local copies to a masterdata
 * function through cmd::run and goes on only if the outcome is done. Otherwise the dialog stays
 * open with its inputs as they were.
 */
#include "masterdata/forms/spxxgl_batch.h"

#include "core/datamodule.h"
#include "core/forms/uifont.h"
#include "masterdata/forms/masterdatawindows.h"
#include "masterdata/forms/spxxgl.h"
#include "masterdata/goodsbatch.h"
#include "platform/app/messages.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/kit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace jxc {

namespace {

QLabel* countLabel(QWidget* owner)
{
    // The object name is only a default: the price dialog uses this label for its class name and
    // renames it to lbName.
    auto* l = new QLabel(owner);
    l->setObjectName(QStringLiteral("lNum"));
    ui::markAlert(l);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

// "选择商品个数：" with the count right beside it.
QLabel* countRow(QWidget* owner, QBoxLayout* lay)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("选择商品个数："), owner));
    QLabel* count = countLabel(owner);
    row->addWidget(count);
    // The stretch takes the spare width, which keeps the count next to its caption.
    row->addStretch(1);
    lay->addLayout(row);
    return count;
}

QLabel* note(QWidget* owner, const QString& text)
{
    auto* l = new QLabel(text, owner);
    // Without wrapping, a long sentence would force the dialog to be at least as wide as its text.
    l->setWordWrap(true);
    return l;
}

void setNumberFormat(grid::CurrencyEdit* e, const QString& display, int places, int maxLength)
{
    // Starts from the box's current format, so settings other than these three survive.
    fmt::NumberFormat f = e->format();
    f.displayFormat = display;
    f.decimalPlaces = places;
    f.maxLength = maxLength;
    e->setFormat(f);
}

// The catalogue's selection as the dialog opens; empty when the catalogue is not open.
QList<qint64> catalogueSelection()
{
    const TF_Spxxgl* cat = catalogueWindow();
    // A closed catalogue and an empty selection look the same to callers: both give an empty list,
    // a count of 0 and an OK button that does nothing.
    return cat ? cat->selectedIds() : QList<qint64>{};
}

}  // namespace

// ---- TF_Spxxgl_Pfj ------------------------------------------------------------------------------

TF_Spxxgl_Pfj::TF_Spxxgl_Pfj()
{
    setObjectName(QStringLiteral("F_Spxxgl_Pfj"));
    setWindowTitle(QStringLiteral("批量定义批发价"));
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);
    lbName = fields->field(QStringLiteral("当前类别："), countLabel(this));
    lbName->setObjectName(QStringLiteral("lbName"));
    comJb = fields->field(QStringLiteral("批发价级别："), new QComboBox(this));
    comJb->setObjectName(QStringLiteral("comJb"));
    // The handler passes the chosen index, not the text, as the level, so the order of these names
    // is part of the contract with setPriceLevel. The same holds for priceBaseNames below.
    comJb->addItems(masterdata::priceLevelNames());
    comFw = fields->field(QStringLiteral("批发价定义范围："), new QComboBox(this));
    comFw->setObjectName(QStringLiteral("comFw"));
    // The index is cast straight to PriceRange on saving: 0 is the current class, 1 is all goods.
    // Reordering or inserting entries here means changing the enum to match.
    comFw->addItems({QStringLiteral("当前类别"), QStringLiteral("全部商品")});
    auto* formula = new QWidget(this);
    auto* fl = new QHBoxLayout(formula);
    fl->setContentsMargins(0, 0, 0, 0);
    comJs = new QComboBox(formula);
    comJs->setObjectName(QStringLiteral("comJs"));
    comJs->addItems(masterdata::priceBaseNames());
    fl->addWidget(comJs, 1);
    fl->addWidget(new QLabel(QStringLiteral("X "), formula));
    tjgbl = new grid::CurrencyEdit(formula);
    tjgbl->setObjectName(QStringLiteral("tjgbl"));
    // Four decimals suit a factor: 0.85 shows as 0.8500 and, by the formula in the caption, turns
    // a base price of 20 into 17.
    setNumberFormat(tjgbl, QStringLiteral("0.0000;-0.0000"), 4, 12);
    tjgbl->setMaximumWidth(110);
    fl->addWidget(tjgbl);
    fields->field(QStringLiteral("批发价="), formula);
    fields->note(note(this, QStringLiteral("批发价=预设售价 X 0.xxxx 的格式")));
    lay->addLayout(fields);
    lay->addStretch(1);
    auto* row = new ui::ButtonRow(this);
    btnSave = row->add(QStringLiteral("保存(F5)"), this, &TF_Spxxgl_Pfj::btnSaveClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnSaveClick(); }).escape([this] { closeForm(); }).enterMovesFocus();
}

void TF_Spxxgl_Pfj::FormActivate()
{
    applyUiFontSize(this);
    comJb->setCurrentIndex(0);
    comFw->setCurrentIndex(0);
    comJs->setCurrentIndex(0);
    // A factor of 1 is the neutral start: the price equals the chosen base until the user types
    // something else.
    tjgbl->setValue(1);
    const db::Query& goods = F_DataModule->Q_Goods;
    // isOpen() is tested first, so a closed query is not asked for its rows. Without a current row
    // both the label and classSn_ become empty, which also clears what an earlier activation left.
    const bool any = goods.isOpen() && !goods.isEmpty();
    lbName->setText(any ? goods.field(QStringLiteral("gc_name")).asString() : QString());
    classSn_ = any ? goods.field(QStringLiteral("gc_sn")).asString() : QString();
    comJb->setFocus();
}

void TF_Spxxgl_Pfj::btnSaveClick()
{
    // F5 can arrive while the box still holds typed text. After typing 0.85 over the initial 1,
    // the value read below could still be 1 without this commit.
    tjgbl->commit();
    const int level = comJb->currentIndex(), base = comJs->currentIndex();
    const double factor = tjgbl->value();
    const auto range = static_cast<masterdata::PriceRange>(comFw->currentIndex());
    // A local copy lets the [=] lambda hold the class code itself; naming classSn_ inside it would
    // capture the dialog's this pointer instead.
    const QString classSn = classSn_;
    const cmd::Outcome o = cmd::run([=](const cmd::Answers&) {
        return masterdata::setPriceLevel(level, base, factor, range, classSn);
    });
    if (o.isDone()) accept();
}

// ---- TF_Spxxgl_Dele -----------------------------------------------------------------------------

TF_Spxxgl_Dele::TF_Spxxgl_Dele()
{
    setObjectName(QStringLiteral("F_Spxxgl_Dele"));
    setWindowTitle(QStringLiteral("批量删除商品"));
    resize(560, 420);
    auto* lay = new QVBoxLayout(this);
    lNum = countRow(this, lay);
    for (const char16_t* text : {u"已经发生业务的商品不会删除，", u"商品删除之后无法恢复，",
                                 u"请确认无误后点击“确认删除”按钮。"})
        lay->addWidget(note(this, QString::fromUtf16(text)));
    auto* box = new QGroupBox(QStringLiteral("删除结果提示"), this);
    auto* bl = new QVBoxLayout(box);
    tnote = new QTextEdit(box);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setReadOnly(true);
    tnote->setAcceptRichText(false);
    bl->addWidget(tnote);
    // The stretch factor gives the result box the extra height when the dialog grows, so a long
    // list of notes gets the room.
    lay->addWidget(box, 1);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确认删除(F5)"), this, &TF_Spxxgl_Dele::btnOKClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { closeForm(); });
}

void TF_Spxxgl_Dele::FormActivate()
{
    applyUiFontSize(this);
    // Taken once per activation, so the count shown and the ids passed to the delete come from the
    // same list, even if the catalogue's selection changes meanwhile.
    ids_ = catalogueSelection();
    lNum->setText(QString::number(ids_.size()));
    tnote->clear();
    btnOK->setFocus();
}

void TF_Spxxgl_Dele::btnOKClick()
{
    if (ids_.isEmpty()) return;
    masterdata::BatchDeleteResult r;
    const QList<qint64> ids = ids_;
    // The result travels by two routes: the Outcome tells whether the command was done, while r,
    // captured by reference, receives the notes. It must therefore outlive the call.
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::deleteGoodsBatch(ids, a, &r); });
    if (!o.isDone()) return;
    // One note per line: three notes make three lines, and no notes leave the box empty.
    tnote->setPlainText(r.notes.join(QLatin1Char('\n')));
    // The catalogue is looked up again here rather than kept from activation, and the refresh is
    // skipped if it is not open. It runs before the message, so the list is already reloaded when
    // the user reads it.
    if (TF_Spxxgl* cat = catalogueWindow()) cat->refreshList();
    // The dialog stays open so the refusals can be read.
    ui::showInfo(o.message);
}

// ---- TF_Spxxgl_Zdkc -----------------------------------------------------------------------------

TF_Spxxgl_Zdkc::TF_Spxxgl_Zdkc()
{
    setObjectName(QStringLiteral("F_Spxxgl_Zdkc"));
    setWindowTitle(QStringLiteral("批量设置库存下限"));
    setMinimumWidth(340);
    auto* lay = new QVBoxLayout(this);
    lNum = countRow(this, lay);
    auto* fields = new ui::FieldGrid(this);
    tsl = fields->field(QStringLiteral("库存下限："), new grid::CurrencyEdit(this));
    tsl->setObjectName(QStringLiteral("tsl"));
    setNumberFormat(tsl, QStringLiteral("0.00;-0.00"), 2, 9);
    tsl->setMinimumWidth(140);
    lay->addLayout(fields);
    lay->addWidget(new QLabel(QStringLiteral("请确认无误后点击“确认”按钮。"), this));
    lay->addStretch(1);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确认(F5)"), this, &TF_Spxxgl_Zdkc::btnOKClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    // Enter in the box confirms as F5 does: a number and Enter are enough.
    keys()
        .defaultAction([this] { btnOKClick(); })
        .when(QKeyCombination(Qt::Key_Return),
              [this] {
                  // Enter confirms only from the number box. With the focus on the exit button,
                  // for instance, the handler returns false and does not start the save.
                  if (focusWidget() != tsl) return false;
                  btnOKClick();
                  return true;
              })
        .escape([this] { closeForm(); });
}

void TF_Spxxgl_Zdkc::FormActivate()
{
    applyUiFontSize(this);
    ids_ = catalogueSelection();
    lNum->setText(QString::number(ids_.size()));
    tsl->setValue(0);
    tsl->setFocus();
    // With the initial 0 selected, the first key replaces it: typing 5 gives 5 without deleting
    // anything first.
    tsl->selectAll();
}

void TF_Spxxgl_Zdkc::btnOKClick()
{
    // Turns typed text into the box's value before it is read, since both F5 and Enter can arrive
    // in the middle of editing.
    tsl->commit();
    // With nothing selected the dialog stays open and no command runs. A value of 0 is not stopped
    // here; it goes to setMinimumStock like any other number.
    if (ids_.isEmpty()) return;
    const QList<qint64> ids = ids_;
    const double value = tsl->value();
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::setMinimumStock(ids, value, a); });
    if (!o.isDone()) return;
    // Shown before accept(), so the message appears while the dialog is still open behind it.
    ui::showInfo(o.message);
    accept();
}

}  // namespace jxc
