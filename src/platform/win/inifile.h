#pragma once
// A small INI file whose section and value names are written as they are: registry keys with '\',
// value names that are file paths, Chinese text. Only the characters that would break a line of the
// file are escaped, as %XX: '%' itself, line breaks, '=' in a name, ']' in a section, and spaces or a
// comment mark at the edge of a name or value. Files written before this format (by QSettings, with
// every name percent-encoded twice) are still read, and are rewritten readably on the next save.

#include <QList>
#include <QString>

namespace jxc::win {

class IniFile {
public:
    // Reads `path`. A missing file is an empty one; false only when an existing file cannot be read.
    bool load(const QString& path);
    // Writes every section atomically (the old file stays whole when the write fails).
    bool save(const QString& path) const;

    QString value(const QString& section, const QString& name, bool* found = nullptr) const;
    void setValue(const QString& section, const QString& name, const QString& data);
    QList<QString> sections() const;
    QList<QString> names(const QString& section) const;

private:
    struct Entry {
        QString name;
        QString data;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    void parse(const QString& text);
    bool loadOldFormat(const QString& path);

    QList<Section> sections_;
};

}  // namespace jxc::win
