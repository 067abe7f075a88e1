// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "fonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

int main(int argc, char* argv[])
{
    // The windows need a platform, and a benchmark must not need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // --fixtures=DIR is ours; everything else goes to Google Benchmark.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--fixtures=", 11) == 0)
            BenchFixtures::setRoot(QString::fromLocal8Bit(argv[i] + 11));
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    args.push_back(nullptr);

    QApplication app(count, args.data());
    QApplication::setApplicationName(QStringLiteral("Quindara"));
    Fonts::installSubstitutions();

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    BenchProgram::releaseShared();
    benchmark::Shutdown();
    return 0;
}
