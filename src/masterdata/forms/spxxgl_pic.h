#pragma once
// TF_Spxxgl_Pic ("采集照片"): takes a photo with the camera and stores it as picture/<picFileName>.jpg
// ("jxc" for an item that has no code yet); the stored path goes back in dlgValue. Without a
// camera "拍照" stays disabled. Freed after use.

#include "platform/ui/form.h"

#include <QImage>

#include <memory>

class QLabel;
class QPushButton;

namespace jxc {

class CameraSource;

class TF_Spxxgl_Pic : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Pic();
    ~TF_Spxxgl_Pic() override;
    QString className() const override { return QStringLiteral("TF_Spxxgl_Pic"); }

    void FormActivate() override;
    void FormClose() override;
    void btnShotClick();
    void btnSaveClick();

    QWidget* cameraView = nullptr;
    QLabel* Image1;
    QPushButton *btnShot, *btnSave, *btnExit;

    bool hasShot() const { return !shot_.isNull(); }

private:
    void showImage(const QImage& image);
    std::unique_ptr<CameraSource> camera_;
    QImage shot_;
};

}  // namespace jxc
