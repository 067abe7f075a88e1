#pragma once

#include "filesizelimit.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "program.h"
#include "recordcontroller.h"
#include "scriptedmessageboxes.h"
#include "typing.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <deque>
#include <functional>
#include <vector>

inline QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

inline QString cannotOpenMessage(const QString& reason)
{
    return QStringLiteral("morvane.dat を開けません。\n") + reason;
}

inline QString cannotWriteMessage(const QString& reason)
{
    return QStringLiteral("morvane.dat に書き込めません。\n") + reason;
}

// A field of plain ASCII as the file holds it.
inline QByteArray asciiField(const QByteArray& text)
{
    return text.left(20).leftJustified(20, ' ');
}

// Record n of the small fixtures: field k reads "r<n> f<k>".
inline QByteArray asciiRecord(int n)
{
    QByteArray bytes;
    for (int k = 0; k < 53; ++k)
        bytes += asciiField("r" + QByteArray::number(n) + " f" + QByteArray::number(k));
    return bytes;
}

inline QByteArray asciiRecords(int count)
{
    QByteArray bytes;
    for (int n = 1; n <= count; ++n)
        bytes += asciiRecord(n);
    return bytes;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything below a folder that a program could have created or changed: names, kinds, modes, owners, bytes.
inline QStringList snapshot(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString entry = QStringLiteral("%1 %2 %3 %4")
                            .arg(info.filePath().mid(folder.size()), info.isDir() ? QStringLiteral("dir") : "file")
                            .arg(int(info.permissions()), 0, 16)
                            .arg(info.ownerId());
        if (info.isFile())
            entry += QLatin1Char(' ') +
                     QString::fromLatin1(
                         QCryptographicHash::hash(readFile(info.filePath()), QCryptographicHash::Sha1).toHex()) +
                     QLatin1Char(' ') + QString::number(info.size());
        entries << entry;
    }
    entries.sort();
    return entries;
}

using Step = std::function<void(MainWindow&)>;

struct ProgramRun {
    int status = -1;
    int stepsRun = 0;
};

inline MainWindow* shownFrame()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<MainWindow*>(w); frame && frame->isVisible())
            return frame;
    }
    return nullptr;
}

// Runs the program's start and event loop in this process, as main does. Each step runs in a turn of the event
// loop of its own, on the frame once it is on screen; a program still running after the last step, or after a
// failed check, is ended by closing its frame.
inline ProgramRun runProgramWith(MessageBoxes& boxes, const std::vector<Step>& steps)
{
    ProgramRun run;
    QTimer next;
    next.setSingleShot(true);
    QObject::connect(&next, &QTimer::timeout, [&] {
        MainWindow* frame = shownFrame();
        if (!frame || !QTest::qWaitForWindowExposed(frame)) {
            next.start(10);
            return;
        }
        if (size_t(run.stepsRun) == steps.size() || QTest::currentTestFailed()) {
            frame->close();
            return;
        }
        steps[size_t(run.stepsRun++)](*frame);
        // A step that ended the program has closed the file; the loop is on its way out.
        if (frame->controller().isOpen())
            next.start(0);
    });
    next.start(0);
    run.status = runProgram(boxes);
    return run;
}
