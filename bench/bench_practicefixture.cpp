// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile.h"
#include "practicefixture.h"
#include "practicestore.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>

#include <cstdio>

// bench_practicefixture DATAFILE: writes the practice record beside the data file anew, every form of every record
// reviewed once, and prints "states=... seconds=... schema=...". "bench_practicefixture --schema" prints the
// schema's version alone, so that bench/run.py knows when a record it keeps was written by an older store.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATAFILE | --schema\n", argv[0]);
        return 2;
    }
    if (qstrcmp(argv[1], "--schema") == 0) {
        std::printf("schema=%d\n", PracticeStore::SchemaVersion);
        return 0;
    }
    const QString dataFile = QString::fromLocal8Bit(argv[1]);
    const QString path = PracticeStore::pathBeside(dataFile);
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    DataFile file;
    if (!file.open(dataFile)) {
        std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
        return 1;
    }
    const PracticeFixture::Filled filled = PracticeFixture::fill(
        [&](const PracticeFixture::Visit& visit) {
            return file.readRecords(1, DataFile::recordCount(file.length()), visit);
        },
        path, int(QDate::currentDate().toJulianDay()));
    if (!filled.error.isEmpty()) {
        std::fprintf(stderr, "%s %s\n", qPrintable(filled.error), qPrintable(file.errorString()));
        return 1;
    }
    std::printf("states=%lld seconds=%.1f schema=%d\n", static_cast<long long>(filled.states), filled.seconds,
                PracticeStore::SchemaVersion);
    return 0;
}
