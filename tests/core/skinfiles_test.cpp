// The shipped skins: the small tool buttons of a floating panel (the barcode box's close button,
// the partner box's "...") read in every skin, dark ones included: their text stands out from the
// button as drawn.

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

double luminance(const QColor& c)
{
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The colour most of the button is painted in: its face.
QColor face(const QImage& img)
{
    std::vector<double> lum;
    std::vector<QColor> colours;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            colours.push_back(img.pixelColor(x, y));
            lum.push_back(luminance(colours.back()));
        }
    }
    std::vector<size_t> order(lum.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::nth_element(order.begin(), order.begin() + static_cast<long>(order.size() / 2), order.end(),
                     [&lum](size_t a, size_t b) { return lum[a] < lum[b]; });
    return colours[order[order.size() / 2]];
}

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
