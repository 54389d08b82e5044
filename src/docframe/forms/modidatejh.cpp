/*
 * Lays out the dialog for a document's date, partner and note, and keeps the number label in step
 * with the date. setDocument fills the fields first; FormActivate then records the date and number
 * shown as the starting point. When the date box is left, dateCgExit compares against that
 * starting point and either puts the first number back or works out another. LaterDateGuard sits
 * between the date box and the form and calls back into dateCgCloseUp and dateCgExit. Saving
 * raises the shared dateDlgFlag and closes, after which the caller reads the fields through the
 * accessors.
 */
#include "docframe/forms/modidatejh.h"

#include "core/dbo.h"
#include "core/forms/combofill.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/numbering.h"
#include "docframe/forms/laterdate.h"
#include "platform/app/messages.h"
#include "platform/format/datetime.h"
#include "platform/ui/kit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc::docframe {

// Compares the prefix with each pair in turn, exactly and case-sensitively, so "CJ" gives
// "jxc_jhsp" while "cj" gives an empty string. Two prefixes may share one table, as SC and ST do.
// dateCgExit takes the empty result as a sign to leave the number alone.
QString lineTableOfPrefix(const QString& prefix)
{
    static const std::pair<const char*, const char*> tables[] = {
        {"CJ", "jxc_jhsp"},    {"CT", "jxc_thsp"},    {"XS", "jxc_lsxssp"}, {"XT", "jxc_xsthsp"}, {"PD", "jxc_kcpdsp"},
        {"SC", "jxc_scrksp"},  {"ST", "jxc_scrksp"},  {"LY", "jxc_bmlysp"}, {"LT", "jxc_bmlysp"},
    };
    for (const auto& [p, t] : tables)
        if (prefix == QLatin1String(p)) return QString::fromLatin1(t);
    return {};
}

ui::FormInstance<TF_ModiDateJh> F_ModiDateJh;

TF_ModiDateJh::TF_ModiDateJh()
{
    setWindowTitle(QStringLiteral("修改开单日期"));
    auto* lay = new QVBoxLayout(this);
    auto* g = fieldGrid = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("单号："), this), 0, 0);
    gldjh = new QLabel(this);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    gldjh->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(gldjh, 0, 1);
    partnerLabel = new QLabel(QStringLiteral("供货商名称："), this);
    g->addWidget(partnerLabel, 1, 0);
    comGhs = new QComboBox(this);
    comGhs->setMinimumWidth(240);
    partnerLabel->setBuddy(comGhs);
    g->addWidget(comGhs, 1, 1);
    auto* dateLabel = new QLabel(QStringLiteral("开单日期："), this);
    g->addWidget(dateLabel, 2, 0);
    dateCg = new QDateEdit(this);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    dateLabel->setBuddy(dateCg);
    g->addWidget(dateCg, 2, 1);
    auto* noteLabel = new QLabel(QStringLiteral("单据备注："), this);
    g->addWidget(noteLabel, 3, 0);
    tnote = new QLineEdit(this);
    tnote->setMaxLength(200);
    noteLabel->setBuddy(tnote);
    g->addWidget(tnote, 3, 1);
    g->setColumnStretch(1, 1);
    lay->addLayout(g);
    storedDate = new QLabel(this);
    storedDate->setObjectName(QStringLiteral("storedDate"));
    storedDate->setWordWrap(true);
    storedDate->setStyleSheet(QStringLiteral("color: #b00000;"));
    storedDate->hide();
    lay->addWidget(storedDate);
    auto* row = new ui::ButtonRow(this);
    btnSave = row->add(QStringLiteral("保存(F5)"), this, &TF_ModiDateJh::btnSaveClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    // Enter moves the focus in this form (see enterMovesFocus below), so neither button may claim
    // it as an automatic default.
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    lay->addLayout(row);
    resize(420, 200);

    // The guard takes the date box, so it can be made only once dateCg exists, and before the
    // signals below are wired to methods that use it.
    laterDate = new LaterDateGuard(dateCg, [this] { dateCgCloseUp(); }, [this] { dateCgExit(); });
    ui::wire(dateCg, &QDateEdit::dateChanged, this, &TF_ModiDateJh::dateCgChange);
    // editingFinished also comes on Enter while the box still has the focus; the check passes on
    // just the case where the focus has gone elsewhere.
    ui::wire(dateCg, &QDateEdit::editingFinished, this, [this] {
        if (!dateCg->hasFocus()) dateCgCloseUp();
    });
    keys().defaultAction([this] { btnSaveClick(); }).enterMovesFocus();
    closeOnEscape();
    setTabOrder(comGhs, dateCg);
    setTabOrder(dateCg, tnote);
}

TF_ModiDateJh::~TF_ModiDateJh() { laterDate->release(); }

void TF_ModiDateJh::setDateQuietly(const QDate& d) { laterDate->setQuietly(d); }

void TF_ModiDateJh::setStoredDate(const QString& stored)
{
    // Ten characters cover "yyyy-MM-dd", so a time stored after the date does not spoil the parse.
    const QDate d = fmt::parseDate(stored.left(10));
    if (d.isValid()) {
        // The form is kept between uses, so a warning left by an earlier document has to be taken
        // away here.
        storedDate->hide();
        setDateQuietly(d);
        return;
    }
    // A date no calendar can show: the clerk sees what is stored and saves a real one, never a
    // date the box would make up.
    storedDate->setText(QStringLiteral("单据的日期“%1”不是有效的日期，已先改为今天，请选好开单日期后保存。").arg(stored.trimmed()));
    storedDate->show();
    setDateQuietly(fmt::today());
}

// The caller runs this before the form is activated, because FormActivate takes the number and
// date set here as the first ones. The partner is looked for by code, not by name, among the rows
// just loaded.
void TF_ModiDateJh::setDocument(const QString& number, const QString& date, const QString& note, const QString& table,
                                const QString& nameColumn, const QString& keyColumn, const QString& where,
                                const QString& partnerCode)
{
    gldjh->setText(number);
    setStoredDate(date);
    tnote->setText(note);
    fillKeyComboBoxWhere(comGhs, table, nameColumn, keyColumn, QStringLiteral("id"), where, QString());
    int index = -1;
    for (int i = 0; i < comGhs->count(); ++i) {
        if (getComboKey(comGhs, i) == partnerCode) {
            index = i;
            break;
        }
    }
    // An empty code adds no entry; a code missing from the rows does, at the top of the list.
    if (index < 0 && !partnerCode.isEmpty()) {
        // A disabled partner stays the document's own: listed, so a date change does not move it.
        const QString name = getSqlValue(QStringLiteral("select %1 from %2 where %3=?").arg(nameColumn, table, keyColumn), {partnerCode});
        TMyObject key{partnerCode};
        comGhs->insertItem(0, name.trimmed(), QVariant::fromValue(key));
        index = 0;
    }
    // Without a match the first row is chosen if there is one: index -1 with 5 rows gives 0, and
    // -1 with no rows stays -1, which leaves the box without a choice.
    comGhs->setCurrentIndex(index < 0 && comGhs->count() > 0 ? 0 : index);
}

QString TF_ModiDateJh::number() const { return gldjh->text(); }

QString TF_ModiDateJh::dateText() const { return fmt::dateText(dateCg->date()); }

QString TF_ModiDateJh::partnerCode() const { return getComboKey(comGhs, comGhs->currentIndex()); }

QString TF_ModiDateJh::note() const { return tnote->text(); }

// Takes the starting point that dateCgExit compares with. It reads the date back from the box, not
// from the stored text, so both sides of the later comparison have the same format.
void TF_ModiDateJh::FormActivate()
{
    applyUiFontSize(this);
    laterDate->forget();
    initialDate_ = dateText();
    initialNumber_ = gldjh->text();
    comGhs->setFocus();
}

void TF_ModiDateJh::dateCgChange() { laterDate->changed(); }

void TF_ModiDateJh::dateCgCloseUp() { laterDate->closedUp(); }

// Settles the number for the date now in the box. The first date brings back the first number
// without drawing one; another date goes to the caller's proposal if there is one, else to the
// next number of the prefix's line table.
void TF_ModiDateJh::dateCgExit()
{
    if (dateText() == initialDate_) {
        gldjh->setText(initialNumber_);
        return;
    }
    // The guard gets its turn before a number is drawn. The date is compared again afterwards
    // because the first date may be back in the box by then.
    laterDate->closedUp();
    if (dateText() == initialDate_) {
        gldjh->setText(initialNumber_);
        return;
    }
    if (propose_) {
        gldjh->setText(propose_(dateText()));
        return;
    }
    // The prefix comes from the number on show: one that begins with "XS" looks in jxc_lsxssp and
    // asks for the next XS number of the chosen date.
    const QString prefix = gldjh->text().left(2);
    const QString table = lineTableOfPrefix(prefix);
    if (table.isEmpty()) return;
    gldjh->setText(getDocNo(table, QStringLiteral("gl_djh"), prefix, dateText()));
}

void TF_ModiDateJh::btnSaveClick()
{
    // F5 straight from the date box saves the number of the date shown.
    if (dateCg->hasFocus()) dateCgExit();
    // The flag has to be set before the form closes, since the caller tests it as soon as the
    // modal call returns. Leaving with Esc does not touch it, which is how a cancel is told from a
    // save.
    dateDlgFlag = QStringLiteral("1");
    closeForm();
}

}  // namespace jxc::docframe
