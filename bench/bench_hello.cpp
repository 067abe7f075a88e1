// SPDX-License-Identifier: GPL-2.0-or-later
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <chrono>
#include <cstdio>

// bench_hello: the reference for the program's start, a bare Qt Widgets window with one label, from main until it
// has been painted and the event loop is first idle. Prints "startup_ms=...", as bench_startup does.
int main(int argc, char* argv[])
{
    const auto begin = std::chrono::steady_clock::now();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Hello, world"));
    bool painted = false;
    double elapsedMs = -1;
    struct PaintWatch : QObject {
        bool* painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                *painted = true;
            return false;
        }
    } watch;
    watch.painted = &painted;
    label.installEventFilter(&watch);
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app,
        [&] {
            if (!painted || elapsedMs >= 0)
                return;
            elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            QCoreApplication::exit(0);
        },
        Qt::DirectConnection);
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
    label.show();
    const int result = QApplication::exec();
    std::printf("startup_ms=%.3f\n", elapsedMs);
    return result == 0 && elapsedMs >= 0 ? 0 : 1;
}
