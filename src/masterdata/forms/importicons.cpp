/*
 * Draws the status icons of the import grids at run time and builds the mapping grid that uses one
 * set of them. An icon is found by its place in the list, so the order within each list carries
 * its meaning.
 */
#include "masterdata/forms/importicons.h"

#include "platform/grid/dbgrid.h"

#include <QPainter>
#include <QPixmap>

namespace jxc {

namespace {

// A filled disc with a white sign: "ok" a tick, "x" a cross, "!" an exclamation, "." a dot.
QIcon disc(const QColor& colour, char sign)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A circle 14 wide that starts at 1 ends at 15, which leaves one clear pixel on each side of
    // the 16.
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (sign) {
    case 'v':
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)}));
        break;
    case 'x':
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case '!':
        p.drawLine(QPointF(8, 4), QPointF(8, 9));
        // The pen is 2 wide with a round cap, so this single point shows as a round dot.
        p.drawPoint(QPointF(8, 12));
        break;
    default:
        // The white pen is still set and adds half its width all round: the circle from 6 to 10
        // shows from about 5 to 11.
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 6, 4, 4));
    }
    return QIcon(pm);
}

}  // namespace

QList<QIcon> goodsImportIcons()
{
    // The first two look the same, but both must stay: without one of them the tick and the cross
    // would move from 2 and 3.
    return {disc(QColor(0x2b, 0x6c, 0xb0), '.'), disc(QColor(0x2b, 0x6c, 0xb0), '.'), disc(QColor(0x2e, 0x8b, 0x3e), 'v'),
            disc(QColor(0xc6, 0x28, 0x28), 'x')};
}

QList<QIcon> sideImportIcons()
{
    return {disc(QColor(0x2e, 0x8b, 0x3e), 'v'), disc(QColor(0xd9, 0x7b, 0x00), '!'), disc(QColor(0xc6, 0x28, 0x28), 'x')};
}

grid::DBGrid* importMappingGrid(QWidget* parent, int textWidth)
{
    auto* g = new grid::DBGrid(parent);
    g->setObjectName(QStringLiteral("gridFields"));
    g->addColumn(QStringLiteral("i_sele"), QStringLiteral("导入"), 44)->setEditor(grid::EditorKind::CheckBox).setReadOnly(false);
    g->addColumn(QStringLiteral("i_image"), QStringLiteral(" "), 24)->setEditor(grid::EditorKind::Image).setImages(goodsImportIcons());
    g->addColumn(QStringLiteral("i_excelfield"), QStringLiteral("Excel文件的字段"), textWidth);
    g->addColumn(QStringLiteral("i_fieldname"), QStringLiteral("数据库的字段"), textWidth)
        ->setEditor(grid::EditorKind::Combo)
        .setReadOnly(false);
    // Only i_fieldname is tied to the tick of its own row; for the other columns this rule adds no
    // limit.
    g->setCellEditable([g](int row, const QString& field) {
        return field != u"i_fieldname" || g->value(row, QStringLiteral("i_sele")).toInt() != 0;
    });
    return g;
}

}  // namespace jxc
