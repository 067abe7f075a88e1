// SPDX-License-Identifier: GPL-2.0-or-later
#include "pendinganswers.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

namespace {

// Keeps a list of answers in a file and reads it back: this header, a SHA-256 digest of the body,
// then the body as a QDataStream. body() and parse() mirror each other field by field, so a change
// of order or type in one needs the same in the other, and files already written no longer fit.
// load() checks the header and the digest before it parses anything.
const QByteArray Magic = QByteArrayLiteral("QUINDARA-PENDING-ANSWERS 1\n");

void writeMemory(QDataStream& out, const FsrsScheduler::Memory& memory)
{
    out << memory.stability << memory.difficulty;
}

void readMemory(QDataStream& in, FsrsScheduler::Memory* memory)
{
    in >> memory->stability >> memory->difficulty;
}

// A flag comes first and the value follows only when there is one, so an absent value takes up
// just the flag.
template <typename T, typename Write> void writeOptional(QDataStream& out, const std::optional<T>& value, Write write)
{
    out << value.has_value();
    if (value)
        write(*value);
}

template <typename T, typename Read> void readOptional(QDataStream& in, std::optional<T>* value, Read read)
{
    bool has = false;
    in >> has;
    // Emptied first, so that an absent value also clears whatever the target held.
    value->reset();
    if (has) {
        T v{};
        read(&v);
        *value = v;
    }
}

QByteArray body(const QList<PracticeStore::GroupAnswer>& answers)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pins the encoding, so that a newer Qt writes the same bytes; parse() must set the same
    // version.
    out.setVersion(QDataStream::Qt_6_0);
    // The cast fixes the width at 32 bits, which readInt() expects; the list's own size type may
    // be wider.
    out << qint32(answers.size());
    for (const PracticeStore::GroupAnswer& a : answers) {
        out << qint32(a.group.record) << qint32(a.group.group) << qint32(a.drill) << a.infinitive << a.time
            << qint32(a.day) << a.seconds << a.amends;
        out << qint32(a.answers.size());
        for (const PracticeStore::LoggedAnswer& l : a.answers)
            out << qint32(l.item) << l.typed << l.expected << qint32(l.grade);
        out << qint32(a.details.size());
        for (const PracticeStore::AnswerDetail& d : a.details) {
            writeOptional(out, d.elapsedDays, [&out](int v) { out << qint32(v); });
            writeOptional(out, d.before, [&out](const FsrsScheduler::Memory& m) { writeMemory(out, m); });
            writeOptional(out, d.after, [&out](const FsrsScheduler::Memory& m) { writeMemory(out, m); });
            out << d.retention;
            writeOptional(out, d.intervalDays, [&out](int v) { out << qint32(v); });
            writeOptional(out, d.typedItem, [&out](int v) { out << qint32(v); });
            out << d.sameDay;
        }
        out << qint32(a.states.size());
        for (const PracticeStore::FormState& s : a.states) {
            out << qint32(s.item) << s.expected;
            writeMemory(out, s.memory);
            out << qint32(s.lastDay) << qint32(s.dueDay) << qint32(s.reviews) << qint32(s.lapses);
        }
    }
    return bytes;
}

// Past the end of the data this gives 0, and the stream's status keeps the failure for the
// callers' loops and the final check.
int readInt(QDataStream& in)
{
    qint32 v = 0;
    in >> v;
    return v;
}

bool parse(const QByteArray& bytes, QList<PracticeStore::GroupAnswer>* answers)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    const auto readCount = [&in] {
        const int count = readInt(in);
        // The shift binds first, so the limit is 1048576 entries. A count outside the range
        // becomes -1, which runs no loop and is refused later.
        return count < 0 || count > 1 << 20 ? -1 : count;
    };
    const auto intReader = [&in](int* v) { *v = readInt(in); };
    const auto memoryReader = [&in](FsrsScheduler::Memory* m) { readMemory(in, m); };
    const int count = readCount();
    // The status is tested at each turn, so a count larger than the data holds stops at the first
    // failed read.
    for (int i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PracticeStore::GroupAnswer a;
        a.group.record = readInt(in);
        a.group.group = readInt(in);
        a.drill = readInt(in);
        in >> a.infinitive >> a.time;
        a.day = readInt(in);
        in >> a.seconds >> a.amends;
        const int logged = readCount();
        for (int j = 0; j < logged && in.status() == QDataStream::Ok; ++j) {
            PracticeStore::LoggedAnswer l;
            l.item = readInt(in);
            in >> l.typed >> l.expected;
            l.grade = FsrsScheduler::Grade(readInt(in));
            a.answers << l;
        }
        const int details = readCount();
        for (int j = 0; j < details && in.status() == QDataStream::Ok; ++j) {
            PracticeStore::AnswerDetail d;
            // Details are read in the order body() writes them; nothing in the bytes names a
            // field, so a swap would go unnoticed here.
            readOptional(in, &d.elapsedDays, intReader);
            readOptional(in, &d.before, memoryReader);
            readOptional(in, &d.after, memoryReader);
            in >> d.retention;
            readOptional(in, &d.intervalDays, intReader);
            readOptional(in, &d.typedItem, intReader);
            in >> d.sameDay;
            a.details << d;
        }
        const int states = readCount();
        for (int j = 0; j < states && in.status() == QDataStream::Ok; ++j) {
            PracticeStore::FormState s;
            s.item = readInt(in);
            in >> s.expected;
            readMemory(in, &s.memory);
            s.lastDay = readInt(in);
            s.dueDay = readInt(in);
            s.reviews = readInt(in);
            s.lapses = readInt(in);
            a.states << s;
        }
        // A refused count skipped its loop and left its entries unread, so whatever was read after
        // it is out of step.
        if (logged < 0 || details < 0 || states < 0)
            return false;
        *answers << a;
    }
    // Bytes left over mean that the layout differs from the one expected, so they fail the load as
    // a short body does.
    return count >= 0 && in.status() == QDataStream::Ok && in.atEnd();
}

} // namespace

QString PendingAnswers::pathBeside(const QString& practiceRecord)
{
    return practiceRecord + QStringLiteral("-pending");
}

bool PendingAnswers::save(const QString& path, const QList<PracticeStore::GroupAnswer>& answers, int mode)
{
    const QByteArray bytes = body(answers);
    QSaveFile file(path);
    // QSaveFile syncs the new file before it takes the name.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The mode is set before any answer is written, so the contents do not lie under other
    // permissions meanwhile. Returning without commit() discards the new file and leaves the one
    // at path as it was.
    if (::fchmod(file.handle(), mode_t(mode)) != 0)
        return false;
    file.write(Magic);
    // The digest goes in as raw bytes, 32 of them, not as hexadecimal text.
    file.write(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    file.write(bytes);
    // The writes above need no checks of their own: QSaveFile remembers a failed write, and
    // commit() then returns false and keeps the old file.
    return file.commit();
}

bool PendingAnswers::load(const QString& path, QList<PracticeStore::GroupAnswer>* answers)
{
    // Emptied at the start, so that each failure below returns an empty list.
    answers->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = file.readAll();
    const int hashSize = QCryptographicHash::hashLength(QCryptographicHash::Sha256);
    // The size test makes sure that a whole digest follows the header before it is cut out.
    if (!all.startsWith(Magic) || all.size() < Magic.size() + hashSize)
        return false;
    const QByteArray bytes = all.mid(Magic.size() + hashSize);
    // Compared over the whole body, so a file cut short or changed in one byte is refused before
    // parsing.
    if (all.mid(Magic.size(), hashSize) != QCryptographicHash::hash(bytes, QCryptographicHash::Sha256))
        return false;
    if (!parse(bytes, answers)) {
        // parse() appends each answer as it completes, so a failure midway would otherwise leave
        // the first ones in the list.
        answers->clear();
        return false;
    }
    return true;
}
