#include "cardwindow.h"
#include "fonts.h"
#include "instantmessageboxes.h"
#include "mainwindow.h"
#include "tablewindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTableView>
#include <QTimer>
#include <QTranslator>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Notes the first paint of a widget.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// bench_startup DIR: the program's startup in DIR, from main to the frame shown with the table filled and the event
// loop first idle. Prints "startup_ms=... peak_rss_kib=... records=...".
int main(int argc, char* argv[])
{
    const auto begin = std::chrono::steady_clock::now();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString dir = QString::fromLocal8Bit(argv[1]);

    // As the program's own main does.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindara"));
    Fonts::installSubstitutions();
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    if (!QDir::setCurrent(dir)) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return 2;
    }

    InstantMessageBoxes messages;
    MainWindow frame(messages);
    if (!frame.load()) {
        std::fprintf(stderr, "startup failed\n");
        return 1;
    }
    // The grid when the table comes up normal; on an empty file the table is an icon and the card is what shows.
    PaintWatch gridPaint;
    QWidget* shown =
        frame.table()->isMinimized() ? static_cast<QWidget*>(frame.card()) : frame.table()->grid()->viewport();
    shown->installEventFilter(&gridPaint);
    frame.show();

    // The first time the event loop would wait with the grid painted, every event of the startup has been handled.
    double elapsedMs = -1;
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app,
        [&] {
            if (elapsedMs >= 0 || !gridPaint.painted)
                return;
            elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            QCoreApplication::exit(0);
        },
        Qt::DirectConnection);
    // Never wait for ever when the frame does not come up.
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
    const int result = app.exec();

    const int rows = frame.table()->rowCount();
    const int records = frame.controller().RecordCount;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("startup_ms=%.3f peak_rss_kib=%ld records=%d rows=%d messages=%lld\n", elapsedMs, usage.ru_maxrss,
                records, rows, static_cast<long long>(messages.shown.size()));
    // The grid holds every record and the new-entry row; on an empty file the new record's row stands before it.
    if (result != 0 || !frame.isVisible() || rows != records + 2)
        return 1;
    return 0;
}
