// SPDX-License-Identifier: GPL-2.0-or-later
#include "ankifixture.h"
#include "ankipackage.h"
#include "fieldheadings.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

namespace {

using T = VerbRecord::Tense;

// The package's files, read with libzip, which checks each one's CRC; empty where it is no zip.
QMap<QString, QByteArray> unzip(const QByteArray& package, QMap<QString, int>* methods = nullptr)
{
    // Stays empty when the archive can't be opened. An entry that can't be read in full is left
    // out, so a test sees it as a missing file.
    QMap<QString, QByteArray> files;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It isn't copied either, so package has to outlive
    // the archive.
    zip_source_t* source = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &error);
    // ZIP_CHECKCONS adds stricter consistency checks, so an archive whose headers disagree fails
    // to open here.
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        // An opened archive owns its source and frees it in zip_discard; after a failed open it
        // still belongs to this function.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return files;
    }
    for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0); ++k) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(k), 0, &stat);
        QByteArray bytes(qsizetype(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(k), 0);
        // The read past the end is where libzip checks the CRC.
        char past = 0;
        // The first read has to give the full size from the directory, and the second has to give
        // 0 for the end; a wrong CRC makes it -1.
        if (file && zip_fread(file, bytes.data(), stat.size) == zip_int64_t(stat.size) &&
            zip_fread(file, &past, 1) == 0)
            files.insert(QString::fromUtf8(stat.name), bytes);
        // Noted even for an entry whose content could not be read.
        if (methods)
            methods->insert(QString::fromUtf8(stat.name), stat.comp_method);
        if (file)
            zip_fclose(file);
    }
    // Closes without writing anything back, and frees the source as well.
    zip_discard(archive);
    zip_error_fini(&error);
    return files;
}

// What the package holds, as Anki's importer reads it: the collection through SQLite.
struct Read {
    QMap<QString, QByteArray> files;
    // Stays 0 if the col table gives no row, which no test takes for a good version.
    int version = 0;
    QJsonObject decks, models;
    struct Note {
        QString guid;
        QStringList tags, fields;
        QString sortField;
        qint64 checksum = 0;
        qint64 id = 0;
        // The tags as stored, with the spaces around them that splitting into tags loses.
        QString rawTags;
    };
    QList<Note> notes;
    struct Card {
        qint64 note = 0, deck = 0;
        // The -1 can't be mistaken for a value read, as a new card has 0 in all three. due can
        // start at 0 because the cards count from 1.
        int ord = -1, type = -1, queue = -1, due = 0;
    };
    QList<Card> cards;
    // The collection's tables by name and its indexes as made, in the order SQLite keeps them.
    QStringList tables, indexes;
    // Each file's compression method in the zip.
    QMap<QString, int> methods;

    // The nth match of infinitive, tense and person, counted from 0, or null. nth goes down only
    // when the three texts match, as && stops before it otherwise: with nth 1 the first match
    // compares 1 with 0 and goes on, the second finds 0. The pointer leads into notes, so the Read
    // has to stay alive while it is used.
    const Note* find(const QString& infinitive, const QString& tense, const QString& person, int nth = 0) const
    {
        for (const Note& note : notes) {
            if (note.fields.value(0) == infinitive && note.fields.value(2) == tense && note.fields.value(3) == person &&
                nth-- == 0)
                return &note;
        }
        return nullptr;
    }
    // In the order of notes, which readPackage sorts by id, so positions can be compared between
    // two exports.
    QStringList guids() const
    {
        QStringList all;
        for (const Note& note : notes)
            all << note.guid;
        return all;
    }
    // 0 stands for no such deck, so callers check for more than 0.
    qint64 deckNamed(const QString& name) const
    {
        for (const QJsonValue& deck : decks) {
            if (deck[u"name"_qs].toString() == name)
                return deck[u"id"_qs].toInteger();
        }
        return 0;
    }
};

// The ampersand has to come last. "&amp;lt;" stands for the text "&lt;"; were &amp; replaced
// first, the result would be turned once more, into "<".
QString unescaped(QString html)
{
    return html.replace(u"&lt;"_qs, u"<"_qs)
        .replace(u"&gt;"_qs, u">"_qs)
        .replace(u"&quot;"_qs, u"\""_qs)
        .replace(u"&amp;"_qs, u"&"_qs);
}

// Unpacks the zip, writes the collection to a temporary folder, since SQLite opens a path, and
// copies what the tests need into plain members. If the package can't be read the members keep
// their defaults, and the tests fail on their own comparisons.
Read readPackage(const QByteArray& package)
{
    Read read;
    read.files = unzip(package, &read.methods);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"collection.anki2"_qs);
    QFile file(path);
    if (!read.files.contains(u"collection.anki2"_qs) || !file.open(QIODevice::WriteOnly))
        return read;
    file.write(read.files.value(u"collection.anki2"_qs));
    // Closing flushes the bytes to disk before SQLite opens the same path.
    file.close();
    {
        // The block ends the lives of the query and the database handle before removeDatabase,
        // which would otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"read"_qs);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(u"SELECT ver, decks, models FROM col"_qs);
        if (query.next()) {
            read.version = query.value(0).toInt();
            read.decks = QJsonDocument::fromJson(query.value(1).toString().toUtf8()).object();
            read.models = QJsonDocument::fromJson(query.value(2).toString().toUtf8()).object();
        }
        query.exec(u"SELECT id, guid, tags, flds, sfld, csum FROM notes ORDER BY id"_qs);
        while (query.next()) {
            // All fields of a note stand in one text, parted by 0x1f. Each is unescaped after the
            // split, so tests can name their expected texts as plain characters.
            QStringList fields = query.value(3).toString().split(QChar(0x1f));
            for (QString& field : fields)
                field = unescaped(field);
            // Note's members are filled by position, so the id, column 0 of the query, comes
            // sixth. Skipping empty parts turns " imperativo " into one tag, while the last member
            // keeps the text as it is.
            read.notes << Read::Note{query.value(1).toString(),
                                     query.value(2).toString().split(u' ', Qt::SkipEmptyParts),
                                     fields,
                                     query.value(4).toString(),
                                     query.value(5).toLongLong(),
                                     query.value(0).toLongLong(),
                                     query.value(2).toString()};
        }
        query.exec(u"SELECT type, name, sql FROM sqlite_master ORDER BY rowid"_qs);
        // Whatever isn't a table goes to the indexes with the SQL that made it, so a trigger or a
        // view would show up there and fail the comparison.
        while (query.next()) {
            if (query.value(0).toString() == u"table"_qs)
                read.tables << query.value(1).toString();
            else
                read.indexes << query.value(2).toString();
        }
        // Sorted by due, so that the card at k can be held against the note at k.
        query.exec(u"SELECT nid, did, ord, type, queue, due FROM cards ORDER BY due"_qs);
        while (query.next()) {
            read.cards << Read::Card{query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toInt(),
                                     query.value(3).toInt(),      query.value(4).toInt(),      query.value(5).toInt()};
        }
    }
    // Gives the connection's name back, so that the next call can add it anew for its own file.
    QSqlDatabase::removeDatabase(u"read"_qs);
    return read;
}

// configure runs on the package before the write, which is where tests set tenses or identities. A
// failed write gives empty bytes, and readPackage then finds no files.
QByteArray exported(const QList<VerbRecord>& verbs, const std::function<void(AnkiPackage&)>& configure = {})
{
    AnkiPackage package(u"Quindara::morvane"_qs);
    if (configure)
        configure(package);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool written = package.write(buffer, AnkiFixture::Records(verbs), {});
    return written ? buffer.data() : QByteArray();
}

QString tense(T t)
{
    return FieldHeadings::tense(int(t));
}

// A device that takes nothing.
class FullDevice : public QIODevice {
protected:
    // -1 is QIODevice's sign of an error, so a read fails here as well as a write.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override
    {
        // The error a write to a full disk leaves behind.
        errno = ENOSPC;
        return -1;
    }
};

} // namespace

// Exports the fixture's verbs with exported and reads the bytes back with readPackage, which uses
// libzip, SQLite and Qt's JSON instead of AnkiPackage, so a mistake in the writer can't hide
// behind the same mistake in the reader.
class TestAnkiPackage : public QObject {
    Q_OBJECT

private slots:
    void packageIsACollectionOfSchema11();
    void ankisTablesAndIndexes();
    void manyVerbsInTheFilesOrder();
    void aNotePerForm_data();
    void aNotePerForm();
    void aNewCardPerNoteInTheDeck();
    void guids_data();
    void guids();
    void whatGoesIn();
    void sameAsTheOutsideReaderRead();
    void failures();
};

void TestAnkiPackage::packageIsACollectionOfSchema11()
{
    const Read read = readPackage(exported(AnkiFixture::verbs()));
    // QMap gives its keys sorted, so this checks the exact set of files and says nothing of their
    // order in the zip.
    QCOMPARE(read.files.keys(), (QStringList{u"collection.anki2"_qs, u"media"_qs}));
    // An empty JSON object: the package names no media files.
    QCOMPARE(read.files.value(u"media"_qs), QByteArray("{}"));
    QCOMPARE(read.version, 11);
    QVERIFY(read.deckNamed(u"Quindara::morvane"_qs) > 0);
    // In Anki "::" parts a deck from its subdeck, so the parent has to be there under its own
    // name.
    QVERIFY(read.deckNamed(u"Quindara"_qs) > 0);
    QCOMPARE(read.models.size(), 1);
    const QJsonObject model = read.models.begin()->toObject();
    QStringList names;
    for (const QJsonValue& field : model[u"flds"_qs].toArray())
        names << field[u"name"_qs].toString();
    // The order counts: the other tests address a note's fields by position, 0 for the infinitive,
    // 2 for the tense, 3 for the person and 4 for the form.
    QCOMPARE(names, (QStringList{u"Infinitive"_qs, u"Meaning"_qs, u"Tense"_qs, u"Person"_qs, u"Form"_qs,
                                 u"Auxiliary"_qs, u"PastParticiple"_qs, u"PresentParticiple"_qs, u"Gerund"_qs}));
    QCOMPARE(model[u"tmpls"_qs].toArray().size(), 1);
    // {{type:Form}} makes Anki ask for a typed answer. On the answer side the same tag shows the
    // comparison, so both sides need it.
    QVERIFY(model[u"tmpls"_qs][0][u"qfmt"_qs].toString().contains(u"{{type:Form}}"_qs));
    QVERIFY(model[u"tmpls"_qs][0][u"afmt"_qs].toString().contains(u"{{type:Form}}"_qs));
    // The models are keyed by id in the JSON, and the id inside has to agree with its key.
    QCOMPARE(QString::number(model[u"id"_qs].toInteger()), read.models.begin().key());
}

void TestAnkiPackage::ankisTablesAndIndexes()
{
    const Read read = readPackage(exported(AnkiFixture::verbs()));
    QCOMPARE(read.methods.value(u"collection.anki2"_qs), ZIP_CM_DEFLATE);
    // Read by rowid, so the order in which the tables and indexes are made is checked along with
    // their names and SQL.
    QCOMPARE(read.tables, (QStringList{u"col"_qs, u"notes"_qs, u"cards"_qs, u"revlog"_qs, u"graves"_qs}));
    QCOMPARE(read.indexes, (QStringList{
                               u"CREATE INDEX ix_notes_usn ON notes (usn)"_qs,
                               u"CREATE INDEX ix_cards_usn ON cards (usn)"_qs,
                               u"CREATE INDEX ix_revlog_usn ON revlog (usn)"_qs,
                               u"CREATE INDEX ix_cards_nid ON cards (nid)"_qs,
                               u"CREATE INDEX ix_cards_sched ON cards (did, queue, due)"_qs,
                               u"CREATE INDEX ix_revlog_cid ON revlog (cid)"_qs,
                               u"CREATE INDEX ix_notes_csum ON notes (csum)"_qs,
                           }));
}

void TestAnkiPackage::manyVerbsInTheFilesOrder()
{
    // More verbs than are made into notes at a time, with from none to 47 forms each, so that the notes of one
    // statement cross from verb to verb and the batches end anywhere.
    QList<VerbRecord> verbs;
    // The infinitive and the form of each note to come, in the order they should be written.
    QList<std::pair<QString, QString>> expected;
    for (int k = 0; k < 700; ++k) {
        // Records 7, 57, 107 and so on, 14 in all, are empty: they give no notes but still count
        // in the progress.
        if (k % 50 == 7) {
            verbs << VerbRecord();
            continue;
        }
        VerbRecord record;
        const QString infinitive = u"verbo%1"_qs.arg(k);
        record.storeField(0, infinitive);
        // Spreads the number of forms without chance, so a failure can be repeated: verb 0 has
        // none, verb 1 has 13.
        const int forms = (k * 13) % (VerbRecord::FormCount + 1);
        for (int form = 0; form < forms; ++form) {
            const int field = VerbRecord::PrincipalCount + form;
            record.storeField(field, u"v%1f%2"_qs.arg(k).arg(form));
            // Slot 0 of the imperative holds the meaning. It is stored like the others, but no
            // note may come of it.
            if (field != VerbRecord::formField(T::Imperative, 0))
                expected << std::pair{infinitive, u"v%1f%2"_qs.arg(k).arg(form)};
        }
        verbs << record;
    }
    AnkiPackage package(u"Quindara::morvane"_qs);
    QList<int> told;
    int lastTotal = 0;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(package.write(buffer, AnkiFixture::Records(verbs), [&](int done, int total) {
        told << done;
        lastTotal = total;
        return true;
    }));
    const Read read = readPackage(buffer.data());
    QCOMPARE(read.notes.size(), expected.size());
    for (qsizetype k = 0; k < expected.size(); ++k) {
        const Read::Note& note = read.notes.at(k);
        QCOMPARE(std::pair(note.fields.value(0), note.fields.value(4)), expected.at(k));
        // The ids run on without a gap from the first note's, across verbs and batches alike.
        QCOMPARE(note.id, read.notes.at(0).id + k);
        QCOMPARE(note.sortField, expected.at(k).first);
    }
    const QStringList guids = read.guids();
    // A set drops duplicates, so equal sizes mean that no two notes share a guid.
    QCOMPARE(QSet<QString>(guids.cbegin(), guids.cend()).size(), guids.size());
    QCOMPARE(read.cards.size(), read.notes.size());
    // due counts from 1, so the last card's equals the number of notes.
    QCOMPARE(read.cards.last().due, int(read.notes.size()));
    // Every record told once, in order, then the zip's half up to the whole.
    QCOMPARE(lastTotal, 2 * 700);
    // The first 700 calls have to be 1 to 700, empty records included.
    QCOMPARE(told.mid(0, 700), [] {
        QList<int> numbers;
        for (int k = 1; k <= 700; ++k)
            numbers << k;
        return numbers;
    }());
    // Equal neighbours pass as sorted, so the zip's half may report a number twice but never a
    // smaller one.
    QVERIFY(std::is_sorted(told.cbegin(), told.cend()));
    QCOMPARE(told.last(), 2 * 700);
}

void TestAnkiPackage::aNotePerForm_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QString>("tense");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("tag");

    // The last four fields, which are the same for each form of the first parlare.
    const QStringList parts{u"avere"_qs, u"parlato"_qs, u"parlante"_qs, u"parlando"_qs};
    QTest::newRow("a present with the meaning")
        << u"parlare"_qs << 0 << tense(T::IndicativePresent) << u"io"_qs
        << QStringList{u"parlare"_qs, u"話す"_qs, tense(T::IndicativePresent), u"io"_qs, u"parlo"_qs} + parts
        << u"indicativo_presente"_qs;
    QTest::newRow("an accent kept") << u"parlare"_qs << 0 << tense(T::RemotePast) << u"lui/lei"_qs
                                    << QStringList{u"parlare"_qs, u"話す"_qs, tense(T::RemotePast), u"lui/lei"_qs,
                                                   u"parlò"_qs} +
                                           parts
                                    << u"passato_remoto"_qs;
    QTest::newRow("the imperative's tu") << u"parlare"_qs << 0 << tense(T::Imperative) << u"tu"_qs
                                         << QStringList{u"parlare"_qs, u"話す"_qs, tense(T::Imperative), u"tu"_qs,
                                                        u"parla"_qs} +
                                                parts
                                         << u"imperativo"_qs;
    // An empty meaning has to keep its place, or the fields behind it would move up by one.
    QTest::newRow("no meaning where none is kept")
        << u"essere"_qs << 0 << tense(T::IndicativePresent) << u"lui/lei"_qs
        << QStringList{u"essere"_qs,  QString(),     tense(T::IndicativePresent),
                       u"lui/lei"_qs, u"è"_qs,       u"essere"_qs,
                       u"stato"_qs,   u"essente"_qs, u"essendo"_qs}
        << u"indicativo_presente"_qs;
    // nth is 0 although this is the second parlare: the first has no form for noi, so the search
    // matches this record at once. Its empty meaning and auxiliary also show that nothing is
    // borrowed from the first.
    QTest::newRow("the second verb of an infinitive")
        << u"parlare"_qs << 0 << tense(T::IndicativePresent) << u"noi"_qs
        << QStringList{u"parlare"_qs, QString(),      tense(T::IndicativePresent),
                       u"noi"_qs,     u"parliamo"_qs, QString(),
                       u"parlato"_qs, QString(),      QString()}
        << u"indicativo_presente"_qs;
    // Written as plain text, since readPackage has already unescaped the fields. sortField isn't
    // unescaped there, so the test also expects it to hold the infinitive without entities.
    QTest::newRow("HTML's characters as text")
        << u"a<b>&c"_qs << 0 << tense(T::ConditionalPresent) << u"io"_qs
        << QStringList{u"a<b>&c"_qs, QString(),         tense(T::ConditionalPresent),
                       u"io"_qs,     u"\"x\" & <y>"_qs, QString(),
                       QString(),    QString(),         QString()}
        << u"condizionale_presente"_qs;
}

void TestAnkiPackage::aNotePerForm()
{
    QFETCH(QString, infinitive);
    QFETCH(int, nth);
    QFETCH(QString, tense);
    QFETCH(QString, person);
    QFETCH(QStringList, fields);
    QFETCH(QString, tag);

    const Read read = readPackage(exported(AnkiFixture::verbs()));
    // Every filled form but the meaning's slot, and nothing of the empty record.
    QCOMPARE(read.notes.size(), 6 + 3 + 1 + 1);
    const Read::Note* note = read.find(infinitive, tense, person, nth);
    // find gives null for no match, and the lines below use the pointer.
    QVERIFY(note);
    QCOMPARE(note->fields, fields);
    QCOMPARE(note->tags, QStringList{tag});
    // Between spaces, as Anki keeps them and searches them.
    QCOMPARE(note->rawTags, u' ' + tag + u' ');
    QCOMPARE(note->sortField, infinitive);
    // Anki's checksum: the first 8 hex digits of the SHA-1 of the first field without HTML.
    const QByteArray sha = QCryptographicHash::hash(infinitive.toUtf8(), QCryptographicHash::Sha1).toHex();
    // Eight hex digits go up to 4294967295, more than a signed int holds, hence the 64-bit
    // conversion.
    QCOMPARE(note->checksum, sha.left(8).toLongLong(nullptr, 16));
    QCOMPARE(note->guid.size() <= 10 && !note->guid.isEmpty(), true);
}

void TestAnkiPackage::aNewCardPerNoteInTheDeck()
{
    const Read read = readPackage(exported(AnkiFixture::verbs()));
    QCOMPARE(read.cards.size(), read.notes.size());
    const qint64 deck = read.deckNamed(u"Quindara::morvane"_qs);
    QSet<qint64> notes;
    for (const Read::Note& note : read.notes)
        notes << note.id;
    for (int k = 0; k < read.cards.size(); ++k) {
        const Read::Card& card = read.cards.at(k);
        // remove gives true only while the id is still in the set, so a second card for one note
        // fails. With as many cards as notes, each note has exactly one.
        QVERIFY(notes.remove(card.note));
        QCOMPARE(card.deck, deck);
        QCOMPARE(card.ord, 0);
        // In Anki, type 0 and queue 0 both mean a new card.
        QCOMPARE(card.type, 0);
        QCOMPARE(card.queue, 0);
        // New cards come in the file's order.
        QCOMPARE(card.due, k + 1);
        QCOMPARE(card.note, read.notes.at(k).id);
    }
}

// withVerbs says whether the package is given verb identities, and an empty renamedTo leaves the
// first verb's name alone. same is whether the first verb's guids should survive.
void TestAnkiPackage::guids_data()
{
    QTest::addColumn<bool>("withVerbs");
    QTest::addColumn<QString>("renamedTo");
    QTest::addColumn<bool>("same");

    QTest::newRow("the same file again") << false << QString() << true;
    QTest::newRow("a verb of the practice record renamed") << true << u"parlar"_qs << true;
    QTest::newRow("a verb of no practice renamed") << false << u"parlar"_qs << false;
}

void TestAnkiPackage::guids()
{
    QFETCH(bool, withVerbs);
    QFETCH(QString, renamedTo);
    QFETCH(bool, same);

    // Record numbers from 1 are tied to identities of their own. 3 is left out, as it is the empty
    // record. Both exports get the same ones, so a renamed verb can still be known.
    const auto verbs = [&](AnkiPackage& package) {
        if (withVerbs)
            package.setVerbIdentities({{1, 7}, {2, 8}, {4, 9}, {5, 10}});
    };
    const Read first = readPackage(exported(AnkiFixture::verbs(), verbs));
    QList<VerbRecord> later = AnkiFixture::verbs();
    if (!renamedTo.isEmpty())
        later[0].storeField(0, renamedTo);
    const Read second = readPackage(exported(later, verbs));
    QCOMPARE(second.notes.size(), first.notes.size());
    const QStringList guids = first.guids();
    // Also keeps the two records of parlare apart, though they share an infinitive.
    QCOMPARE(QSet<QString>(guids.cbegin(), guids.cend()).size(), guids.size());
    // The first verb's notes come first, six of them.
    QCOMPARE(second.guids().mid(0, 6) == first.guids().mid(0, 6), same);
    // The other verbs' keep theirs, but for the second parlare of no practice, which becomes the first.
    QCOMPARE(second.guids().mid(6, 3), first.guids().mid(6, 3));
    // Notes 0 to 5 are the first parlare's, 6 to 8 are essere's, 9 is the second parlare's and 10
    // the last verb's. With the first renamed and no identities, note 9 now belongs to the first
    // parlare in the file, so its guid has to differ.
    QCOMPARE(second.guids().at(9) == first.guids().at(9), same || withVerbs);
    QCOMPARE(second.guids().at(10), first.guids().at(10));
    // The card alone is named as in the whole file: the second parlare is the second still.
    const Read alone = readPackage(exported({AnkiFixture::verbs().at(3)}, [](AnkiPackage& package) {
        package.setOccurrencesBefore({{u"parlare"_qs, 1}, {u"essere"_qs, 1}});
    }));
    // Kept in a variable because find returns a pointer into its notes.
    const Read whole = readPackage(exported(AnkiFixture::verbs()));
    QCOMPARE(alone.guids(), QStringList{whole.find(u"parlare"_qs, tense(T::IndicativePresent), u"noi"_qs)->guid});
}

void TestAnkiPackage::whatGoesIn()
{
    // Of the fixture's verbs just the first has a form in the remote past, so one note is left.
    const Read remote = readPackage(
        exported(AnkiFixture::verbs(), [](AnkiPackage& package) { package.setTenses({int(T::RemotePast)}); }));
    QCOMPARE(remote.notes.size(), 1);
    QCOMPARE(remote.notes.at(0).fields.value(4), u"parlò"_qs);

    // An empty set of tenses shuts out all simple forms, so the notes can only come from the
    // compound ones.
    const Read compound = readPackage(exported({AnkiFixture::verbs().at(0)}, [](AnkiPackage& package) {
        package.setTenses({});
        package.setCompoundTenses([](const VerbRecord& record) {
            // Places 0 to 41 are seven tenses of six persons. 42 and 43 are single forms without a
            // person, for the compound tenses 7 and 8.
            QStringList places(44);
            if (record.Infinitive.trimmed() == u"parlare"_qs) {
                places[0] = u"ho parlato"_qs;
                places[42] = u"avere parlato"_qs;
                places[43] = u"avendo parlato"_qs;
            }
            return places;
        });
    }));
    // Three places are filled, and the 41 empty ones give no notes.
    QCOMPARE(compound.notes.size(), 3);
    const Read::Note* perfect = compound.find(u"parlare"_qs, FieldHeadings::compoundTense(0), u"io"_qs);
    QVERIFY(perfect);
    QCOMPARE(perfect->fields.value(4), u"ho parlato"_qs);
    QCOMPARE(perfect->tags, QStringList{u"passato_prossimo"_qs});
    // The gerund has no person, so its Person field is searched for as empty.
    const Read::Note* gerund = compound.find(u"parlare"_qs, FieldHeadings::compoundTense(8), QString());
    QVERIFY(gerund);
    QCOMPARE(gerund->fields.value(4), u"avendo parlato"_qs);
    QCOMPARE(gerund->tags, QStringList{u"gerundio_passato"_qs});
    // A compound form's guid is none of the simple forms'.
    const Read simple = readPackage(exported({AnkiFixture::verbs().at(0)}));
    // Both exports hold the same verb, so a guid made without regard to the kind of form could
    // clash here.
    for (const QString& guid : compound.guids())
        QVERIFY(!simple.guids().contains(guid));
}

void TestAnkiPackage::sameAsTheOutsideReaderRead()
{
    QFile file(QStringLiteral(QUINDARA_TEST_DATA "/anki/read-by-anki-reader.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(file.readAll()).object();
    const Read read = readPackage(exported(AnkiFixture::verbs()));
    QCOMPARE(read.version, expected[u"version"_qs].toInt());
    // The file counts cards, which can be held against the notes because each note has one card.
    QCOMPARE(int(read.notes.size()), expected[u"cards"_qs].toInt());
    const QJsonArray notes = expected[u"notes"_qs].toArray();
    QCOMPARE(notes.size(), read.notes.size());
    QStringList decks;
    for (const QJsonValue& deck : read.decks)
        decks << deck[u"name"_qs].toString();
    // The JSON object yields decks in the order of their ids as text, so both lists are compared
    // by sorted names.
    decks.sort();
    QCOMPARE(QJsonArray::fromStringList(decks), expected[u"decks"_qs].toArray());
    for (const QJsonValue& value : notes) {
        const QJsonObject note = value.toObject();
        // Matched by guid, so the order of the notes in the file doesn't matter. With equal counts
        // and a guid for each, a changed guid shows up as a note not found.
        const auto found = std::find_if(read.notes.cbegin(), read.notes.cend(),
                                        [&](const Read::Note& n) { return n.guid == note[u"guid"_qs].toString(); });
        QVERIFY2(found != read.notes.cend(), qPrintable(note[u"guid"_qs].toString()));
        QStringList fields;
        // readPackage unescapes its side, so the fields from the file need the same before they
        // are compared.
        for (const QJsonValue& field : note[u"fields"_qs].toArray())
            fields << unescaped(field.toString());
        QCOMPARE(found->fields, fields);
        QCOMPARE(QJsonArray::fromStringList(found->tags), note[u"tags"_qs].toArray());
    }
}

// Three ways for write to end in false: a device that fails, a stop while records are read, and a
// stop while the zip is written. The flags have to tell a failure from a stop.
void TestAnkiPackage::failures()
{
    const AnkiFixture::Records records(AnkiFixture::verbs());
    {
        FullDevice full;
        full.open(QIODevice::WriteOnly);
        AnkiPackage package(u"Quindara::morvane"_qs);
        QVERIFY(!package.write(full, records, {}));
        // A failed write must not be reported as a stop by the user or as trouble in reading the
        // records.
        QVERIFY(!package.wasCancelled());
        QVERIFY(!package.readFailed());
        QVERIFY(!package.errorString().isEmpty());
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    AnkiPackage package(u"Quindara::morvane"_qs);
    QList<std::pair<int, int>> told;
    // The callback says no at the second record. Five records make a total of 10, so the calls are
    // {1, 10} and {2, 10}, and no third may follow.
    QVERIFY(!package.write(buffer, records, [&](int done, int total) {
        told << std::pair{done, total};
        return done < 2;
    }));
    QVERIFY(package.wasCancelled());
    QCOMPARE(buffer.data().size(), 0);
    QCOMPARE(told, (QList<std::pair<int, int>>{{1, 10}, {2, 10}}));

    // Stopped in the zip's half: every record's notes in, nothing written.
    QBuffer zipping;
    zipping.open(QIODevice::WriteOnly);
    AnkiPackage stopped(u"Quindara::morvane"_qs);
    told.clear();
    QVERIFY(!stopped.write(zipping, records, [&](int done, int total) {
        told << std::pair{done, total};
        // Five records are told as 1 to 5, all within half of 10, so they go on. The first call
        // from the zip's half is above 5 and stops it, which makes six calls in all.
        return done <= total / 2;
    }));
    QVERIFY(stopped.wasCancelled());
    QCOMPARE(zipping.data().size(), 0);
    QCOMPARE(told.size(), 6);
    QVERIFY(told.last().first > 5);
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestAnkiPackage)
#include "tst_ankipackage.moc"
