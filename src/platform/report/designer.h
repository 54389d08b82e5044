#pragma once
// The designer: an outline of the page, its bands and their objects; a property table for the
// selected element; a live preview of the first page over the report's data; saving back to the
// template's file.

#include "platform/report/template.h"
#include "platform/ui/form.h"

class QLabel;
class QTableWidget;
class QTreeWidget;

namespace jxc::report {

class Report;

class DesignerForm : public ui::Form {
    Q_OBJECT
public:
    explicit DesignerForm(Report* report, QWidget* parent = nullptr);
    QString className() const override { return QStringLiteral("TF_ReportDesigner"); }

    // The selection: the page (band -1), a band (object -1) or an object of a band.
    void select(int band, int object = -1);
    int selectedBand() const { return band_; }
    int selectedObject() const { return object_; }
    // The selected element's properties, as the property table shows them.
    QStringList propertyNames() const;
    QString property(const QString& name) const;
    // Sets a property of the selected element; false for an unknown name or a value it cannot
    // take. The outline and the preview follow.
    bool setProperty(const QString& name, const QString& value);

    void addBand(BandType type);
    void addObject(ObjectKind kind);  // to the selected band
    void deleteSelected();
    // Saves to the report's file (asking for one when it has none); false when none was given.
    bool save();
    bool isModified() const { return modified_; }

    QTreeWidget* outline() const { return tree_; }
    QTableWidget* properties() const { return props_; }
    QLabel* previewView() const { return preview_; }

    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void rebuildOutline();
    void rebuildProperties();
    void refreshPreview();
    Template& t();

    Report* report_;
    int band_ = -1;
    int object_ = -1;
    bool modified_ = false;
    bool filling_ = false;
    QTreeWidget* tree_ = nullptr;
    QTableWidget* props_ = nullptr;
    QLabel* preview_ = nullptr;
};

}  // namespace jxc::report
