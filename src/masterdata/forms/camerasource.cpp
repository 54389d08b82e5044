/*
 * Supplies still pictures from a camera behind the CameraSource interface. makeCameraSource uses
 * the factory that was set, or else the Qt Multimedia source. Callers place the viewfinder, start
 * the camera and request a capture; the result arrives as a captured or failed signal.
 */
#include "masterdata/forms/camerasource.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoWidget>

namespace jxc {

namespace {

// The first video input of the machine through Qt Multimedia.
class QtCameraSource : public CameraSource {
public:
    QtCameraSource()
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        // Without a device both pointers stay null: available() is false, and start() and stop()
        // do nothing.
        if (device.isNull()) return;
        camera_ = std::make_unique<QCamera>(device);
        capture_ = std::make_unique<QImageCapture>();
        session_.setCamera(camera_.get());
        session_.setImageCapture(capture_.get());
        connect(capture_.get(), &QImageCapture::imageCaptured, this,
                [this](int, const QImage& image) { Q_EMIT captured(image); });
        connect(capture_.get(), &QImageCapture::errorOccurred, this, [this] { Q_EMIT failed(); });
        // The flag is not reset, so after a camera error each capture() answers with failed.
        connect(camera_.get(), &QCamera::errorOccurred, this, [this] { failed_ = true; });
    }
    bool available() const override { return camera_ && !failed_; }
    QWidget* viewfinder(QWidget* parent) override
    {
        if (!available()) return nullptr;
        auto* view = new QVideoWidget(parent);
        session_.setVideoOutput(view);
        return view;
    }
    void start() override
    {
        if (camera_) camera_->start();
    }
    void stop() override
    {
        if (camera_) camera_->stop();
    }
    void capture() override
    {
        // available() comes first because it guarantees that capture_ is not null.
        if (!available() || !capture_->isReadyForCapture()) {
            Q_EMIT failed();
            return;
        }
        capture_->capture();
    }

private:
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QImageCapture> capture_;
    // Declared after the camera and the capture, so it is destroyed before them.
    QMediaCaptureSession session_;
    bool failed_ = false;
};

CameraSourceFactory& factory()
{
    static CameraSourceFactory f;
    return f;
}

}  // namespace

void setCameraSourceFactory(CameraSourceFactory f) { factory() = std::move(f); }

std::unique_ptr<CameraSource> makeCameraSource()
{
    if (factory()) return factory()();
    return std::make_unique<QtCameraSource>();
}

}  // namespace jxc
