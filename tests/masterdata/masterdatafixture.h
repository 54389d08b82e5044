#pragma once
// An account set with its factory rows, operator "admin", 2 decimals and the clock at 2024-03-05;
// small builders for goods, draft rows and classes, and a failure injected into one statement.

#include "core/dbo.h"
#include "masterdata/forms/camerasource.h"
#include "platform/app/command.h"
#include "support/diskfaults.h"
#include "support/fixtures.h"

#include <QString>
#include <QVariant>

class QLineEdit;
class QWidget;

namespace jxc::test {

// A camera that is there (or not) and takes a plain picture, or fails to.
class FakeCamera : public CameraSource {
public:
    FakeCamera(bool there, bool shotFails) : there_(there), shotFails_(shotFails) {}
    bool available() const override { return there_; }
    QWidget* viewfinder(QWidget* parent) override;
    void start() override {}
    void stop() override {}
    void capture() override;

private:
    bool there_;
    bool shotFails_;
};

class MasterdataTest : public DataModuleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& c() { return currentDb(); }
    QString text(const QString& sql, const QVariantList& params = {});
    double real(const QString& sql, const QVariantList& params = {});
    qint64 count(const QString& sql, const QVariantList& params = {});

    // A stored goods item (code, barcode, unit) with nothing else.
    void storeGoods(const QString& sn, const QString& barcode = {}, const QString& unit = {});
    // Draft rows of an operator (default: the logged-in one).
    void draftUnit(const QString& unit, const QString& barcode, double factor, const QString& op = {});
    void draftBarcode(const QString& barcode, const QString& op = {});
    // A class row with the given key, parent and code.
    void storeClass(int key, int parent, const QString& sn, const QString& name = QStringLiteral("类"));

    // Throws from the n-th statement (counted from now) whose text starts with `prefix`.
    void failAt(const QString& prefix, int n = 1);

    // Runs a command answering its questions from `answers` in order.
    cmd::Outcome runWith(const cmd::Command& command, QList<bool> answers, QStringList* asked = nullptr);
};

// A key pressed on `w` (given the focus first), as the operator's keyboard would press it.
void sendKey(QWidget* w, int key, const QString& text = {});
// Types as a keyboard does, one character at a time.
void type(QLineEdit* e, const QString& text);

// The picture/ folder of the program as it fails on a clerk's machine: on a full disk, on a disk that
// only reads, or in a folder the system user may not write. `said` holds %1 for the picture folder
// and %2 for the system user; `words` are the system's own, in brackets after it.
struct FailingPictureFolder {
    const char* name;
    const char* said;
    const char* words;
};
void PrintTo(const FailingPictureFolder& f, std::ostream* os);
extern const FailingPictureFolder kPictureDiskFull, kPictureDiskReadOnly, kPictureFolderNotWritable;

// picture/ made a link onto the place that fails in the way `how` says; files may be put in it
// until fail() makes it fail (false where this machine cannot: the test then skips).
class FailingPictureFolderPlace {
public:
    explicit FailingPictureFolderPlace(const FailingPictureFolder& how);
    bool ready() const { return disk_.ready(); }
    // Links picture/ onto the place; false when it could not.
    bool link();
    bool fail();
    // The place taking files again, as once the administrator has seen to it; false where it cannot.
    bool heal();
    // The cause as the program says it, with the system's words.
    QString said() const;

private:
    FailingPictureFolder how_;
    SmallDisk disk_{1024};
    FolderOfAnother another_;
};

}  // namespace jxc::test
