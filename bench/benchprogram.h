// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "mainwindow.h"
#include "scriptedmessageboxes.h"
#include "testsupport.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace BenchFixtures {
// The folder that holds <records>/morvane.dat for each fixture size; set from the command line.
void setRoot(const QString& root);
// The fixture file of that many records; empty when it is missing.
QString path(int records);
// The CSV beside it, as the export writes it; empty when it is missing.
QString csvPath(int records);
} // namespace BenchFixtures

// Two things timed in turn, A, B, A, B ...: the median of the ratios of each pair, so that a slow spell of a shared
// machine falls on both sides of a pair alike.
class PairedRatios {
public:
    void add(double a, double b);
    // 0 before the first pair.
    double median() const;

private:
    std::vector<double> m_ratios;
};

// Seconds of iconv over a file as a process, its output thrown away: the reference of what reads or writes the
// whole file. From the data file's code page to UTF-8, or with toCodePage from UTF-8 into it, leaving out what the
// code page cannot hold (-c). Negative when iconv failed.
double timeIconv(const QString& path, bool toCodePage = false);

// A process benchmark's start, "NAME DIR": the offscreen platform, DIR as the working directory. False, with the
// reason on standard error, when the arguments are wrong or DIR cannot be entered.
bool enterBenchDirectory(int argc, char* argv[]);

// A copy of a fixture in a directory of its own, so saves never touch the fixture and locks never meet.
class BenchWorkDir {
public:
    explicit BenchWorkDir(int records);

    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }
    QString dataFile() const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
    QString m_error;
};

// The whole program on a fixture: frame, card and table, started and shown.
class BenchProgram {
public:
    explicit BenchProgram(int records);
    ~BenchProgram();

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // One program per fixture size, kept for every benchmark and repetition: a startup costs far more than a run.
    static BenchProgram& shared(int records);
    // Before the application goes.
    static void releaseShared();

    MainWindow& frame() { return *m_frame; }
    RecordController& controller() { return m_frame->controller(); }
    VerbCollection& records() { return m_frame->records(); }

private:
    BenchWorkDir m_work;
    // No answers: every box is answered at once, OK or No.
    ScriptedMessageBoxes m_boxes;
    std::unique_ptr<MainWindow> m_frame;
    QString m_error;
};
