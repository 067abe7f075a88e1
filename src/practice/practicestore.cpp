// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicestore.h"

#include "answertext.h"
#include "itemcatalogue.h"
#include "systemerror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// "QNDR": a database of another program is never taken for the practice record.
constexpr qint32 ApplicationId = 0x514E4452;
// How long a lock another program holds is waited for before the record is called busy.
constexpr int BusyTimeoutMs = 1500;

// What SQLite keeps beside the database while it is open or after a crash.
const std::array<const char*, 3> Companions = {"-wal", "-shm", "-journal"};

// Each step brings the schema from the version of its index to the next one.
const std::array<QList<const char*>, PracticeStore::SchemaVersion> Migrations = {{
    {
        "CREATE TABLE form_state (record INTEGER NOT NULL, field INTEGER NOT NULL, expected TEXT NOT NULL,"
        " stability REAL NOT NULL, difficulty REAL NOT NULL, last_day INTEGER NOT NULL, due_day INTEGER NOT NULL,"
        " reviews INTEGER NOT NULL, lapses INTEGER NOT NULL, PRIMARY KEY (record, field)) WITHOUT ROWID",
        "CREATE TABLE group_due (record INTEGER NOT NULL, grp INTEGER NOT NULL, due_day INTEGER NOT NULL,"
        " introduced_day INTEGER NOT NULL, PRIMARY KEY (record, grp)) WITHOUT ROWID",
        "CREATE INDEX group_due_by_day ON group_due (due_day, record, grp)",
        "CREATE INDEX group_due_by_introduction ON group_due (introduced_day)",
        "CREATE TABLE verb_groups (record INTEGER PRIMARY KEY, groups INTEGER NOT NULL)",
        "CREATE TABLE answer_log (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, day INTEGER NOT NULL,"
        " record INTEGER NOT NULL, infinitive TEXT NOT NULL, field INTEGER NOT NULL, typed TEXT NOT NULL,"
        " expected TEXT NOT NULL, grade INTEGER NOT NULL, seconds REAL NOT NULL, scheduled INTEGER NOT NULL)",
        "CREATE INDEX answer_log_by_day ON answer_log (day)",
        "CREATE TABLE setting (name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID",
    },
    {
        // Schema 1 kept states under record numbers and the log under the numbers the answers were given at,
        // which a removal did not change. Now a verb has a number of its own that follows its record, and a
        // memory belongs to a verb, an item (the field, for the stored forms) and a drill (typed recall, 0).
        "DROP INDEX group_due_by_day",
        "DROP INDEX group_due_by_introduction",
        "DROP INDEX answer_log_by_day",
        "ALTER TABLE form_state RENAME TO old_form_state",
        "ALTER TABLE group_due RENAME TO old_group_due",
        "ALTER TABLE verb_groups RENAME TO old_verb_groups",
        "ALTER TABLE answer_log RENAME TO old_answer_log",
        // A removed verb keeps its row, without a record, so that its answers never pass to another.
        "CREATE TABLE verb (id INTEGER PRIMARY KEY, record INTEGER UNIQUE, infinitive TEXT NOT NULL)",
        "CREATE TABLE form_state (verb INTEGER NOT NULL, drill INTEGER NOT NULL, item INTEGER NOT NULL,"
        " expected TEXT NOT NULL, stability REAL NOT NULL, difficulty REAL NOT NULL, last_day INTEGER NOT NULL,"
        " due_day INTEGER NOT NULL, reviews INTEGER NOT NULL, lapses INTEGER NOT NULL,"
        " PRIMARY KEY (verb, drill, item)) WITHOUT ROWID",
        // A group's earliest due item, kept with the states so that what is due is found without reading them.
        "CREATE TABLE group_due (verb INTEGER NOT NULL, drill INTEGER NOT NULL, grp INTEGER NOT NULL,"
        " due_day INTEGER NOT NULL, introduced_day INTEGER NOT NULL, PRIMARY KEY (verb, drill, grp)) WITHOUT ROWID",
        "CREATE INDEX group_due_by_day ON group_due (drill, due_day)",
        "CREATE INDEX group_due_by_introduction ON group_due (drill, introduced_day)",
        // The groups of each verb that have states, one bit each, for finding the new groups in record order.
        "CREATE TABLE verb_groups (verb INTEGER NOT NULL, drill INTEGER NOT NULL, groups INTEGER NOT NULL,"
        " PRIMARY KEY (verb, drill)) WITHOUT ROWID",
        // typed is NULL where it was the expected form, as most answers are; milliseconds the time to answer.
        "CREATE TABLE answer_log (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, day INTEGER NOT NULL,"
        " verb INTEGER NOT NULL, drill INTEGER NOT NULL, item INTEGER NOT NULL, typed TEXT, expected TEXT NOT NULL,"
        " grade INTEGER NOT NULL, milliseconds INTEGER NOT NULL, scheduled INTEGER NOT NULL)",
        "CREATE INDEX answer_log_by_day ON answer_log (day)",
        // For matching the answers to the states and to the verbs' names below; dropped with what they index.
        "CREATE INDEX old_answer_log_by_form ON old_answer_log (field, expected, day)",
        "CREATE INDEX verb_by_infinitive ON verb (infinitive)",
        // A record with states is a verb, named by the answers that set its states (the log's record numbers may
        // be a removed verb's); where two names set them, the one given most often at that record.
        "INSERT INTO verb (record, infinitive) SELECT r.record, COALESCE((SELECT l.infinitive FROM old_form_state s"
        " JOIN old_answer_log l ON l.field = s.field AND l.expected = s.expected AND l.day = s.last_day"
        " AND l.scheduled WHERE s.record = r.record GROUP BY l.infinitive"
        " ORDER BY COUNT(*) DESC, SUM(l.record = s.record) DESC, MIN(l.id) LIMIT 1), '')"
        " FROM (SELECT record FROM old_form_state UNION SELECT record FROM old_group_due"
        " UNION SELECT record FROM old_verb_groups) r ORDER BY r.record",
        // Every other name in the log is a verb removed since.
        "INSERT INTO verb (record, infinitive) SELECT NULL, infinitive FROM old_answer_log"
        " WHERE infinitive NOT IN (SELECT infinitive FROM verb) GROUP BY infinitive ORDER BY MIN(id)",
        "INSERT INTO form_state SELECT v.id, 0, s.field, s.expected, s.stability, s.difficulty, s.last_day,"
        " s.due_day, s.reviews, s.lapses FROM old_form_state s JOIN verb v ON v.record = s.record",
        "INSERT INTO group_due SELECT v.id, 0, g.grp, g.due_day, g.introduced_day FROM old_group_due g"
        " JOIN verb v ON v.record = g.record",
        "INSERT INTO verb_groups SELECT v.id, 0, g.groups FROM old_verb_groups g JOIN verb v ON v.record = g.record",
        // An answer belongs to the verb of its name: the one at its record where that is one, else a stored one.
        "INSERT INTO answer_log SELECT l.id, l.time, l.day, COALESCE((SELECT id FROM verb WHERE record = l.record"
        " AND infinitive = l.infinitive), (SELECT MIN(id) FROM verb WHERE infinitive = l.infinitive"
        " AND record IS NOT NULL), (SELECT MIN(id) FROM verb WHERE infinitive = l.infinitive)), 0, l.field,"
        " NULLIF(l.typed, l.expected), l.expected, l.grade, CAST(round(l.seconds * 1000) AS INTEGER), l.scheduled"
        " FROM old_answer_log l ORDER BY l.id",
        "DROP INDEX verb_by_infinitive",
        "DROP TABLE old_form_state",
        "DROP TABLE old_group_due",
        "DROP TABLE old_verb_groups",
        "DROP TABLE old_answer_log",
    },
    {
        // A removal or its undo written down before the data file changes, so that the next start completes it or
        // drops it by what the data file holds: the record, the count before, and the digests of the bytes at the
        // record before and after the change.
        "CREATE TABLE pending_change (id INTEGER PRIMARY KEY CHECK (id = 1), kind INTEGER NOT NULL,"
        " record INTEGER NOT NULL, count INTEGER NOT NULL, outgoing BLOB NOT NULL, incoming BLOB NOT NULL)",
        // The last removed verb's states, kept for its undo, with the digest of its record's bytes: only those bytes
        // put back bring them back.
        "CREATE TABLE set_aside_verb (id INTEGER PRIMARY KEY, digest BLOB NOT NULL)",
        "CREATE TABLE set_aside_state AS SELECT * FROM form_state WHERE 0",
        "CREATE TABLE set_aside_group AS SELECT * FROM group_due WHERE 0",
        "CREATE TABLE set_aside_asked AS SELECT * FROM verb_groups WHERE 0",
    },
    {
        // Schema 4 logs each answer's place in its schedule. The answers logged before it keep every column and
        // get what the log itself tells: the days since the item's previous scheduling answer and whether it was
        // asked on the day of it; their memory, retention, interval and the typed form's place stay unknown (NULL).
        "ALTER TABLE answer_log ADD COLUMN elapsed_days INTEGER",
        "ALTER TABLE answer_log ADD COLUMN stability_before REAL",
        "ALTER TABLE answer_log ADD COLUMN difficulty_before REAL",
        "ALTER TABLE answer_log ADD COLUMN stability_after REAL",
        "ALTER TABLE answer_log ADD COLUMN difficulty_after REAL",
        "ALTER TABLE answer_log ADD COLUMN retention REAL",
        "ALTER TABLE answer_log ADD COLUMN interval_days INTEGER",
        "ALTER TABLE answer_log ADD COLUMN typed_item INTEGER",
        "ALTER TABLE answer_log ADD COLUMN same_day INTEGER NOT NULL DEFAULT 0",
        "CREATE INDEX old_answer_log_by_item ON answer_log (verb, drill, item, id)",
        "UPDATE answer_log SET elapsed_days = day - (SELECT p.day FROM answer_log p WHERE p.verb = answer_log.verb"
        " AND p.drill = answer_log.drill AND p.item = answer_log.item AND p.scheduled AND p.id < answer_log.id"
        " ORDER BY p.id DESC LIMIT 1)",
        "UPDATE answer_log SET same_day = 1 WHERE NOT scheduled OR elapsed_days = 0",
        "DROP INDEX old_answer_log_by_item",
        // The answers that typed another place's form, few among many, for the confusions.
        "CREATE INDEX answer_log_confusions ON answer_log (drill, day, item, typed_item, verb)"
        " WHERE typed_item IS NOT NULL",
    },
    {
        // Schema 5 counts the groups due and introduced on each day, kept by triggers wherever a group's row
        // changes, so that what is due is counted without reading every group; the index of introduction goes.
        "CREATE TABLE due_count (drill INTEGER NOT NULL, due_day INTEGER NOT NULL, grp INTEGER NOT NULL,"
        " groups INTEGER NOT NULL, PRIMARY KEY (drill, due_day, grp)) WITHOUT ROWID",
        "CREATE TABLE introduced_count (drill INTEGER NOT NULL, introduced_day INTEGER NOT NULL,"
        " groups INTEGER NOT NULL, PRIMARY KEY (drill, introduced_day)) WITHOUT ROWID",
        "INSERT INTO due_count SELECT drill, due_day, grp, COUNT(*) FROM group_due GROUP BY drill, due_day, grp",
        "INSERT INTO introduced_count SELECT drill, introduced_day, COUNT(*) FROM group_due"
        " GROUP BY drill, introduced_day",
        "CREATE TRIGGER group_due_added AFTER INSERT ON group_due BEGIN"
        " INSERT INTO due_count VALUES (new.drill, new.due_day, new.grp, 1)"
        " ON CONFLICT DO UPDATE SET groups = groups + 1;"
        " INSERT INTO introduced_count VALUES (new.drill, new.introduced_day, 1)"
        " ON CONFLICT DO UPDATE SET groups = groups + 1; END",
        "CREATE TRIGGER group_due_removed AFTER DELETE ON group_due BEGIN"
        " UPDATE due_count SET groups = groups - 1 WHERE drill = old.drill AND due_day = old.due_day AND grp = old.grp;"
        " DELETE FROM due_count WHERE drill = old.drill AND due_day = old.due_day AND grp = old.grp AND groups = 0;"
        " UPDATE introduced_count SET groups = groups - 1 WHERE drill = old.drill"
        " AND introduced_day = old.introduced_day;"
        " DELETE FROM introduced_count WHERE drill = old.drill AND introduced_day = old.introduced_day"
        " AND groups = 0; END",
        "CREATE TRIGGER group_due_changed AFTER UPDATE ON group_due BEGIN"
        " UPDATE due_count SET groups = groups - 1 WHERE drill = old.drill AND due_day = old.due_day AND grp = old.grp;"
        " DELETE FROM due_count WHERE drill = old.drill AND due_day = old.due_day AND grp = old.grp AND groups = 0;"
        " INSERT INTO due_count VALUES (new.drill, new.due_day, new.grp, 1)"
        " ON CONFLICT DO UPDATE SET groups = groups + 1;"
        " UPDATE introduced_count SET groups = groups - 1 WHERE drill = old.drill"
        " AND introduced_day = old.introduced_day;"
        " DELETE FROM introduced_count WHERE drill = old.drill AND introduced_day = old.introduced_day"
        " AND groups = 0;"
        " INSERT INTO introduced_count VALUES (new.drill, new.introduced_day, 1)"
        " ON CONFLICT DO UPDATE SET groups = groups + 1; END",
        "DROP INDEX group_due_by_introduction",
        // The answers of a day on are those from the first logged on any day since: answers are logged in time order,
        // and one logged late (kept past the program's end) is still after its own day's first. The index of every
        // answer by day goes.
        "CREATE TABLE log_day (day INTEGER PRIMARY KEY, first_id INTEGER NOT NULL)",
        "INSERT INTO log_day SELECT day, MIN(id) FROM answer_log GROUP BY day",
        "CREATE TRIGGER answer_logged AFTER INSERT ON answer_log BEGIN"
        " INSERT INTO log_day VALUES (new.day, new.id)"
        " ON CONFLICT DO UPDATE SET first_id = MIN(first_id, excluded.first_id); END",
        "CREATE TRIGGER answer_day_changed AFTER UPDATE OF day ON answer_log BEGIN"
        " INSERT INTO log_day VALUES (new.day, new.id)"
        " ON CONFLICT DO UPDATE SET first_id = MIN(first_id, excluded.first_id); END",
        "DROP INDEX answer_log_by_day",
    },
}};

// The question marks in these statements are filled by position, so a change to a text must be
// matched in the value list of the call that runs it. The pointers also serve as keys for the
// prepared queries in Private::run().
const char* const SelectVerb = "SELECT id FROM verb WHERE record = ?";
// A removed verb keeps its row with a NULL record, so it has to be left out here or it would turn
// up under record 0.
const char* const SelectVerbsByRecord = "SELECT record, id FROM verb WHERE record IS NOT NULL";
// The conflict is on the unique record number. Updating the row in place keeps the verb's id, and
// with it the states and answers stored under that id, while the name follows the card.
const char* const UpsertVerb = "INSERT INTO verb (record, infinitive) VALUES (?, ?)"
                               " ON CONFLICT (record) DO UPDATE SET infinitive = excluded.infinitive";
const char* const SelectStates = "SELECT item, expected, stability, difficulty, last_day, due_day, reviews, lapses"
                                 " FROM form_state WHERE verb = ? AND drill = ? ORDER BY item";
const char* const SelectDueDays = "SELECT item, due_day FROM form_state WHERE verb = ? AND drill = ?";
const char* const SelectVerbStates = "SELECT drill, item, expected, due_day FROM form_state WHERE verb = ?";
const char* const SelectVerbGroups = "SELECT drill, grp, due_day FROM group_due WHERE verb = ?";
const char* const DeleteState = "DELETE FROM form_state WHERE verb = ? AND drill = ? AND item = ?";
const char* const DeleteGroup = "DELETE FROM group_due WHERE verb = ? AND drill = ? AND grp = ?";
const char* const UpdateGroupDue = "UPDATE group_due SET due_day = ? WHERE verb = ? AND drill = ? AND grp = ?";
const char* const DeleteAsked = "DELETE FROM verb_groups WHERE verb = ? AND drill = ?";
const char* const ReplaceAsked = "INSERT OR REPLACE INTO verb_groups (verb, drill, groups) VALUES (?, ?, ?)";
// The nineteen columns are bound in this order by record(). The id is left to SQLite, and the
// answer_logged trigger notes the day's first id as the row goes in.
const char* const InsertAnswer =
    "INSERT INTO answer_log (time, day, verb, drill, item, typed, expected, grade, milliseconds, scheduled,"
    " elapsed_days, stability_before, difficulty_before, stability_after, difficulty_after, retention, interval_days,"
    " typed_item, same_day) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// A grade the learner changed, and what it schedules.
const char* const UpdateGrade =
    "UPDATE answer_log SET grade = ?, stability_after = ?, difficulty_after = ?, interval_days = ?"
    " WHERE id = (SELECT MAX(id) FROM answer_log WHERE verb = ? AND drill = ? AND item = ? AND time = ?)";
// The new values replace the old ones and nothing is added up in SQL: reviews and lapses arrive
// already counted. Writing the same state twice therefore gives the same row, which an amended
// grade relies on.
const char* const UpsertState =
    "INSERT INTO form_state (verb, drill, item, expected, stability, difficulty, last_day, due_day, reviews, lapses)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (verb, drill, item) DO UPDATE SET"
    " expected = excluded.expected, stability = excluded.stability, difficulty = excluded.difficulty,"
    " last_day = excluded.last_day, due_day = excluded.due_day, reviews = excluded.reviews, lapses = excluded.lapses";
// introduced_day is missing from the update on purpose: a group keeps the day it was first
// scheduled, so it counts against that day's quota of new groups and not again at later reviews.
const char* const UpsertGroup =
    "INSERT INTO group_due (verb, drill, grp, due_day, introduced_day) VALUES (?, ?, ?, ?, ?)"
    " ON CONFLICT (verb, drill, grp) DO UPDATE SET due_day = excluded.due_day";
// The bits are joined with OR, so recording one group keeps the marks of the others: groups 5 with
// group 1 added, whose bit is 2, becomes 7.
const char* const AddAsked = "INSERT INTO verb_groups (verb, drill, groups) VALUES (?, ?, ?)"
                             " ON CONFLICT (verb, drill) DO UPDATE SET groups = groups | excluded.groups";
// The mask is shifted by the group number and its lowest bit tested: a mask of 5 lets groups 0 and
// 2 through. COALESCE is needed because SUM over no rows is NULL.
const char* const CountDue = "SELECT COALESCE(SUM(groups), 0) FROM due_count WHERE drill = ? AND due_day <= ?"
                             " AND (? >> grp) & 1";
// due_count has no column for the verb, so one record's groups are counted from group_due itself.
// A record without a verb makes the inner select NULL, which matches nothing and gives 0.
const char* const CountDueOf = "SELECT COUNT(*) FROM group_due WHERE verb = (SELECT id FROM verb WHERE record = ?)"
                               " AND drill = ? AND due_day <= ? AND (? >> grp) & 1";
// Record 0 stands for all records, which is why the number is bound twice. The longest overdue
// groups come first, and record and group settle ties, so that the limit cuts at the same place
// each time the same rows are read.
const char* const SelectDue = "SELECT v.record, g.grp FROM group_due g JOIN verb v ON v.id = g.verb WHERE g.drill = ?"
                              " AND g.due_day <= ? AND (? >> g.grp) & 1 AND (? = 0 OR v.record = ?)"
                              " ORDER BY g.due_day, v.record, g.grp LIMIT ?";
// The sum is over at most one row, since drill and day are the table's key. It still goes through
// SUM and COALESCE so that a day without a row yields one row holding 0, as value() requires.
const char* const CountIntroduced =
    "SELECT COALESCE(SUM(groups), 0) FROM introduced_count WHERE drill = ? AND introduced_day = ?";
// In the order of the verbs, each found by its number: sorted by record afterwards, which is quicker than reading
// them in record order. One value a row, the record above the groups' bits: two values took a third longer.
const char* const SelectAsked = "SELECT v.record << 32 | a.groups FROM verb_groups a JOIN verb v ON v.id = a.verb"
                                " WHERE a.drill = ? AND v.record IS NOT NULL";
// A verb that leaves the data file loses its states and its record, and keeps its answers.
const std::array<const char*, 4> ForgetFrom = {
    "DELETE FROM form_state WHERE verb IN (SELECT id FROM verb WHERE record >= ?)",
    "DELETE FROM group_due WHERE verb IN (SELECT id FROM verb WHERE record >= ?)",
    "DELETE FROM verb_groups WHERE verb IN (SELECT id FROM verb WHERE record >= ?)",
    "UPDATE verb SET record = NULL WHERE record >= ?",
};
// EXISTS yields exactly one row holding 0 or 1, which is what value() needs, and SQLite can stop
// at the first verb it finds.
const char* const HoldsFrom = "SELECT EXISTS (SELECT 1 FROM verb WHERE record >= ?)";
// The removed verb's states are set aside in place of the last one's, for an undo.
const std::array<const char*, 4> ClearSetAside = {
    "DELETE FROM set_aside_verb",
    "DELETE FROM set_aside_state",
    "DELETE FROM set_aside_group",
    "DELETE FROM set_aside_asked",
};
// The order matters. The first statement takes the digest and the record, the others the record
// alone. The copies are made before the deletions, and the record is cleared last, because the
// statements before it find the verb through that number. The verb's row itself stays.
const std::array<const char*, 8> Remove = {
    "INSERT INTO set_aside_verb SELECT id, ? FROM verb WHERE record = ?",
    "INSERT INTO set_aside_state SELECT * FROM form_state WHERE verb IN (SELECT id FROM verb WHERE record = ?)",
    "INSERT INTO set_aside_group SELECT * FROM group_due WHERE verb IN (SELECT id FROM verb WHERE record = ?)",
    "INSERT INTO set_aside_asked SELECT * FROM verb_groups WHERE verb IN (SELECT id FROM verb WHERE record = ?)",
    "DELETE FROM form_state WHERE verb IN (SELECT id FROM verb WHERE record = ?)",
    "DELETE FROM group_due WHERE verb IN (SELECT id FROM verb WHERE record = ?)",
    "DELETE FROM verb_groups WHERE verb IN (SELECT id FROM verb WHERE record = ?)",
    "UPDATE verb SET record = NULL WHERE record = ?",
};
// The later verbs move through negative numbers, since a record taken by the next verb would otherwise stop the
// move part way.
const char* const MoveDownBelowZero = "UPDATE verb SET record = 1 - record WHERE record > ?";
// Restoring record 5 sends 5 to -6 and 7 to -8, and BackAboveZero makes them 6 and 8, which leaves
// 5 free. In a removal of record 5, MoveDownBelowZero sends 6 to -5, which comes back as 5.
const char* const MoveUpBelowZero = "UPDATE verb SET record = -1 - record WHERE record >= ?";
// This reaches just the rows a move has made negative. A removed verb's record is NULL, the
// comparison with 0 is then not true, and the row stays without a record.
const char* const BackAboveZero = "UPDATE verb SET record = -record WHERE record < 0";
// The set-aside verb back at its record, with its states, once the later verbs have made room.
const char* const RestoreVerb =
    "UPDATE verb SET record = ? WHERE id IN (SELECT id FROM set_aside_verb WHERE digest = ?)";
// Each statement joins the set-aside verb by its digest, so with a digest that does not match they
// insert nothing. The copied rows carry the verb's id and need no record number.
const std::array<const char*, 3> RestoreStates = {
    "INSERT OR REPLACE INTO form_state SELECT s.* FROM set_aside_state s JOIN set_aside_verb v ON v.id = s.verb"
    " WHERE v.digest = ?",
    // An upsert rather than a replacement, whose deletion would not reach the counts' triggers.
    "INSERT INTO group_due SELECT g.* FROM set_aside_group g JOIN set_aside_verb v ON v.id = g.verb"
    " WHERE v.digest = ? ON CONFLICT DO UPDATE SET due_day = excluded.due_day,"
    " introduced_day = excluded.introduced_day",
    "INSERT OR REPLACE INTO verb_groups SELECT a.* FROM set_aside_asked a JOIN set_aside_verb v ON v.id = a.verb"
    " WHERE v.digest = ?",
};
// DISTINCT because an item practised in two drills has two states but is one form: items 7 and 8
// in one drill and 7 in another count as 2.
const char* const CountVerbStates =
    "SELECT COUNT(DISTINCT item) FROM form_state WHERE verb IN (SELECT id FROM verb WHERE record = ?)";
const char* const SelectPending = "SELECT kind, record, count, outgoing, incoming FROM pending_change";
// The id is fixed at 1, the one value the table admits, so a second change cannot be noted while
// the first is still waiting: the insert fails on the primary key.
const char* const InsertPending = "INSERT INTO pending_change (id, kind, record, count, outgoing, incoming)"
                                  " VALUES (1, ?, ?, ?, ?, ?)";
const char* const DeletePending = "DELETE FROM pending_change";
const char* const CountPending = "SELECT COUNT(*) FROM pending_change";
// The answers from a day on are read from the first one logged on or after it.
const char* const CountByItem =
    "SELECT item, COUNT(*), SUM(grade = 1) FROM answer_log WHERE id >= (SELECT MIN(first_id) FROM log_day"
    " WHERE day >= ?) AND drill = ? AND day >= ? AND scheduled GROUP BY item";
// With two arguments MAX works on the row, not over the group: for today 100, the groups due on
// days 97 and 100 both fall under day 100. GROUP BY 1 then adds them up under that moved day.
const char* const CountByDueDay = "SELECT MAX(due_day, ?), SUM(groups) FROM due_count WHERE drill = ? AND due_day < ?"
                                  " GROUP BY 1 ORDER BY 1";
// Julian day 0 was a Monday, so day / 7 numbers the weeks from Monday to Sunday.
const char* const CountByWeek =
    "SELECT day / 7, COUNT(*), SUM(grade >= 3) FROM answer_log WHERE id >= (SELECT MIN(first_id) FROM log_day"
    " WHERE day >= ?) AND drill = ? AND day >= ? AND scheduled GROUP BY 1 ORDER BY 1";
// Ordering by id inside an item puts its answers in the order they were logged, and
// reviewSequences() relies on an item's rows standing together. Repeats within a sitting are
// unscheduled and stay out.
const char* const SelectReviews =
    "SELECT verb, item, expected, day, grade FROM answer_log WHERE drill = ? AND scheduled"
    " ORDER BY verb, item, id";
// The pairs, each as its earlier field first, counted over the confusions' own index.
const char* const SelectConfusions =
    "SELECT MIN(item, typed_item), MAX(item, typed_item), COUNT(*), MAX(id) FROM answer_log"
    " WHERE drill = ? AND day >= ? AND typed_item IS NOT NULL GROUP BY 1, 2 ORDER BY 3 DESC, 1, 2";
const char* const SelectConfusionForms = "SELECT item, expected, typed FROM answer_log WHERE id = ?";
// The pair is matched through the same MIN and MAX as in SelectConfusions, so an answer counts
// whichever of the two places was asked: item 4 typed as 9 and item 9 typed as 4 are both the pair
// 4, 9.
const char* const SelectConfusionVerbs =
    "SELECT DISTINCT verb FROM answer_log WHERE drill = ? AND day >= ? AND typed_item IS NOT NULL"
    " AND MIN(item, typed_item) = ? AND MAX(item, typed_item) = ? ORDER BY day DESC LIMIT ?";
const char* const SelectInfinitive = "SELECT infinitive FROM verb WHERE id = ?";
const char* const SelectSetting = "SELECT value FROM setting WHERE name = ?";
const char* const ReplaceSetting = "INSERT OR REPLACE INTO setting (name, value) VALUES (?, ?)";

// A null QString or QByteArray would be bound as NULL.
QString text(const QString& s)
{
    // Columns such as expected and infinitive are NOT NULL, so a null text would make the
    // statement fail and take the whole transaction with it.
    return s.isNull() ? QStringLiteral("") : s;
}

// The 21 numbers of a setting, when they are all there and inside their bounds.
std::optional<FsrsModel::Parameters> parsedParameters(const QString& text)
{
    // An empty setting splits into one empty part, so a cleared setting fails the count below and
    // reads as no parameters. Two spaces in a row would make an extra empty part and fail in the
    // same way.
    const QStringList values = text.split(QLatin1Char(' '));
    if (values.size() != int(FsrsModel::ParameterCount))
        return std::nullopt;
    FsrsModel::Parameters w;
    for (std::size_t i = 0; i < w.size(); ++i) {
        bool ok = false;
        w[i] = values[int(i)].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Being numbers is not enough: a set that the model rejects is dropped whole, and the callers
    // then work with the defaults instead of a partly usable set.
    if (!FsrsModel::isValid(w))
        return std::nullopt;
    return w;
}

// An invalid QVariant is bound as NULL. That keeps an unknown value apart from a real 0, such as
// an item reviewed twice on one day with 0 elapsed days.
QVariant orNull(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// The digest columns are NOT NULL. An empty array that is not null is bound as a blob of length
// zero.
QByteArray blob(const QByteArray& b)
{
    return b.isNull() ? QByteArray("") : b;
}

// The database's own text is preferred; the general text stands in where SQLite gave none, for
// instance when the driver itself failed.
QString reasonOf(const QSqlError& error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace

// Holds the connection and what depends on it. The prepared queries refer to the database and have
// to go before it is closed, so close() clears them first. The store's methods call run() or
// value() and turn the error left here into a Failure.
struct PracticeStore::Private {
    QSqlDatabase db;
    // Prepared once for the connection, by their text.
    std::map<const char*, QSqlQuery> queries;
    // Set once the database has opened, so isOpen() tells a working connection from a Private
    // whose opening failed part way.
    bool open = false;
    // The last failure of run() or value(), to be read before another statement runs. Code inside
    // writeAll() that finds an error while stepping through rows copies it here, because
    // writeAll() takes its reason from this field.
    QSqlError error;

    // Runs a prepared statement with its values bound in order; nullptr when it failed (error says why).
    QSqlQuery* run(const char* sql, const QVariantList& values)
    {
        // The map compares the pointers and not the characters. This works because the statements
        // are constants with a fixed address; a text built at run time would be prepared anew, and
        // its address might later be reused for another statement.
        auto it = queries.find(sql);
        if (it == queries.end()) {
            QSqlQuery query(db);
            // The rows are read once from first to last, so the driver need not keep the earlier
            // ones in memory.
            query.setForwardOnly(true);
            if (!query.prepare(QString::fromLatin1(sql))) {
                error = query.lastError();
                return nullptr;
            }
            it = queries.emplace(sql, std::move(query)).first;
        }
        // Nodes of a std::map do not move, so the returned pointer lasts until close(). Running
        // the same text again replaces its result, though, so the rows have to be read before the
        // statement is used again.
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
        // No row is a failure here, even without an SQL error. The method suits statements that
        // must give a row, such as a COUNT or an EXISTS, and not a lookup that may find nothing.
        if (!query->next()) {
            error = query->lastError();
            return false;
        }
        *result = query->value(0);
        // Otherwise the statement would stay active after its single row has been read, until it
        // is run again or destroyed.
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
    // Links are followed, so a data file opened through a link in another folder finds the record
    // beside the real file. Where the path cannot be resolved, for example because the file does
    // not exist yet, the name is used as given.
    const QString file = ::realpath(name.constData(), resolved) ? QFile::decodeName(resolved) : dataFile;
    return QFileInfo(file).dir().filePath(FileName);
}

// The result is false in every case, so a method can report and leave in one line with return
// fail(...). The failure and its message are set together and describe the latest call that
// failed.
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
    case Failure::Busy:
        m_error = tr("別のプログラムが練習の記録を使っています。");
        break;
    }
    return false;
}

bool PracticeStore::failReading(const QSqlError& error)
{
    // SQLITE_BUSY and SQLITE_LOCKED, with their extended codes.
    const int code = error.nativeErrorCode().toInt() & 0xFF;
    // Masking leaves the primary code: 261, a busy database during recovery, is 256 + 5 and so
    // counts as busy. Busy is kept apart from Unreadable since the record itself may be in order.
    return fail(code == 5 || code == 6 ? Failure::Busy : Failure::Unreadable, reasonOf(error));
}

bool PracticeStore::checkFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    struct stat info;
    // A file that does not exist passes, as a companion usually is not there. lstat looks at the
    // link and not at its target, so a symbolic link is refused by the next test as not a regular
    // file.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT || fail(Failure::Unreadable, SystemError::text(errno));
    if (!S_ISREG(info.st_mode))
        return fail(Failure::Unreadable, tr("%1 は通常のファイルではありません。").arg(name));
    if (info.st_uid != ::geteuid())
        return fail(Failure::Unreadable, tr("%1 は別のユーザーのファイルです。").arg(name));
    return true;
}

// Looks at the files before SQLite touches them, then goes one of three ways. Create makes a
// missing file and brings the permissions into line, Existing fails without a file, and the
// remaining choice works in memory until something is written. A connection that was open is
// closed first, even when the new opening then fails.
bool PracticeStore::open(const QString& path, int mode, Opening opening)
{
    close();
    m_path = path;
    m_mode = mode & 0777;
    m_opening = opening;
    m_inMemory = false;
    m_failure = Failure::None;
    m_error.clear();
    // SQLite opens these by itself along with the database and would apply a log it finds there,
    // so they are held to the same conditions as the record.
    for (const char* companion : Companions) {
        if (!checkFile(path + QLatin1String(companion)))
            return false;
    }
    if (!checkFile(path))
        return false;

    const QByteArray name = QFile::encodeName(path);
    // Opens and migrates as one step: if either fails, the connection is closed and no half-opened
    // store remains. The failure and its message are put back after the closing so that the caller
    // still sees the cause.
    const auto openRead = [this] {
        if (openDatabase() && migrate())
            return true;
        const Failure failure = m_failure;
        const QString message = m_error;
        close();
        m_failure = failure;
        m_error = message;
        return false;
    };
    if (opening != Opening::Create) {
        struct stat info;
        if (::lstat(name.constData(), &info) != 0) {
            if (opening == Opening::Existing)
                return fail(Failure::Unreadable, SystemError::text(errno));
            // Without a file, looking at the practice creates none: an empty database in memory
            // gets the full schema and answers the reading methods. storeInFile() changes to a
            // real file at the first write.
            m_inMemory = true;
            return openRead();
        }
        // Returns before the permissions are looked at, so opening an existing record in this way
        // leaves its mode as it is.
        if (opening == Opening::Existing)
            return openRead();
    }

    // O_EXCL lets the system decide in one step whether the file is new, with no gap between a
    // test and the creation. The file starts empty, which SQLite takes as a new database and
    // migrate() then fills. EEXIST is the normal case of a record from before and falls through to
    // the opening.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, m_mode);
    if (fd >= 0) {
        // A new record gets the data file's mode whatever the umask.
        const bool modeSet = ::fchmod(fd, mode_t(m_mode)) == 0;
        // Taken before close(), which may change errno.
        const int error = errno;
        ::close(fd);
        if (!modeSet)
            return fail(Failure::Write, SystemError::text(error));
    } else if (errno != EEXIST) {
        const int error = errno;
        return fail(Failure::Write, SystemError::text(error));
    }

    if (!openRead())
        return false;
    // An older record follows the data file's mode as it is now, once it has been read as the practice record.
    struct stat info;
    // chmod runs only if the bits differ: a record with mode 0644 beside a data file with 0600
    // becomes 0600. If that fails the record is closed again, so open() does not report failure
    // with a usable connection left behind.
    if (::stat(name.constData(), &info) == 0 && (info.st_mode & 0777) != mode_t(m_mode) &&
        ::chmod(name.constData(), mode_t(m_mode)) != 0) {
        const int error = errno;
        close();
        return fail(Failure::Write, SystemError::text(error));
    }
    return true;
}

// record() and setSetting() call this before their first statement. It must not be called later in
// a write, because open() replaces the connection and with it the prepared queries and a
// transaction in progress. Once the file is open m_inMemory is false and the call costs nothing.
bool PracticeStore::storeInFile()
{
    // Nothing is written to the record in memory before this, so the new file loses nothing.
    return !m_inMemory || open(m_path, m_mode, Opening::Create);
}

bool PracticeStore::openDatabase()
{
    d = std::make_unique<Private>();
    // The connection is registered under m_connection for the whole program, so two stores open at
    // once need different names. close() removes the name again.
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    d->db.setDatabaseName(m_inMemory ? QStringLiteral(":memory:") : m_path);
    // A lock another program holds is waited for a short while, not for ever.
    d->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    // Goes through failReading(), so a lock that outlasts the timeout is reported as busy and not
    // as a damaged record.
    if (!d->db.open())
        return failReading(d->db.lastError());
    d->open = true;
    QSqlQuery query(d->db);
    // One program at a time uses the record (the data file's lock sees to that), so SQLite needs no shared
    // memory file.
    if (!query.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")))
        return failReading(query.lastError());
    return true;
}

bool PracticeStore::migrate()
{
    QSqlQuery query(d->db);
    // The three values are read before anything is written. An error here is often the first sign
    // of a file that is no database or is locked, since SQLite reads the file at the first
    // statement and not when it is opened.
    const auto readInt = [&](const char* sql, int* value) {
        if (!query.exec(QString::fromLatin1(sql)) || !query.next())
            return failReading(query.lastError());
        *value = query.value(0).toInt();
        return true;
    };
    int version = 0;
    int application = 0;
    int objects = 0;
    if (!readInt("PRAGMA user_version", &version) || !readInt("PRAGMA application_id", &application) ||
        !readInt("SELECT COUNT(*) FROM sqlite_master", &objects))
        return false;
    // A new file has application id 0, version 0 and no objects; it passes and gets its id in the
    // first migration step. With id 0 but a table or a version number the file belongs to
    // something else and is refused before a change is made.
    if (application != ApplicationId && (version != 0 || objects != 0))
        return fail(Failure::Unreadable, tr("Quindara の練習の記録ではありません。"));
    // A later schema may hold tables and rules this code does not know, so the file is refused and
    // left as it is. Without the test the loop below would run no step and the record would be
    // used as though it fitted.
    if (version > SchemaVersion)
        return fail(Failure::Unreadable, tr("新しい版の Quindara で書かれた記録です（版 %1）。").arg(version));
    // Whoever reads a record as it is opens it in full for anything else.
    if (m_opening == Opening::Existing && version != SchemaVersion)
        return fail(Failure::Unreadable, QString());

    // Only a file known to be the practice record is changed: WAL with a full sync makes each committed group
    // survive a crash or a power cut. A record in memory has no log to keep.
    if (!m_inMemory && !query.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
        return failReading(query.lastError());
    if (!m_inMemory && (!query.next() || query.value(0).toString() != QLatin1String("wal")))
        return fail(Failure::Unreadable, tr("SQLite の WAL を使えません。"));
    if (!query.exec(QStringLiteral("PRAGMA synchronous = FULL")))
        return fail(Failure::Unreadable, reasonOf(query.lastError()));

    // Each step is a transaction of its own that also raises user_version. If the step from 3 to 4
    // fails, the file is still a complete version 3, and the next opening starts again with the
    // step of index 3. An up-to-date file skips the loop.
    for (int from = version; from < SchemaVersion; ++from) {
        if (!d->db.transaction())
            return fail(Failure::Write, reasonOf(d->db.lastError()));
        // Once done is false the && keeps the later statements from running, so query.lastError()
        // below still belongs to the one that failed.
        bool done = true;
        for (const char* statement : Migrations[size_t(from)])
            done = done && query.exec(QString::fromLatin1(statement));
        if (from == 0)
            done = done && query.exec(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId));
        done = done && query.exec(QStringLiteral("PRAGMA user_version = %1").arg(from + 1));
        if (!done) {
            // The reason is taken before the rollback, which is itself a statement on the
            // connection and could replace the error.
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

// The order is required by Qt: the queries go first, then the database is closed, then d with its
// copy of the QSqlDatabase, and last the registered name. removeDatabase() warns and breaks
// queries that are still around while something uses the connection. Calling it on a closed store
// does nothing.
void PracticeStore::close()
{
    if (!d)
        return;
    d->queries.clear();
    d->db.close();
    d.reset();
    QSqlDatabase::removeDatabase(m_connection);
}

// Renames the record and its companions to a free name and opens a new record at the old path. The
// old file is not deleted. For x.sqlite the name is x.unreadable- with a time stamp, then .sqlite;
// if that is taken, -2, -3 and so on follow the stamp.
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
        // exists() follows a link and says false for one whose target is gone, so links are tested
        // separately; rename() would silently replace such an entry.
        bool taken = QFileInfo::exists(aside) || QFileInfo(aside).isSymLink();
        // The companions' names have to be free as well, since they are moved along under the same
        // stem and would overwrite what is there.
        for (const char* companion : Companions)
            taken = taken || QFileInfo::exists(aside + QLatin1String(companion));
        if (!taken)
            break;
    }
    // The companions first: a write-ahead log left without its database would be applied to the new one.
    for (const char* companion : Companions) {
        const QByteArray from = QFile::encodeName(m_path + QLatin1String(companion));
        struct stat info;
        // A companion that does not exist is passed over. The lstat result is tested first so that
        // its absence is not reported as a failed rename.
        if (::lstat(from.constData(), &info) == 0 &&
            ::rename(from.constData(), QFile::encodeName(aside + QLatin1String(companion)).constData()) != 0)
            return fail(Failure::SetAside, SystemError::text(errno));
    }
    struct stat info;
    const QByteArray from = QFile::encodeName(m_path);
    if (::lstat(from.constData(), &info) == 0 && ::rename(from.constData(), QFile::encodeName(aside).constData()) != 0)
        return fail(Failure::SetAside, SystemError::text(errno));
    // Handed over before the new record is opened, so the caller learns where the old one went
    // even if that opening fails.
    if (asideName)
        *asideName = aside;
    return open(m_path, m_mode);
}

bool PracticeStore::verbsByRecord(QMap<int, qint64>* verbs)
{
    verbs->clear();
    QSqlQuery* query = d->run(SelectVerbsByRecord, {});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        verbs->insert(query->value(0).toInt(), query->value(1).toLongLong());
    // next() returns false both at the end of the rows and on an error, so the loop alone cannot
    // tell a complete result from a broken one. The other reading loops in this class make the
    // same test after their last row.
    if (query->lastError().isValid()) {
        d->error = query->lastError();
        return fail(Failure::Unreadable, reasonOf(d->error));
    }
    query->finish();
    return true;
}

// Sets verb to 0 when the record has none, which is a success; SQLite's automatic ids start at 1.
// A failure leaves the cause in d->error without calling fail(), because one caller reports it as
// a reading error and record() as a failed write.
bool PracticeStore::verbOf(int record, qint64* verb)
{
    QSqlQuery* query = d->run(SelectVerb, {record});
    if (!query)
        return false;
    *verb = query->next() ? query->value(0).toLongLong() : 0;
    if (query->lastError().isValid()) {
        d->error = query->lastError();
        return false;
    }
    query->finish();
    return true;
}

bool PracticeStore::states(const PracticeGroup& group, QList<FormState>* states, int drill)
{
    states->clear();
    qint64 verb = 0;
    if (!verbOf(group.record, &verb))
        return fail(Failure::Unreadable, reasonOf(d->error));
    // A record with no verb has not been practised, so the empty list is the full answer.
    if (verb == 0)
        return true;
    QSqlQuery* query = d->run(SelectStates, {verb, drill});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next()) {
        FormState state;
        state.item = query->value(0).toInt();
        // form_state has no column for the group, so the statement brings the verb's items in this
        // drill and those of other groups are dropped here.
        if (ItemCatalogue::groupOf(state.item) != group.group)
            continue;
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

// Brings the stored schedules into line with the card as it reads now, in every drill of the verb.
// It loads the states and group rows, works out in memory which items must go and what each
// group's row should be, and writes just when something differs. PracticeSession calls it before
// reading the states of a question.
bool PracticeStore::reconcile(int record, const Fields& card, int today)
{
    qint64 verb = 0;
    if (!verbOf(record, &verb))
        return fail(Failure::Unreadable, reasonOf(d->error));
    if (verb == 0)
        return true;
    struct Held {
        QString expected;
        int dueDay = 0;
    };
    // By drill, then by item or group.
    std::map<int, std::map<int, Held>> held;
    std::map<int, std::map<int, int>> groupDue;
    QSqlQuery* query = d->run(SelectVerbStates, {verb});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        held[query->value(0).toInt()][query->value(1).toInt()] = {query->value(2).toString(), query->value(3).toInt()};
    query = d->run(SelectVerbGroups, {verb});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        groupDue[query->value(0).toInt()][query->value(1).toInt()] = query->value(2).toInt();
    // A drill that has group rows but no states gets an empty entry, so that the loop below visits
    // it and finds its rows to be superfluous.
    for (const auto& [drill, groups] : groupDue)
        held.try_emplace(drill);

    struct Change {
        std::vector<int> items;
        std::map<int, int> wanted;
        quint32 groups = 0;
    };
    std::map<int, Change> changes;
    bool anything = false;
    for (auto& [drill, states] : held) {
        Change& change = changes[drill];
        for (const auto& [item, state] : states) {
            // Both sides are normalised, so a difference that normalisation removes keeps the
            // schedule. An item whose field was emptied no longer matches its stored form and
            // loses its state.
            if (AnswerText::normalised(ItemCatalogue::form(card, item)) != AnswerText::normalised(state.expected))
                change.items.push_back(item);
        }
        // The outdated states leave the map before the groups are worked out; otherwise their due
        // days would still count in the minimum below.
        for (const int item : change.items)
            states.erase(item);
        // What each group's row should be now: none, or its earliest due day.
        for (const int g : ItemCatalogue::groups()) {
            bool hasState = false;
            bool unlearned = false;
            int due = INT_MAX;
            for (const int item : ItemCatalogue::items(g)) {
                const auto it = states.find(item);
                if (it != states.end()) {
                    hasState = true;
                    due = std::min(due, it->second.dueDay);
                } else if (ItemCatalogue::isFilled(ItemCatalogue::form(card, item))) {
                    // The card fills this form but nothing is known of it, either because it was
                    // added later or because its old state has just been dropped.
                    unlearned = true;
                }
            }
            // With no state left the group gets neither a row nor a bit. It counts as not yet
            // asked and can be offered as new again.
            if (!hasState)
                continue;
            // With today 100 and states due on 105 and 103 the group is due on 103. If one of its
            // filled forms has no state the group is due today, 100, so that the form gets asked;
            // a group overdue since 95 stays at 95.
            change.wanted[g] = unlearned ? std::min(due, today) : due;
            change.groups |= 1u << g;
        }
        anything = anything || !change.items.empty() || change.wanted != groupDue[drill];
    }
    // The session reconciles for each question it reads, and for an unchanged card this return
    // saves a transaction and its synced commit.
    if (!anything)
        return true;

    return writeAll([&] {
        bool done = true;
        for (const auto& [drill, change] : changes) {
            for (const int item : change.items)
                done = done && d->run(DeleteState, {verb, drill, item});
            // Goes through the rows that exist: those without a wanted entry are deleted, those
            // with another due day are changed, and the triggers on group_due keep the daily
            // counts in step.
            for (const auto& [g, due] : groupDue[drill]) {
                const auto it = change.wanted.find(g);
                if (it == change.wanted.end())
                    done = done && d->run(DeleteGroup, {verb, drill, g});
                else if (it->second != due)
                    done = done && d->run(UpdateGroupDue, {it->second, verb, drill, g});
            }
            // The bits are replaced as a whole, unlike in record(), because groups can drop out
            // here and an OR would keep their marks.
            done = done && (change.groups == 0 ? d->run(DeleteAsked, {verb, drill})
                                               : d->run(ReplaceAsked, {verb, drill, change.groups}));
        }
        return done;
    });
}

bool PracticeStore::forgetRecordsFrom(int first)
{
    return writeAll([&] {
        bool done = true;
        // The listed order counts: the first three statements find the verbs through their record
        // numbers, which the last one clears.
        for (const char* statement : ForgetFrom)
            done = done && d->run(statement, {first});
        return done;
    });
}

bool PracticeStore::holdsRecordsFrom(int first, bool* held)
{
    QVariant value;
    if (!d->value(HoldsFrom, {first}, &value))
        return fail(Failure::Unreadable, reasonOf(d->error));
    *held = value.toBool();
    return true;
}

// Sets the verb's states aside under the digest, detaches the verb and moves the later ones down
// by one. The note of the pending change is deleted in the same transaction, so after a crash
// either the note is still there with the old numbers or both are settled.
bool PracticeStore::removeRecord(int number, const QByteArray& digest)
{
    return writeAll(
        [&] {
            bool done = true;
            // Emptied first, so that at most one removal can be undone. If the removed record has
            // no verb, the set-aside tables simply stay empty.
            for (const char* statement : ClearSetAside)
                done = done && d->run(statement, {});
            done = done && d->run(Remove[0], {blob(digest), number});
            for (size_t i = 1; i < Remove.size(); ++i)
                done = done && d->run(Remove[i], {number});
            return done && d->run(MoveDownBelowZero, {number}) && d->run(BackAboveZero, {}) &&
                   d->run(DeletePending, {});
        },
        true);
}

// The reverse of removeRecord(). The later verbs move up before the set-aside verb gets its number
// back, because record is unique. If the digest does not match, the numbers still move, but the
// record starts without a verb and without states.
bool PracticeStore::restoreRecord(int number, const QByteArray& digest)
{
    return writeAll(
        [&] {
            bool done = d->run(MoveUpBelowZero, {number}) && d->run(BackAboveZero, {}) &&
                        d->run(RestoreVerb, {number, blob(digest)});
            for (const char* statement : RestoreStates)
                done = done && d->run(statement, {blob(digest)});
            // Cleared whether or not the digest matched: the states are either back in use or
            // belong to a record other than the one restored.
            for (const char* statement : ClearSetAside)
                done = done && d->run(statement, {});
            return done && d->run(DeletePending, {});
        },
        true);
}

bool PracticeStore::keptForms(int record, int* forms)
{
    QVariant value;
    if (!d->value(CountVerbStates, {record}, &value))
        return fail(Failure::Unreadable, reasonOf(d->error));
    *forms = value.toInt();
    return true;
}

// Runs as an ordinary write, so it is refused while an earlier change is still noted. From its
// success until removeRecord(), restoreRecord() or dropChange() deletes the note, the other writes
// that go through writeAll() are refused too.
bool PracticeStore::beginChange(const Change& change)
{
    return writeAll([&] {
        return d->run(InsertPending, {int(change.kind), change.record, change.count, blob(change.outgoing),
                                      blob(change.incoming)}) != nullptr;
    });
}

// No pending change is a success with an empty optional, so the caller must look at both the
// result and the optional.
bool PracticeStore::pendingChange(std::optional<Change>* change)
{
    change->reset();
    QSqlQuery* query = d->run(SelectPending, {});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    if (query->next()) {
        Change found;
        // The kind is kept in the file as its number, so the numbers of the enumerators must not
        // change while records with a pending change may exist.
        found.kind = Change::Kind(query->value(0).toInt());
        found.record = query->value(1).toInt();
        found.count = query->value(2).toInt();
        found.outgoing = query->value(3).toByteArray();
        found.incoming = query->value(4).toByteArray();
        *change = found;
    }
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    query->finish();
    return true;
}

// Both branches pass the digest of the verb's own bytes: in a removal these are the bytes that
// leave, in a restoration the bytes that come in. That is how an undo finds the states its removal
// set aside.
bool PracticeStore::completeChange(const Change& change)
{
    return change.kind == Change::Kind::Removal ? removeRecord(change.record, change.outgoing)
                                                : restoreRecord(change.record, change.incoming);
}

// Deletes the note and leaves the verbs' numbers alone, for a change that did not reach the data
// file.
bool PracticeStore::dropChange()
{
    return writeAll([&] { return d->run(DeletePending, {}) != nullptr; }, true);
}

// Runs the statements in one transaction and commits if they return true; otherwise everything is
// undone. The function passed in must leave the cause of a failure in d->error and must not call
// writeAll() itself, since SQLite's transactions do not nest. settling is for the methods that
// resolve a pending change and lets them past the check.
bool PracticeStore::writeAll(const std::function<bool()>& statements, bool settling)
{
    if (!d->db.transaction())
        return fail(Failure::Write, reasonOf(d->db.lastError()));
    // Until a change of the data file is settled, the verbs' records may not be the file's: nothing else is written.
    QVariant pending;
    if (!settling && (!d->value(CountPending, {}, &pending) || pending.toInt() != 0)) {
        // If the count itself could not be read, pending is still invalid and converts to 0, so
        // the database's reason is given in place of the message about the removal.
        const QString reason =
            pending.toInt() != 0 ? tr("削除をまだ練習の記録に書き込めていません。") : reasonOf(d->error);
        d->db.rollback();
        return fail(Failure::Write, reason);
    }
    const bool done = statements();
    if (!done || !d->db.commit()) {
        // When the statements succeeded the commit was at fault and the connection holds the
        // error; otherwise it is in d->error. It is read before the rollback can change it.
        const QString reason = reasonOf(done ? d->db.lastError() : d->error);
        d->db.rollback();
        return fail(Failure::Write, reason);
    }
    return true;
}

// Logs the answers and stores the new states of several groups in one transaction, so on failure
// nothing of the list is recorded and the caller can pass the whole list again. An answer that
// amends changes its rows in the log and adds none; its states are written like the others.
bool PracticeStore::record(const QList<GroupAnswer>& answers)
{
    if (!storeInFile())
        return false;
    return writeAll([&] {
        for (const GroupAnswer& answer : answers) {
            const int group = answer.group.group;
            const int drill = answer.drill;
            // A repeat in the same sitting carries no states: its answers are logged as
            // unscheduled, and the states and due day stay as they were.
            const bool scheduled = !answer.states.isEmpty();
            qint64 verb = 0;
            if (!d->run(UpsertVerb, {answer.group.record, text(answer.infinitive)}) ||
                !verbOf(answer.group.record, &verb))
                return false;
            // The time belongs to the group as a whole, so each of its items gets the same figure:
            // 2.345 seconds are logged as 2345 for all of them.
            const qint64 milliseconds = qRound64(answer.seconds * 1000);
            for (int i = 0; i < answer.answers.size(); ++i) {
                const LoggedAnswer& a = answer.answers[i];
                const AnswerDetail detail = answer.details.value(i);
                if (answer.amends) {
                    // The row is found by verb, drill, item and time, so an amendment must carry
                    // the time of the answer it amends. If several rows match, the latest one is
                    // changed. A statement that finds no row changes nothing and still succeeds.
                    if (!d->run(UpdateGrade,
                                {int(a.grade), detail.after ? QVariant(detail.after->stability) : QVariant(),
                                 detail.after ? QVariant(detail.after->difficulty) : QVariant(),
                                 orNull(detail.intervalDays), verb, drill, a.item, answer.time}))
                        return false;
                    continue;
                }
                // A right answer becomes a null text and so NULL in the log, while text() turns an
                // answer left blank into an empty string. The two stay distinct: NULL means typed
                // as expected.
                const QString typed = a.typed == a.expected ? QString() : text(a.typed);
                // value(i) gives a default detail where the list is shorter, so this flag is what
                // tells real details from made-up ones. Without them the retention is logged as
                // NULL, and same_day is set just for an unscheduled answer.
                const bool known = i < answer.details.size();
                if (!d->run(InsertAnswer, {answer.time, answer.day, verb, drill, a.item, typed, text(a.expected),
                                           int(a.grade), milliseconds, int(scheduled), orNull(detail.elapsedDays),
                                           detail.before ? QVariant(detail.before->stability) : QVariant(),
                                           detail.before ? QVariant(detail.before->difficulty) : QVariant(),
                                           detail.after ? QVariant(detail.after->stability) : QVariant(),
                                           detail.after ? QVariant(detail.after->difficulty) : QVariant(),
                                           known ? QVariant(detail.retention) : QVariant(), orNull(detail.intervalDays),
                                           orNull(detail.typedItem), int(known ? detail.sameDay : !scheduled)}))
                    return false;
            }
            for (const FormState& s : answer.states) {
                if (!d->run(UpsertState, {verb, drill, s.item, text(s.expected), s.memory.stability,
                                          s.memory.difficulty, s.lastDay, s.dueDay, s.reviews, s.lapses}))
                    return false;
            }
            if (!scheduled)
                continue;
            const QList<int> items = ItemCatalogue::items(group);
            // The due day is taken over all the group's states and not just those written now,
            // because items that were not due keep theirs: with one item moved to day 110 and
            // another still at 104, the group is due on 104. The new states were stored above, so
            // they are included.
            int due = INT_MAX;
            QSqlQuery* query = d->run(SelectDueDays, {verb, drill});
            if (!query)
                return false;
            while (query->next()) {
                if (items.contains(query->value(0).toInt()))
                    due = std::min(due, query->value(1).toInt());
            }
            if (query->lastError().isValid()) {
                d->error = query->lastError();
                return false;
            }
            // answer.day takes effect as the day of introduction only if the group has no row yet;
            // on a conflict the statement updates the due day alone.
            if (!d->run(UpsertGroup, {verb, drill, group, due, answer.day}) ||
                !d->run(AddAsked, {verb, drill, 1u << group}))
                return false;
        }
        return true;
    });
}

bool PracticeStore::dueCount(int day, int* count, quint32 groups, int record, int drill)
{
    QVariant value;
    // Across all records the sum comes from the daily counts and stays quick however many groups
    // there are. For one record its few rows are counted directly. The values differ in order
    // between the two statements.
    if (!(record == 0 ? d->value(CountDue, {drill, day, groups}, &value)
                      : d->value(CountDueOf, {record, drill, day, groups}, &value)))
        return fail(Failure::Unreadable, reasonOf(d->error));
    *count = value.toInt();
    return true;
}

// The day itself is included and groups overdue from before come first. found holds at most limit
// entries; what is cut off is due again at the next call.
bool PracticeStore::dueGroups(int day, int limit, QList<PracticeGroup>* found, quint32 groups, int record, int drill)
{
    found->clear();
    QSqlQuery* query = d->run(SelectDue, {drill, day, groups, record, record, limit});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        *found << PracticeGroup{query->value(0).toInt(), query->value(1).toInt()};
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    return true;
}

// Counts groups and not answers, by the day kept when a group was first scheduled. PracticeSession
// subtracts it from the daily number to get what may still be introduced.
bool PracticeStore::introducedOn(int day, int* count, int drill)
{
    QVariant value;
    if (!d->value(CountIntroduced, {drill, day}, &value))
        return fail(Failure::Unreadable, reasonOf(d->error));
    *count = value.toInt();
    return true;
}

bool PracticeStore::visitAskedGroups(const std::function<bool(int record, quint32 groups)>& visit, int drill)
{
    QSqlQuery* query = d->run(SelectAsked, {drill});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    // The rows are copied out before the first callback, so the visitor may use the store itself
    // without disturbing a query in progress.
    std::vector<std::pair<int, quint32>> asked;
    while (query->next()) {
        // The statement packs both numbers into one value: record 3 with groups 5 comes as 3 *
        // 2^32 + 5, and the shift and the mask give 3 and 5 back.
        const qint64 both = query->value(0).toLongLong();
        asked.emplace_back(int(both >> 32), quint32(both & 0xFFFFFFFF));
    }
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    // Visitors are promised rising record numbers. PracticeSession stops at the first number past
    // its range and would miss records if the order were any other.
    std::sort(asked.begin(), asked.end());
    for (const auto& [record, groups] : asked) {
        // A visitor that returns false has seen enough; this still counts as success.
        if (!visit(record, groups))
            break;
    }
    return true;
}

// For each item, the scheduled answers since fromDay and how many of them had grade 1. fromDay is
// bound twice: the first finds the id to start reading from, the second drops answers of earlier
// days that were logged after that id.
bool PracticeStore::fieldCounts(int fromDay, QMap<int, FieldCounts>* counts, int drill)
{
    counts->clear();
    QSqlQuery* query = d->run(CountByItem, {fromDay, drill, fromDay});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        counts->insert(query->value(0).toInt(), {query->value(1).toInt(), query->value(2).toInt()});
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    return true;
}

// Entry 0 holds what is due today together with everything overdue, so days must be at least 1.
// With today 100 and 7 days, groups due on 97 go to entry 0 and those due on 106 to entry 6; day
// 107 is outside.
bool PracticeStore::dueForecast(int today, int days, QList<int>* counts, int drill)
{
    *counts = QList<int>(days, 0);
    QSqlQuery* query = d->run(CountByDueDay, {today, drill, today + days});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        (*counts)[query->value(0).toInt() - today] = query->value(1).toInt();
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    return true;
}

// Multiplying the week number by 7 gives the day number of its Monday: days 14 to 20 are all week
// 2 and come back as 14. Weeks without answers have no entry, and the first week is partial unless
// fromDay is a Monday.
bool PracticeStore::weekCounts(int fromDay, QList<WeekCounts>* weeks, int drill)
{
    weeks->clear();
    QSqlQuery* query = d->run(CountByWeek, {fromDay, drill, fromDay});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    while (query->next())
        *weeks << WeekCounts{query->value(0).toInt() * 7, query->value(1).toInt(), query->value(2).toInt()};
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    return true;
}

// A missing setting and a failed read both give the fallback, and no failure is set. The typed
// getters below pass an empty fallback, which does not parse as a number, and so end up at their
// own defaults.
QString PracticeStore::setting(const QString& name, const QString& fallback)
{
    QSqlQuery* query = d->run(SelectSetting, {name});
    if (!query || !query->next())
        return fallback;
    const QString value = query->value(0).toString();
    query->finish();
    return value;
}

// A single statement commits by itself, so it needs no writeAll(). For the same reason a pending
// change does not hold it up, which is harmless to the numbering since settings do not refer to
// records.
bool PracticeStore::setSetting(const QString& name, const QString& value)
{
    if (!storeInFile())
        return false;
    if (!d->run(ReplaceSetting, {name, value}))
        return fail(Failure::Write, reasonOf(d->error));
    return true;
}

// Splits the scheduled answers into runs that trace one memory each. A new run begins with another
// verb or item, and also when the expected form changed, since the item was then learned afresh:
// expected forms A, A, B, A give three runs.
bool PracticeStore::reviewSequences(std::vector<FsrsOptimizer::Sequence>* sequences, int drill)
{
    sequences->clear();
    QSqlQuery* query = d->run(SelectReviews, {drill});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    // No row has the id -1, so the first row opens a sequence and back() below has something to
    // return.
    qint64 verb = -1;
    int item = -1;
    QString expected;
    while (query->next()) {
        const qint64 v = query->value(0).toLongLong();
        const int i = query->value(1).toInt();
        const QString e = query->value(2).toString();
        // Compared in normalised form, as in reconcile(), so that a run breaks where a state would
        // have been dropped.
        if (v != verb || i != item || AnswerText::normalised(e) != AnswerText::normalised(expected))
            sequences->emplace_back();
        verb = v;
        item = i;
        expected = e;
        sequences->back().push_back({query->value(3).toInt(), query->value(4).toInt()});
    }
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    return true;
}

// Works in two passes: the first lists the pairs with their counts and the id of the latest
// answer, the second looks up the forms and verbs for each pair. One extra lookup per pair and one
// per verb shown keep the first statement on its index alone.
bool PracticeStore::confusions(int fromDay, QList<Confusion>* confusions, int drill)
{
    confusions->clear();
    QSqlQuery* query = d->run(SelectConfusions, {drill, fromDay});
    if (!query)
        return fail(Failure::Unreadable, reasonOf(d->error));
    QList<qint64> latest;
    while (query->next()) {
        Confusion c;
        c.first = query->value(0).toInt();
        c.second = query->value(1).toInt();
        c.count = query->value(2).toInt();
        // Stands at the same index as the pair in confusions, which the second loop depends on.
        latest << query->value(3).toLongLong();
        *confusions << c;
    }
    if (query->lastError().isValid())
        return fail(Failure::Unreadable, reasonOf(query->lastError()));
    for (int i = 0; i < confusions->size(); ++i) {
        Confusion& c = (*confusions)[i];
        // The latest answer's forms stand for the pair.
        query = d->run(SelectConfusionForms, {latest[i]});
        if (!query || !query->next())
            return fail(Failure::Unreadable, reasonOf(query ? query->lastError() : d->error));
        // The pair is ordered by item number, while the latest answer may have asked either one.
        // For the pair 4, 9 with 9 asked, the expected form belongs to the second item and the
        // typed one to the first.
        const bool firstAsked = query->value(0).toInt() == c.first;
        const QString expected = query->value(1).toString();
        const QString typed = query->value(2).toString();
        query->finish();
        c.firstForm = firstAsked ? expected : typed;
        c.secondForm = firstAsked ? typed : expected;
        // One verb more than is shown is asked for: if it arrives there are further verbs, and
        // nothing has to be counted.
        query = d->run(SelectConfusionVerbs, {drill, fromDay, c.first, c.second, VerbsShown + 1});
        if (!query)
            return fail(Failure::Unreadable, reasonOf(d->error));
        QList<qint64> verbs;
        while (query->next())
            verbs << query->value(0).toLongLong();
        c.moreVerbs = verbs.size() > VerbsShown;
        verbs = verbs.mid(0, VerbsShown);
        for (const qint64 verb : verbs) {
            QVariant name;
            if (!d->value(SelectInfinitive, {verb}, &name))
                return fail(Failure::Unreadable, reasonOf(d->error));
            c.verbs << name.toString();
        }
    }
    return true;
}

// True for a stored set that can really be used. A damaged or cleared one counts as none, in
// agreement with parameters().
bool PracticeStore::hasOwnParameters()
{
    return parsedParameters(setting(QStringLiteral("parameters"), QString())).has_value();
}

FsrsModel::Parameters PracticeStore::parameters()
{
    return parsedParameters(setting(QStringLiteral("parameters"), QString())).value_or(FsrsModel::Defaults);
}

// Without a value an empty text is stored, which no longer parses, so parameters() returns to the
// defaults. An empty row stays in the table.
bool PracticeStore::setParameters(const std::optional<FsrsModel::Parameters>& parameters)
{
    QStringList values;
    if (parameters) {
        // 17 significant digits are enough for a double to be read back as exactly the same
        // number.
        for (const double w : *parameters)
            values << QString::number(w, 'g', 17);
    }
    return setSetting(QStringLiteral("parameters"), text(values.join(QLatin1Char(' '))));
}

double PracticeStore::retention()
{
    bool ok = false;
    const double value = setting(QStringLiteral("retention"), QString()).toDouble(&ok);
    // Both ends are excluded: 0.9 is taken, while 0, 1 or a text that is no number gives the
    // default. The check stands here and not in setRetention(), so it also covers a value that
    // came into the file in another way.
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
    // 0 is a valid choice and means no new groups: the session's quota is then not above 0 and it
    // plans reviews alone. A negative number gives the default.
    return ok && value >= 0 ? value : DefaultNewPerDay;
}

bool PracticeStore::setNewPerDay(int count)
{
    return setSetting(QStringLiteral("new per day"), QString::number(count));
}

int PracticeStore::maximumInterval()
{
    bool ok = false;
    const int value = setting(QStringLiteral("maximum interval"), QString()).toInt(&ok);
    // The interval must be at least one day, so a stored 0 is replaced by the scheduler's own
    // limit.
    return ok && value >= 1 ? value : FsrsScheduler::MaximumInterval;
}

bool PracticeStore::setMaximumInterval(int days)
{
    return setSetting(QStringLiteral("maximum interval"), QString::number(days));
}

// Returns a full order whatever is stored: unknown numbers and duplicates are dropped and the
// groups not mentioned follow in the catalogue's order. If the catalogue had groups 0 to 3, the
// text "3 1 3 99" would give 3, 1, 0, 2. A group added to the catalogue later thus appears at the
// end.
QList<int> PracticeStore::newGroupOrder()
{
    const QString value = setting(QStringLiteral("new group order"), QString());
    QList<int> order;
    for (const QString& word : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int group = word.toInt(&ok);
        if (ok && ItemCatalogue::groups().contains(group) && !order.contains(group))
            order << group;
    }
    for (const int group : ItemCatalogue::groups()) {
        if (!order.contains(group))
            order << group;
    }
    return order;
}

// The list is stored as given, even if incomplete or empty; newGroupOrder() completes it when
// reading.
bool PracticeStore::setNewGroupOrder(const QList<int>& groups)
{
    QStringList words;
    for (const int group : groups)
        words << QString::number(group);
    return setSetting(QStringLiteral("new group order"), words.join(QLatin1Char(' ')));
}

quint32 PracticeStore::compoundGroups()
{
    bool ok = false;
    const uint value = setting(QStringLiteral("compound groups"), QString()).toUInt(&ok);
    // The mask drops bits that are not compound groups, so a stored number cannot switch on a
    // stored field's group. Without a setting no compound group takes part.
    return ok ? quint32(value) & PracticeGroup::CompoundGroups : 0;
}

bool PracticeStore::setCompoundGroups(quint32 groups)
{
    return setSetting(QStringLiteral("compound groups"), QString::number(groups & PracticeGroup::CompoundGroups));
}
