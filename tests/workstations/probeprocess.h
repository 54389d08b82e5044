#pragma once
// A workstation process (probe/probe.cpp) on a test's program folder, stepped through its standard
// input one line at a time.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace jxc::test {

struct ProbeProcess {
    std::unique_ptr<QProcess> p = std::make_unique<QProcess>();
    ProbeProcess() = default;
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;
    ~ProbeProcess()
    {
        if (p->state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(p->processId()), SIGCONT);
            p->kill();
            p->waitForFinished(5000);
        }
    }

    // Starts it on the program folder `folder` with `args` after it; it must say "ready".
    void start(const QString& folder, const QStringList& args)
    {
        p->start(QStringLiteral(JXC_WORKSTATION_PROBE), QStringList{folder} + args);
        ASSERT_TRUE(p->waitForStarted());
        ASSERT_EQ(line(), QStringLiteral("ready"));
    }
    QString line(int ms = 90000)
    {
        while (!p->canReadLine()) {
            if (!p->waitForReadyRead(ms)) return QStringLiteral("(silent) ") + QString::fromUtf8(p->readAllStandardError());
        }
        return QString::fromUtf8(p->readLine()).trimmed();
    }
    // Lets it do its next step and returns what it said.
    QString step(int ms = 90000)
    {
        p->write("\n");
        p->waitForBytesWritten();
        return line(ms);
    }
    bool stopped() const
    {
        // The state letter after the name in brackets: T when stopped.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(p->processId()));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray s = stat.readAll();
        const qsizetype close = s.lastIndexOf(')');
        return close > 0 && s.mid(close + 2, 1) == "T";
    }
};

}  // namespace jxc::test
