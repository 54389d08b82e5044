#pragma once
// The modal preview of a prepared report: page navigation, zoom, print and the exports
// (PDF, XLS, RTF, HTML, JPEG).

#include "platform/ui/form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace jxc::report {

class Report;

class PreviewForm : public ui::Form {
    Q_OBJECT
public:
    enum class Export { Pdf, Xls, Rtf, Html, Jpeg };

    explicit PreviewForm(Report* report, QWidget* parent = nullptr);
    QString className() const override { return QStringLiteral("TF_ReportPreview"); }

    int page() const { return page_; }  // 0-based
    int pageCount() const;
    double zoom() const { return zoom_; }
    void showPage(int page);
    void setZoom(double zoom);  // 1.0 = actual size on screen
    void fitWidth();
    // The print button: the print dialog, then the pages.
    bool printReport();
    // The export menu: asks for the file through the dialog service; false when none was given.
    bool exportAs(Export kind);
    // Writes the export to `path`.
    void exportTo(Export kind, const QString& path);
    QLabel* pageView() const { return pageView_; }


protected:
    void showEvent(QShowEvent* e) override;

private:
    void render();
    Report* report_;
    int page_ = 0;
    double zoom_ = 1.0;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageView_ = nullptr;
    QLabel* lblPage_ = nullptr;
    QComboBox* comZoom_ = nullptr;
    bool shown_ = false;
};

}  // namespace jxc::report
