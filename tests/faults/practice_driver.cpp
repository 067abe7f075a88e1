// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicefixture.h"

#include <QCoreApplication>
#include <QUrl>

#include <unistd.h>

// Records groups into the practice record in the working directory, one transaction each, and says so on standard
// output one line at a time: "begin <k>" before group k, "done <k>" once it is recorded, "failed <k> <message>"
// (percent-encoded) when it is not. Group k is record k's group k % 9, every form "g<k>f<field>".
//   practice_driver open         opens the record: "opened", or "failed 0 <message>"
//   practice_driver record N     groups 1 to N, going on after a failure
//   practice_driver forever      groups from 1 on until it is killed

namespace {

void say(const QByteArray& line)
{
    // One write(2) of a short line reaches the pipe whole or not at all, also when the process is killed.
    const QByteArray text = line + '\n';
    if (::write(STDOUT_FILENO, text.constData(), size_t(text.size())) != text.size())
        ::_exit(3);
}

void failed(int k, const QString& message)
{
    say("failed " + QByteArray::number(k) + ' ' + QUrl::toPercentEncoding(message));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("open");
    const int last = mode == "record" && argc > 2 ? QByteArray(argv[2]).toInt() : (mode == "forever" ? INT_MAX : 0);

    PracticeStore store;
    if (!store.open(PracticeStore::FileName, 0600)) {
        failed(0, store.errorString());
        return 1;
    }
    say("opened");
    for (int k = 1; k <= last; ++k) {
        PracticeStore::Fields fields = PracticeFixture::card({{0, QStringLiteral("verbo%1").arg(k)}});
        for (int f = 1; f < VerbRecord::FieldCount; ++f)
            fields[size_t(f)] = VerbRecord::fixedWidth(QStringLiteral("g%1f%2").arg(k).arg(f));
        const PracticeGroup group{k, k % PracticeGroup::StoredCount};
        say("begin " + QByteArray::number(k));
        if (store.record(PracticeFixture::firstAnswer(group, fields, PracticeFixture::Today, 1 + k % 7)))
            say("done " + QByteArray::number(k));
        else
            failed(k, store.errorString());
    }
    return 0;
}
