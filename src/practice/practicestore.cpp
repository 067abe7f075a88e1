// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicestore.h"

#include "formjudge.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "QNDR": a database of another program is never taken for the practice record.
constexpr qint32 ApplicationId = 0x514E4452;

// What SQLite keeps beside the database while it is open or after a crash.
const std::array<const char*, 3> Companions = {"-wal", "-shm", "-journal"};

// Each step brings the schema from the version of its index to the next one.
const std::array<QList<const char*>, PracticeStore::SchemaVersion> Migrations = {{
    {
        "CREATE TABLE form_state (record INTEGER NOT NULL, field INTEGER NOT NULL, expected TEXT NOT NULL,"
        " stability REAL NOT NULL, difficulty REAL NOT NULL, last_day INTEGER NOT NULL, due_day INTEGER NOT NULL,"
        " reviews INTEGER NOT NULL, lapses INTEGER NOT NULL, PRIMARY KEY (record, field)) WITHOUT ROWID",
        // A group's earliest due form, kept with the states so that what is due is found without reading them.
        "CREATE TABLE group_due (record INTEGER NOT NULL, grp INTEGER NOT NULL, due_day INTEGER NOT NULL,"
        " introduced_day INTEGER NOT NULL, PRIMARY KEY (record, grp)) WITHOUT ROWID",
        "CREATE INDEX group_due_by_day ON group_due (due_day, record, grp)",
        "CREATE INDEX group_due_by_introduction ON group_due (introduced_day)",
        // The groups of each record that have states, one bit each, for finding the new groups in record order.
        "CREATE TABLE verb_groups (record INTEGER PRIMARY KEY, groups INTEGER NOT NULL)",
        "CREATE TABLE answer_log (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, day INTEGER NOT NULL,"
        " record INTEGER NOT NULL, infinitive TEXT NOT NULL, field INTEGER NOT NULL, typed TEXT NOT NULL,"
        " expected TEXT NOT NULL, grade INTEGER NOT NULL, seconds REAL NOT NULL, scheduled INTEGER NOT NULL)",
        "CREATE INDEX answer_log_by_day ON answer_log (day)",
        "CREATE TABLE setting (name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID",
    },
}};

const char* const SelectStates = "SELECT field, expected, stability, difficulty, last_day, due_day, reviews, lapses"
                                 " FROM form_state WHERE record = ? AND field BETWEEN ? AND ? ORDER BY field";
const char* const SelectRecordStates = "SELECT field, expected, due_day FROM form_state WHERE record = ?";
const char* const SelectRecordGroups = "SELECT grp, due_day FROM group_due WHERE record = ?";
const char* const DeleteState = "DELETE FROM form_state WHERE record = ? AND field = ?";
const char* const DeleteGroup = "DELETE FROM group_due WHERE record = ? AND grp = ?";
const char* const UpdateGroupDue = "UPDATE group_due SET due_day = ? WHERE record = ? AND grp = ?";
const char* const DeleteVerb = "DELETE FROM verb_groups WHERE record = ?";
const char* const ReplaceVerb = "INSERT OR REPLACE INTO verb_groups (record, groups) VALUES (?, ?)";
const char* const InsertAnswer = "INSERT INTO answer_log (time, day, record, infinitive, field, typed, expected, grade,"
                                 " seconds, scheduled) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const UpsertState =
    "INSERT INTO form_state (record, field, expected, stability, difficulty, last_day, due_day, reviews, lapses)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (record, field) DO UPDATE SET expected = excluded.expected,"
    " stability = excluded.stability, difficulty = excluded.difficulty, last_day = excluded.last_day,"
    " due_day = excluded.due_day, reviews = excluded.reviews, lapses = excluded.lapses";
const char* const GroupEarliestDue = "SELECT MIN(due_day) FROM form_state WHERE record = ? AND field BETWEEN ? AND ?";
const char* const UpsertGroup = "INSERT INTO group_due (record, grp, due_day, introduced_day) VALUES (?, ?, ?, ?)"
                                " ON CONFLICT (record, grp) DO UPDATE SET due_day = excluded.due_day";
const char* const AddVerbGroup = "INSERT INTO verb_groups (record, groups) VALUES (?, ?)"
                                 " ON CONFLICT (record) DO UPDATE SET groups = groups | excluded.groups";
const char* const CountDue = "SELECT COUNT(*) FROM group_due WHERE due_day <= ?";
const char* const CountDueIn = "SELECT COUNT(*) FROM group_due WHERE due_day <= ? AND (? >> grp) & 1 AND (? = 0 OR"
                               " record = ?)";
const char* const SelectDue = "SELECT record, grp FROM group_due WHERE due_day <= ? AND (? >> grp) & 1 AND (? = 0 OR"
                              " record = ?) ORDER BY due_day, record, grp LIMIT ?";
const char* const CountIntroduced = "SELECT COUNT(*) FROM group_due WHERE introduced_day = ?";
const char* const SelectVerbs = "SELECT record, groups FROM verb_groups ORDER BY record";
const char* const ForgetStates = "DELETE FROM form_state WHERE record >= ?";
const char* const ForgetGroups = "DELETE FROM group_due WHERE record >= ?";
const char* const ForgetVerbs = "DELETE FROM verb_groups WHERE record >= ?";
// A removed record's states go and the later records' move down: through negative numbers, since a key taken by the
// record below would otherwise stop the move part way.
const char* const RemoveStates = "DELETE FROM form_state WHERE record = ?";
const char* const RemoveGroups = "DELETE FROM group_due WHERE record = ?";
const std::array<const char*, 3> MoveDownBelowZero = {
    "UPDATE form_state SET record = 1 - record WHERE record > ?",
    "UPDATE group_due SET record = 1 - record WHERE record > ?",
    "UPDATE verb_groups SET record = 1 - record WHERE record > ?",
};
const std::array<const char*, 3> BackAboveZero = {
    "UPDATE form_state SET record = -record WHERE record < 0",
    "UPDATE group_due SET record = -record WHERE record < 0",
    "UPDATE verb_groups SET record = -record WHERE record < 0",
};
const char* const CountByField = "SELECT field, COUNT(*), SUM(grade = 1) FROM answer_log WHERE day >= ? AND scheduled"
                                 " GROUP BY field";
const char* const CountByDueDay =
    "SELECT MAX(due_day, ?), COUNT(*) FROM group_due WHERE due_day < ? GROUP BY 1 ORDER BY 1";
// Julian day 0 was a Monday, so day / 7 numbers the weeks from Monday to Sunday.
const char* const CountByWeek = "SELECT day / 7, COUNT(*), SUM(grade = 3) FROM answer_log WHERE day >= ? AND scheduled"
                                " GROUP BY 1 ORDER BY 1";
const char* const SelectSetting = "SELECT value FROM setting WHERE name = ?";
const char* const ReplaceSetting = "INSERT OR REPLACE INTO setting (name, value) VALUES (?, ?)";

// A null QString would be bound as NULL.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

QString reasonOf(const QSqlError& error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

struct PracticeStore::Private {
    QSqlDatabase db;
    // Prepared once for the connection, by their text.
    std::map<const char*, QSqlQuery> queries;
    bool open = false;
    QSqlError error;

    // Runs a prepared statement with its values bound in order; nullptr when it failed (error says why).
    QSqlQuery* run(const char* sql, const QVariantList& values)
    {
        auto it = queries.find(sql);
        if (it == queries.end()) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.prepare(QString::fromLatin1(sql))) {
                error = query.lastError();
                return nullptr;
            }
            it = queries.emplace(sql, std::move(query)).first;
        }
        QSqlQuery& query = it->second;
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        if (!query.exec()) {
            error = query.lastError();
            return nullptr;
        }
        return &query;
    }

    // The one value of a query that gives one row.
    bool value(const char* sql, const QVariantList& values, QVariant* result)
    {
        QSqlQuery* query = run(sql, values);
        if (!query)
            return false;
        if (!query->next()) {
            error = query->lastError();
            return false;
        }
        *result = query->value(0);
        query->finish();
        return true;
    }
};

PracticeStore::PracticeStore(const QString& connectionName) : m_connection(connectionName) {}

PracticeStore::~PracticeStore()
{
    close();
}

QString PracticeStore::pathBeside(const QString& dataFile)
{
    char resolved[PATH_MAX];
    const QByteArray name = QFile::encodeName(dataFile);
    const QString file = ::realpath(name.constData(), resolved) ? QFile::decodeName(resolved) : dataFile;
    return QFileInfo(file).dir().filePath(FileName);
}

bool PracticeStore::fail(Failure failure, const QString& reason)
{
    m_failure = failure;
    switch (failure) {
    case Failure::None:
        m_error.clear();
        break;
    case Failure::Unreadable:
        m_error = tr("練習の記録を読めません。\n%1").arg(reason);
        break;
    case Failure::Write:
        m_error = tr("練習の記録に書き込めません。\n%1").arg(reason);
        break;
    case Failure::SetAside:
        m_error = tr("読めない練習の記録 %1 を別の名前にできません。\n%2").arg(QFileInfo(m_path).fileName(), reason);
        break;
    }
    return false;
}

bool PracticeStore::checkFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT || fail(Failure::Unreadable, systemReason(errno));
    if (!S_ISREG(info.st_mode))
        return fail(Failure::Unreadable, tr("%1 は通常のファイルではありません。").arg(name));
    if (info.st_uid != ::geteuid())
        return fail(Failure::Unreadable, tr("%1 は別のユーザーのファイルです。").arg(name));
    return true;
}

bool PracticeStore::open(const QString& path, int mode)
{
    close();
    m_path = path;
    m_mode = mode & 0777;
    m_failure = Failure::None;
    m_error.clear();
    for (const char* companion : Companions) {
        if (!checkFile(path + QLatin1String(companion)))
            return false;
    }
    if (!checkFile(path))
        return false;

    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, m_mode);
    if (fd >= 0) {
        // A new record gets the data file's mode whatever the umask.
        const bool modeSet = ::fchmod(fd, mode_t(m_mode)) == 0;
        const int error = errno;
        ::close(fd);
        if (!modeSet)
            return fail(Failure::Write, systemReason(error));
    } else if (errno != EEXIST) {
        const int error = errno;
        return fail(Failure::Write, systemReason(error));
    }

    if (!openDatabase() || !migrate()) {
        const Failure failure = m_failure;
        const QString message = m_error;
        close();
        m_failure = failure;
        m_error = message;
        return false;
    }
    // An older record follows the data file's mode as it is now, once it has been read as the practice record.
    struct stat info;
    if (::stat(name.constData(), &info) == 0 && (info.st_mode & 0777) != mode_t(m_mode) &&
        ::chmod(name.constData(), mode_t(m_mode)) != 0) {
        const int error = errno;
        close();
        return fail(Failure::Write, systemReason(error));
    }
    return true;
}

bool PracticeStore::openDatabase()
{
    d = std::make_unique<Private>();
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    d->db.setDatabaseName(m_path);
    if (!d->db.open())
        return fail(Failure::Unreadable, reasonOf(d->db.lastError()));
    d->open = true;
    QSqlQuery query(d->db);
    // One program at a time uses the record (the data file's lock sees to that), so SQLite needs no shared
    // memory file.
    if (!query.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")))
        return fail(Failure::Unreadable, reasonOf(query.lastError()));
    return true;
}

bool PracticeStore::migrate()
{
    QSqlQuery query(d->db);
    const auto readInt = [&](const char* sql, int* value) {
        if (!query.exec(QString::fromLatin1(sql)) || !query.next())
            return fail(Failure::Unreadable, reasonOf(query.lastError()));
        *value = query.value(0).toInt();
        return true;
    };
    int version = 0;
    int application = 0;
    int objects = 0;
    if (!readInt("PRAGMA user_version", &version) || !readInt("PRAGMA application_id", &application) ||
        !readInt("SELECT COUNT(*) FROM sqlite_master", &objects))
        return false;
    if (application != ApplicationId && (version != 0 || objects != 0))
        return fail(Failure::Unreadable, tr("Quindara の練習の記録ではありません。"));
    if (version > SchemaVersion)
        return fail(Failure::Unreadable, tr("新しい版の Quindara で書かれた記録です（版 %1）。").arg(version));

    // Only a file known to be the practice record is changed: WAL with a full sync makes each committed group
    // survive a crash or a power cut.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
        return fail(Failure::Unreadable, reasonOf(query.lastError()));
    if (!query.next() || query.value(0).toString() != QLatin1String("wal"))
        return fail(Failure::Unreadable, tr("SQLite の WAL を使えません。"));
    if (!query.exec(QStringLiteral("PRAGMA synchronous = FULL")))
        return fail(Failure::Unreadable, reasonOf(query.lastError()));

    for (int from = version; from < SchemaVersion; ++from) {
        if (!d->db.transaction())
            return fail(Failure::Write, reasonOf(d->db.lastError()));
        bool done = true;
        for (const char* statement : Migrations[size_t(from)])
            done = done && query.exec(QString::fromLatin1(statement));
        if (from == 0)
            done = done && query.exec(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId));
        done = done && query.exec(QStringLiteral("PRAGMA user_version = %1").arg(from + 1));
        if (!done) {
            const QString reason = reasonOf(query.lastError());
            d->db.rollback();
            return fail(Failure::Write, reason);
        }
        if (!d->db.commit()) {
            const QString reason = reasonOf(d->db.lastError());
            d->db.rollback();
            return fail(Failure::Write, reason);
        }
    }
    return true;
}

bool PracticeStore::isOpen() const
{
    return d && d->open;
}

void PracticeStore::close()
{
    if (!d)
        return;
    d->queries.clear();
    d->db.close();
    d.reset();
    QSqlDatabase::removeDatabase(m_connection);
}

bool PracticeStore::setAsideAndStartNew(QString* asideName)
{
    close();
    const QFileInfo file(m_path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside;
    for (int n = 1;; ++n) {
        const QString suffix = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        aside = file.dir().filePath(
            QStringLiteral("%1.unreadable-%2%3.%4").arg(file.completeBaseName(), stamp, suffix, file.suffix()));
        bool taken = QFileInfo::exists(aside) || QFileInfo(aside).isSymLink();
        for (const char* companion : Companions)
            taken = taken || QFileInfo::exists(aside + QLatin1String(companion));
        if (!taken)
            break;
    }
    // The companions first: a write-ahead log left without its database would be applied to the new one.
    for (const char* companion : Companions) {
        const QByteArray from = QFile::encodeName(m_path + QLatin1String(companion));
        struct stat info;
        if (::lstat(from.constData(), &info) == 0 &&
            ::rename(from.constData(), QFile::encodeName(aside + QLatin1String(companion)).constData()) != 0)
            return fail(Failure::SetAside, systemReason(errno));
    }
    struct stat info;
    const QByteArray from = QFile::encodeName(m_path);
    if (::lstat(from.constData(), &info) == 0 && ::rename(from.constData(), QFile::encodeName(aside).constData()) != 0)
        return fail(Failure::SetAside, systemReason(errno));
    if (asideName)
        *asideName = aside;
    return open(m_path, m_mode);
}

bool PracticeStore::states(const PracticeGroup& group, QList<FormState>* states)
{
    states->clear();
    QSqlQuery* query = d->run(
        SelectStates, {group.record, PracticeGroup::firstField(group.group), PracticeGroup::lastField(group.group)});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next()) {
        FormState state;
        state.field = query->value(0).toInt();
        state.expected = query->value(1).toString();
        state.memory = {query->value(2).toDouble(), query->value(3).toDouble()};
        state.lastDay = query->value(4).toInt();
        state.dueDay = query->value(5).toInt();
        state.reviews = query->value(6).toInt();
        state.lapses = query->value(7).toInt();
        *states << state;
    }
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    return true;
}

bool PracticeStore::reconcile(int record, const Fields& card, int today)
{
    struct Held {
        QString expected;
        int dueDay = 0;
    };
    std::map<int, Held> held;
    QSqlQuery* query = d->run(SelectRecordStates, {record});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        held[query->value(0).toInt()] = {query->value(1).toString(), query->value(2).toInt()};
    std::map<int, int> groupDue;
    query = d->run(SelectRecordGroups, {record});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        groupDue[query->value(0).toInt()] = query->value(1).toInt();

    QList<int> changed;
    for (const auto& [field, state] : held) {
        if (FormJudge::normalised(card[size_t(field)]) != FormJudge::normalised(state.expected))
            changed << field;
    }
    for (const int field : changed)
        held.erase(field);

    // What each group's row should be now: none, or its earliest due day.
    std::map<int, int> wanted;
    quint32 groups = 0;
    for (int g = 0; g < PracticeGroup::Count; ++g) {
        bool hasState = false;
        bool unlearned = false;
        int due = INT_MAX;
        for (const int field : PracticeGroup::fields(g)) {
            const auto it = held.find(field);
            if (it != held.end()) {
                hasState = true;
                due = std::min(due, it->second.dueDay);
            } else if (PracticeGroup::isFilled(card[size_t(field)])) {
                unlearned = true;
            }
        }
        if (!hasState)
            continue;
        wanted[g] = unlearned ? std::min(due, today) : due;
        groups |= 1u << g;
    }
    if (changed.isEmpty() && wanted == groupDue)
        return true;

    return writeAll([&] {
        bool done = true;
        for (const int field : changed)
            done = done && d->run(DeleteState, {record, field});
        for (const auto& [g, due] : groupDue) {
            const auto it = wanted.find(g);
            if (it == wanted.end())
                done = done && d->run(DeleteGroup, {record, g});
            else if (it->second != due)
                done = done && d->run(UpdateGroupDue, {it->second, record, g});
        }
        done = done && (groups == 0 ? d->run(DeleteVerb, {record}) : d->run(ReplaceVerb, {record, groups}));
        return done;
    });
}

bool PracticeStore::forgetRecordsFrom(int first)
{
    return writeAll(
        [&] { return d->run(ForgetStates, {first}) && d->run(ForgetGroups, {first}) && d->run(ForgetVerbs, {first}); });
}

bool PracticeStore::removeRecord(int number)
{
    return writeAll([&] {
        bool done = d->run(RemoveStates, {number}) && d->run(RemoveGroups, {number}) && d->run(DeleteVerb, {number});
        for (const char* move : MoveDownBelowZero)
            done = done && d->run(move, {number});
        for (const char* back : BackAboveZero)
            done = done && d->run(back, {});
        return done;
    });
}

bool PracticeStore::writeAll(const std::function<bool()>& statements)
{
    if (!d->db.transaction())
        return fail(Failure::Write, reasonOf(d->db.lastError()));
    const bool done = statements();
    if (!done || !d->db.commit()) {
        const QString reason = reasonOf(done ? d->db.lastError() : d->error);
        d->db.rollback();
        return fail(Failure::Write, reason);
    }
    return true;
}

bool PracticeStore::record(const QList<GroupAnswer>& answers)
{
    return writeAll([&] {
        bool done = true;
        for (const GroupAnswer& answer : answers) {
            const int record = answer.group.record;
            const int group = answer.group.group;
            const bool scheduled = !answer.states.isEmpty();
            for (const LoggedAnswer& a : answer.answers) {
                done = done && d->run(InsertAnswer,
                                      {answer.time, answer.day, record, text(answer.infinitive), a.field, text(a.typed),
                                       text(a.expected), int(a.grade), answer.seconds, int(scheduled)});
            }
            for (const FormState& s : answer.states) {
                done = done && d->run(UpsertState, {record, s.field, text(s.expected), s.memory.stability,
                                                    s.memory.difficulty, s.lastDay, s.dueDay, s.reviews, s.lapses});
            }
            if (scheduled) {
                QVariant due;
                done = done &&
                       d->value(GroupEarliestDue,
                                {record, PracticeGroup::firstField(group), PracticeGroup::lastField(group)}, &due) &&
                       d->run(UpsertGroup, {record, group, due, answer.day}) &&
                       d->run(AddVerbGroup, {record, 1u << group});
            }
        }
        return done;
    });
}

bool PracticeStore::dueCount(int day, int* count, quint32 groups, int record)
{
    QVariant value;
    const bool everything = groups == AllGroups && record == 0;
    if (!(everything ? d->value(CountDue, {day}, &value) : d->value(CountDueIn, {day, groups, record, record}, &value)))
        return fail(Failure::Unreadable, reasonOf(d->error));
    *count = value.toInt();
    return true;
}

bool PracticeStore::dueGroups(int day, int limit, QList<PracticeGroup>* found, quint32 groups, int record)
{
    found->clear();
    QSqlQuery* query = d->run(SelectDue, {day, groups, record, record, limit});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        *found << PracticeGroup{query->value(0).toInt(), query->value(1).toInt()};
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    return true;
}

bool PracticeStore::introducedOn(int day, int* count)
{
    QVariant value;
    if (!d->value(CountIntroduced, {day}, &value))
        return fail(Failure::Unreadable, reasonOf(d->error));
    *count = value.toInt();
    return true;
}

bool PracticeStore::visitAskedGroups(const std::function<bool(int record, quint32 groups)>& visit)
{
    QSqlQuery* query = d->run(SelectVerbs, {});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next()) {
        if (!visit(query->value(0).toInt(), query->value(1).toUInt())) {
            query->finish();
            return true;
        }
    }
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    return true;
}

bool PracticeStore::fieldCounts(int fromDay, QMap<int, FieldCounts>* counts)
{
    counts->clear();
    QSqlQuery* query = d->run(CountByField, {fromDay});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        counts->insert(query->value(0).toInt(), {query->value(1).toInt(), query->value(2).toInt()});
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    return true;
}

bool PracticeStore::dueForecast(int today, int days, QList<int>* counts)
{
    *counts = QList<int>(days, 0);
    QSqlQuery* query = d->run(CountByDueDay, {today, today + days});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        (*counts)[query->value(0).toInt() - today] = query->value(1).toInt();
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    return true;
}

bool PracticeStore::weekCounts(int fromDay, QList<WeekCounts>* weeks)
{
    weeks->clear();
    QSqlQuery* query = d->run(CountByWeek, {fromDay});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        *weeks << WeekCounts{query->value(0).toInt() * 7, query->value(1).toInt(), query->value(2).toInt()};
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    return true;
}

QString PracticeStore::setting(const QString& name, const QString& fallback)
{
    QSqlQuery* query = d->run(SelectSetting, {name});
    if (!query || !query->next())
        return fallback;
    const QString value = query->value(0).toString();
    query->finish();
    return value;
}

bool PracticeStore::setSetting(const QString& name, const QString& value)
{
    if (!d->run(ReplaceSetting, {name, value}))
        return fail(Failure::Write, reasonOf(d->error));
    return true;
}

double PracticeStore::retention()
{
    bool ok = false;
    const double value = setting(QStringLiteral("retention"), QString()).toDouble(&ok);
    return ok && value > 0 && value < 1 ? value : FsrsScheduler::DefaultRetention;
}

bool PracticeStore::setRetention(double retention)
{
    return setSetting(QStringLiteral("retention"), QString::number(retention, 'g', 6));
}

int PracticeStore::newPerDay()
{
    bool ok = false;
    const int value = setting(QStringLiteral("new per day"), QString()).toInt(&ok);
    return ok && value >= 0 ? value : DefaultNewPerDay;
}

bool PracticeStore::setNewPerDay(int count)
{
    return setSetting(QStringLiteral("new per day"), QString::number(count));
}
