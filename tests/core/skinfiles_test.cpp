// The shipped skins: the small tool buttons of a floating panel (the barcode box's close button,
// the partner box's "...") read in every skin, dark ones included: their text stands out from the
// button as drawn.

#include "support/skincolours.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using jxc::test::contrast;
using jxc::test::face;

TEST(SkinFiles, ToolButtonsOfFloatingPanelsReadInEverySkin)
{
    const QDir dir(QStringLiteral(JXC_TEST_SOURCE_DIR "/../assets/skinfiles"));
    const QStringList skins = dir.entryList({QStringLiteral("*.skinres")}, QDir::Files);
    ASSERT_GE(skins.size(), 20);
    for (const QString& name : skins) {
        SCOPED_TRACE(name.toStdString());
        QFile sheet(dir.filePath(name));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        QFrame panel;
        panel.setProperty("floatPanel", true);
        auto* lay = new QHBoxLayout(&panel);
        lay->addWidget(new QLineEdit(&panel));
        auto* close = new QToolButton(&panel);
        close->setText(QStringLiteral("×"));
        lay->addWidget(close);
        panel.resize(320, 40);
        panel.show();
        QApplication::processEvents();
        const QImage img = close->grab().toImage();
        const QColor text = close->palette().color(QPalette::ButtonText);
        EXPECT_GE(contrast(text, face(img)), 3.0) << "text " << text.name().toStdString() << " on "
                                                   << face(img).name().toStdString();
    }
    qApp->setStyleSheet({});
}

// A list's right-click menu: its items stand out from the menu as drawn, in every skin.
TEST(SkinFiles, PopupMenusReadInEverySkin)
{
    const QDir dir(QStringLiteral(JXC_TEST_SOURCE_DIR "/../assets/skinfiles"));
    const QStringList skins = dir.entryList({QStringLiteral("*.skinres")}, QDir::Files);
    ASSERT_GE(skins.size(), 20);
    for (const QString& name : skins) {
        SCOPED_TRACE(name.toStdString());
        QFile sheet(dir.filePath(name));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        QMenu menu;
        menu.addAction(QStringLiteral("单据审核(&W)"));
        menu.addAction(QStringLiteral("查看单据(&X)"));
        menu.popup(QPoint(0, 0));
        QApplication::processEvents();
        const QImage img = menu.grab().toImage();
        const QColor text = menu.palette().color(QPalette::WindowText);
        EXPECT_GE(contrast(text, face(img)), 3.0) << "text " << text.name().toStdString() << " on "
                                                   << face(img).name().toStdString();
        menu.hide();
    }
    qApp->setStyleSheet({});
}

}  // namespace
