#include "platform/ui/skinsheet.h"

#include <QBuffer>
#include <QColor>
#include <QHashFunctions>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace jxc::ui {

namespace {

struct FieldColours {
    QColor text, background, border, focus;
};

// The declarations of the sheet's rule for `selector` ("QComboBox": the one the input fields share).
QString ruleFor(const QString& sheet, QLatin1StringView selector)
{
    static const QRegularExpression rule(QStringLiteral(R"(([^{}]*)\{([^{}]*)\})"));
    for (auto it = rule.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        for (const QString& sel : m.captured(1).split(QLatin1Char(','))) {
            if (sel.trimmed() == selector) return m.captured(2);
        }
    }
    return {};
}

FieldColours fieldColours(const QString& sheet)
{
    const QString decl = ruleFor(sheet, QLatin1StringView("QComboBox"));
    static const QRegularExpression color(QStringLiteral(R"((?:^|;)\s*color\s*:\s*(#[0-9a-fA-F]{3,8}|[a-z]+))"));
    static const QRegularExpression background(QStringLiteral(R"((?:^|;)\s*background(?:-color)?\s*:\s*(#[0-9a-fA-F]{3,8}|[a-z]+))"));
    static const QRegularExpression border(QStringLiteral(R"((?:^|;)\s*border\s*:[^;]*solid\s+(#[0-9a-fA-F]{3,8}|[a-z]+))"));
    static const QRegularExpression borderColor(QStringLiteral(R"((?:^|;)\s*border-color\s*:\s*(#[0-9a-fA-F]{3,8}|[a-z]+))"));
    const QString focus = ruleFor(sheet, QLatin1StringView("QComboBox:focus"));
    return {QColor(color.match(decl).captured(1)), QColor(background.match(decl).captured(1)),
            QColor(border.match(decl).captured(1)), QColor(borderColor.match(focus).captured(1))};
}

enum class Glyph { Down, Up, Check, Dash };

template <typename T>
void putBig(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// `files` (name, bytes) as one folder of resources, laid out as the resource system reads a
// compiled resource file (format 2): a header, the entries (the folder, then its files in the
// order of their names' hashes, which the lookup halves), the files' bytes, their names.
QByteArray resourceFolder(std::vector<std::pair<QString, QByteArray>> files)
{
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return qt_hash(a.first) < qt_hash(b.first); });
    QByteArray entries, payload, names;
    constexpr quint16 kFolder = 0x02;
    putBig<quint32>(entries, 0);  // the folder's own name: none
    putBig<quint16>(entries, kFolder);
    putBig<quint32>(entries, quint32(files.size()));
    putBig<quint32>(entries, 1);  // its first file is the entry after it
    putBig<quint64>(entries, 0);  // time of change
    for (const auto& [name, bytes] : files) {
        putBig<quint32>(entries, quint32(names.size()));
        putBig<quint16>(entries, 0);  // a plain file
        putBig<quint16>(entries, quint16(QLocale::AnyTerritory));
        putBig<quint16>(entries, quint16(QLocale::C));
        putBig<quint32>(entries, quint32(payload.size()));
        putBig<quint64>(entries, 0);
        putBig<quint16>(names, quint16(name.size()));
        putBig<quint32>(names, qt_hash(name));
        for (const QChar ch : name) putBig<quint16>(names, ch.unicode());
        putBig<quint32>(payload, quint32(bytes.size()));
        payload += bytes;
    }
    constexpr quint32 kHeader = 20;
    QByteArray out("qres");
    putBig<quint32>(out, 2);
    putBig<quint32>(out, kHeader);
    putBig<quint32>(out, kHeader + quint32(entries.size()));
    putBig<quint32>(out, kHeader + quint32(entries.size() + payload.size()));
    return out + entries + payload + names;
}

// A small glyph (an arrow, a check mark, a dash) in `c` on a 10 by 10 pixel field as PNG bytes, at
// `scale` times the size.
QByteArray glyphImage(const QColor& c, Glyph g, int scale)
{
    QImage img(10 * scale, 10 * scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    switch (g) {
    case Glyph::Down:
    case Glyph::Up:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(g == Glyph::Down ? QPolygonF{QPointF(1, 3), QPointF(9, 3), QPointF(5, 7.5)}
                                       : QPolygonF{QPointF(1, 7), QPointF(9, 7), QPointF(5, 2.5)});
        break;
    case Glyph::Check:
        p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(1.5, 5), QPointF(4, 7.5), QPointF(8.5, 2)});
        break;
    case Glyph::Dash:
        p.fillRect(QRectF(2, 4, 6, 2), c);
        break;
    }
    p.end();
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    img.save(&out, "PNG");
    return png;
}

// The path for url() of a glyph in `c`, at 1x and at 2x (Qt picks "@2x" on a high-density screen).
// The images are held in memory under the program's resources (":/jxc-skin/"), made once per
// colour: no folder on the disk is needed for them, so a temporary folder that cannot be used (or
// a start in "/") never leaves a checked box without its mark, and nothing is written anywhere.
QString glyphFile(const QColor& c, Glyph g)
{
    static const char16_t* const kinds[] = {u"down", u"up", u"check", u"dash"};
    // The resource system reads each folder where it lies, for as long as the program runs.
    static std::deque<QByteArray> held;
    static QSet<QString> made;
    const QString name = QStringLiteral("%1-%2").arg(kinds[int(g)], c.name(QColor::HexRgb).mid(1));
    const QString path = QStringLiteral(":/jxc-skin/%1.png").arg(name);
    if (made.contains(name)) return path;
    held.push_back(resourceFolder({{name + QStringLiteral(".png"), glyphImage(c, g, 1)},
                                   {name + QStringLiteral("@2x.png"), glyphImage(c, g, 2)}}));
    if (QResource::registerResource(reinterpret_cast<const uchar*>(held.back().constData()), QStringLiteral("/jxc-skin")))
        made.insert(name);
    return path;
}

}  // namespace

double relLuminance(const QColor& c)
{
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relLuminance(a), lb = relLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString completeSkinSheet(const QString& sheet)
{
    // The corner where a grid's row numbers meet its column titles is a button of its own, left in
    // the platform's light colour unless it is drawn like the titles.
    const QString section = ruleFor(sheet, QLatin1StringView("QHeaderView::section")).trimmed();
    const QString corner =
        section.isEmpty() ? QString() : QStringLiteral("\nQTableCornerButton::section { %1 }\n").arg(section);
    const FieldColours c = fieldColours(sheet);
    if (!c.text.isValid()) return sheet + corner;
    const QColor line = c.border.isValid() ? c.border : c.text;
    const QColor ground = c.background.isValid() ? c.background : QColor(Qt::white);
    // Disabled arrows and marks take the border colour: visible, and plainly not for use.
    const QString rules = QStringLiteral(R"(
/* shared by every skin */
QComboBox::drop-down, QDateTimeEdit::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 18px; border: none; border-left: 1px solid %1; background: transparent; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: padding; width: 18px; border: none; border-left: 1px solid %1; background: transparent; }
QAbstractSpinBox::up-button { subcontrol-position: top right; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; }
QComboBox::drop-down:hover, QDateTimeEdit::drop-down:hover, QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: rgba(128,128,128,48); }
QAbstractSpinBox::up-button:pressed, QAbstractSpinBox::down-button:pressed { background: rgba(128,128,128,96); }
QComboBox::down-arrow, QDateTimeEdit::down-arrow, QAbstractSpinBox::down-arrow { image: url(%2); width: 10px; height: 10px; }
QAbstractSpinBox::up-arrow { image: url(%3); }
QAbstractSpinBox::up-arrow, QAbstractSpinBox::down-arrow { width: 8px; height: 8px; }
QDateTimeEdit[calendarPopup="true"]::down-arrow { width: 10px; height: 10px; }
QComboBox::down-arrow:disabled, QDateTimeEdit::down-arrow:disabled, QAbstractSpinBox::down-arrow:disabled { image: url(%4); }
QAbstractSpinBox::up-arrow:disabled { image: url(%5); }
)");
    // Check boxes, on their own and in grid cells, and radio buttons drawn like the fields: the
    // platform draws their frame from the window colour, which in a dark skin leaves an empty box
    // invisible and a chosen radio button hard to tell from the other.
    const QString checks = QStringLiteral(R"(
QCheckBox::indicator, QAbstractItemView::indicator { width: 13px; height: 13px; border: 1px solid %1; border-radius: 2px; background: %2; }
QCheckBox::indicator:hover, QAbstractItemView::indicator:hover { border-color: %3; }
QCheckBox::indicator:checked, QAbstractItemView::indicator:checked { image: url(%4); }
QCheckBox::indicator:indeterminate, QAbstractItemView::indicator:indeterminate { image: url(%5); }
QCheckBox::indicator:checked:disabled, QAbstractItemView::indicator:checked:disabled { image: url(%6); }
QCheckBox::indicator:focus { border: 2px solid %7; width: 11px; height: 11px; }
QRadioButton::indicator { width: 13px; height: 13px; border: 1px solid %1; border-radius: 7px; background: %2; }
QRadioButton::indicator:hover { border-color: %3; }
QRadioButton::indicator:checked { background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 %3, stop:0.5 %3, stop:0.6 %2, stop:1 %2); }
QRadioButton::indicator:focus { border: 2px solid %7; width: 11px; height: 11px; border-radius: 7px; }
)");
    // The box's frame halfway between border and text: an empty box must be seen at a glance.
    const QColor frame = QColor::fromRgbF((line.redF() + c.text.redF()) / 2, (line.greenF() + c.text.greenF()) / 2,
                                          (line.blueF() + c.text.blueF()) / 2);
    // Scroll bars, flat in the fields' colours: the platform's own stay light in a dark skin.
    const QColor handleHover = QColor::fromRgbF((frame.redF() + c.text.redF()) / 2, (frame.greenF() + c.text.greenF()) / 2,
                                                (frame.blueF() + c.text.blueF()) / 2);
    const QString bars = QStringLiteral(R"(
QScrollBar:horizontal { height: 12px; background: %1; border: none; margin: 0px; }
QScrollBar:vertical { width: 12px; background: %1; border: none; margin: 0px; }
QScrollBar::handle { background: %2; border-radius: 4px; margin: 2px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %3; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)").arg(ground.name(), frame.name(), handleHover.name());
    // Plain lists (a file dialog's places, a completer's popup) on the fields' ground, unless the skin
    // draws them itself: left alone they stay white under the skin's light text.
    const QString lists = ruleFor(sheet, QLatin1StringView("QListView")).isEmpty()
                              ? QStringLiteral("QListView { background: %1; color: %2; }\n").arg(ground.name(), c.text.name())
                              : QString();
    // The control that has the focus is marked in every skin: a keyboard-only clerk must see where
    // the next key goes. Fields carry the skin's own focus colour; buttons and lists get it too, a
    // list's current cell a dashed frame that reads on the selection colour (which the frame's own
    // rule would otherwise paint over with the list's ground), a tab bar its current page.
    const QString view = ruleFor(sheet, QLatin1StringView("QTableView"));
    static const QRegularExpression selBg(QStringLiteral(R"((?:^|;)\s*selection-background-color\s*:\s*(#[0-9a-fA-F]{3,8}|[a-z]+))"));
    const QColor selection(selBg.match(view).captured(1));
    const QColor mark = c.focus.isValid() && contrastRatio(c.focus, ground) >= 3.0 ? c.focus : c.text;
    QColor cellMark = c.text;
    if (selection.isValid()) {
        for (const QColor& k : {ground, c.text, QColor(Qt::black), QColor(Qt::white)}) {
            if (contrastRatio(k, selection) > contrastRatio(cellMark, selection)) cellMark = k;
        }
    }
    // A dialog's default button (the one Enter presses) keeps a mark of its own, in the boxes' frame
    // colour, or the text's where that is near the focus colour: the skins draw it in their focus
    // colour, and a dialog then showed two focus frames, one on a button the focus is not on.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) <= 48;
    };
    const QColor defaultMark = near(frame, mark) ? c.text : frame;
    const QString focus = QStringLiteral(R"(
QPushButton:default:!focus { border: 1px solid %3; }
QPushButton:focus { border: 2px solid %1; }
QToolButton:focus { border-color: %1; }
QAbstractItemView:focus { border: 2px solid %1; }
QAbstractItemView::item:focus { border: 1px dashed %2; }
QAbstractItemView::item:selected:focus { background: palette(highlight); color: palette(highlighted-text); }
QTabBar::tab:selected:focus { border-top: 2px solid %1; border-left-color: %1; border-right-color: %1; }
)").arg(mark.name(), cellMark.name(), defaultMark.name());
    // Disabled menu items and check boxes in the frame colour, unless the skin says otherwise: a
    // sheet's "QWidget { color: … }" gives every state one colour, and a menu command that cannot
    // be used yet looked like one that can.
    QString disabled;
    if (ruleFor(sheet, QLatin1StringView("QMenu::item:disabled")).isEmpty())
        disabled += QStringLiteral("QMenu::item:disabled { color: %1; }\n").arg(frame.name());
    if (ruleFor(sheet, QLatin1StringView("QCheckBox:disabled")).isEmpty())
        disabled += QStringLiteral("QCheckBox:disabled { color: %1; }\n").arg(frame.name());
    // Progress bars (backup, restore) framed and grounded like the fields, filled in the skin's
    // selection colour: the platform's own bar stays a white strip in a dark skin.
    const QColor fill = selection.isValid() && contrastRatio(selection, ground) >= 1.5 ? selection : mark;
    const QString progress = ruleFor(sheet, QLatin1StringView("QProgressBar")).isEmpty()
                                 ? QStringLiteral("QProgressBar { background: %1; border: 1px solid %2; border-radius: 3px; "
                                                  "color: %3; text-align: center; min-height: 16px; }\n"
                                                  "QProgressBar::chunk { background: %4; border-radius: 2px; }\n")
                                       .arg(ground.name(), line.name(), c.text.name(), fill.name())
                                 : QString();
    // Texts a window marks for attention (property alert = true: a count to check, the goods it is
    // for) in a red that reads on the skin's ground: the light skins' deep red is lost on a dark one.
    // A hint beside a list (property notice = true) in a blue read alike.
    const bool dark = relLuminance(ground) < 0.18;
    const QString alert = QStringLiteral("*[alert=\"true\"] { color: %1; }\n*[notice=\"true\"] { color: %2; }\n")
                              .arg(dark ? QStringLiteral("#ff6b60") : QStringLiteral("#d01010"),
                                   dark ? QStringLiteral("#6ea8ff") : QStringLiteral("#1e50c8"));
    const auto file = glyphFile;
    return sheet +
           rules.arg(line.name(), file(c.text, Glyph::Down), file(c.text, Glyph::Up), file(line, Glyph::Down),
                     file(line, Glyph::Up)) +
           checks.arg(frame.name(), ground.name(), c.text.name(), file(c.text, Glyph::Check), file(c.text, Glyph::Dash),
                      file(line, Glyph::Check))
               .arg(c.focus.isValid() ? c.focus.name() : c.text.name()) +
           bars + lists + disabled + progress + alert + corner + focus;
}

}  // namespace jxc::ui
