#pragma once
// "单据查询": the audited goods documents of every kind in a period in one list, the lines of the
// document under the cursor below it, and the print preview of a document. It never writes.

#include "platform/ui/form.h"
#include "posting/forms/viewdocument.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class TF_Djcx : public ui::Form {
    Q_OBJECT
public:
    TF_Djcx();
    QString className() const override { return QStringLiteral("TF_Djcx"); }

    void FormActivate() override;
    void FormClose() override;

    void btnSearchClick();
    void btn_ChaKanClick();
    // The lines of the document under the list's cursor.
    void loadLines();

    // How each kind of document is previewed, by the number's first two characters.
    static QList<DocumentPreview> previews();

    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    QPushButton* btnMenu = nullptr;
    QLineEdit* tKey = nullptr;
    QPushButton* btnSearch = nullptr;
    grid::DBGrid* cxGrid1 = nullptr;
    QWidget* RzPanel2 = nullptr;  // the lines panel
    QLabel* lblDj = nullptr;
    grid::DBGrid* cxGrid2 = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Exit = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

extern ui::FormInstance<TF_Djcx> F_Djcx;

}  // namespace jxc
