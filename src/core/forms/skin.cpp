/*
 * Loads skin files as the application's style sheet and keeps each operator's choice in jxc_skin.
 * loadSkinFile is the one place here that changes the look and the remembered name; ChangeSkin
 * adds the fallback to the default skin. In the window a selection is applied at once as a
 * preview, btnOKClick writes it to the operator's row, and FormClose puts the earlier skin back
 * when the choice was not confirmed.
 */
#include "core/forms/skin.h"

#include "core/dbo.h"
#include "core/forms/uifont.h"
#include "core/forms/mainform.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/settings.h"
#include "platform/ui/kit.h"
#include "platform/ui/skinsheet.h"
#include "platform/win/programdir.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace jxc {

ui::FormInstance<TF_Skin> F_Skin;

namespace {
QString& current()
{
    static QString s;
    return s;
}

// A file that cannot be opened changes neither the look nor current(), so callers can try another
// name.
bool loadSkinFile(const QString& name)
{
    QFile f(TF_Skin::skinFile(name));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QString sheet = ui::completeSkinSheet(QString::fromUtf8(f.readAll()));
    // Setting a sheet restyles the program's widgets, so a sheet already in force is not set
    // again.
    if (qApp && qApp->styleSheet() != sheet) qApp->setStyleSheet(sheet);
    current() = name;
    return true;
}
}  // namespace

const QStringList& TF_Skin::skinNames()
{
    static const QStringList names{
        QStringLiteral("Blueprint"),        QStringLiteral("GlassOceans"),     QStringLiteral("iMaginary"),
        QStringLiteral("Lilian"),           QStringLiteral("LiquidSky"),       QStringLiteral("McSkin"),
        QStringLiteral("Metropolis"),       QStringLiteral("Office2007Green"), QStringLiteral("Office2007Pink"),
        QStringLiteral("Office2010Silver"), QStringLiteral("Office2013White"), QStringLiteral("Pumpkin"),
        QStringLiteral("Sharp"),            QStringLiteral("SpringTime"),      QStringLiteral("Stardust"),
        QStringLiteral("Summer2008"),       QStringLiteral("TheAsphaltWorld"), QStringLiteral("Valentine"),
        QStringLiteral("Whiteprint"),       QStringLiteral("Xmas2008Blue"),
    };
    return names;
}

QString TF_Skin::currentSkin() { return current(); }

QString TF_Skin::skinFile(const QString& name)
{
    return win::programPath(QStringLiteral("skinfiles/") + name + QStringLiteral(".skinres"));
}

QString operatorSkin(const QString& operatorName)
{
    QString name = getSqlValue(QStringLiteral("select skin_name from jxc_skin where a_name=? order by id limit 1"),
                               {operatorName});
    // An empty name has two causes: no row, which is added here because the later updates only
    // change existing rows, or a row with an empty name, which is left alone. Both give the
    // default skin.
    if (name.isEmpty() && getSqlValue(QStringLiteral("select count(*) from jxc_skin where a_name=?"),
                                      {operatorName}) == QStringLiteral("0")) {
        db::Transaction t(currentDb());
        execSql(QStringLiteral("insert into jxc_skin (skin_name,a_name) values (?,?)"), {kDefaultSkin, operatorName});
        t.commit();
    }
    return name.isEmpty() ? kDefaultSkin : name;
}

TF_Skin::TF_Skin()
{
    setObjectName(QStringLiteral("F_Skin"));
    setWindowTitle(QStringLiteral("更换皮肤"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 20, 24, 20);
    lay->setSpacing(14);
    auto* title = new QLabel(QStringLiteral("选择界面皮肤："), this);
    comSkin = new QComboBox(this);
    comSkin->setObjectName(QStringLiteral("comSkin"));
    comSkin->addItems(skinNames());
    comSkin->setEditable(false);
    comSkin->setMinimumWidth(320);
    lHint = new QLabel(QStringLiteral("选择后即可预览，按“确定更换”保存为您的皮肤。"), this);
    lHint->setWordWrap(true);
    lHint->setObjectName(QStringLiteral("lHint"));
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定更换"), this, &TF_Skin::btnOKClick);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    lay->addWidget(title);
    lay->addWidget(comSkin);
    lay->addWidget(lHint);
    lay->addLayout(row);
    // Wired after addItems, whose first entry moves the index from -1 to 0 and would load a skin
    // while the window is being built.
    ui::wire(comSkin, &QComboBox::currentIndexChanged, this, &TF_Skin::comSkinPropertiesChange);
    closeOnEscape();
    keys().defaultButton(btnOK);
}

// Returns the skin now in force: the name itself, the default when its file does not open, or an
// empty text when the default fails too and the look stays as it was.
QString TF_Skin::ChangeSkin(const QString& name)
{
    if (loadSkinFile(name)) return name;
    if (!loadSkinFile(kDefaultSkin)) return {};
    // Only the operator whose skin went missing falls back; before any login nobody's row changes.
    if (!adminName.isEmpty()) {
        db::Transaction t(currentDb());
        execSql(QStringLiteral("update jxc_skin set skin_name=? where a_name=?"), {kDefaultSkin, adminName});
        t.commit();
    }
    return kDefaultSkin;
}

void TF_Skin::setAdminSkin()
{
    const QString name = operatorSkin(adminName);
    // No fallback here: when the file does not open, the present skin and the operator's row both
    // stay.
    loadSkinFile(name);
}

void TF_Skin::FormActivate()
{
    applyUiFontSize(this);
    const QString name = operatorSkin(adminName);
    confirmed_ = false;
    skinBefore_ = currentSkin();
    // setCurrentIndex can fire the change signal; filling_ keeps that from loading a skin as if
    // the operator had picked one.
    filling_ = true;
    const int i = skinNames().indexOf(name);
    comSkin->setCurrentIndex(i < 0 ? skinNames().indexOf(kDefaultSkin) : i);
    filling_ = false;
}

void TF_Skin::FormClose()
{
    if (!confirmed_ && !skinBefore_.isEmpty() && currentSkin() != skinBefore_) loadSkinFile(skinBefore_);
}

void TF_Skin::comSkinPropertiesChange()
{
    if (filling_) return;
    ChangeSkin(comSkin->currentText());
}

void TF_Skin::btnOKClick()
{
    db::Transaction t(currentDb());
    execSql(QStringLiteral("update jxc_skin set skin_name=? where a_name=?"), {comSkin->currentText(), adminName});
    t.commit();
    // Set before closeForm, as FormClose reads it and would otherwise undo the new skin.
    confirmed_ = true;
    closeForm();
}

}  // namespace jxc
