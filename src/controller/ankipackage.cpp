// SPDX-License-Identifier: GPL-2.0-or-later
#include "ankipackage.h"

#include "fieldheadings.h"
#include "itemcatalogue.h"
#include "paralleldeflate.h"
#include "recordsequence.h"
#include "sharedlexicon.h"
#include "systemerror.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <sqlite3.h>
#include <zip.h>

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <system_error>
#include <vector>

namespace {

// Fixed for good: Anki finds our note type again by its id, and a changed one would be taken for another.
constexpr qint64 NoteTypeId = 1767139200917;
// Anki's schema of the collections that every importer still reads.
constexpr int SchemaVersion = 11;
// Fast deflate: the collection is large and repetitive, and a better level costs seconds for little.
constexpr int CompressionLevel = 1;

// The index is the tense's number: the simple tenses first, then the compound ones. From
// passato_prossimo on, the order must match the places of the compound forms: infinito_passato is
// seventh after it and gerundio_passato eighth, the numbers makeNotes() computes.
const QStringList& tenseTags()
{
    static const QStringList tags = {
        u"indicativo_presente"_qs,    u"indicativo_imperfetto"_qs,
        u"indicativo_futuro"_qs,      u"congiuntivo_presente"_qs,
        u"congiuntivo_imperfetto"_qs, u"condizionale_presente"_qs,
        u"passato_remoto"_qs,         u"imperativo"_qs,
        u"passato_prossimo"_qs,       u"trapassato_prossimo"_qs,
        u"trapassato_remoto"_qs,      u"futuro_anteriore"_qs,
        u"congiuntivo_passato"_qs,    u"congiuntivo_trapassato"_qs,
        u"condizionale_passato"_qs,   u"infinito_passato"_qs,
        u"gerundio_passato"_qs,
    };
    return tags;
}

// A stable id from a name, for the deck: Anki's ids are milliseconds, so it lies among them.
qint64 idOf(const QString& name)
{
    // Four bytes of the hash give at most 4294967295, so the ids lie between 1500000000000 and
    // 1504294967295. The same name gives the same id in each export, so a deck exported again is
    // the same deck to Anki.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    quint64 bits = 0;
    for (int k = 0; k < 4; ++k)
        bits = (bits << 8) | quint8(hash[k]);
    return 1500000000000 + qint64(bits % 100000000000);
}

// The classes here are those the two card templates below put on their div elements; a class
// renamed in one place must be renamed in the other.
const char* const Styling = ".card { font-family: sans-serif; font-size: 24px; text-align: center; }\n"
                            ".verb { font-size: 32px; }\n.meaning, .parts { color: #777; font-size: 18px; }\n"
                            ".place { margin: 8px 0; }\n";

// The names in braces must be those of fieldNames(). A part between # and / is shown only where
// its field is filled, so an empty Meaning or Person leaves no stray line or dot. The type: prefix
// makes Anki ask for the form to be typed.
const char* const Question = "<div class=verb>{{Infinitive}}</div>\n{{#Meaning}}<div class=meaning>{{Meaning}}</div>"
                             "{{/Meaning}}\n<div class=place>{{Tense}}{{#Person}} · {{Person}}{{/Person}}</div>\n"
                             "{{type:Form}}";
// Repeats the question's head and, below the line, type:Form shows the typed answer against the
// right one.
const char* const Answer = "<div class=verb>{{Infinitive}}</div>\n{{#Meaning}}<div class=meaning>{{Meaning}}</div>"
                           "{{/Meaning}}\n<div class=place>{{Tense}}{{#Person}} · {{Person}}{{/Person}}</div>\n"
                           "<hr id=answer>\n{{type:Form}}\n<div class=parts>{{Auxiliary}} · {{PastParticiple}} · "
                           "{{PresentParticiple}} · {{Gerund}}</div>";

// Builds the entry for the models column of col. The fields take their numbers from the order of
// fieldNames(), and makeNotes() joins the texts of a note in that same order, so neither can be
// changed alone.
QJsonObject noteType(qint64 deck, qint64 now)
{
    QJsonArray fields;
    for (int k = 0; k < AnkiPackage::FieldCount; ++k) {
        fields.append(QJsonObject{{u"name"_qs, AnkiPackage::fieldNames().at(k)},
                                  {u"ord"_qs, k},
                                  {u"sticky"_qs, false},
                                  {u"rtl"_qs, false},
                                  {u"font"_qs, u"Arial"_qs},
                                  {u"size"_qs, 20},
                                  {u"media"_qs, QJsonArray()}});
    }
    const QJsonObject card{{u"name"_qs, u"Form"_qs},
                           {u"ord"_qs, 0},
                           {u"qfmt"_qs, QString::fromUtf8(Question)},
                           {u"afmt"_qs, QString::fromUtf8(Answer)},
                           {u"did"_qs, QJsonValue()},
                           {u"bqfmt"_qs, QString()},
                           {u"bafmt"_qs, QString()}};
    // Form is number 4 in fieldNames(). The req entry below says that card 0 needs field 4 filled;
    // looking the number up keeps it right if fields are moved.
    const int formField = int(AnkiPackage::fieldNames().indexOf(u"Form"_qs));
    return QJsonObject{
        {u"id"_qs, NoteTypeId},
        {u"name"_qs, u"Quindara"_qs},
        {u"type"_qs, 0},
        {u"mod"_qs, now},
        {u"usn"_qs, -1},
        {u"sortf"_qs, 0},
        {u"did"_qs, deck},
        {u"tmpls"_qs, QJsonArray{card}},
        {u"flds"_qs, fields},
        {u"css"_qs, QString::fromUtf8(Styling)},
        {u"latexPre"_qs, u"\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n\\usepackage[utf8]{inputenc}\n"
                         u"\\usepackage{amssymb,amsmath}\n\\pagestyle{empty}\n\\setlength{\\parindent}{0in}\n"
                         u"\\begin{document}\n"_qs},
        {u"latexPost"_qs, u"\\end{document}"_qs},
        {u"latexsvg"_qs, false},
        {u"req"_qs, QJsonArray{QJsonArray{0, u"all"_qs, QJsonArray{formField}}}},
        {u"tags"_qs, QJsonArray()},
        {u"vers"_qs, QJsonArray()},
    };
}

// The conf value 1 points to the group of options that deckOptions() makes with the id 1, so that
// group has to be in the collection too.
QJsonObject deck(qint64 id, const QString& name, qint64 now)
{
    const QJsonArray none{0, 0};
    return QJsonObject{{u"id"_qs, id},
                       {u"name"_qs, name},
                       {u"desc"_qs, QString()},
                       {u"mod"_qs, now},
                       {u"usn"_qs, -1},
                       {u"collapsed"_qs, false},
                       {u"browserCollapsed"_qs, false},
                       {u"newToday"_qs, none},
                       {u"revToday"_qs, none},
                       {u"lrnToday"_qs, none},
                       {u"timeToday"_qs, none},
                       {u"dyn"_qs, 0},
                       {u"conf"_qs, 1},
                       {u"extendNew"_qs, 10},
                       {u"extendRev"_qs, 50}};
}

// The one group of options in the collection. finish() stores it under the key "1", which must
// agree with the id here and the conf of the decks.
QJsonObject deckOptions(qint64 now)
{
    return QJsonObject{
        {u"id"_qs, 1},
        {u"name"_qs, u"Default"_qs},
        {u"mod"_qs, now},
        {u"usn"_qs, -1},
        {u"maxTaken"_qs, 60},
        {u"autoplay"_qs, true},
        {u"timer"_qs, 0},
        {u"replayq"_qs, true},
        {u"dyn"_qs, false},
        {u"new"_qs, QJsonObject{{u"delays"_qs, QJsonArray{1, 10}},
                                {u"ints"_qs, QJsonArray{1, 4, 7}},
                                {u"initialFactor"_qs, 2500},
                                {u"order"_qs, 1},
                                {u"perDay"_qs, 20},
                                {u"bury"_qs, false}}},
        {u"rev"_qs, QJsonObject{{u"perDay"_qs, 200},
                                {u"ease4"_qs, 1.3},
                                {u"ivlFct"_qs, 1},
                                {u"maxIvl"_qs, 36500},
                                {u"bury"_qs, false},
                                {u"hardFactor"_qs, 1.2}}},
        {u"lapse"_qs, QJsonObject{{u"delays"_qs, QJsonArray{10}},
                                  {u"mult"_qs, 0},
                                  {u"minInt"_qs, 1},
                                  {u"leechFails"_qs, 8},
                                  {u"leechAction"_qs, 1}}},
    };
}

QString json(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The order of the columns matters as much as their names: finish() fills cards and col with
// INSERT statements that name no columns, so a column moved or added here must be moved or added
// there.
const char* const Schema[] = {
    "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null,"
    " ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null,"
    " models text not null, decks text not null, dconf text not null, tags text not null)",
    "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not null,"
    " usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer not null,"
    " flags integer not null, data text not null)",
    "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not null,"
    " mod integer not null, usn integer not null, type integer not null, queue integer not null,"
    " due integer not null, ivl integer not null, factor integer not null, reps integer not null,"
    " lapses integer not null, left integer not null, odue integer not null, odid integer not null,"
    " flags integer not null, data text not null)",
    "CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null, ease integer not null,"
    " ivl integer not null, lastIvl integer not null, factor integer not null, time integer not null,"
    " type integer not null)",
    "CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null)",
};

// Made once the rows are in: building an index at the end is quicker than keeping it all along.
const char* const Indexes[] = {
    "CREATE INDEX ix_notes_usn ON notes (usn)",
    "CREATE INDEX ix_cards_usn ON cards (usn)",
    "CREATE INDEX ix_revlog_usn ON revlog (usn)",
    "CREATE INDEX ix_cards_nid ON cards (nid)",
    "CREATE INDEX ix_cards_sched ON cards (did, queue, due)",
    "CREATE INDEX ix_revlog_cid ON revlog (cid)",
    "CREATE INDEX ix_notes_csum ON notes (csum)",
};

// The notes go in through SQLite's own interface on the Qt connection: binding 12 million values through
// QSqlQuery takes longer than all the rest of the export. ?1 and ?2 are the note type and the time, the same in every
// row; then six values a note.
QByteArray insertNotesSql(int rows)
{
    QByteArray sql = "INSERT INTO notes (id, guid, mid, mod, usn, tags, flds, sfld, csum, flags, data) VALUES ";
    for (int row = 0; row < rows; ++row) {
        // Row 0 takes ?3 to ?8, row 1 takes ?9 to ?14, and the last of sixteen rows takes ?93 to
        // ?98. insertNotes() reckons its first parameter with the same formula.
        const int first = 3 + 6 * row;
        sql += (row > 0 ? ", (?" : "(?") + QByteArray::number(first) + ", ?" + QByteArray::number(first + 1) +
               ", ?1, ?2, -1, ?" + QByteArray::number(first + 2) + ", ?" + QByteArray::number(first + 3) + ", ?" +
               QByteArray::number(first + 4) + ", ?" + QByteArray::number(first + 5) + ", 0, '')";
    }
    return sql;
}

// A field's text as Anki keeps it, HTML, in UTF-8.
QByteArray fieldHtml(const QString& text)
{
    // These four characters are the ones toHtmlEscaped() replaces, so text without them can skip
    // the escaping and come out the same.
    const bool plain = std::none_of(text.cbegin(), text.cend(),
                                    [](QChar c) { return c == u'&' || c == u'<' || c == u'>' || c == u'"'; });
    return (plain ? text : text.toHtmlEscaped()).toUtf8();
}

// What a verb's guids are hashed from, before the place.
QByteArray guidSeed(const QString& identity)
{
    // The separators keep the identity from running into the place: without them "verb 1" with
    // place 12 and "verb 11" with place 2 would both be hashed as "verb 112".
    return "quindara\x1f" + identity.toUtf8() + '\x1f';
}

// Anki's form of a guid, 64 bits in base 91, of the first 64 bits of the SHA-1 of what names the note.
QByteArray guidOf(QByteArrayView named)
{
    static const char Digits[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&()*+,-./:;<=>?@[]^_`{|}~";
    // The 91 digits and the closing zero byte. A digit lost from the string would change the
    // guids, so the count is held fixed when compiling.
    static_assert(sizeof(Digits) == 92);
    const QByteArray hash = QCryptographicHash::hash(named, QCryptographicHash::Sha1);
    quint64 bits = 0;
    for (int k = 0; k < 8; ++k)
        bits = (bits << 8) | quint8(hash[k]);
    // Ten digits are enough, as 91 to the tenth power is more than 2 to the 64th. The lowest digit
    // comes first from the division, so the text is filled from its end; the do loop gives a zero
    // value one digit.
    char text[12];
    int first = int(sizeof(text));
    do {
        text[--first] = Digits[bits % 91];
        bits /= 91;
    } while (bits > 0);
    return QByteArray(text + first, int(sizeof(text)) - first);
}

// Verbs on their way into the collection: taken from the records in order on the caller's thread, made into notes
// on one of their own, and put in on the caller's again.
struct VerbBatch {
    struct Verb {
        int number = 0;
        VerbRecord record;
        // What its guids are hashed from; empty for a record of no infinitive, which makes no note.
        QByteArray seed;
        // The compound forms, fetched by addRecord() on the caller's thread so that makeNotes()
        // need not ask for them. It stays empty when the package has no source of compound forms.
        QStringList compound;
        // Counted by makeNotes(); insertBatch() adds these up to know where each verb's notes end
        // in the batch.
        int notes = 0;
    };
    // A note's texts lie in text, Anki's HTML in UTF-8.
    struct Note {
        // Offsets rather than pointers, because text grows while notes are made and its bytes may
        // move.
        qsizetype guid, fields, sort;
        int guidSize, fieldsSize, sortSize, tag;
        qint64 checksum;
    };
    std::vector<Verb> verbs;
    QByteArray text;
    std::vector<Note> notes;
};

// What the threads that make the notes read, made before they start: the tenses that go in, and each place's
// Tense and Person fields, whose names come from the translations.
struct NoteLayout {
    QList<int> tenses;
    QList<QByteArray> places;

    explicit NoteLayout(const QList<int>& tenses) : tenses(tenses)
    {
        // Goes through all the tenses, also those left out of the export, so that place() can find
        // an entry by reckoning alone.
        for (int tense = 0; tense < int(tenseTags().size()); ++tense) {
            const QString name = tense < VerbRecord::TenseCount
                                     ? FieldHeadings::tense(tense)
                                     : FieldHeadings::compoundTense(tense - VerbRecord::TenseCount);
            // Slot -1 comes first and has an empty Person, for the forms that have no person. Each
            // tense thus has one entry more than there are slots.
            for (int slot = -1; slot < VerbRecord::SlotCount; ++slot)
                places << fieldHtml(name) + '\x1f' + (slot < 0 ? QByteArray() : fieldHtml(FieldHeadings::person(slot)));
        }
    }
    // The Tense and Person fields of a tense (from TenseCount on, a compound one) and a slot (-1 for none).
    const QByteArray& place(int tense, int slot) const
    {
        // The + 1 makes room for slot -1. If there were six slots, tense 2 would begin at 2 * 7 =
        // 14 with the entry of no person, and its slot 0 would be at 15.
        return places.at(tense * (VerbRecord::SlotCount + 1) + slot + 1);
    }
};

// Every note of the batch's verbs, in order: the fields, the guid, the sort field and the checksum.
void makeNotes(const NoteLayout& layout, VerbBatch& batch)
{
    // Appends and gives back where the bytes begin, which is what a Note records.
    const auto add = [&](QByteArrayView bytes) {
        const qsizetype at = batch.text.size();
        batch.text.append(bytes);
        return at;
    };
    const char separator = '\x1f';
    for (VerbBatch::Verb& verb : batch.verbs) {
        // Without an infinitive there is no seed to hash a guid from; the verb keeps a count of
        // zero notes and is still told as done later.
        if (verb.seed.isEmpty())
            continue;
        const VerbRecord& record = verb.record;
        const QString infinitive = VerbRecord::withoutPadding(record.Infinitive);
        // Anki sorts and checks by the first field's text without HTML: the infinitive as it is.
        const QByteArray sortText = infinitive.toUtf8();
        // Stored once for each verb: all its notes point to the same bytes.
        const qsizetype sort = add(sortText);
        const qint64 checksum = AnkiPackage::checksum(infinitive);
        // Infinitive, Meaning | Tense, Person | Form | Auxiliary, the participles, Gerund.
        const QByteArray head =
            fieldHtml(infinitive) + separator + fieldHtml(ItemCatalogue::meaningOf(record)) + separator;
        const QByteArray tail = separator + fieldHtml(VerbRecord::withoutPadding(record.Auxiliary)) + separator +
                                fieldHtml(VerbRecord::withoutPadding(record.PastParticiple)) + separator +
                                fieldHtml(VerbRecord::withoutPadding(record.PresentParticiple)) + separator +
                                fieldHtml(VerbRecord::withoutPadding(record.Gerund));
        // Holds the seed throughout; each note cuts off the place of the one before and adds its
        // own, so the seed is not built again.
        QByteArray named = verb.seed;
        // Writes one note's guid and then its fields, with the parts that are the same for the
        // whole verb made only once, in head and tail. The texts must be added in this order, as
        // the sizes below are taken from the distances between them.
        const auto note = [&](const QByteArray& where, int tense, int slot, const QString& form) {
            named.truncate(verb.seed.size());
            named += where;
            const qsizetype guid = add(guidOf(named));
            const qsizetype fields = add(head);
            add(layout.place(tense, slot));
            batch.text += separator;
            add(fieldHtml(form));
            add(tail);
            // The guid ends where the fields begin and the fields end where the text now ends, so
            // nothing may be appended between these steps without changing the sizes.
            batch.notes.push_back(VerbBatch::Note{guid, fields, sort, int(fields - guid),
                                                  int(batch.text.size() - fields), int(sortText.size()), tense,
                                                  checksum});
            ++verb.notes;
        };
        for (int tense : layout.tenses) {
            for (int slot = 0; slot < VerbRecord::SlotCount; ++slot) {
                // A tense and a slot may lead to the field that holds the meaning; that one is
                // passed over, because the meaning goes into the head of each note and is not a
                // form to ask for.
                const int field = VerbRecord::formField(tense, slot);
                if (field == ItemCatalogue::meaningField())
                    continue;
                const QString form = VerbRecord::withoutPadding(record.field(field)).trimmed();
                // The guid is hashed from the field's number and not from the note's position, so
                // leaving tenses out of an export does not change the guids of the other notes.
                if (!form.isEmpty())
                    note(QByteArray::number(field), tense, slot, form);
            }
        }
        // The compound forms lie in one list: the finite ones, slot by slot for each tense, then
        // those without a person. They do not pass through layout.tenses; an empty list is what
        // leaves them out.
        for (int p = 0; p < verb.compound.size() && p < SharedLexicon::CompoundPlaceCount; ++p) {
            const QString form = verb.compound.at(p).trimmed();
            if (form.isEmpty())
                continue;
            // If there were six slots, place 8 would be tense 8 / 6 = 1 and slot 8 % 6 = 2. From
            // CompoundInfinitive on, the place is a tense of its own, counted from 7, after the
            // seven finite ones.
            const bool finite = p < SharedLexicon::CompoundInfinitive;
            const int tense = finite ? p / VerbRecord::SlotCount : p - SharedLexicon::CompoundInfinitive + 7;
            // The prefix keeps these places apart from the plain field numbers of the simple
            // forms. TenseCount is added because tags and layout number the compound tenses after
            // the simple ones.
            note("compound " + QByteArray::number(p), VerbRecord::TenseCount + tense,
                 finite ? p % VerbRecord::SlotCount : -1, form);
        }
    }
}

} // namespace

// One export: the collection in a folder of its own, then the zip of it.
struct AnkiPackage::Writer {
    // Verbs a thread makes notes of at a time, and how many such batches may wait ahead of SQLite.
    static constexpr int VerbsPerBatch = 256;
    // Keeps memory bounded: when more batches than this are under way, addRecord() waits for the
    // oldest and inserts it before it takes further records.
    static constexpr int BatchesAhead = 3;
    // Notes per INSERT: a statement of many rows costs SQLite much less than as many statements.
    static constexpr int NotesPerInsert = 16;

    // Both references are only borrowed, so the package and the function must outlive the writer.
    const AnkiPackage& package;
    const std::function<bool(int number)>& told;
    // Holds the collection and later the zip, and is removed with the writer. The writer must
    // therefore live until write() has copied the package to the device.
    QTemporaryDir folder;
    // Qt knows its connections by name across the whole program, so each export takes a name of
    // its own.
    QString connection = u"anki-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db;
    QString error;
    bool stopped = false;
    // In seconds, as the mod of notes and cards is kept; finish() multiplies it by 1000 where col
    // wants milliseconds.
    qint64 now = QDateTime::currentSecsSinceEpoch();
    // The id of the first note. The later ones count up from it by one, which lets finish() work
    // out each card's position from its id.
    qint64 firstNote = QDateTime::currentMSecsSinceEpoch();
    qint64 notes = 0;
    sqlite3_stmt* insertOne = nullptr;
    sqlite3_stmt* insertMany = nullptr;
    // Which of the file's verbs of each infinitive the next one is.
    QHash<QString, int> occurrences;
    QList<QByteArray> tags;
    // Const, because the threads of several batches read it at once without a lock.
    const NoteLayout layout;
    std::shared_ptr<VerbBatch> filling = std::make_shared<VerbBatch>();
    // The oldest batch is in front. Taking them from there keeps the notes in the records' order,
    // whichever thread ends first.
    std::deque<std::future<std::shared_ptr<VerbBatch>>> making;

    Writer(const AnkiPackage& package, const std::function<bool(int number)>& told)
        : package(package), told(told), occurrences(package.m_before), layout(package.m_tenses)
    {
        // Anki keeps a note's tags between spaces.
        for (const QString& tag : tenseTags())
            tags << ' ' + tag.toLatin1() + ' ';
    }
    ~Writer()
    {
        // The threads read the layout: they end before it goes.
        making.clear();
        // The order is needed: the statements are finalized before their connection closes, and db
        // lets go of the connection before Qt is asked to remove it. After finish() both
        // statements are null, which sqlite3_finalize() accepts.
        if (db.isValid()) {
            sqlite3_finalize(insertOne);
            sqlite3_finalize(insertMany);
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
        }
    }

    QString collectionPath() const { return folder.filePath(u"collection.anki2"_qs); }

    // Gives false so that a caller can keep the error's text and return in one statement.
    bool failed(const QSqlError& sqlError)
    {
        error = sqlError.text();
        return false;
    }

    bool run(const char* sql)
    {
        QSqlQuery query(db);
        return query.exec(QString::fromLatin1(sql)) || failed(query.lastError());
    }

    bool open()
    {
        if (!folder.isValid()) {
            error = SystemError::text(errno);
            return false;
        }
        db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, connection);
        db.setDatabaseName(collectionPath());
        if (!db.open())
            return failed(db.lastError());
        // A file made whole or thrown away: nothing to recover, so no journal. Larger pages and cache make the 1.6
        // million notes of a full collection and their indexes go in seconds sooner.
        if (!run("PRAGMA journal_mode = OFF") || !run("PRAGMA synchronous = OFF") ||
            !run("PRAGMA cache_size = -131072") || !run("PRAGMA temp_store = MEMORY") ||
            !run("PRAGMA page_size = 16384"))
            return false;
        for (const char* statement : Schema) {
            if (!run(statement))
                return false;
        }
        // All the rows, cards and indexes go into this one transaction, which finish() commits; a
        // transaction for each statement would be far slower.
        if (!db.transaction())
            return failed(db.lastError());
        // The driver hands out SQLite's own connection inside a QVariant. Its type is checked by
        // name before the cast, and another type is treated as a failure to open.
        const QVariant handle = db.driver()->handle();
        sqlite3* sqlite = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                              ? *static_cast<sqlite3* const*>(handle.constData())
                              : nullptr;
        if (!sqlite ||
            sqlite3_prepare_v2(sqlite, insertNotesSql(1).constData(), -1, &insertOne, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(sqlite, insertNotesSql(NotesPerInsert).constData(), -1, &insertMany, nullptr) !=
                SQLITE_OK) {
            error = QString::fromUtf8(sqlite ? sqlite3_errmsg(sqlite) : sqlite3_errstr(SQLITE_MISUSE));
            return false;
        }
        // Resetting a statement keeps its bound values, so the two that are the same in each row
        // are bound once here and insertNotes() leaves them alone.
        for (sqlite3_stmt* insert : {insertOne, insertMany}) {
            sqlite3_bind_int64(insert, 1, NoteTypeId);
            sqlite3_bind_int64(insert, 2, now);
        }
        return true;
    }

    // One record, in the file's order; false once the export stops.
    bool addRecord(int number, const VerbRecord& record)
    {
        // The record is copied into the batch, since a thread may read it after the caller has
        // gone on to the next one. The reference holds until startBatch() gives the batch away at
        // the end.
        VerbBatch::Verb& verb = filling->verbs.emplace_back();
        verb.number = number;
        verb.record = record;
        const QString infinitive = VerbRecord::withoutPadding(record.Infinitive);
        if (!infinitive.isEmpty()) {
            // Counted for each record with an infinitive, even where the verb has a number and
            // identity() does not use the count. With no earlier count, the first avere gets 1 and
            // the second 2.
            const int occurrence = ++occurrences[infinitive];
            verb.seed = guidSeed(AnkiPackage::identity(package.m_verbs.value(number), infinitive, occurrence));
            // The lexicon is asked on this thread only.
            if (package.m_compound)
                verb.compound = package.m_compound(record);
        }
        if (filling->verbs.size() < size_t(VerbsPerBatch))
            return true;
        startBatch();
        // With three batches allowed ahead, starting the fourth makes this thread wait for the
        // oldest and insert it, which leaves three.
        return making.size() <= size_t(BatchesAhead) || insertBatch();
    }

    void startBatch()
    {
        // The batch is held by the closure, and each std::async call below copies the closure. The
        // batch is therefore still there for the second call when the first throws.
        const auto make = [this, batch = std::move(filling)]() {
            makeNotes(layout, *batch);
            return batch;
        };
        try {
            making.push_back(std::async(std::launch::async, make));
        } catch (const std::system_error&) {
            // No thread to be had: made when its notes are wanted.
            making.push_back(std::async(std::launch::deferred, make));
        }
        // The old pointer was moved into the closure and is null now; addRecord() needs a batch to
        // add to.
        filling = std::make_shared<VerbBatch>();
    }

    // The rest of the records' notes; false where the export stopped.
    bool addRest()
    {
        // The last batch is seldom full, and an empty one is not worth a thread.
        if (!filling->verbs.empty())
            startBatch();
        while (!making.empty()) {
            if (!insertBatch())
                return false;
        }
        return true;
    }

    // The oldest batch's notes into the collection, each record told as its notes go in (the last few of them wait
    // for the next statement's sixteen).
    bool insertBatch()
    {
        // Waits until the batch is made. A deferred one is made here, on this thread.
        const std::shared_ptr<VerbBatch> batch = making.front().get();
        making.pop_front();
        const size_t count = batch->notes.size();
        size_t next = 0;
        size_t verbEnd = 0;
        // For verbs of 40 and 10 notes, the first puts in two statements of sixteen and leaves 8
        // waiting; the second raises the end to 50, so one more statement goes in, and the last 2
        // notes follow singly after the loop.
        for (const VerbBatch::Verb& verb : batch->verbs) {
            verbEnd += size_t(verb.notes);
            // next never passes verbEnd, so the unsigned difference cannot wrap round.
            for (; verbEnd - next >= size_t(NotesPerInsert); next += NotesPerInsert) {
                if (!insertNotes(*batch, next, NotesPerInsert))
                    return false;
            }
            // Sets stopped and leaves error empty, which is how write() tells a cancelled export
            // from a failed one.
            if (!told(verb.number)) {
                stopped = true;
                return false;
            }
        }
        for (; next < count; ++next) {
            if (!insertNotes(*batch, next, 1))
                return false;
        }
        return true;
    }

    // rows must be 1 or NotesPerInsert, the two sizes that have a prepared statement. The notes
    // from first on must lie within the batch.
    bool insertNotes(const VerbBatch& batch, size_t first, int rows)
    {
        sqlite3_stmt* insert = rows == 1 ? insertOne : insertMany;
        const char* text = batch.text.constData();
        for (int row = 0; row < rows; ++row) {
            const VerbBatch::Note& note = batch.notes[first + size_t(row)];
            const QByteArray& tag = tags.at(note.tag);
            const int at = 3 + 6 * row;
            // notes is raised only after the statement has gone in, so row supplies the rest of
            // the count within it.
            sqlite3_bind_int64(insert, at, firstNote + notes + row);
            // SQLITE_STATIC spares a copy of each text. It holds because the batch and the tags
            // stay unchanged until the step is done, and these parameters are bound anew before
            // the next one.
            sqlite3_bind_text(insert, at + 1, text + note.guid, note.guidSize, SQLITE_STATIC);
            sqlite3_bind_text(insert, at + 2, tag.constData(), int(tag.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, at + 3, text + note.fields, note.fieldsSize, SQLITE_STATIC);
            sqlite3_bind_text(insert, at + 4, text + note.sort, note.sortSize, SQLITE_STATIC);
            sqlite3_bind_int64(insert, at + 5, note.checksum);
        }
        // The reset comes before the result is looked at, so the statement is ready again in
        // either case; the step's own result is the one reported.
        const int result = sqlite3_step(insert);
        sqlite3_reset(insert);
        if (result != SQLITE_DONE) {
            error = QString::fromUtf8(sqlite3_errstr(result));
            return false;
        }
        notes += rows;
        return true;
    }

    bool finish()
    {
        // Open statements would keep the connection from closing below. The pointers are set to
        // null so that the destructor does not finalize them again.
        sqlite3_finalize(insertOne);
        sqlite3_finalize(insertMany);
        insertOne = insertMany = nullptr;
        const qint64 deckId = idOf(package.m_deckName);
        // One card per note, new, in the notes' order.
        QSqlQuery cards(db);
        // Each card takes its note's id as its own. The due number is id - firstNote + 1, so the
        // first note is due at 1 and the second at 2. The values follow the columns of cards in
        // Schema.
        if (!cards.prepare(u"INSERT INTO cards SELECT id, id, ?, 0, mod, -1, 0, 0, id - ? + 1, 0, 0, 0, 0, 0, 0, 0, 0,"
                           u" '' FROM notes"_qs))
            return failed(cards.lastError());
        cards.bindValue(0, deckId);
        cards.bindValue(1, firstNote);
        if (!cards.exec())
            return failed(cards.lastError());
        for (const char* statement : Indexes) {
            if (!run(statement))
                return false;
        }
        // Deck 1, the default one, is expected in each Anki collection, so it is written although
        // no card lies in it.
        QJsonObject decks{{u"1"_qs, deck(1, u"Default"_qs, now)},
                          {QString::number(deckId), deck(deckId, package.m_deckName, now)}};
        // The parents of a nested deck, so that every reader finds the tree whole.
        for (qsizetype cut = package.m_deckName.indexOf(u"::"_qs); cut > 0;
             cut = package.m_deckName.indexOf(u"::"_qs, cut + 2)) {
            // For "Lingue::Italiano::Verbi" this adds "Lingue" and then "Lingue::Italiano"; the
            // whole name is in the map already. The ids come from the names, so a parent is the
            // same deck in later exports.
            const QString parent = package.m_deckName.left(cut);
            decks.insert(QString::number(idOf(parent)), deck(idOf(parent), parent, now));
        }
        // nextPos follows the last due number given to a card: after 10 notes it is 11.
        const QJsonObject conf{{u"nextPos"_qs, notes + 1},
                               {u"estTimes"_qs, true},
                               {u"activeDecks"_qs, QJsonArray{1}},
                               {u"sortType"_qs, u"noteFld"_qs},
                               {u"timeLim"_qs, 0},
                               {u"sortBackwards"_qs, false},
                               {u"addToCur"_qs, true},
                               {u"curDeck"_qs, deckId},
                               {u"newBury"_qs, true},
                               {u"newSpread"_qs, 0},
                               {u"dueCounts"_qs, true},
                               {u"curModel"_qs, NoteTypeId},
                               {u"collapseTime"_qs, 1200}};
        QSqlQuery col(db);
        if (!col.prepare(u"INSERT INTO col VALUES (1, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, '{}')"_qs))
            return failed(col.lastError());
        // In the order of the question marks: crt, mod, scm, ver, conf, models, decks, dconf. The
        // first is the start of the day in UTC: 100000 seconds would give 86400.
        const QVariantList values{
            now - now % 86400, now * 1000,
            now * 1000,        SchemaVersion,
            json(conf),        json(QJsonObject{{QString::number(NoteTypeId), noteType(deckId, now)}}),
            json(decks),       json(QJsonObject{{u"1"_qs, deckOptions(now)}})};
        for (int k = 0; k < values.size(); ++k)
            col.bindValue(k, values.at(k));
        if (!col.exec())
            return failed(col.lastError());
        // Committed and closed here so that the file is complete on disk before write() maps it.
        if (!db.commit())
            return failed(db.lastError());
        db.close();
        return true;
    }
};

// The order is the note's layout: makeNotes() joins the texts in it, and noteType() numbers the
// fields by it.
const QStringList& AnkiPackage::fieldNames()
{
    static const QStringList names = {u"Infinitive"_qs, u"Meaning"_qs,   u"Tense"_qs,          u"Person"_qs,
                                      u"Form"_qs,       u"Auxiliary"_qs, u"PastParticiple"_qs, u"PresentParticiple"_qs,
                                      u"Gerund"_qs};
    return names;
}

// A new package takes all the simple tenses unless told otherwise.
AnkiPackage::AnkiPackage(const QString& deckName) : m_deckName(deckName)
{
    for (int tense = 0; tense < VerbRecord::TenseCount; ++tense)
        m_tenses << tense;
}

// Built from the same pieces as in makeNotes(), so it gives the guid of an exported note when
// place is the field's number or "compound " and the place's number.
QString AnkiPackage::guid(const QString& identity, const QString& place)
{
    return QString::fromLatin1(guidOf(guidSeed(identity) + place.toUtf8()));
}

// The first four bytes of the SHA-1, highest first: 00 00 01 02 gives 258. Going through quint32
// keeps a first byte of 128 or more from making the number negative.
qint64 AnkiPackage::checksum(const QString& plainText)
{
    const QByteArray hash = QCryptographicHash::hash(plainText.toUtf8(), QCryptographicHash::Sha1);
    return qint64(quint32(quint8(hash[0])) << 24 | quint32(quint8(hash[1])) << 16 | quint32(quint8(hash[2])) << 8 |
                  quint32(quint8(hash[3])));
}

// A verb with a number keeps its identity wherever it stands in the file. Without one it is named
// by its infinitive and count, as in "avere 2", and so depends on the order of verbs with the same
// infinitive.
QString AnkiPackage::identity(qint64 verb, const QString& infinitive, int occurrence)
{
    if (verb > 0)
        return u"verb "_qs + QString::number(verb);
    return infinitive + u' ' + QString::number(occurrence);
}

// A number outside the list gives an empty string.
QString AnkiPackage::tenseTag(int tense)
{
    return tenseTags().value(tense);
}

namespace {

// Errors that come from the system get the system's own text; for the others only zip's number is
// shown. The error must still be alive, so callers ask before they free it.
QString zipReason(zip_error_t* error)
{
    if (zip_error_system_type(error) == ZIP_ET_SYS)
        return SystemError::text(zip_error_code_system(error));
    return QCoreApplication::translate("AnkiPackage", "パッケージを作れません（zip の誤り %1）")
        .arg(zip_error_code_zip(error));
}

// The collection as deflated already: libzip writes it into the zip as it stands.
struct DeflatedSource {
    // Borrowed, not copied: libzip reads through it during zip_close(), so the deflated bytes must
    // last until then.
    const ParallelDeflate& deflate;
    qint64 size;
    qint64 read = 0;

    static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* source = static_cast<DeflatedSource*>(state);
        const QByteArray& bytes = source->deflate.compressed();
        switch (command) {
        // Each opening starts again from the first byte, in case the source is read more than
        // once.
        case ZIP_SOURCE_OPEN:
            source->read = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // The last piece is shortened to what is left, and after it n is 0, which tells libzip
            // that the data has ended.
            const qint64 n = std::min(qint64(length), qint64(bytes.size()) - source->read);
            memcpy(data, bytes.constData() + source->read, size_t(n));
            source->read += n;
            return n;
        }
        // The state belongs to write(), which keeps it on its stack, so there is nothing to free.
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            // Naming the method as deflate, with both sizes and the checksum, is what keeps libzip
            // from compressing the bytes again. size and crc describe the collection itself,
            // comp_size the deflated bytes.
            stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            stat->size = zip_uint64_t(source->size);
            stat->comp_size = zip_uint64_t(bytes.size());
            stat->comp_method = ZIP_CM_DEFLATE;
            stat->crc = source->deflate.crc();
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: {
            // Nothing here fails.
            auto* codes = static_cast<int*>(data);
            codes[0] = ZIP_ER_OK;
            codes[1] = 0;
            return 2 * sizeof(int);
        }
        // The list of commands ends with -1. Seeking is not among them, so the source is read from
        // front to back.
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    }
};

} // namespace

bool AnkiPackage::write(QIODevice& device, const RecordSequence& records, const Progress& progress)
{
    const int total = records.count();
    // Half the way the notes, half the zip.
    const std::function<bool(int)> told = [&](int done) { return !progress || progress(done, 2 * total); };
    Writer writer(*this, told);
    if (!writer.open())
        return end(Outcome::WriteFailed, writer.error);
    const bool visited =
        records.visit([&](int number, const VerbRecord& record) { return writer.addRecord(number, record); });
    // The result need not be looked at: where it fails, stopped or error is set, and both are
    // tested next.
    if (visited)
        writer.addRest();
    // These tests come before that of visited, because a visit also ends early when addRecord()
    // gives false. Only with neither a stop nor an error did the reading itself fail.
    if (writer.stopped)
        return end(Outcome::Cancelled);
    if (!writer.error.isEmpty())
        return end(Outcome::WriteFailed, writer.error);
    if (!visited)
        return end(Outcome::ReadFailed, records.errorString());
    if (!writer.finish())
        return end(Outcome::WriteFailed, writer.error);

    // The collection deflated on every core: one thread would take as long as all of SQLite's indexes.
    QFile collection(writer.collectionPath());
    if (!collection.open(QIODevice::ReadOnly))
        return end(Outcome::WriteFailed, SystemError::deviceText(collection, errno));
    const qint64 size = collection.size();
    // An empty file cannot be mapped, so a null pointer counts as a failure only when there are
    // bytes.
    const uchar* mapped = size > 0 ? collection.map(0, size) : nullptr;
    if (size > 0 && !mapped)
        return end(Outcome::WriteFailed, SystemError::deviceText(collection, errno));
    ParallelDeflate deflate(CompressionLevel);
    const bool deflated =
        deflate.compress(QByteArrayView(reinterpret_cast<const char*>(mapped), size), [&](qint64 done, qint64 all) {
            // With 1000 records and half the bytes done, this tells 1000 + 500 of 2000. The
            // product is reckoned in 64 bits before the division.
            return !progress || progress(total + int(done * total / all), 2 * total);
        });
    collection.close();
    if (!deflated) {
        switch (deflate.failure()) {
        case ParallelDeflate::Failure::Cancelled:
            return end(Outcome::Cancelled);
        case ParallelDeflate::Failure::OutOfMemory:
            return end(Outcome::WriteFailed, SystemError::text(ENOMEM));
        default: {
            zip_error_t error;
            zip_error_init_with_code(&error, ZIP_ER_ZLIB);
            const QString reason = zipReason(&error);
            zip_error_fini(&error);
            return end(Outcome::WriteFailed, reason);
        }
        }
    }

    // libzip writes to a path, while the caller gives a device, so the package is made in the
    // temporary folder and copied over at the end.
    const QString zipPath = writer.folder.filePath(u"package.apkg"_qs);
    int zipError = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &zipError);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, zipError);
        const QString reason = zipReason(&error);
        zip_error_fini(&error);
        return end(Outcome::WriteFailed, reason);
    }
    // The reason is read first, because zip_discard() frees the archive and the error inside it.
    const auto fail = [&]() {
        const QString reason = zipReason(zip_get_error(archive));
        zip_discard(archive);
        return end(Outcome::WriteFailed, reason);
    };
    // Must outlive zip_close(), which is when libzip calls back for the bytes.
    DeflatedSource state{deflate, size};
    zip_source_t* source = zip_source_function(archive, &DeflatedSource::call, &state);
    if (!source)
        return fail();
    if (zip_file_add(archive, "collection.anki2", source, ZIP_FL_ENC_UTF_8) < 0) {
        // The archive owns a source only once it has been added, so after a failed add it is freed
        // here.
        zip_source_free(source);
        return fail();
    }
    // No media: an empty map of the numbered files to their names.
    static const char NoMedia[] = "{}";
    // Two bytes, without the closing zero. The last argument tells libzip not to free the buffer,
    // which is static.
    zip_source_t* media = zip_source_buffer(archive, NoMedia, 2, 0);
    if (!media)
        return fail();
    if (zip_file_add(archive, "media", media, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(media);
        return fail();
    }
    // The zip is written here, not by the adds above. When it fails the archive stays open, so
    // fail() can still read its error and discard it.
    if (zip_close(archive) < 0)
        return fail();

    QFile zipped(zipPath);
    if (!zipped.open(QIODevice::ReadOnly))
        return end(Outcome::WriteFailed, SystemError::deviceText(zipped, errno));
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    // Copies a megabyte at a time, so the package is never held whole in memory. A read of 0 bytes
    // is the end, and a write of fewer bytes than were read counts as a failure.
    for (;;) {
        const qint64 got = zipped.read(chunk.data(), chunk.size());
        if (got < 0)
            return end(Outcome::WriteFailed, SystemError::deviceText(zipped, errno));
        if (got == 0)
            break;
        if (device.write(chunk.constData(), got) != got)
            return end(Outcome::WriteFailed, SystemError::deviceText(device, errno));
    }
    return end(Outcome::Written);
}
