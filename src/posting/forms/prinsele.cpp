/*
 * Lets the user pick one of two print templates and leaves the choice in a global report name.
 * choosePrintFormat sets prinDjType before the form is shown; activation reads it to label and
 * preselect the radio buttons, and the click handlers read it again to know which global to write.
 * prinDjType must therefore stay set until the modal call returns.
 */
#include "posting/forms/prinsele.h"

#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/settings.h"
#include "platform/ui/kit.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jxc {

TF_PrinSele::TF_PrinSele()
{
    setWindowTitle(QStringLiteral("选择打印单据样式"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("请选择需要的单据样式："), this);
    rPrin1 = new QRadioButton(this);
    rPrin2 = new QRadioButton(this);
    lay->addWidget(Label1);
    lay->addWidget(rPrin1);
    lay->addWidget(rPrin2);
    auto* buttons = new ui::ButtonRow(this);
    btnOK = buttons->add(QStringLiteral("确定(F5)"), this, &TF_PrinSele::btnOKClick);
    btnCancel = buttons->add(QStringLiteral("退出(Esc)"), this, &TF_PrinSele::btnCancelClick);
    lay->addLayout(buttons);
    // clicked, not toggled: the check set at activation is no choice.
    ui::wire(rPrin1, &QRadioButton::clicked, this, &TF_PrinSele::rPrin1Click);
    ui::wire(rPrin2, &QRadioButton::clicked, this, &TF_PrinSele::rPrin2Click);
    // Both actions end in closeForm, so Esc does not take back a template already clicked.
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { btnCancelClick(); });
}

// Needs prinDjType set beforehand; with a family other than the two tested here the radio buttons
// get no text and no check.
void TF_PrinSele::FormActivate()
{
    applyUiFontSize(this);
    if (prinDjType == QLatin1String("spxs")) {
        rPrin1->setText(QStringLiteral("销售单"));
        rPrin2->setText(QStringLiteral("销售单(不含售价)"));
        // The default goes into the global itself, so closing without a click still leaves a
        // template name. A name that matches neither template checks neither button.
        if (spxsReport.isEmpty()) spxsReport = QStringLiteral("spxs.fr3");
        if (spxsReport == QLatin1String("spxs.fr3")) rPrin1->setChecked(true);
        if (spxsReport == QLatin1String("spxs4.fr3")) rPrin2->setChecked(true);
    } else if (prinDjType == QLatin1String("cgjh")) {
        rPrin1->setText(QStringLiteral("采购进货单"));
        rPrin2->setText(QStringLiteral("采购进货单(无进价)"));
        if (cgjhReport.isEmpty()) cgjhReport = QStringLiteral("cgjh.fr3");
        if (cgjhReport == QLatin1String("cgjh.fr3")) rPrin1->setChecked(true);
        if (cgjhReport == QLatin1String("cgjh2.fr3")) rPrin2->setChecked(true);
    }
}

void TF_PrinSele::rPrin1Click()
{
    if (prinDjType == QLatin1String("spxs")) spxsReport = QStringLiteral("spxs.fr3");
    if (prinDjType == QLatin1String("cgjh")) cgjhReport = QStringLiteral("cgjh.fr3");
}

void TF_PrinSele::rPrin2Click()
{
    if (prinDjType == QLatin1String("spxs")) spxsReport = QStringLiteral("spxs4.fr3");
    if (prinDjType == QLatin1String("cgjh")) cgjhReport = QStringLiteral("cgjh2.fr3");
}

void choosePrintFormat(const QString& family)
{
    prinDjType = family;
    {
        // The inner block destroys the form before prinDjType is cleared, so the family stays set
        // for the form's whole life.
        TF_PrinSele f;
        f.FormCreate();
        f.showModal();
    }
    prinDjType.clear();
}

}  // namespace jxc
