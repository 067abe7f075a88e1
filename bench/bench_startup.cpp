// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "cardwindow.h"
#include "mainwindow.h"
#include "program.h"
#include "scriptedmessageboxes.h"
#include "tablewindow.h"
#include "windowsupport.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Notes every widget that has been painted.
class PaintWatch : public QObject {
public:
    QSet<const QObject*> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// bench_startup DIR: the program's start in DIR, from main to the frame shown with the table filled and the event
// loop first idle. Prints "startup_ms=... peak_rss_kib=... records=...".
int main(int argc, char* argv[])
{
    const auto begin = std::chrono::steady_clock::now();
    if (!enterBenchDirectory(argc, argv))
        return 2;

    // As the program's own main does, with message boxes that answer at once.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindara"));
    ScriptedMessageBoxes messages;

    PaintWatch paints;
    app.installEventFilter(&paints);
    double elapsedMs = -1;
    int records = -1;
    int rows = -1;
    // The first time the event loop would wait with the grid painted (on an empty file the table is an icon and the
    // card is what shows), every event of the startup has been handled.
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app,
        [&] {
            MainWindow* frame = elapsedMs < 0 ? findFrame() : nullptr;
            if (!frame || !frame->isVisible())
                return;
            TableWindow* table = frame->table();
            const QObject* shown =
                table->isMinimized() ? static_cast<QObject*>(frame->card()) : table->grid()->viewport();
            if (!paints.painted.contains(shown))
                return;
            elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            records = frame->controller().recordCount();
            rows = table->rowCount();
            QCoreApplication::exit(0);
        },
        Qt::DirectConnection);
    // Never wait for ever when the frame does not come up.
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
    const int result = runProgram(messages);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("startup_ms=%.3f peak_rss_kib=%ld records=%d rows=%d messages=%lld\n", elapsedMs, usage.ru_maxrss,
                records, rows, static_cast<long long>(messages.shown.size()));
    // The grid holds every record and the new-entry row; on an empty file the new record's row stands before it.
    return result == 0 && elapsedMs >= 0 && rows == records + 2 ? 0 : 1;
}
