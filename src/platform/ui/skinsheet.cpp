#include "platform/ui/skinsheet.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace jxc::ui {

namespace {

struct FieldColours {
    QColor text, border;
};

// The declarations of the sheet's plain QComboBox rule (the one the input fields share).
QString comboRule(const QString& sheet)
{
    static const QRegularExpression rule(QStringLiteral(R"(([^{}]*)\{([^{}]*)\})"));
    for (auto it = rule.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        for (const QString& sel : m.captured(1).split(QLatin1Char(','))) {
            if (sel.trimmed() == QLatin1String("QComboBox")) return m.captured(2);
        }
    }
    return {};
}

FieldColours fieldColours(const QString& sheet)
{
    const QString decl = comboRule(sheet);
    static const QRegularExpression color(QStringLiteral(R"((?:^|;)\s*color\s*:\s*(#[0-9a-fA-F]{3,8}|[a-z]+))"));
    static const QRegularExpression border(QStringLiteral(R"((?:^|;)\s*border\s*:[^;]*solid\s+(#[0-9a-fA-F]{3,8}|[a-z]+))"));
    return {QColor(color.match(decl).captured(1)), QColor(border.match(decl).captured(1))};
}

// Draws a small filled triangle pointing up or down, at 1x and at 2x (Qt picks "@2x" on a
// high-density screen), and returns the 1x file's path for url().
QString arrowFile(const QColor& c, bool up)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/jxc-skin-XXXXXX"));
    const QString base = dir.path() + QStringLiteral("/%1-%2").arg(up ? u"up" : u"down", c.name(QColor::HexRgb).mid(1));
    const QString path = base + QStringLiteral(".png");
    if (QFile::exists(path)) return path;
    for (int scale : {1, 2}) {
        QImage img(10 * scale, 10 * scale, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const QPolygonF down{QPointF(1, 3), QPointF(9, 3), QPointF(5, 7.5)};
        const QPolygonF upward{QPointF(1, 7), QPointF(9, 7), QPointF(5, 2.5)};
        p.drawPolygon(up ? upward : down);
        p.end();
        img.save(scale == 1 ? path : base + QStringLiteral("@2x.png"));
    }
    return path;
}

}  // namespace

QString completeSkinSheet(const QString& sheet)
{
    const FieldColours c = fieldColours(sheet);
    if (!c.text.isValid()) return sheet;
    const QColor line = c.border.isValid() ? c.border : c.text;
    // Disabled arrows take the border colour: visible, and plainly not for use.
    const QString rules = QStringLiteral(R"(
/* shared by every skin */
QComboBox::drop-down, QDateEdit::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 18px; border: none; border-left: 1px solid %1; background: transparent; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: padding; width: 18px; border: none; border-left: 1px solid %1; background: transparent; }
QAbstractSpinBox::up-button { subcontrol-position: top right; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; }
QComboBox::drop-down:hover, QDateEdit::drop-down:hover, QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: rgba(128,128,128,48); }
QAbstractSpinBox::up-button:pressed, QAbstractSpinBox::down-button:pressed { background: rgba(128,128,128,96); }
QComboBox::down-arrow, QDateEdit::down-arrow, QAbstractSpinBox::down-arrow { image: url(%2); width: 10px; height: 10px; }
QAbstractSpinBox::up-arrow { image: url(%3); }
QAbstractSpinBox::up-arrow, QAbstractSpinBox::down-arrow { width: 8px; height: 8px; }
QComboBox::down-arrow:disabled, QDateEdit::down-arrow:disabled, QAbstractSpinBox::down-arrow:disabled { image: url(%4); }
QAbstractSpinBox::up-arrow:disabled { image: url(%5); }
)");
    return sheet + rules.arg(line.name(), arrowFile(c.text, false), arrowFile(c.text, true), arrowFile(line, false),
                             arrowFile(line, true));
}

}  // namespace jxc::ui
