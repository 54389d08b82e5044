/*
 * Keeps an INI file in memory as an ordered list of sections with ordered entries, and turns it
 * into text and back. load() empties the list, then picks a reader by the marker line; both
 * readers store through setValue(), so a repeated section is merged and a repeated name keeps its
 * last value. save() writes the list in its order. Comment lines are skipped on reading, so a save
 * leaves only the marker.
 */
#include "platform/win/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QSettings>

namespace jxc::win {

namespace {

// The first line of every file we write; a file without it was written by QSettings.
constexpr QLatin1StringView kMarker("; UTF-8; names as written; % = ] and line breaks as %25 %3D %5D %0A");

QString hex(QChar c) { return QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper(); }

enum class Part { Section, Name, Value };

// Escapes what parse() would take for syntax in that part, and '%' everywhere, so that unescape()
// gives back the same text: "50%" is written "50%25".
QString escape(const QString& s, Part part)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const bool edge = i == 0 || i == s.size() - 1;
        bool enc = c == u'%' || c == u'\n' || c == u'\r';
        // A name opens its line: ';' or '#' there would make it a comment, '[' possibly a header.
        // A value may hold a bare '=', since parse() splits at the first one.
        if (part == Part::Name) enc = enc || c == u'=' || (i == 0 && (c == u';' || c == u'#' || c == u'['));
        if (part == Part::Section) enc = enc || c == u']';
        // The reader trims each line and each side of '='; spaces there are kept by escaping them.
        if (edge && (c == u' ' || c == u'\t')) enc = true;
        out += enc ? hex(c) : QString(c);
    }
    return out;
}

QString unescape(QStringView s)
{
    if (!s.contains(u'%')) return s.toString();
    return QString::fromUtf8(QByteArray::fromPercentEncoding(s.toUtf8()));
}

}  // namespace

bool IniFile::load(const QString& path)
{
    sections_.clear();
    QFile f(path);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);  // a byte-order mark left by an editor
    // A blank file has no marker either, but counts as empty, not as the old format.
    if (!text.startsWith(kMarker) && !text.trimmed().isEmpty()) return loadOldFormat(path);
    parse(text);
    return true;
}

void IniFile::parse(const QString& text)
{
    QString section;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = unescape(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        // Trimmed before unescaping, so that an escaped edge space survives: "a%3Db = %20x=y"
        // gives the name "a=b" and the value " x=y".
        setValue(section, unescape(line.left(eq).trimmed()), unescape(line.mid(eq + 1).trimmed()));
    }
}

// QSettings wrote each name percent-encoded by us and escaped again by itself ('%' → "%25"), so
// "/opt/jxc" stands in the file as "%252Fopt%252Fjxc". QSettings undoes its own layer; we undo ours.
bool IniFile::loadOldFormat(const QString& path)
{
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return false;
    const auto decode = [](const QString& n) { return QString::fromUtf8(QByteArray::fromPercentEncoding(n.toUtf8())); };
    for (const QString& group : s.childGroups()) {
        s.beginGroup(group);
        // Only names carry our percent layer; a value is taken as QSettings gives it.
        for (const QString& key : s.childKeys()) setValue(decode(group), decode(key), s.value(key).toString());
        s.endGroup();
    }
    // Read last, yet setValue() puts the nameless section in front, where save() needs it.
    for (const QString& key : s.childKeys()) setValue(QString(), decode(key), s.value(key).toString());
    return true;
}

bool IniFile::save(const QString& path) const
{
    QString text = QString(kMarker) + QLatin1Char('\n');
    for (const Section& sec : sections_) {
        text += QLatin1Char('\n');
        // Values outside any section come first (setValue keeps them there) and need no header.
        if (!sec.name.isEmpty()) text += QLatin1Char('[') + escape(sec.name, Part::Section) + QLatin1String("]\n");
        for (const Entry& e : sec.entries) {
            text += escape(e.name, Part::Name) + QLatin1Char('=') + escape(e.data, Part::Value) + QLatin1Char('\n');
        }
    }
    // commit() moves the new file over the old one and returns false if an earlier write failed,
    // so write() is not checked on its own.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text.toUtf8());
    return f.commit();
}

// `found` tells a value stored empty from a missing one; both return an empty string.
QString IniFile::value(const QString& section, const QString& name, bool* found) const
{
    if (found) *found = false;
    const Section* sec = find(section);
    if (!sec) return {};
    for (const Entry& e : sec->entries) {
        if (e.name != name) continue;
        if (found) *found = true;
        return e.data;
    }
    return {};
}

void IniFile::setValue(const QString& section, const QString& name, const QString& data)
{
    Section* sec = find(section);
    if (!sec) {
        // Values outside any section belong at the top, before the first "[...]" line.
        if (section.isEmpty()) sections_.prepend({section, {}});
        else sections_.append({section, {}});
        sec = find(section);
    }
    for (Entry& e : sec->entries) {
        if (e.name == name) {
            e.data = data;
            return;
        }
    }
    sec->entries.append({name, data});
}

QList<QString> IniFile::sections() const
{
    QList<QString> out;
    for (const Section& s : sections_) out.append(s.name);
    return out;
}

QList<QString> IniFile::names(const QString& section) const
{
    QList<QString> out;
    if (const Section* s = find(section)) {
        for (const Entry& e : s->entries) out.append(e.name);
    }
    return out;
}

// Exact match, case included. The pointer leads into sections_ and must not be kept once a section
// is added or the list cleared.
IniFile::Section* IniFile::find(const QString& section)
{
    for (Section& s : sections_) {
        if (s.name == section) return &s;
    }
    return nullptr;
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    return const_cast<IniFile*>(this)->find(section);
}

}  // namespace jxc::win
