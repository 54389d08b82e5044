#pragma once
// Where the camera dialog gets its pictures: a small source interface, so that the dialog runs
// the same with the platform's camera (Qt Multimedia) and with a fake one in tests. A source that
// finds no device is in the "failed" state: the dialog then never switches it on.

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace jxc {

class CameraSource : public QObject {
    Q_OBJECT
public:
    ~CameraSource() override = default;
    // False: no usable camera (the failed state).
    virtual bool available() const = 0;
    // The live picture, shown in the dialog; nullptr when the source has none.
    virtual QWidget* viewfinder(QWidget* parent) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Takes a picture: captured() or failed() follows (at once or later).
    virtual void capture() = 0;

Q_SIGNALS:
    void captured(const QImage& image);
    void failed();
};

// Makes the source the camera dialog uses; tests install one that makes a fake. Empty restores
// the platform's camera.
using CameraSourceFactory = std::function<std::unique_ptr<CameraSource>()>;
void setCameraSourceFactory(CameraSourceFactory f);
std::unique_ptr<CameraSource> makeCameraSource();

}  // namespace jxc
