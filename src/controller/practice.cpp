// SPDX-License-Identifier: GPL-2.0-or-later
#include "practice.h"

#include "messageboxes.h"
#include "pendinganswers.h"
#include "verbcollection.h"

#include <QAbstractEventDispatcher>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

Practice::Practice(VerbCollection& records, MessageBoxes& messages, QObject* parent)
    : QObject(parent), m_records(records), m_messages(messages), m_cards(records)
{
}

int Practice::today() const
{
    return int(m_now().date().toJulianDay());
}

qint64 Practice::now() const
{
    return m_now().toMSecsSinceEpoch();
}

Practice::~Practice()
{
    waitForCount();
}

void Practice::countDueAside()
{
    const QString path = PracticeStore::pathBeside(m_records.path());
    if (m_opened)
        return;
    // Answers a last run could not write go into the record at the start, once the first window shows.
    if (QFileInfo::exists(PendingAnswers::pathBeside(path))) {
        QTimer::singleShot(0, this, [this] {
            if (!m_opened)
                open(true);
        });
        return;
    }
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return;
    const int day = today();
    const int first = m_records.recordCount() + 1;
    m_counting.reset(QThread::create([this, path, day, first] {
        PracticeStore store(QStringLiteral("practice-due"));
        bool beyondFile = true;
        int due = 0;
        std::optional<PracticeStore::Change> pending;
        // Verbs beyond the data file's end lose their states, and a change left pending is settled, when the record
        // is opened: such a record is opened at once.
        const bool counted = store.open(path, 0, PracticeStore::Opening::Existing) &&
                             store.holdsRecordsFrom(first, &beyondFile) && !beyondFile &&
                             store.pendingChange(&pending) && !pending && store.dueCount(day, &due);
        store.close();
        QMetaObject::invokeMethod(
            this, [this, counted, due] { dueCounted(counted, due); }, Qt::QueuedConnection);
    }));
    // Begun when the loop waits after the start's events (or a twentieth of a second later, where it never waits),
    // and on a core that nothing else wants, so that loading SQLite and counting do not hold up the first window; a
    // fifth of a second later it counts like any other thread.
    const auto begin = [this] {
        if (!m_counting || m_counting->isRunning() || m_counting->isFinished())
            return;
        m_counting->start(QThread::IdlePriority);
        QTimer::singleShot(200, m_counting.get(), [thread = m_counting.get()] {
            if (thread->isRunning())
                thread->setPriority(QThread::NormalPriority);
        });
    };
    QTimer::singleShot(0, this, [this, begin] {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, begin,
                Qt::SingleShotConnection);
        QTimer::singleShot(50, this, begin);
    });
}

void Practice::dueCounted(bool counted, int due)
{
    waitForCount();
    // Opened meanwhile, the record has counted for itself.
    if (m_opened)
        return;
    if (!counted) {
        open(false);
        return;
    }
    if (due != m_due) {
        m_due = due;
        emit dueChanged(due);
    }
}

void Practice::waitForCount()
{
    if (!m_counting)
        return;
    m_counting->wait();
    m_counting.reset();
}

bool Practice::ensureOpen()
{
    if (!isOpen())
        return open(true);
    if (!settle())
        m_messages.inform(m_store.errorString());
    return true;
}

bool Practice::openIfStored()
{
    return isOpen() || (!m_opened && open(false));
}

bool Practice::open(bool create)
{
    // One connection to the record at a time.
    waitForCount();
    m_opened = true;
    const QString path = PracticeStore::pathBeside(m_records.path());
    if (!create && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return false;
    // No one may read the answers who may not read the cards.
    MessageBoxes& messages = m_messages;
    if (!m_store.open(path, dataFileMode(), PracticeStore::Opening::CreateWhenRecorded)) {
        if (m_store.failure() != PracticeStore::Failure::Unreadable) {
            messages.inform(m_store.errorString());
            return false;
        }
        if (!messages.ask(m_store.errorString() + QStringLiteral("\n\n") +
                          tr("新しい練習の記録を始めますか？\n読めない記録は消さずに、別の名前にして残します。")))
            return false;
        QString aside;
        if (!m_store.setAsideAndStartNew(&aside)) {
            messages.inform(m_store.errorString());
            return false;
        }
        messages.inform(tr("読めない練習の記録を %1 として残しました。").arg(QFileInfo(aside).fileName()));
    }
    // A removal killed part way is completed first; then records the data file no longer holds take their states
    // with them.
    if (!settle() || !m_store.forgetRecordsFrom(m_records.recordCount() + 1))
        messages.inform(m_store.errorString());
    writePendingAnswers();
    refreshDue();
    return true;
}

namespace {

// A damaged file of answers keeps its name's beginning, never applied and never written over.
QString setAside(const QString& path)
{
    QString aside = path + QStringLiteral("-damaged");
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral("-damaged-%1").arg(n);
    QFile::rename(path, aside);
    return aside;
}

} // namespace

int Practice::dataFileMode() const
{
    struct stat data;
    return ::stat(QFile::encodeName(m_records.path()).constData(), &data) == 0 ? int(data.st_mode & 0777) : 0600;
}

void Practice::writePendingAnswers()
{
    const QString path = PendingAnswers::pathBeside(m_store.path());
    if (!QFileInfo::exists(path))
        return;
    QList<PracticeStore::GroupAnswer> answers;
    if (!PendingAnswers::load(path, &answers)) {
        const QString aside = setAside(path);
        m_messages.inform(tr("前回記録できなかった練習の答えのファイルが壊れています。%1 として残しました。")
                              .arg(QFileInfo(aside).fileName()));
        return;
    }
    // One transaction: the file goes only once all of them are in; otherwise it waits for the next start.
    if (!m_store.record(answers)) {
        m_messages.inform(m_store.errorString());
        return;
    }
    QFile::remove(path);
}

int Practice::endAnswers()
{
    if (m_unwritten.isEmpty())
        return 0;
    if (isOpen() && m_store.record(m_unwritten)) {
        m_unwritten.clear();
        return 0;
    }
    const QString path = PendingAnswers::pathBeside(PracticeStore::pathBeside(m_records.path()));
    // A file left by an earlier run and not yet written in keeps its answers too.
    QList<PracticeStore::GroupAnswer> kept;
    if (QFileInfo::exists(path) && !PendingAnswers::load(path, &kept))
        setAside(path);
    const int lost = int(m_unwritten.size());
    if (PendingAnswers::save(path, kept + m_unwritten, dataFileMode()))
        m_unwritten.clear();
    return lost;
}

int Practice::refreshDue()
{
    int due = 0;
    if (isOpen() && !m_store.dueCount(today(), &due))
        due = 0;
    // The signal goes out when the number differs from the last one told, so a recount with the
    // same result is silent.
    if (due != m_due) {
        m_due = due;
        emit dueChanged(due);
    }
    return due;
}

void Practice::reviewAnswered()
{
    // The count stops at zero, even when more answers come in than were counted as due.
    if (m_due > 0)
        emit dueChanged(--m_due);
}

QByteArray Practice::digest(const char* bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes, VerbRecord::RecordLength), QCryptographicHash::Sha256);
}

std::optional<QByteArray> Practice::digestAt(int number) const
{
    if (!m_records.isStored(number))
        return QByteArray();
    QByteArray found;
    if (!m_records.readRecordBytes(number, 1, [&found](int, const char* bytes) {
            found = digest(bytes);
            return true;
        }))
        return std::nullopt;
    return found;
}

bool Practice::settle()
{
    using Kind = PracticeStore::Change::Kind;
    std::optional<PracticeStore::Change> pending;
    if (!m_store.pendingChange(&pending))
        return false;
    if (!pending)
        return true;
    const int count = m_records.recordCount();
    const std::optional<QByteArray> now = digestAt(pending->record);
    const int after = pending->count + (pending->kind == Kind::Removal ? -1 : 1);
    // Anything else than the file before or after the change (another program's doing) is left to the states'
    // own check against the card when each group is next asked.
    if (now && count == after && *now == pending->incoming)
        return m_store.completeChange(*pending);
    return m_store.dropChange();
}

int Practice::keptForms(int number)
{
    int forms = 0;
    if (openIfStored() && !m_store.keptForms(number, &forms))
        forms = 0;
    return forms;
}

bool Practice::beginChange(PracticeStore::Change::Kind kind, int number, const QByteArray& incoming)
{
    m_refusal.clear();
    m_pending.reset();
    if (!openIfStored())
        return true;
    const std::optional<QByteArray> outgoing = digestAt(number);
    if (!outgoing) {
        m_refusal = m_records.failureMessage();
        return false;
    }
    const PracticeStore::Change change{kind, number, m_records.recordCount(), *outgoing, incoming};
    if (!settle() || !m_store.beginChange(change)) {
        m_refusal = m_store.errorString();
        return false;
    }
    m_pending = change;
    return true;
}

bool Practice::aboutToRemove(int number)
{
    const std::optional<QByteArray> next = digestAt(number + 1);
    if (!next) {
        m_refusal = m_records.failureMessage();
        return false;
    }
    return beginChange(PracticeStore::Change::Kind::Removal, number, *next);
}

bool Practice::aboutToRestore(int number, const QByteArray& bytes)
{
    return beginChange(PracticeStore::Change::Kind::Restore, number, digest(bytes.constData()));
}

void Practice::changeCalledOff()
{
    if (m_pending && isOpen())
        m_store.dropChange();
    // One that could not be dropped is dropped at the next start, which finds the file unchanged.
    m_pending.reset();
}

void Practice::completeChange(PracticeStore::Change::Kind kind, int number)
{
    if (!openIfStored())
        return;
    bool done = false;
    if (m_pending && m_pending->kind == kind && m_pending->record == number)
        done = m_store.completeChange(*m_pending);
    else if (kind == PracticeStore::Change::Kind::Removal)
        done = m_store.removeRecord(number);
    else
        done = m_store.restoreRecord(number, {});
    m_pending.reset();
    // Left pending, the change is completed before the record's next write, or at the next start.
    if (!done)
        m_messages.inform(m_store.errorString());
    refreshDue();
}

void Practice::recordRemoved(int number)
{
    completeChange(PracticeStore::Change::Kind::Removal, number);
}

void Practice::recordRestored(int number)
{
    completeChange(PracticeStore::Change::Kind::Restore, number);
}

void Practice::recordSaved(int number, const VerbRecord& record)
{
    if (!openIfStored())
        return;
    if (!settle()) {
        m_messages.inform(m_store.errorString());
        return;
    }
    PracticeCards::Fields fields;
    for (int f = 0; f < VerbRecord::FieldCount; ++f)
        fields[size_t(f)] = record.field(f);
    if (!m_store.reconcile(number, fields, today()))
        m_messages.inform(m_store.errorString());
    refreshDue();
}

void Practice::recordOverwritten(int number)
{
    if (!openIfStored())
        return;
    if (!settle()) {
        m_messages.inform(m_store.errorString());
        return;
    }
    PracticeCards::Fields fields;
    if (!m_cards.fields(number, &fields))
        return;
    if (!m_store.reconcile(number, fields, today()))
        m_messages.inform(m_store.errorString());
    refreshDue();
}

void Practice::recordsAppended(int first, int)
{
    if (!openIfStored())
        return;
    if (!settle()) {
        m_messages.inform(m_store.errorString());
        return;
    }
    if (!m_store.forgetRecordsFrom(first))
        m_messages.inform(m_store.errorString());
    refreshDue();
}

void Practice::recordsReloaded()
{
    // The record opened later forgets what lies beyond the file's end itself.
    if (!isOpen())
        return;
    if (!settle()) {
        m_messages.inform(m_store.errorString());
        return;
    }
    if (!m_store.forgetRecordsFrom(m_records.recordCount() + 1))
        m_messages.inform(m_store.errorString());
    refreshDue();
}
