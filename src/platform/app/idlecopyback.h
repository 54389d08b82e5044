#pragma once
// Keeps a set's file whole while the program is open. A file set writes its commits into the log
// beside it first; until they are copied back, the file alone (copied to a stick, mailed, backed
// up by a tool that takes only it) lacks them. The copy costs the disk's syncs, so it is not made
// inside a command: each commit of the connection starts a short wait, and when the program has
// been idle that long, what the log holds is copied back. A copy that another reader held back
// (another workstation in the middle of a read) is tried again a few times.
//
// The wait is a timer of the thread that made this, so the copy runs only while that thread's
// event loop is idle; a program without an event loop never copies here (its connection's close
// does). Nothing happens on a server, which has no such file.

#include "platform/db/connection.h"

#include <QTimer>

namespace jxc::cmd {

class IdleCopyBack {
public:
    explicit IdleCopyBack(db::Connection& c);
    ~IdleCopyBack();
    IdleCopyBack(const IdleCopyBack&) = delete;
    IdleCopyBack& operator=(const IdleCopyBack&) = delete;

    // How long the program has to be idle after a commit before the copy (1 s by default).
    void setIdleTime(int ms) { timer_.setInterval(ms); }
    // A copy is waiting for the program to be idle.
    bool pending() const { return timer_.isActive(); }

private:
    void arm();
    void copy();

    db::Connection& c_;
    QTimer timer_;
    int tries_ = 0;
};

}  // namespace jxc::cmd
