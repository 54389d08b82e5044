/*
 * Edits one stored goods item in the layout inherited from TF_Spxxgl_Add. Activation reads the
 * item's row afresh by id, and load() fills the boxes while keeping the id, code and average price
 * as they were at opening. saveValue() sends these with the draft to masterdata::modifyGoods, then
 * reads the caller's query again and returns to the row. load() and the two key handlers write
 * their boxes with arithmetic_ raised, which marks values set by code. On closing, the item's code
 * goes back through dlgFlag.
 */
#include "masterdata/forms/spxxgl_modi.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "masterdata/goodsmodify.h"
#include "masterdata/goodspicture.h"
#include "platform/app/command.h"
#include "platform/app/messages.h"
#include "platform/db/query.h"
#include "platform/format/numtext.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace jxc {

TF_Spxxgl_Modi::TF_Spxxgl_Modi() : TF_Spxxgl_Add(QStringLiteral("spxxgl_modi"), QStringLiteral("修改商品"))
{
    setObjectName(QStringLiteral("F_Spxxgl_Modi"));
    // The code is the operator's to type: neither a class nor the name changes it.
    proposesCode_ = false;
    codeFollowsName_ = false;
    for (QWidget* w : scanWidgets_) w->hide();
    g_kc->installEventFilter(this);
    tcbze->installEventFilter(this);
}

db::Query* TF_Spxxgl_Modi::query() const { return goods_ ? goods_ : &F_DataModule->Q_Goods; }

bool TF_Spxxgl_Modi::eventFilter(QObject* watched, QEvent* e)
{
    // Handled on release, when the box's text already contains the typed key; the event still goes
    // on to the base class.
    if (e->type() == QEvent::KeyRelease) {
        if (watched == g_kc) g_kcKeyUp();
        else if (watched == tcbze) tcbzeKeyUp();
    }
    return TF_Spxxgl_Add::eventFilter(watched, e);
}

// The boxes are read as typed so far: the cost total follows each key in the stock box, the
// average each key in the cost total.
void TF_Spxxgl_Modi::g_kcKeyUp()
{
    arithmetic_ = true;
    // The stock comes from the text being typed, the average from its box's value: typing 12 at an
    // average of 2.5 asks for costTotalOf(12, 2.5).
    tcbze->setValue(masterdata::costTotalOf(fmt::textToFloat(g_kc->text()), g_pjjj->value()));
    arithmetic_ = false;
}

void TF_Spxxgl_Modi::tcbzeKeyUp()
{
    const auto average = masterdata::averageOf(fmt::textToFloat(tcbze->text()), g_kc->value());
    // Without an average for these figures the price box keeps what it shows.
    if (!average) return;
    arithmetic_ = true;
    g_pjjj->setValue(*average);
    arithmetic_ = false;
}

void TF_Spxxgl_Modi::FormActivate()
{
    applyUiFontSize(this);
    goodsPanelMode_ = QStringLiteral("0");
    cxPageControl1->setCurrentIndex(0);
    dlgCaller = callerKey_;
    dlgFlag2.clear();
    classPanel->hide();
    goodsPanel->hide();
    chkTssp->setChecked(false);
    // Must come before load(), which looks the item's unit up in ComDw and appends it when it is
    // missing.
    fillLists(false);
    if (openClassTree()) tvClass->selectByIndex(F_DataModule->Q_GoodsClass.recordCount() >= 2 ? 1 : 0);

    // Stays empty until a save succeeds, so that FormClose() can tell a saved code from an
    // abandoned edit.
    savedCode_.clear();
    // The row is read again by its id: what another workstation stored since the list was read
    // is what the operator edits.
    id_ = 0;
    const db::Query* list = query();
    db::Query row(&currentDb(), {});
    if (list && list->isOpen() && !list->isEmpty())
        row.open(QStringLiteral("select a.*,b.gc_name from jxc_goods a left join jxc_goodsclass b on a.gc_sn=b.gc_sn "
                                "where a.id=?"),
                 {list->field(QStringLiteral("id")).asLargeInt()});
    // Covers both a list with no current row, where the row query was never opened, and an item
    // deleted since the list was read.
    if (!row.isOpen() || row.isEmpty()) {
        ui::showInfo(masterdata::kGoodsGone);
        return;
    }
    load(row);

    tpic->clear();
    browsedPicture_.clear();
    cameraPhoto_.clear();
    // From here on the steps rely on load(): the picture, product_, dlgFlag2 and the stock check
    // all use the previousCode_ it has set.
    showPicture(masterdata::goodsPicturePath(previousCode_));
    product_ = dlgFlag2 = previousCode_;
    g_kc->setEnabled(masterdata::openingStockEditable(previousCode_));
    openPlxx();
    openDraftGrids();
    setVisible();
    applyFormats();
    groupPl->setVisible(chkTssp->isChecked());
    g_name->setFocus();
}

void TF_Spxxgl_Modi::load(const db::Query& row)
{
    auto text = [&row](const char* name) { return row.field(QString::fromLatin1(name)).asString(); };
    auto number = [&row](const char* name) { return row.field(QString::fromLatin1(name)).asFloat(); };
    auto flag = [&row](const char* name) { return row.field(QString::fromLatin1(name)).asBool(); };
    // Raised for the whole load. Stock, average and cost total each come from their own column;
    // none is calculated from the others here.
    arithmetic_ = true;
    id_ = row.field(QStringLiteral("id")).asLargeInt();
    classSn_ = text("gc_sn");
    classCid_ = text("gc_cid");
    gc_name->setText(text("gc_name"));
    previousCode_ = text("g_sn");
    g_sn->setText(previousCode_);
    g_name->setText(text("g_name"));
    gg_name->setText(text("gg_name"));
    g_sptm->setText(text("g_sptm"));
    // A unit no longer in the unit list stays the item's unit rather than becoming empty.
    const QString unit = text("dw_name");
    if (!unit.isEmpty() && ComDw->findText(unit) < 0) ComDw->addItem(unit);
    // Finds the unit just appended as well. An empty unit that is not in the list gives -1, which
    // leaves the box without a selection.
    ComDw->setCurrentIndex(ComDw->findText(unit));
    comColor->setEditText(text("color_name"));
    comHjxx->setEditText(text("hj_name"));
    g_sccs->setText(text("g_sccs"));
    g_bz->setText(text("g_bz"));
    g_zdkc->setValue(number("g_zdkc"));
    g_jj->setValue(number("g_jj"));
    g_sj->setValue(number("g_sj"));
    // The array counts from 0 and the columns from 1: g_sjn[0] takes g_sj1 and g_sjn[4] takes
    // g_sj5.
    for (int i = 0; i < 5; ++i) g_sjn[i]->setValue(row.field(QStringLiteral("g_sj%1").arg(i + 1)).asFloat());
    g_kc->setValue(number("g_kc"));
    g_pjjj->setValue(number("g_pjjj"));
    tcbze->setValue(number("g_hyj"));
    // Kept apart from the box, because typing a cost total overwrites g_pjjj while saveValue()
    // still has to pass on the price found at opening.
    averageAtOpening_ = number("g_pjjj");
    chkTssp->setChecked(flag("g_tssp"));
    chkZp->setChecked(flag("g_iszp"));
    chkGdcbj->setChecked(flag("g_gdcbj"));
    arithmetic_ = false;
}

void TF_Spxxgl_Modi::setVisible()
{
    TF_Spxxgl_Add::setVisible();
    // Comes after the base call, so the stock box is shown whatever the base decided for it.
    g_kc->setVisible(true);
}

QString TF_Spxxgl_Modi::photoCodeRefusal(const QString& code) const
{
    // The id goes along so that the item's own code is not taken for another item's. An empty
    // result means no refusal.
    return masterdata::codeOfAnotherGoods(code, id_) ? masterdata::kModifyCodeTaken : QString();
}

// The shot is stored under the item's code at once.
void TF_Spxxgl_Modi::N_ShotClick() { btnPicClick(); }

void TF_Spxxgl_Modi::N_ClearClick()
{
    const QString code = g_sn->text().trimmed();
    // Never another item's picture, whatever the code box holds now.
    if (const QString refusal = photoCodeRefusal(code); !refusal.isEmpty()) {
        ui::showInfo(refusal);
        return;
    }
    const QString file = masterdata::goodsPicturePath(code);
    // Leaves before the question is asked, so the operator confirms only when there is a file to
    // delete.
    if (file.isEmpty() || !QFile::exists(file)) return;
    if (!ui::askYesNo(QStringLiteral("您确定要删除当前会员的照片吗？"))) return;
    Image_Pic->clear();
    tpic->clear();
    browsedPicture_.clear();
    QFile::remove(file);
}

void TF_Spxxgl_Modi::saveValue()
{
    commitEditing();
    masterdata::GoodsChange change;
    change.id = id_;
    change.previousCode = previousCode_;
    change.averageAtOpening = averageAtOpening_;
    change.stockBoxEnabled = g_kc->isEnabled();
    change.draft = draft();
    // Set after draft() has been assigned, since that assignment replaces the whole structure.
    change.draft.openingStock = g_kc->value();
    QString pictureNote;
    const cmd::Outcome o =
        cmd::run([&](const cmd::Answers& a) { return masterdata::modifyGoods(change, a, &pictureNote); });
    // Any outcome but done keeps the window open with the operator's entries.
    if (!o.isDone()) return;
    if (!pictureNote.isEmpty()) ui::showInfo(pictureNote);
    savedCode_ = o.message;
    if (db::Query* list = query(); list->isOpen()) {
        list->refresh();
        // Located by id, because the save may have changed the code.
        list->locate(QStringLiteral("id"), id_);
    }
    accept();
}

void TF_Spxxgl_Modi::FormClose()
{
    TF_Spxxgl_Add::FormClose();
    curGoodsSn.clear();
    // The catalogue finds the item again by the code it has now.
    dlgFlag = savedCode_.isEmpty() ? previousCode_ : savedCode_;
}

}  // namespace jxc
