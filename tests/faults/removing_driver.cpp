// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile.h"
#include "recordcontroller.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <unistd.h>

namespace {

void report(const QByteArray& line)
{
    const QByteArray whole = line + '\n';
    // One write(2) of a short line reaches the pipe whole or not at all, also when the process is killed.
    if (::write(STDOUT_FILENO, whole.constData(), size_t(whole.size())) != whole.size())
        ::_exit(3);
}

} // namespace

// Removes records from the data file in the working directory. "kill <seed>": random records one after another
// until one is left or the process is killed, reporting "begin <n>" before and "done <n>" after each. "once <n>":
// record n, then "ok" or "failed", and the file closed as the program closes it.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 1;
    DataFile file;
    if (!file.open(RecordController::DataFileName))
        return 1;
    const QByteArray mode = argv[1];
    if (mode == "once") {
        report(file.removeRecord(QByteArray(argv[2]).toInt()) ? "ok" : "failed");
        file.close();
        return 0;
    }
    QRandomGenerator random(QByteArray(argv[2]).toUInt());
    for (int count = DataFile::recordCount(file.length()); count > 1; --count) {
        const int number = 1 + int(random.bounded(count));
        report("begin " + QByteArray::number(number));
        if (!file.removeRecord(number))
            return 2;
        report("done " + QByteArray::number(number));
    }
    return 0;
}
