// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "drills.h"
#include "fsrsoptimizer.h"
#include "fsrsscheduler.h"
#include "practicegroup.h"
#include "verbrecord.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QSqlError;

// The record of the practice, an SQLite database beside the data file: each verb under a number of its own that
// follows its record through removals, the memory state of each of its items in each drill, the due day of each
// group asked, and a log of every answer, which outlives the verb. Records are named by their numbers in the data
// file; a verb is made the first time one of its groups is answered. Each group answered is one transaction, so a kill
// loses at most the group being answered. The store reports what it cannot do; what follows (starting a new record) is
// the caller's decision.
class PracticeStore {
    Q_DECLARE_TR_FUNCTIONS(PracticeStore)

public:
    using Fields = std::array<QString, VerbRecord::FieldCount>;

    static inline const QString FileName = QStringLiteral("morvane-practice.sqlite");
    static constexpr int SchemaVersion = 5;
    static constexpr int DefaultNewPerDay = 10;

    enum class Failure {
        None,
        // The file cannot be read as the practice record: corrupt, not a regular file, another user's, made by a
        // newer program, or a read failed.
        Unreadable,
        // A write failed; what was recorded before it is still there.
        Write,
        // The unreadable file could not be moved aside.
        SetAside,
        // Another program holds the record's lock: it is in use, not broken, and stays as it is.
        Busy,
    };

    // An item's memory and schedule in one drill; days are Julian day numbers.
    struct FormState {
        int item = 0;
        // The card's form the state was learned from; when the card's form changes, the state starts again.
        QString expected;
        FsrsScheduler::Memory memory;
        int lastDay = 0;
        int dueDay = 0;
        int reviews = 0;
        int lapses = 0;
        friend bool operator==(const FormState&, const FormState&) = default;
    };

    struct LoggedAnswer {
        int item = 0;
        QString typed;
        QString expected;
        FsrsScheduler::Grade grade = FsrsScheduler::Grade::Again;
    };

    // What the log keeps of an answer's schedule.
    struct AnswerDetail {
        // Days since the item's previous scheduling answer; none for its first.
        std::optional<int> elapsedDays;
        // The memory before the answer (none when new) and after it; none after for an answer that does not
        // schedule.
        std::optional<FsrsScheduler::Memory> before;
        std::optional<FsrsScheduler::Memory> after;
        // The retention in force and the days to the next review it set.
        double retention = 0;
        std::optional<int> intervalDays;
        // The place the typed form belongs to, when it is another one.
        std::optional<int> typedItem;
        // Answered on the day of the item's last answer: asked again in the sitting, or in a second sitting.
        bool sameDay = false;
    };

    // One group answered: its answers for the log and, the first time in a sitting, its forms' new states.
    struct GroupAnswer {
        PracticeGroup group;
        int drill = Drills::TypedRecall;
        QString infinitive;
        // Milliseconds since the epoch, and the local day.
        qint64 time = 0;
        int day = 0;
        double seconds = 0;
        QList<LoggedAnswer> answers;
        // One for each answer, in the same order; an answer without one is logged with its schedule unknown.
        QList<AnswerDetail> details;
        // Empty for a group asked again in the same sitting: its schedule keeps the first answer.
        QList<FormState> states;
        // Recorded before at the same time with other grades (the learner's correction): the log's rows of its items
        // take the new grades rather than being added again.
        bool amends = false;
    };

    // Over the answers that set a schedule (the first of each group in a sitting), by item.
    struct FieldCounts {
        int answers = 0;
        int wrong = 0;
    };
    struct WeekCounts {
        // The Julian day of the week's Monday.
        int monday = 0;
        int answers = 0;
        int right = 0;
    };

    // The database's connection is named after the store.
    explicit PracticeStore(const QString& connectionName = QStringLiteral("practice"));
    ~PracticeStore();
    PracticeStore(const PracticeStore&) = delete;
    PracticeStore& operator=(const PracticeStore&) = delete;

    // The record's path for a data file: beside the file a link leads to.
    static QString pathBeside(const QString& dataFile);

    // What open does with a missing or older record.
    enum class Opening {
        // A missing record is created at once.
        Create,
        // A missing record is an empty one in memory until the first answer or setting is recorded, which creates
        // the file.
        CreateWhenRecorded,
        // Only an existing record of this schema, read as it is: nothing is created, migrated or changed.
        Existing,
    };

    // Opens the record at path with the given permission bits for a new file (the data file's, so that no one reads
    // the answers who may not read the cards), and brings its schema up to date.
    bool open(const QString& path, int mode, Opening opening = Opening::Create);
    bool isOpen() const;
    // False while a record opened CreateWhenRecorded has nothing recorded and so no file.
    bool isStored() const { return isOpen() && !m_inMemory; }
    void close();
    QString path() const { return m_path; }

    Failure failure() const { return m_failure; }
    // The message for the last failure: "練習の記録を読めません。" or "練習の記録に書き込めません。" with the reason.
    QString errorString() const { return m_error; }

    // After a failed open: renames the file (and what SQLite keeps beside it) to a name of its own, deleting
    // nothing, and opens a new record in its place. asideName gets the new name of the old file.
    bool setAsideAndStartNew(QString* asideName = nullptr);

    // The states of a group's items in a drill, in item order.
    bool states(const PracticeGroup& group, QList<FormState>* states, int drill = Drills::TypedRecall);
    // Compares a record's states in every drill with its card: a form the card no longer holds (as answers are
    // compared: letter case and spaces do not count) starts again, and a group that kept other states and now has a
    // form without one falls due today; a group left without states is new again. Writes only where something changed.
    bool reconcile(int record, const Fields& card, int today);
    // The records from first on, which the data file no longer holds: their verbs lose their states and their
    // records; their answers stay in the log.
    bool forgetRecordsFrom(int first);
    // Whether a verb stands at record first or later.
    bool holdsRecordsFrom(int first, bool* held);
    // A record removed from the data file: its verb loses its states and its record and keeps its answers, and
    // every later verb moves down by one record. The verb's states are set aside, in place of the last removed
    // verb's, under the digest of the record's bytes, for restoreRecord. A pending change is done with.
    bool removeRecord(int number, const QByteArray& digest = {});
    // A record put back at number: the later verbs move up by one, and the verb set aside under the digest of the
    // bytes put back is at number again with its states. A pending change is done with.
    bool restoreRecord(int number, const QByteArray& digest);
    // The forms of a record's verb that have a state, in any drill.
    bool keptForms(int record, int* forms);

    // A removal or a restore of the data file, written down before the file changes: the file's record count
    // before it and digests of the bytes at the record before (outgoing) and after it (incoming; empty where the
    // file holds no record there). The next start compares them with the file and completes or drops it.
    struct Change {
        enum class Kind { Removal = 1, Restore = 2 };
        Kind kind = Kind::Removal;
        int record = 0;
        int count = 0;
        QByteArray outgoing;
        QByteArray incoming;
        friend bool operator==(const Change&, const Change&) = default;
    };
    // Refused while another change is pending; every other write is refused then too.
    bool beginChange(const Change& change);
    // The change written down and not yet completed or dropped, if any.
    bool pendingChange(std::optional<Change>* change);
    // The practice's side of the change, done: removeRecord or restoreRecord.
    bool completeChange(const Change& change);
    // The data file did not change: the change is forgotten.
    bool dropChange();
    // Records groups answered in one transaction: all of them or, when a write fails, none.
    bool record(const QList<GroupAnswer>& answers);
    bool record(const GroupAnswer& answer) { return record(QList<GroupAnswer>{answer}); }

    // Bit g for group g.
    static constexpr quint32 AllGroups = (1u << PracticeGroup::Count) - 1;
    // The groups whose earliest form is due by day, and the first limit of them, most overdue first; only the groups
    // of the given bits, and only record's where it is not 0.
    bool dueCount(int day, int* count, quint32 groups = AllGroups, int record = 0, int drill = Drills::TypedRecall);
    bool dueGroups(int day, int limit, QList<PracticeGroup>* found, quint32 groups = AllGroups, int record = 0,
                   int drill = Drills::TypedRecall);
    // Groups first answered on day.
    bool introducedOn(int day, int* count, int drill = Drills::TypedRecall);
    // For each record with states, in record order, the groups it has states in (bit g for group g); visit
    // returns false to stop.
    bool visitAskedGroups(const std::function<bool(int record, quint32 groups)>& visit,
                          int drill = Drills::TypedRecall);

    // Statistics of a drill: the scheduling answers by item from day on; the groups falling due on each of days days
    // from today (overdue ones today); the scheduling answers by week from day on.
    bool fieldCounts(int fromDay, QMap<int, FieldCounts>* counts, int drill = Drills::TypedRecall);
    bool dueForecast(int today, int days, QList<int>* counts, int drill = Drills::TypedRecall);
    bool weekCounts(int fromDay, QList<WeekCounts>* weeks, int drill = Drills::TypedRecall);

    // The verb of each record that has one, by record number (for the exports that name a verb for good).
    bool verbsByRecord(QMap<int, qint64>* verbs);

    // Two places of the verbs whose forms the learner typed for each other, from the answers that typed the
    // other's form (the identical forms of two places are right answers, never a confusion).
    struct Confusion {
        // The places in field order, and the forms of the latest such answer.
        int first = 0;
        int second = 0;
        QString firstForm;
        QString secondForm;
        int count = 0;
        // The infinitives of the latest VerbsShown verbs it happened in, the latest first, and whether there were more.
        QStringList verbs;
        bool moreVerbs = false;
        friend bool operator==(const Confusion&, const Confusion&) = default;
    };
    static constexpr int VerbsShown = 10;
    // The confusions of a drill's answers from day on, the commonest first.
    bool confusions(int fromDay, QList<Confusion>* confusions, int drill = Drills::TypedRecall);

    // The log's scheduling answers of a drill, one sequence for each item of each verb while its card's form stays
    // the same (a changed form starts its memory again), in the order answered.
    bool reviewSequences(std::vector<FsrsOptimizer::Sequence>* sequences, int drill = Drills::TypedRecall);

    // Settings kept in the record. The memory's parameters are the defaults until others are adopted.
    FsrsModel::Parameters parameters();
    bool hasOwnParameters();
    // None restores the defaults.
    bool setParameters(const std::optional<FsrsModel::Parameters>& parameters);
    double retention();
    bool setRetention(double retention);
    int newPerDay();
    bool setNewPerDay(int count);
    // The longest interval the scheduler gives, in days.
    int maximumInterval();
    bool setMaximumInterval(int days);
    // The order in which a verb's new groups come: every group once, those the setting leaves out after the others
    // in the catalogue's order.
    QList<int> newGroupOrder();
    bool setNewGroupOrder(const QList<int>& groups);
    // The compound tenses' groups the learner practises (PracticeGroup::CompoundGroups' bits): none in a new record.
    quint32 compoundGroups();
    bool setCompoundGroups(quint32 groups);

private:
    struct Private;
    bool fail(Failure failure, const QString& reason);
    // A read that could not be done: Busy when another program holds the lock, else Unreadable.
    bool failReading(const QSqlError& error);
    // The verb at a record, or 0 where there is none.
    bool verbOf(int record, qint64* verb);
    // The statements in one transaction: all of them, or when one fails none. Refused while a change is pending,
    // unless it is what settles it.
    bool writeAll(const std::function<bool()>& statements, bool settling = false);
    bool openDatabase();
    // A record kept in memory gets its file before its first write.
    bool storeInFile();
    bool migrate();
    bool checkFile(const QString& path);
    QString setting(const QString& name, const QString& fallback);
    bool setSetting(const QString& name, const QString& value);

    const QString m_connection;
    QString m_path;
    int m_mode = 0600;
    Opening m_opening = Opening::Create;
    bool m_inMemory = false;
    Failure m_failure = Failure::None;
    QString m_error;
    std::unique_ptr<Private> d;
};
