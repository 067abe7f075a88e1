// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"

#include "recordcontroller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

namespace {
QString fixtureRoot;
// One program per record count, kept for the whole run. The map has static storage and would
// outlive the QApplication in main, so releaseShared() has to empty it before main returns.
std::map<int, std::unique_ptr<BenchProgram>> sharedPrograms;
} // namespace

void PairedRatios::add(double a, double b)
{
    // A pair whose second time is zero or negative is dropped, so it neither divides by zero nor
    // counts in the median.
    if (b > 0)
        m_ratios.push_back(a / b);
}

double PairedRatios::median() const
{
    if (m_ratios.empty())
        return 0;
    std::vector<double> sorted = m_ratios;
    std::sort(sorted.begin(), sorted.end());
    const size_t half = sorted.size() / 2;
    // With 1, 2, 3 and 10, half is 2 and the result (2 + 3) / 2 = 2.5; with 1, 2 and 10, half is 1
    // and the result 2.
    return sorted.size() % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
}

// The wall time in seconds, starting the process included, or -1 when iconv fails, so callers must
// test the sign before using it.
double timeIconv(const QString& path, bool toCodePage)
{
    // Towards CP932, -c leaves out the characters that code page cannot hold.
    const QStringList arguments =
        toCodePage ? QStringList{QStringLiteral("-c"), QStringLiteral("-f"),    QStringLiteral("UTF-8"),
                                 QStringLiteral("-t"), QStringLiteral("CP932"), path}
                   : QStringList{QStringLiteral("-f"), QStringLiteral("CP932"), QStringLiteral("-t"),
                                 QStringLiteral("UTF-8"), path};
    const auto start = std::chrono::steady_clock::now();
    QProcess iconv;
    iconv.setStandardOutputFile(QProcess::nullDevice());
    iconv.start(QStringLiteral("iconv"), arguments);
    // The wait has no time limit; it also returns false when iconv could not be started.
    const bool converted =
        iconv.waitForFinished(-1) && iconv.exitStatus() == QProcess::NormalExit && iconv.exitCode() == 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return converted ? seconds : -1;
}

bool enterBenchDirectory(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return false;
    }
    // Set before the caller makes its QApplication, which picks the platform as it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return false;
    }
    return true;
}

namespace BenchFixtures {

void setRoot(const QString& root)
{
    fixtureRoot = root;
}

QString path(int records)
{
    const QString file =
        QDir(fixtureRoot).filePath(QStringLiteral("%1/%2").arg(records).arg(RecordController::DataFileName));
    return QFile::exists(file) ? file : QString();
}

QString csvPath(int records)
{
    const QString file = QDir(fixtureRoot).filePath(QStringLiteral("%1/morvane.csv").arg(records));
    return QFile::exists(file) ? file : QString();
}

} // namespace BenchFixtures

BenchWorkDir::BenchWorkDir(int records)
{
    const QString fixture = BenchFixtures::path(records);
    if (fixture.isEmpty()) {
        m_error = QStringLiteral("no fixture of %1 records under --fixtures").arg(records);
        return;
    }
    // Benchmarks save and remove records, so they work on a copy and the fixture stays as it was.
    if (!QFile::copy(fixture, m_dir.filePath(RecordController::DataFileName))) {
        m_error = QStringLiteral("cannot copy %1").arg(fixture);
        return;
    }
    m_valid = true;
}

QString BenchWorkDir::dataFile() const
{
    return m_dir.filePath(RecordController::DataFileName);
}

BenchProgram::BenchProgram(int records) : m_work(records)
{
    if (!m_work.isValid()) {
        m_error = m_work.error();
        return;
    }
    const WorkingDirectory here(m_work.path());
    m_frame = std::make_unique<MainWindow>(m_boxes);
    m_frame->setQuitHandler([] {});
    if (!m_frame->load()) {
        m_error = QStringLiteral("startup failed: %1").arg(m_boxes.shown.join(QLatin1Char(' ')));
        return;
    }
    m_frame->show();
    QCoreApplication::processEvents();
    // Even after a successful load, a message shown during startup counts as an error.
    if (!m_boxes.shown.isEmpty())
        m_error = QStringLiteral("unexpected message: %1").arg(m_boxes.shown.join(QLatin1Char(' ')));
}

BenchProgram::~BenchProgram()
{
    // The frame was given m_boxes, so it goes first, whatever the order of the members.
    m_frame.reset();
}

BenchProgram& BenchProgram::shared(int records)
{
    // A new count gets an empty pointer here, filled just below. A program that failed to start is
    // kept as well, and later callers get its error without another try.
    std::unique_ptr<BenchProgram>& program = sharedPrograms[records];
    if (!program)
        program = std::make_unique<BenchProgram>(records);
    return *program;
}

void BenchProgram::releaseShared()
{
    sharedPrograms.clear();
}
