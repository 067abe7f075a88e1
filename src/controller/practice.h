// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "practicestore.h"
#include "recordhistory.h"
#include "storedpracticecards.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

class QThread;
#include <optional>

class MessageBoxes;
class VerbCollection;
class VerbRecord;

// The program's one practice record, beside the data file, which the frame owns for the whole run: the practice
// window, its statistics and the status bar's count of reviews all use it. It is the collection's history: a removal
// or its undo is written down in the record before the data file changes and completed after, so that after a kill
// the next start completes it or drops it by what the file holds, and no state ever passes to another verb.
class Practice : public QObject, public RecordHistory {
    Q_OBJECT

public:
    Practice(VerbCollection& records, MessageBoxes& messages, QObject* parent = nullptr);
    ~Practice() override;

    // At the start: counts the reviews due on a thread of its own, so that a large record does not hold up the
    // first window; the record itself is opened when first needed. One that cannot be counted so is opened when
    // the count would have come, and what is wrong with it told then.
    void countDueAside();
    // Before a sitting or the statistics: opens the record. A missing one is empty until the first answer or setting
    // is recorded, which creates it. An unreadable one is told, and the user asked whether to set it aside and start
    // a new one. False when there is none to use.
    bool ensureOpen();
    bool isOpen() const { return m_store.isOpen(); }

    PracticeStore& store() { return m_store; }
    const PracticeCards& cards() const { return m_cards; }

    // The clock the practice goes by; the tests set their own.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    // Today as a Julian day, and now in milliseconds since the epoch.
    int today() const;
    qint64 now() const;

    // Counts the reviews due today again (none while the record is closed) and tells dueChanged.
    int refreshDue();
    int dueCount() const { return m_due; }
    // A due review answered for its schedule: one fewer due, told without counting them all again.
    void reviewAnswered();

    // Answers a sitting could not write, kept to the program's end.
    void keepUnwritten(const QList<PracticeStore::GroupAnswer>& answers) { m_unwritten << answers; }
    // At the program's end: the answers kept are written, or else put in a file beside the record that the next
    // start writes in. The number of groups not written.
    int endAnswers();

    int keptForms(int number) override;
    bool aboutToRemove(int number) override;
    bool aboutToRestore(int number, const QByteArray& bytes) override;
    void changeCalledOff() override;
    QString refusal() const override { return m_refusal; }

    // A digest of a record's 1060 bytes, by which a change written down is recognised in the file.
    static QByteArray digest(const char* bytes);
public slots:
    // The changes of the verbs in the data file. A record saved or written over keeps its verb: the states of its
    // changed forms start again at once.
    void recordSaved(int number, const VerbRecord& record);
    void recordOverwritten(int number);
    // Records added at the end: no verb is theirs yet.
    void recordsAppended(int first, int count);
    // A record removed, the later ones moved up by one: its verb keeps its answers and no other verb gets them.
    void recordRemoved(int number);
    // A removed record put back: its verb, when it was the last one removed, has its states again.
    void recordRestored(int number);
    // The file read again: verbs beyond its end lose their records.
    void recordsReloaded();

signals:
    void dueChanged(int count);

private:
    bool open(bool create);
    // The record where there is one, opened for a change of the verbs; after a failed open, only ensureOpen tries
    // again.
    bool openIfStored();
    void dueCounted(bool counted, int due);
    void waitForCount();
    // The answers a last run could not write, into the record; a damaged file is set aside.
    void writePendingAnswers();
    int dataFileMode() const;
    // A change written down and not completed (a kill, a failed write) is completed or dropped by what the data
    // file holds. False when the record could not be written; its writes are refused until it can.
    bool settle();
    // The digest of a stored record's bytes; empty past the last one, nullopt when the read failed.
    std::optional<QByteArray> digestAt(int number) const;
    bool beginChange(PracticeStore::Change::Kind kind, int number, const QByteArray& incoming);
    // The record's side of a change the file has made.
    void completeChange(PracticeStore::Change::Kind kind, int number);

    VerbCollection& m_records;
    MessageBoxes& m_messages;
    PracticeStore m_store;
    StoredPracticeCards m_cards;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
    int m_due = 0;
    std::unique_ptr<QThread> m_counting;
    bool m_opened = false;
    // The change written down for the file's present command.
    std::optional<PracticeStore::Change> m_pending;
    QString m_refusal;
    QList<PracticeStore::GroupAnswer> m_unwritten;
};
