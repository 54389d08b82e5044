#include "reports/forms/bbsj.h"

#include "core/datamodule.h"
#include "platform/report/report.h"
#include "platform/ui/kit.h"
#include "platform/win/programdir.h"
#include "reports/templateset.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace jxc {

ui::FormInstance<TF_Bbsj> F_Bbsj;

TF_Bbsj::TF_Bbsj()
{
    setObjectName(QStringLiteral("F_Bbsj"));
    setWindowTitle(QStringLiteral("报表设计"));
    frxReport1 = new report::Report(this);
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* lay = new QVBoxLayout(body);
    constexpr int kPerRow = 5;
    for (const reports::TemplateGroup& g : reports::designerTemplates()) {
        auto* box = new QGroupBox(g.caption, body);
        auto* grid = new QGridLayout(box);
        int i = 0;
        for (const reports::TemplateButton& b : g.buttons) {
            auto* btn = new QPushButton(b.caption, box);
            btn->setAutoDefault(false);
            btn->setObjectName(b.file);
            btn->setToolTip(QStringLiteral("report/") + b.file);
            const QString file = b.file;
            ui::wire(btn, &QPushButton::clicked, this, [this, file] { designTemplate(file); });
            grid->addWidget(btn, i / kPerRow, i % kPerRow);
            buttons_.insert(b.file, btn);
            ++i;
        }
        lay->addWidget(box);
    }
    lay->addStretch(1);
    scroll->setWidget(body);
    // The scroll area fills what it holds with the platform's light ground: the groups stand on
    // the window's own ground, so their titles read in a dark skin too.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
    resize(860, 640);
    closeOnEscape();
}

TF_Bbsj::~TF_Bbsj() = default;

void TF_Bbsj::designTemplate(const QString& file)
{
    // A missing file is no error here: the designer opens on an empty report and saves it under
    // this name.
    frxReport1->loadFromFile(win::programPath(QStringLiteral("report/") + file));
    frxReport1->clearDatasets();
    frxReport1->setDataset(QStringLiteral("frxDBDataset1"), &F_DataModule->Q_GoodsPrin);
    frxReport1->designReport();
}

}  // namespace jxc
