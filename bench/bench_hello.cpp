// SPDX-License-Identifier: GPL-2.0-or-later
#include "fonts.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>

// bench_hello: the reference for the program's start, a bare Qt Widgets window with one label, from main until it
// has been painted and the event loop is first idle. Prints "startup_ms=...", as bench_startup does.
// "bench_hello faces": the same window, its label in the card's Mincho face with Japanese and Italian text and a
// second one in the table's Gothic face, to tell what the faces alone cost.
int main(int argc, char* argv[])
{
    const auto begin = std::chrono::steady_clock::now();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool faces = argc > 1 && qstrcmp(argv[1], "faces") == 0;
    QWidget label;
    auto* layout = new QVBoxLayout(&label);
    if (faces) {
        Fonts::installSubstitutions();
        auto* card = new QLabel(QStringLiteral("直説法（現在） parlare parlò"));
        card->setFont(Fonts::mincho(9));
        auto* table = new QLabel(QStringLiteral("活用一覧表 番号"));
        table->setFont(Fonts::pGothic(9));
        layout->addWidget(card);
        layout->addWidget(table);
    } else {
        layout->addWidget(new QLabel(QStringLiteral("Hello, world")));
    }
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
