// SPDX-License-Identifier: GPL-2.0-or-later
#include "practice.h"

#include "messageboxes.h"
#include "verbcollection.h"

#include <QAbstractEventDispatcher>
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
    if (m_opened || (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()))
        return;
    const int day = today();
    const int first = m_records.recordCount() + 1;
    m_counting.reset(QThread::create([this, path, day, first] {
        PracticeStore store(QStringLiteral("practice-due"));
        bool beyondFile = true;
        int due = 0;
        // Verbs beyond the data file's end lose their states when the record is opened: such a record is opened at
        // once.
        const bool counted = store.open(path, 0, PracticeStore::Opening::Existing) &&
                             store.holdsRecordsFrom(first, &beyondFile) && !beyondFile && store.dueCount(day, &due);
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
    return isOpen() || open(true);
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
    struct stat data;
    const int mode =
        ::stat(QFile::encodeName(m_records.path()).constData(), &data) == 0 ? int(data.st_mode & 0777) : 0600;
    MessageBoxes& messages = m_messages;
    if (!m_store.open(path, mode, PracticeStore::Opening::CreateWhenRecorded)) {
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
    // Records the data file no longer holds take their states with them.
    if (!m_store.forgetRecordsFrom(m_records.recordCount() + 1))
        messages.inform(m_store.errorString());
    refreshDue();
    return true;
}

int Practice::refreshDue()
{
    int due = 0;
    if (isOpen() && !m_store.dueCount(today(), &due))
        due = 0;
    if (due != m_due) {
        m_due = due;
        emit dueChanged(due);
    }
    return due;
}

void Practice::reviewAnswered()
{
    if (m_due > 0)
        emit dueChanged(--m_due);
}

void Practice::recordRemoved(int number)
{
    if (!openIfStored())
        return;
    if (!m_store.removeRecord(number))
        m_messages.inform(m_store.errorString());
    refreshDue();
}

void Practice::recordSaved(int number, const VerbRecord& record)
{
    if (!openIfStored())
        return;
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
    if (!m_store.forgetRecordsFrom(first))
        m_messages.inform(m_store.errorString());
    refreshDue();
}

void Practice::recordsReloaded()
{
    // The record opened later forgets what lies beyond the file's end itself.
    if (!isOpen())
        return;
    if (!m_store.forgetRecordsFrom(m_records.recordCount() + 1))
        m_messages.inform(m_store.errorString());
    refreshDue();
}
