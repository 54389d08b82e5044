/*
 * Shows the camera's viewfinder beside a still picture and stores a photo as picFileName plus
 * ".jpg". A capture answers through the camera's captured or failed signal, and only captured
 * fills shot_, the image btnSaveClick() writes. The path of the picture goes back in dlgValue.
 */
#include "masterdata/forms/spxxgl_pic.h"

#include "core/forms/uifont.h"
#include "core/handover.h"
#include "masterdata/forms/camerasource.h"
#include "masterdata/goodspicture.h"
#include "platform/app/messages.h"
#include "platform/ui/kit.h"
#include "platform/win/programdir.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace jxc {

TF_Spxxgl_Pic::TF_Spxxgl_Pic() : camera_(makeCameraSource())
{
    setWindowTitle(QStringLiteral("采集照片"));
    resize(660, 330);
    auto* lay = new QVBoxLayout(this);
    auto* pictures = new QHBoxLayout;
    cameraView = camera_->viewfinder(this);
    // Without a viewfinder a label takes its place, so cameraView is a widget in either case.
    if (!cameraView) {
        auto* none = new QLabel(QStringLiteral("未检测到摄像头"), this);
        none->setAlignment(Qt::AlignCenter);
        cameraView = none;
    }
    cameraView->setMinimumSize(300, 240);
    cameraView->setObjectName(QStringLiteral("cameraView"));
    pictures->addWidget(cameraView, 1);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumSize(300, 240);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    pictures->addWidget(Image1, 1);
    lay->addLayout(pictures, 1);
    auto* row = new ui::ButtonRow(this);
    btnShot = row->add(QStringLiteral("拍照"), this, &TF_Spxxgl_Pic::btnShotClick);
    btnSave = row->add(QStringLiteral("保存"), this, &TF_Spxxgl_Pic::btnSaveClick);
    btnExit = row->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    lay->addLayout(row);
    connect(camera_.get(), &CameraSource::captured, this, [this](const QImage& image) {
        // The full image is kept for saving; the label gets only a scaled copy.
        shot_ = image;
        showImage(image);
    });
    connect(camera_.get(), &CameraSource::failed, this, [] { ui::showInfo(QStringLiteral("不能拍照，请检查摄像头！")); });
}

// Repeats the stop in FormClose() for a window destroyed without being closed.
TF_Spxxgl_Pic::~TF_Spxxgl_Pic() { camera_->stop(); }

void TF_Spxxgl_Pic::showImage(const QImage& image)
{
    Image1->setPixmap(QPixmap::fromImage(image).scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TF_Spxxgl_Pic::FormActivate()
{
    applyUiFontSize(this);
    Image1->clear();
    shot_ = QImage();
    const QString existing = masterdata::goodsPicturePath(picFileName);
    if (!existing.isEmpty() && QFile::exists(existing)) {
        showImage(QImage(existing));
        // A picture already stored is handed back even if no new one is taken. It does not count
        // as a shot, so saving does not write it again.
        dlgValue = existing;
    }
    btnShot->setEnabled(false);
    if (camera_->available()) {
        camera_->start();
        btnShot->setEnabled(true);
    }
}

void TF_Spxxgl_Pic::FormClose() { camera_->stop(); }

void TF_Spxxgl_Pic::btnShotClick()
{
    // Asked again at the press, since the camera may have been unplugged after activation.
    if (!camera_->available()) {
        ui::showInfo(QStringLiteral("不能拍照，请检查摄像头！"));
        return;
    }
    camera_->capture();
}

void TF_Spxxgl_Pic::btnSaveClick()
{
    if (hasShot()) {
        const QString target = masterdata::goodsPicturePath(picFileName);
        win::WriteFailure failed;
        if (!target.isEmpty() && masterdata::savePicture(shot_, picFileName + QStringLiteral(".jpg"), &failed)) {
            // Changes only once the file is written; after a failed save dlgValue keeps its
            // earlier content and the window still closes.
            dlgValue = target;
        } else if (failed.failed()) {
            ui::showInfo(masterdata::pictureNotKeptText(target, failed, masterdata::PictureOf::CameraShot));
        }
    }
    closeForm();
}

}  // namespace jxc
