#pragma once
// TF_Spxxgl_Pic2 ("图片查看"): shows a stored goods picture, picture/<picFileName>, where the name
// comes with or without ".jpg". Opened by the catalogue and by the sales and requisition line
// editors; freed after use.

#include "platform/ui/form.h"

class QLabel;
class QPushButton;

namespace jxc {

class TF_Spxxgl_Pic2 : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Pic2();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Pic2"); }

    void FormActivate() override;
    bool FormKeyDown(QKeyEvent* e) override;

    // The file the viewer shows for a picFileName ("" when the name is not a plain file name).
    static QString pictureFile(const QString& picFileName);

    QLabel* Image1 = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void showScaled();
    QPixmap* picture_ = nullptr;
};

}  // namespace jxc
