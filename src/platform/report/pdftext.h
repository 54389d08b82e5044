#pragma once
// The text layer of the PDFs the reports write. Qt's PDF writer maps each glyph back to text by
// the first code point that the font's character table lists for it; a glyph that several code
// points share then reads back as the lowest of them: 金 as the Kangxi radical ⾦ (U+2FA6), 胶 as
// U+3B35. Searching or copying such a PDF finds nothing. The map records which character each
// glyph was drawn for, and rewrites the PDF's glyph-to-text tables (ToUnicode) so that every glyph
// reads back as the character that was drawn.

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QString>

namespace jxc::report {

class PdfTextMap {
public:
    // Notes the glyphs `font` draws `text` with.
    void addText(const QFont& font, const QString& text);
    // The PDF with its ToUnicode tables mapping each recorded glyph to the character drawn;
    // anything it cannot read is returned as it came.
    QByteArray fix(const QByteArray& pdf) const;

private:
    struct Face {
        QRawFont raw;
        QHash<quint32, char32_t> drawn;  // glyph -> the character it was drawn for
    };
    char32_t drawnFor(const QByteArray& psName, char32_t shown) const;

    QHash<QByteArray, Face> faces_;     // PostScript name -> face
    QSet<QString> seen_;                // font key + character already noted
};

}  // namespace jxc::report
