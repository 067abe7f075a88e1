// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "driverprotocol.h"

#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <unistd.h>

// What a driver process showed: whether it ran at all, its exit status, its message boxes and windows.
struct Outcome {
    bool ran = false;
    int status = -1;
    QStringList messages;
    QStringList windows;
    QString whyNot;
};

// Root may write anything, so a driver that must meet the file permissions runs as nobody.
inline bool asNobody()
{
    return ::geteuid() == 0;
}

inline std::unique_ptr<QProcess> startDriver(const QString& folder, QString program, QStringList arguments = {},
                                             bool unprivileged = false)
{
    if (unprivileged && asNobody()) {
        arguments.prepend(program);
        arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups")} +
                    arguments;
        program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    }
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The messages these tests expect are the Japanese ones, whatever the locale of the machine that runs them.
    environment.insert(QStringLiteral("QUINDARA_LANGUAGE"), QStringLiteral("ja"));
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    return process;
}

// Waits until the driver has said what done tells; false when it ended or 30 seconds went by first.
template <typename Done> bool waitForReport(QProcess& process, Done done)
{
    for (int waited = 0; waited < 30000; waited += 50) {
        if (done(DriverReport::parse(process.peek(1 << 20))))
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(50);
    }
    return false;
}

// Ends the driver's input, which closes its frame, and collects what it showed.
inline Outcome finish(QProcess& process)
{
    Outcome outcome;
    process.closeWriteChannel();
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        outcome.whyNot = QStringLiteral("the driver did not end");
        return outcome;
    }
    const DriverReport report = DriverReport::parse(process.readAllStandardOutput());
    outcome.ran = report.started;
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.messages = report.messages;
    outcome.windows = report.windows;
    if (!outcome.ran)
        outcome.whyNot = QString::fromLocal8Bit(process.readAllStandardError());
    return outcome;
}
