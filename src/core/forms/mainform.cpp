#include "core/forms/mainform.h"

#include "core/appstate.h"
#include "core/dbo.h"
#include "core/product.h"

#include <QLabel>
#include <QVBoxLayout>

namespace jxc {

TF_MainForm* F_MainForm = nullptr;

std::function<void(const QString&)>& TF_MainForm::applySkinHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

std::function<bool()>& TF_MainForm::loginHook()
{
    static std::function<bool()> hook;
    return hook;
}

TF_MainForm::TF_MainForm()
{
    setObjectName(QStringLiteral("F_MainForm"));
    setWindowFlags(Qt::Window);
    resize(1024, 700);
    auto* lay = new QVBoxLayout(this);
    homeUrl_Left = new QLabel(this);
    homeUrl = new QLabel(this);
    statusText = new QLabel(this);
    statusText->setAlignment(Qt::AlignCenter);
    lay->addWidget(homeUrl_Left);
    lay->addStretch();
    lay->addWidget(statusText);
    lay->addStretch();
    lay->addWidget(homeUrl, 0, Qt::AlignRight);
    Timer1.setEnabled(false);
}

void TF_MainForm::FormShow()
{
    if (firstShown) return;
    firstShown = true;
    setWindowTitle(productTitle() + QStringLiteral(" ") + productVersion);
    homeUrl->setText(QStringLiteral("　OrlentaKestrova"));
    homeUrl_Left->setText(QStringLiteral("　OrlentaKestrova"));

    // A start-up database without its skin table still leads to the login, with the default skin.
    try {
        startupSkin = getSqlValue(QStringLiteral("select skin_name from jxc_skin order by id limit 1"));
    } catch (const std::exception&) {
        startupSkin.clear();
    }
    if (startupSkin.isEmpty()) startupSkin = kDefaultSkin;
    if (applySkinHook()) applySkinHook()(startupSkin);

    if (loginHook()) {
        if (!loginHook()()) {
            requestProgramEnd(0);
            return;
        }
    } else {
        statusText->setText(QStringLiteral("欢迎使用") + productTitle());
    }
    Timer1.setInterval(200);
    Timer1.setEnabled(true);
}

}  // namespace jxc
