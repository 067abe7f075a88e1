// SPDX-License-Identifier: GPL-2.0-or-later
#include "practice.h"
#include "practicefixture.h"
#include "scriptedmessageboxes.h"
#include "verbcollection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include <optional>
#include <unistd.h>
#include <utility>

// Deletes practised verbs from the data file in the working directory through the collection and the practice, as
// the program does, and puts them back. Record k of the fixture holds "verbo<k>" and the forms "v<k>f<field>", so a
// state names the verb it was made for.
//   practised_removing_driver make N [M]  N records, the first M (all) with their present and principal parts
//                                         answered
//   practised_removing_driver kill SEED [removing]
//                                         random deletes and undos (only deletes with "removing") until it is
//                                         killed: "begin remove <n>", "begin restore <n>", then "done" after each
//   practised_removing_driver once N      deletes record n: "ok", or "failed <message>" (percent-encoded), then the
//                                         messages shown, one "shown <message>" line each
//   practised_removing_driver check       the next start: "order <k of each record>", then "records <n> whole
//                                         <yes|no> wrong <states on another verb> states <all>", or "failed <message>"

namespace {

void say(const QByteArray& line)
{
    // One write(2) of a short line reaches the pipe whole or not at all, also when the process is killed.
    const QByteArray text = line + '\n';
    if (::write(STDOUT_FILENO, text.constData(), size_t(text.size())) != text.size())
        ::_exit(3);
}

QByteArray encoded(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

QByteArray recordBytes(int k)
{
    QByteArray bytes = VerbRecord::fixedWidth(QStringLiteral("verbo%1").arg(k)).toLatin1();
    for (int f = 1; f < VerbRecord::FieldCount; ++f)
        bytes += VerbRecord::fixedWidth(QStringLiteral("v%1f%2").arg(k).arg(f)).toLatin1();
    return bytes;
}

// The k a text of the fixture names ("verbo12", "v12f7"), or 0.
int named(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("verbo")))
        return t.mid(5).toInt();
    if (t.startsWith(QLatin1Char('v')))
        return t.mid(1, t.indexOf(QLatin1Char('f')) - 1).toInt();
    return 0;
}

struct Program {
    ScriptedMessageBoxes boxes;
    VerbCollection records;
    Practice practice{records, boxes};

    bool start()
    {
        QObject::connect(&records, &VerbCollection::removed, &practice, &Practice::recordRemoved);
        QObject::connect(&records, &VerbCollection::restored, &practice, &Practice::recordRestored);
        records.setHistory(&practice);
        if (!records.open(QStringLiteral("morvane.dat"))) {
            say("failed " + encoded(records.failureMessage()));
            return false;
        }
        return true;
    }
};

int make(int count, int practised)
{
    QFile file(QStringLiteral("morvane.dat"));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    for (int k = 1; k <= count; ++k)
        file.write(recordBytes(k));
    file.close();
    Program program;
    if (!program.start() || !program.practice.ensureOpen())
        return 1;
    QList<PracticeStore::GroupAnswer> answers;
    for (int k = 1; k <= practised; ++k) {
        PracticeStore::Fields fields;
        const QByteArray bytes = recordBytes(k);
        for (int f = 0; f < VerbRecord::FieldCount; ++f)
            fields[size_t(f)] = QString::fromLatin1(bytes.mid(f * VerbRecord::FieldLength, VerbRecord::FieldLength));
        answers << PracticeFixture::firstAnswer({k, 0}, fields, PracticeFixture::Today, 1 + k % 5)
                << PracticeFixture::firstAnswer({k, PracticeGroup::PrincipalParts}, fields, PracticeFixture::Today, 2);
    }
    if (!program.practice.store().record(answers)) {
        say("failed " + encoded(program.practice.store().errorString()));
        return 1;
    }
    say("made");
    return 0;
}

int kill(quint32 seed, bool undoing)
{
    Program program;
    if (!program.start() || !program.practice.ensureOpen())
        return 1;
    QRandomGenerator random(seed);
    std::optional<std::pair<int, QByteArray>> removed;
    for (;;) {
        const int count = program.records.recordCount();
        if (undoing && removed && (count < 2 || random.bounded(3) == 0)) {
            say("begin restore " + QByteArray::number(removed->first));
            if (!program.records.restoreRecord(removed->first, removed->second))
                return 2;
            removed.reset();
        } else if (count >= 2) {
            const int number = 1 + int(random.bounded(count));
            QByteArray bytes;
            program.records.readRecordBytes(number, 1, [&bytes](int, const char* b) {
                bytes = QByteArray(b, VerbRecord::RecordLength);
                return true;
            });
            say("begin remove " + QByteArray::number(number));
            if (!program.records.removeRecord(number))
                return 2;
            removed.emplace(number, bytes);
        } else {
            return 0;
        }
        say("done");
    }
}

int once(int number)
{
    Program program;
    if (!program.start() || !program.practice.ensureOpen())
        return 1;
    say(program.records.removeRecord(number) ? QByteArray("ok")
                                             : "failed " + encoded(program.records.failureMessage()));
    for (const QString& message : program.boxes.shown)
        say("shown " + encoded(message));
    program.records.close();
    return 0;
}

int check()
{
    Program program;
    if (!program.start())
        return 1;
    // The record's first open settles what the kill left.
    program.practice.ensureOpen();
    for (const QString& message : program.boxes.shown)
        say("shown " + encoded(message));
    if (!program.practice.isOpen()) {
        say("failed " + encoded(program.practice.store().errorString()));
        return 1;
    }
    const int count = program.records.recordCount();
    QList<int> verbAt(count + 1, 0);
    bool whole = true;
    program.records.visitRecordBytes(1, [&](int number, const char* bytes) {
        const int k = named(QString::fromLatin1(bytes, VerbRecord::FieldLength));
        verbAt[number] = k;
        whole = whole && QByteArray(bytes, VerbRecord::RecordLength) == recordBytes(k);
        return true;
    });
    int wrong = 0;
    int states = 0;
    for (int r = 1; r <= count; ++r) {
        for (const int g : {0, int(PracticeGroup::PrincipalParts)}) {
            QList<PracticeStore::FormState> held;
            if (!program.practice.store().states({r, g}, &held)) {
                say("failed " + encoded(program.practice.store().errorString()));
                return 1;
            }
            for (const PracticeStore::FormState& s : held) {
                ++states;
                if (named(s.expected) != verbAt[r])
                    ++wrong;
            }
        }
    }
    QByteArrayList order;
    for (int r = 1; r <= count; ++r)
        order << QByteArray::number(verbAt[r]);
    say("order " + order.join(','));
    say("records " + QByteArray::number(count) + " whole " + QByteArray(whole ? "yes" : "no") + " wrong " +
        QByteArray::number(wrong) + " states " + QByteArray::number(states));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const QByteArray value = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (mode == "make")
        return make(value.toInt(), argc > 3 ? QByteArray(argv[3]).toInt() : value.toInt());
    if (mode == "kill")
        return kill(value.toUInt(), argc <= 3 || QByteArray(argv[3]) != "removing");
    if (mode == "once")
        return once(value.toInt());
    if (mode == "check")
        return check();
    return 1;
}
