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
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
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

// A wide grid's horizontal scroll bar in every skin: its groove lies on the grid's own ground (no
// light bar under a dark grid) and its handle is seen on the groove.
TEST(SkinFiles, GridScrollBarsTakeTheGridsGround)
{
    const QStringList skins = jxc::test::shippedSkins();
    ASSERT_GE(skins.size(), 20);
    QStandardItemModel model(40, 30);
    for (const QString& name : skins) {
        SCOPED_TRACE(name.toStdString());
        qApp->setStyleSheet(jxc::test::shippedSkinSheet(name));
        QTableView view;
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
        QApplication::processEvents();
        QScrollBar* bar = view.horizontalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        const QImage img = view.grab().toImage();
        // The grid's ground as drawn: an empty cell away from the current one.
        const QRect cell = view.visualRect(model.index(2, 2));
        const QColor ground = img.pixelColor(view.viewport()->mapTo(&view, cell.center()));
        const QRect r(bar->mapTo(&view, QPoint(0, 0)), bar->size());
        // The groove at the far right end (the handle sits at the left), the handle in the middle
        // of its own stretch at the left.
        const QColor groove = img.pixelColor(r.right() - 3, r.center().y());
        const QColor handle = img.pixelColor(r.left() + 8, r.center().y());
        EXPECT_LT(contrast(groove, ground), 1.6) << "groove " << groove.name().toStdString() << " on a grid of "
                                                  << ground.name().toStdString();
        EXPECT_GE(contrast(handle, groove), 1.5) << "handle " << handle.name().toStdString() << " on "
                                                  << groove.name().toStdString();
    }
    qApp->setStyleSheet({});
}

// A grid's selected row, the current row a clerk works on: its text stands out from the
// selection's ground in every skin.
TEST(SkinFiles, SelectedGridRowsReadInEverySkin)
{
    const QStringList skins = jxc::test::shippedSkins();
    ASSERT_GE(skins.size(), 20);
    QStandardItemModel model(5, 3);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) model.setItem(r, c, new QStandardItem(QStringLiteral("商品%1").arg(r)));
    for (const QString& name : skins) {
        SCOPED_TRACE(name.toStdString());
        qApp->setStyleSheet(jxc::test::shippedSkinSheet(name));
        QTableView view;
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.resize(400, 200);
        view.show();
        view.selectRow(1);
        QApplication::processEvents();
        const QRect cell = view.visualRect(model.index(1, 1));
        const QImage img = view.viewport()->grab(cell).toImage();
        const QColor text = view.palette().color(QPalette::HighlightedText);
        EXPECT_GE(contrast(text, face(img)), 3.0) << "text " << text.name().toStdString() << " on "
                                                   << face(img).name().toStdString();
    }
    qApp->setStyleSheet({});
}

}  // namespace
