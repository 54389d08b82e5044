#pragma once
// The report engine the printing windows call: a template loaded from `report/<name>.fr3`, report
// variables, data sets bound by name to queries, preparation into pages, a modal preview (zoom,
// pages, print, exports), direct printing with or without the print dialog, exports and the
// designer.
//
//   report::Report frxReport1;
//   frxReport1.loadFromFile(win::programPath(QStringLiteral("report/cgjh.fr3")));
//   frxReport1.clearVariables();
//   frxReport1.setVariable(QStringLiteral("comName"), companyName);   // a value, never an expression
//   frxReport1.setDataset(QStringLiteral("frxDBDataset1"), &F_DataModule->Q_GoodsPrin);
//   frxReport1.showReport();                                         // prepare + modal preview
//
// Variables are plain values: a value "[x]" or "'a'+b" prints as written.

#include "platform/report/template.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QPainter;
class QPrinter;

namespace jxc::db {
class Query;
}

namespace jxc::report {

// One drawn thing of a prepared page, in millimetres from the page's top left corner.
struct PageItem {
    enum class Kind { Text, Line, Rect, FilledRect, Image };
    Kind kind = Kind::Text;
    QRectF rect;  // Line: from topLeft to bottomRight
    QString text;
    QStringList lines;  // Text: the lines drawn, as preparation broke the text to fit its width
    QString fontFamily;
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    int flags = 0;           // Qt alignment and wrap flags
    QString frame;           // "LTRB" subset, for texts
    double lineWidth = 0.2;  // mm
    QImage image;
};

struct PreparedPage {
    std::vector<PageItem> items;
};

struct PreparedReport {
    double width = 210, height = 297;  // mm
    std::vector<PreparedPage> pages;
};

// Draws one prepared page on a painter whose device has the page's size; `dotsPerMm` maps
// millimetres to the device.
void paintPage(QPainter& p, const PreparedPage& page, double dotsPerMm);
// The page as an image at `dpi` dots per inch, on white.
QImage pageImage(const PreparedReport& r, int pageIndex, double dpi);

// Printing goes through this hook: it gets the printer set up for the report and whether the
// user is to be asked (the print dialog); it returns false when the user cancelled. The program's
// hook shows Qt's print dialog when asked; tests install their own and never open one.
using PrintHook = std::function<bool(QPrinter& printer, bool askUser)>;
void setPrintHook(PrintHook hook);  // an empty hook restores the program's

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    // Template -------------------------------------------------------------------------------
    // Clears the report, then loads the file. A missing file leaves an empty report and returns
    // false (the windows preview or print an empty report); a damaged file throws db::DbError.
    bool loadFromFile(const QString& path);
    // Writes the template to the file (the folder is created); throws db::DbError on failure.
    void saveToFile(const QString& path) const;
    // Saves back to fileName(), the template's own place in the program's report folder: a
    // failure's advice is for that folder (no other one can be chosen there).
    void saveInPlace() const;
    const QString& fileName() const { return fileName_; }
    Template& templ() { return templ_; }
    const Template& templ() const { return templ_; }
    void setTemplate(const Template& t) { templ_ = t; }
    void clear();

    // Variables: names compare without case. --------------------------------------------------
    void clearVariables() { vars_.clear(); }
    void setVariable(const QString& name, const QString& value);
    QString variable(const QString& name) const;
    bool hasVariable(const QString& name) const;
    QStringList variableNames() const;

    // Data sets: a name of the template bound to a query; its visible rows (the query's filter
    // applies) print, and `filter`, when given, narrows them further. Names compare without case.
    using RowFilter = std::function<bool(const db::Query&, int visibleRow)>;
    void setDataset(const QString& name, const db::Query* query, RowFilter filter = {});
    void removeDataset(const QString& name);
    void clearDatasets() { sets_.clear(); }
    QStringList datasetNames() const;

    // Preparing and showing -------------------------------------------------------------------
    // Lays the template out over the data into pages.
    void prepareReport();
    const PreparedReport& prepared() const { return prepared_; }
    int pageCount() const { return static_cast<int>(prepared_.pages.size()); }
    // Prepares and shows the modal preview.
    void showReport();
    // Shows the already prepared pages.
    void showPreparedReport();
    // Prepares and prints; with `showDialog` the print dialog is shown first. Returns false when
    // the user cancelled.
    bool print(bool showDialog = true);
    // Opens the designer on the template, modally; it saves back to fileName().
    void designReport();

    // Exports of the prepared pages (prepared first when nothing is). ---------------------------
    // Each throws db::DbError when the file cannot be written.
    void exportPdf(const QString& path);
    // One image per page: the first page into `path`, page n into "<base>_<n>.<suffix>". The
    // format follows the suffix (jpg, png). Returns the files written.
    QStringList exportImages(const QString& path, double dpi = 150);
    void exportHtml(const QString& path);
    void exportRtf(const QString& path);
    void exportXls(const QString& path);
    // The prepared content as lines of cells: every row of texts that share a top edge, left to
    // right (the text and table exports build on it).
    std::vector<std::vector<QString>> textRows() const;

private:
    struct Dataset {
        QString name;
        const db::Query* query = nullptr;
        RowFilter filter;
    };
    friend class Preparer;
    const Dataset* dataset(const QString& name) const;
    void ensurePrepared();
    // Pages first..last (0-based) as a PDF whose text reads back as drawn.
    void writePdf(const QString& path, int first, int last);

    Template templ_;
    QString fileName_;
    QMap<QString, QPair<QString, QString>> vars_;  // lower-case name -> (name, value)
    std::vector<Dataset> sets_;
    PreparedReport prepared_;
    bool isPrepared_ = false;
};

}  // namespace jxc::report
