/*
 * Shows a painted splash window while the process is set up. Activation does the real work at
 * once: date formats, product constants, a registry value and a library copy. It also starts a
 * one-second timer, whose ticks only change the message and move step from 1 to 3 before the
 * window accepts itself. The constructor leaves the timer off, so nothing advances before
 * activation.
 */
#include "core/forms/loading.h"

#include "core/product.h"
#include "platform/format/datetime.h"
#include "platform/win/programdir.h"
#include "platform/win/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace jxc {

namespace {
// Text and line start at fixed offsets and only their widths follow the size, so the height must
// reach beyond 190 for the line to show. The gradient covers the whole pixmap first, because a new
// QPixmap has undefined content.
QPixmap loadingPicture(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x0e, 0x8a, 0x9c));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont big(QStringLiteral("Noto Sans CJK SC"), 30, QFont::Bold);
    p.setFont(big);
    p.drawText(QRect(48, 70, size.width() - 96, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("OrlentaKestrova"));
    QFont sub(QStringLiteral("Noto Sans CJK SC"), 16);
    p.setFont(sub);
    p.drawText(QRect(50, 135, size.width() - 96, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("进销存管理系统"));
    // White at an alpha of 90 out of 255, about a third opaque, keeps the rule fainter than the
    // text.
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(50, 190, size.width() - 50, 190);
    return pm;
}
}  // namespace

TF_Loading::TF_Loading()
{
    setObjectName(QStringLiteral("F_Loading"));
    setWindowTitle(QStringLiteral("Kestrova"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(700, 323);
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 700, 323);
    Image1->setScaledContents(true);
    Image1->setPixmap(loadingPicture(QSize(700, 323)));
    lMsg = new QLabel(this);
    QFont f(QStringLiteral("微软雅黑"));
    f.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")});
    f.setBold(true);
    lMsg->setFont(f);
    lMsg->setStyleSheet(QStringLiteral("color: white;"));
    lMsg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lMsg->setGeometry(300, 270, 370, 30);
    Timer1.setEnabled(false);
    connect(&Timer1, &ui::Timer::timeout, this, &TF_Loading::Timer1Timer);
}

void TF_Loading::FormActivate()
{
    const QDateTime t = fmt::now();
    // The present moment is formatted both ways, and the fixed formats are imposed only if the
    // texts differ, as 9:05:07 does from 09:05:07.
    if (fmt::defaultDateTimeText(t) != t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) fmt::setFixedFormats();
    setProductConstants();
    setWindowTitle(productTitle());
    Timer1.setInterval(1000);
    Timer1.setEnabled(true);
    lMsg->setText(QStringLiteral("正在装载系统......"));
    setRegDEP();
    step = 1;
    copyEngineLibrary();
}

// The steps are tested from the highest down, so a tick advances one stage only; in rising order a
// single tick would run through them all. From step 1, the first tick sets 2, the second sets 3
// and the third stops the timer and closes the window, about three seconds after activation.
void TF_Loading::Timer1Timer()
{
    if (step == 3) {
        Timer1.setEnabled(false);
        accept();
        return;
    }
    if (step == 2) {
        lMsg->setText(QStringLiteral("系统即将启动......"));
        step = 3;
    }
    if (step == 1) {
        lMsg->setText(QStringLiteral("正在设置环境参数......"));
        step = 2;
    }
}

// The registry value is named by the program's full path, so a program moved elsewhere gets a new
// entry. An entry already present is kept whatever it holds, since only found is tested, not the
// value read. Without an application object the path is built from the program folder.
void TF_Loading::setRegDEP()
{
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                      : win::programPath(QStringLiteral("jxc"));
    bool found = false;
    win::registryRead(kRegLayersKey, exe, &found);
    if (!found) win::registryWrite(kRegLayersKey, exe, QStringLiteral("DisableNXShowUI"));
}

void TF_Loading::copyEngineLibrary()
{
    const QString w = win::windowsDir();
    QString target;
    QString source;
    // SysWOW64 is tested first because 64-bit Windows has both folders, and a test for system32
    // would match there too. The folder found also picks the source file, but the copy is named
    // msjet40.dll either way.
    if (QFileInfo(w + QStringLiteral("/SysWOW64")).isDir()) {
        target = w + QStringLiteral("/SysWOW64");
        source = win::dataPath(QStringLiteral("msjet64.dll"));
    } else if (QFileInfo(w + QStringLiteral("/system32")).isDir()) {
        target = w + QStringLiteral("/system32");
        source = win::dataPath(QStringLiteral("msjet32.dll"));
    } else {
        return;
    }
    const QString file = target + QStringLiteral("/msjet40.dll");
    // A library already in place is left untouched, so the copy happens at most once for a folder
    // unless the file is removed.
    if (!QFileInfo::exists(file)) QFile::copy(source, file);
}

}  // namespace jxc
