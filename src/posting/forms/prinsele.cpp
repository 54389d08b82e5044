#include "posting/forms/prinsele.h"

#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/settings.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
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
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);
    // clicked, not toggled: the check set at activation is no choice.
    connect(rPrin1, &QRadioButton::clicked, this, [this] { rPrin1Click(); });
    connect(rPrin2, &QRadioButton::clicked, this, [this] { rPrin2Click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TF_PrinSele::FormActivate()
{
    applyUiFontSize(this);
    if (prinDjType == QLatin1String("spxs")) {
        rPrin1->setText(QStringLiteral("销售单"));
        rPrin2->setText(QStringLiteral("销售单(不含售价)"));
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

bool TF_PrinSele::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        btnOKClick();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        btnCancelClick();
        return true;
    }
    return false;
}

void choosePrintFormat(const QString& family)
{
    prinDjType = family;
    {
        TF_PrinSele f;
        f.FormCreate();
        f.showModal();
    }
    prinDjType.clear();
}

}  // namespace jxc
