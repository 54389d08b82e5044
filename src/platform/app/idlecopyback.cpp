#include "platform/app/idlecopyback.h"

#include "platform/app/progress.h"

#include <QCoreApplication>
#include <QThread>

namespace jxc::cmd {

namespace {
// Another workstation's read seldom lasts longer than a few of these waits.
constexpr int kTries = 10;
}  // namespace

IdleCopyBack::IdleCopyBack(db::Connection& c) : c_(c)
{
    timer_.setSingleShot(true);
    timer_.setInterval(1000);
    QObject::connect(&timer_, &QTimer::timeout, [this] { copy(); });
    c_.setAfterCommit([this] { arm(); });
}

IdleCopyBack::~IdleCopyBack() { c_.setAfterCommit({}); }

void IdleCopyBack::arm()
{
    // A commit on another thread, or before the application exists, has no event loop to wait in.
    if (!QCoreApplication::instance() || QThread::currentThread() != timer_.thread()) return;
    if (c_.engine() != db::EngineKind::SQLite) return;
    tries_ = 0;
    timer_.start();  // each commit starts the wait again: the copy waits for the last of a run
}

void IdleCopyBack::copy()
{
    // A long step lets events run while it works: that is no idle program.
    if (progress::running()) {
        timer_.start();
        return;
    }
    // Not whole: inside a transaction (a window that lets events run during its command), or a
    // reader of an earlier state held the rest back. The work is safe in the log meanwhile.
    if (!c_.checkpoint() && ++tries_ < kTries) timer_.start();
}

}  // namespace jxc::cmd
