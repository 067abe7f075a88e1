// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "mainwindow.h"
#include "program.h"
#include "scriptedmessageboxes.h"
#include "searchresultsmodel.h"
#include "searchwindow.h"
#include "windowsupport.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// The process's resident set now, from /proc/self/statm.
long residentKiB()
{
    long size = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

} // namespace

// bench_searchmemory DIR: the program started in DIR, then the search window opened and "a" (a letter in most fields)
// typed once the startup is idle. Prints "rss_started_kib=... rss_searched_kib=... matches=...".
int main(int argc, char* argv[])
{
    if (!enterBenchDirectory(argc, argv))
        return 2;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindara"));
    ScriptedMessageBoxes messages;

    long started = -1;
    long searched = -1;
    int matches = -1;
    const auto searchOnce = [&] {
        MainWindow* frame = findFrame();
        started = residentKiB();
        // As the user does: Ctrl+F, then a letter once the window has read what it needs.
        frame->showSearch();
        QCoreApplication::processEvents();
        SearchWindow* window = frame->searchWindow();
        SearchResultsModel* model = window->model();
        QEventLoop loop;
        QObject::connect(model, &SearchResultsModel::searchFinished, &loop, &QEventLoop::quit);
        window->queryField()->setText(QStringLiteral("a"));
        if (model->isSearching())
            loop.exec();
        QCoreApplication::processEvents();
        searched = residentKiB();
        matches = model->matchCount();
        QCoreApplication::exit(0);
    };
    bool posted = false;
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app,
        [&] {
            MainWindow* frame = posted ? nullptr : findFrame();
            if (!frame || !frame->isVisible())
                return;
            posted = true;
            QTimer::singleShot(0, &app, searchOnce);
        },
        Qt::DirectConnection);
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
    const int result = runProgram(messages);
    std::printf("rss_started_kib=%ld rss_searched_kib=%ld matches=%d\n", started, searched, matches);
    return result == 0 && searched > 0 ? 0 : 1;
}
