// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "fsrsscheduler.h"
#include "practicegroup.h"
#include "verbrecord.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <functional>
#include <memory>

// The record of the practice, an SQLite database beside the data file: each form's memory state, the due day of
// each group asked, and a log of every answer. Each group answered is one transaction, so a kill loses at most
// the group being answered. The store reports what it cannot do; what follows (starting a new record) is the
// caller's decision.
class PracticeStore {
    Q_DECLARE_TR_FUNCTIONS(PracticeStore)

public:
    using Fields = std::array<QString, VerbRecord::FieldCount>;

    static inline const QString FileName = QStringLiteral("morvane-practice.sqlite");
    static constexpr int SchemaVersion = 1;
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
    };

    // A form's memory and schedule; days are Julian day numbers.
    struct FormState {
        int field = 0;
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
        int field = 0;
        QString typed;
        QString expected;
        FsrsScheduler::Grade grade = FsrsScheduler::Grade::Again;
    };

    // One group answered: its answers for the log and, the first time in a sitting, its forms' new states.
    struct GroupAnswer {
        PracticeGroup group;
        QString infinitive;
        // Milliseconds since the epoch, and the local day.
        qint64 time = 0;
        int day = 0;
        double seconds = 0;
        QList<LoggedAnswer> answers;
        // Empty for a group asked again in the same sitting: its schedule keeps the first answer.
        QList<FormState> states;
    };

    // Over the answers that set a schedule (the first of each group in a sitting), by field.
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

    // Opens the record at path, creating a missing one, with the given permission bits (the data file's, so that
    // no one reads the answers who may not read the cards), and brings its schema up to date.
    bool open(const QString& path, int mode);
    bool isOpen() const;
    void close();
    QString path() const { return m_path; }

    Failure failure() const { return m_failure; }
    // The message for the last failure: "練習の記録を読めません。" or "練習の記録に書き込めません。" with the reason.
    QString errorString() const { return m_error; }

    // After a failed open: renames the file (and what SQLite keeps beside it) to a name of its own, deleting
    // nothing, and opens a new record in its place. asideName gets the new name of the old file.
    bool setAsideAndStartNew(QString* asideName = nullptr);

    // The states of a group's forms, in field order.
    bool states(const PracticeGroup& group, QList<FormState>* states);
    // Compares a record's states with its card: a form the card no longer holds (as answers are compared: letter
    // case and spaces do not count) starts again, and a group that kept other states and now has a form without
    // one falls due today; a group left without states is new again. Writes only where something changed.
    bool reconcile(int record, const Fields& card, int today);
    // Forgets every state of the records from first on, which the data file no longer holds.
    bool forgetRecordsFrom(int first);
    // A record removed from the data file: its states go, and every later record's move down by one with it. The
    // log keeps the answers as they were given.
    bool removeRecord(int number);
    // Records groups answered in one transaction: all of them or, when a write fails, none.
    bool record(const QList<GroupAnswer>& answers);
    bool record(const GroupAnswer& answer) { return record(QList<GroupAnswer>{answer}); }

    // Bit g for group g.
    static constexpr quint32 AllGroups = (1u << PracticeGroup::Count) - 1;
    // The groups whose earliest form is due by day, and the first limit of them, most overdue first; only the groups
    // of the given bits, and only record's where it is not 0.
    bool dueCount(int day, int* count, quint32 groups = AllGroups, int record = 0);
    bool dueGroups(int day, int limit, QList<PracticeGroup>* found, quint32 groups = AllGroups, int record = 0);
    // Groups first answered on day.
    bool introducedOn(int day, int* count);
    // For each record with states, in record order, the groups it has states in (bit g for group g); visit
    // returns false to stop.
    bool visitAskedGroups(const std::function<bool(int record, quint32 groups)>& visit);

    // Statistics: the scheduling answers by field from day on; the groups falling due on each of days days from
    // today (overdue ones today); the scheduling answers by week from day on.
    bool fieldCounts(int fromDay, QMap<int, FieldCounts>* counts);
    bool dueForecast(int today, int days, QList<int>* counts);
    bool weekCounts(int fromDay, QList<WeekCounts>* weeks);

    // Settings kept in the record.
    double retention();
    bool setRetention(double retention);
    int newPerDay();
    bool setNewPerDay(int count);

private:
    struct Private;
    bool fail(Failure failure, const QString& reason);
    // The statements in one transaction: all of them, or when one fails none.
    bool writeAll(const std::function<bool()>& statements);
    bool openDatabase();
    bool migrate();
    bool checkFile(const QString& path);
    QString setting(const QString& name, const QString& fallback);
    bool setSetting(const QString& name, const QString& value);

    const QString m_connection;
    QString m_path;
    int m_mode = 0600;
    Failure m_failure = Failure::None;
    QString m_error;
    std::unique_ptr<Private> d;
};
