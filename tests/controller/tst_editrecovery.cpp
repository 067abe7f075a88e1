// SPDX-License-Identifier: GPL-2.0-or-later
#include "editrecovery.h"
#include "fakesurfaces.h"
#include "messages.h"

#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

// The recovery file lies beside the data file under the same name with "-card" added. The tests
// read and write it directly, so the suffix has to match the one EditRecovery uses.
const QString CardFile = RecordController::DataFileName + QStringLiteral("-card");

// Record n of the fixture: field k holds "r<n> f<k>".
QStringList storedTexts(int n)
{
    QStringList texts;
    // Padding makes each text what the data file stores: storedTexts(2)[5] is "r2 f5" filled up by
    // padded(). The record and field numbers in it make a text from a wrong record or field show
    // up in a failed comparison.
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        texts << padded(QStringLiteral("r%1 f%2").arg(n).arg(k));
    return texts;
}

// Record n as the card shows it, without the padding.
QStringList shownTexts(int n)
{
    // Trimming takes off the padding at the ends but leaves the space inside, so "r2 f5" stays
    // whole.
    QStringList texts;
    for (const QString& text : storedTexts(n))
        texts << text.trimmed();
    return texts;
}

// The data file's content for records 1 to count, one after another with no header or separator. A
// count of 0 gives no bytes, which is the empty data file one of the rows starts from.
QByteArray storedRecords(int count)
{
    QByteArray bytes;
    for (int n = 1; n <= count; ++n)
        bytes += recordBytes(storedTexts(n));
    return bytes;
}

// Builds an entry from a list by field index. QStringList::value gives an empty text past the end,
// so a short list leaves the remaining fields empty instead of failing.
RecoveryFile::Edits edits(int number, const QStringList& texts)
{
    RecoveryFile::Edits e;
    e.number = number;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        e.texts[size_t(k)] = texts.value(k);
    return e;
}

// Record n as the card shows it, with these fields typed over.
RecoveryFile::Edits typedOver(int number, const std::map<int, QString>& typed)
{
    // Numbers 1 to 3 start from the stored texts and higher ones from a blank card, to match the
    // three-record file most tests use. The keys in typed must be valid field indexes, because
    // texts[k] does not grow the list.
    QStringList texts = number <= 3 ? shownTexts(number) : QStringList(VerbRecord::FieldCount, QString());
    for (const auto& [k, text] : typed)
        texts[k] = text;
    return edits(number, texts);
}

// As a QStringList the card can go to QCOMPARE, which names the first index that differs.
QStringList cardTexts(const FakeCard& card)
{
    return QStringList(card.fields.begin(), card.fields.end());
}

// Reads the file afresh at each call, as the QTRY loops need. An empty optional compares unequal
// to any Edits, so an absent or unreadable entry fails a check rather than being dereferenced.
std::optional<RecoveryFile::Edits> kept()
{
    return RecoveryFile::decode(readFile(CardFile));
}

// What edits of record number were made over: the data file as it is, and the record's bytes as the fixture of
// records stores them (spaces past them).
RecoveryFile::Tie tieOf(int number, int records)
{
    struct stat info;
    if (::stat(QFile::encodeName(RecordController::DataFileName).constData(), &info) != 0)
        return {};
    const QByteArray stored =
        number >= 1 && number <= records ? recordBytes(storedTexts(number)) : QByteArray(VerbRecord::RecordLength, ' ');
    return {quint64(info.st_dev), quint64(info.st_ino), stored};
}

// A whole entry made over another file, as a table's row must make it, made over this one.
QByteArray madeHere(const QByteArray& bytes, int records)
{
    const std::optional<RecoveryFile::Edits> edits = RecoveryFile::decode(bytes);
    return edits ? RecoveryFile::encode(*edits, tieOf(edits->number, records)) : bytes;
}

} // namespace

// Lets an entry be the value of a test data column. The macro has to stand outside any namespace
// and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(RecoveryFile::Edits)

class TestEditRecovery : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editsOfACrashAreOfferedBack_data();
    void editsOfACrashAreOfferedBack();
    void nothingAskedWhenNothingDiffers_data();
    void nothingAskedWhenNothingDiffers();
    void editsOfAnotherFileAreNotOffered_data();
    void editsOfAnotherFileAreNotOffered();
    void fileFollowsTheCard();
    void saveEmptiesTheFileAtOnce_data();
    void saveEmptiesTheFileAtOnce();
    void cleanEndRemovesTheFile_data();
    void cleanEndRemovesTheFile();

private:
    // False stands for a failed write or start-up as well as for no question asked. In the failed
    // cases m_recovery is not created.
    bool start(int records, const std::optional<RecoveryFile::Edits>& left);

    std::unique_ptr<FakeProgram> m_program;
    // Built on the controller inside m_program, so it is declared after it and goes first on
    // destruction.
    std::unique_ptr<EditRecovery> m_recovery;
};

// Qt Test runs this before each data row, so no row sees the controller, card or message boxes of
// another.
void TestEditRecovery::init()
{
    m_program = std::make_unique<FakeProgram>();
    QVERIFY(m_program->isValid());
}

void TestEditRecovery::cleanup()
{
    // The order matters: the recovery object must go while the controller it was given still
    // exists.
    m_recovery.reset();
    m_program.reset();
}

// A start over a file of records as a crash left it, with the recovery file it left: whether the question comes.
bool TestEditRecovery::start(int records, const std::optional<RecoveryFile::Edits>& left)
{
    if (!writeFile(RecordController::DataFileName, storedRecords(records)))
        return false;
    if (left && !writeFile(CardFile, RecoveryFile::encode(*left, tieOf(left->number, records))))
        return false;
    if (!m_program->controller.StartUp())
        return false;
    m_recovery = std::make_unique<EditRecovery>(m_program->controller, m_program->records, m_program->card);
    return m_recovery->open();
}

void TestEditRecovery::editsOfACrashAreOfferedBack_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<RecoveryFile::Edits>("left");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QStringList>("before");

    const RecoveryFile::Edits second = typedOver(2, {{0, QStringLiteral("cambiato")}, {5, QStringLiteral("parlò")}});
    // Record 4 follows the last of three, so typedOver starts from blank and fields 0 and 47 alone
    // hold text. The Japanese text also has to survive encoding and decoding.
    const RecoveryFile::Edits fourth = typedOver(4, {{0, QStringLiteral("nuovo")}, {47, QStringLiteral("話す")}});
    const RecoveryFile::Edits first = typedOver(1, {{0, QStringLiteral("primo")}});
    QTest::newRow("a stored record, restored") << 3 << second << true << QStringList();
    QTest::newRow("a stored record, forgotten") << 3 << second << false << QStringList();
    QTest::newRow("the new record after the last, restored") << 3 << fourth << true << QStringList();
    // Start-up over an empty file shows its own message, so that one is expected before the
    // question is answered.
    QTest::newRow("a new record of an empty file, restored") << 0 << first << true << QStringList{Messages::noData()};
}

void TestEditRecovery::editsOfACrashAreOfferedBack()
{
    QFETCH(int, records);
    QFETCH(RecoveryFile::Edits, left);
    QFETCH(bool, restore);
    QFETCH(QStringList, before);
    FakeProgram& p = *m_program;
    QVERIFY(start(records, left));
    QCOMPARE(p.boxes.shown, before);
    m_recovery->answer(restore);

    if (restore) {
        // Restoring moves from the record opened at start to the one the entry names, for example
        // from 1 to 2.
        QCOMPARE(p.controller.currentRecord(), left.number);
        QCOMPARE(p.status.label, QString::number(left.number));
        QCOMPARE(cardTexts(p.card), QStringList(left.texts.begin(), left.texts.end()));
        QCOMPARE(p.card.state, std::optional<WindowState>(WindowState::Normal));
        QVERIFY(p.controller.hasUnsavedEdits());
        // Shown, not saved: the file and the recovery file are as the crash left them.
        QVERIFY(kept() == left);
    } else {
        // Refusing leaves the first record on the card and empties the recovery file, so the same
        // question does not return.
        QCOMPARE(p.controller.currentRecord(), 1);
        QCOMPARE(cardTexts(p.card), shownTexts(1));
        QVERIFY(!p.controller.hasUnsavedEdits());
        QCOMPARE(readFile(CardFile), QByteArray());
    }
    QCOMPARE(readFile(RecordController::DataFileName), storedRecords(records));
    // The list is the same as before the answer, so answering raised no message of its own.
    QCOMPARE(p.boxes.shown, before);
}

void TestEditRecovery::nothingAskedWhenNothingDiffers_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::newRow("the record as stored") << RecoveryFile::encode(edits(2, storedTexts(2)), {});
    QTest::newRow("the record as stored, without the padding") << RecoveryFile::encode(edits(2, shownTexts(2)), {});
    QTest::newRow("a new record of spaces")
        << RecoveryFile::encode(edits(4, QStringList(53, QStringLiteral("  "))), {});
    QTest::newRow("a record past the one after the last")
        << RecoveryFile::encode(typedOver(5, {{0, QStringLiteral("lontano")}}), {});
    QTest::newRow("an entry cut short")
        << RecoveryFile::encode(typedOver(2, {{0, QStringLiteral("cambiato")}}), {}).chopped(3);
    QTest::newRow("nothing") << QByteArray();
}

void TestEditRecovery::nothingAskedWhenNothingDiffers()
{
    QFETCH(QByteArray, left);
    FakeProgram& p = *m_program;
    QVERIFY(writeFile(RecordController::DataFileName, storedRecords(3)));
    QVERIFY(writeFile(CardFile, madeHere(left, 3)));
    QVERIFY(!start(3, std::nullopt));
    QCOMPARE(p.boxes.shown, QStringList());
    QCOMPARE(cardTexts(p.card), shownTexts(1));
    // Nothing in it is worth a question at the next start either.
    QCOMPARE(readFile(CardFile), QByteArray());
}

void TestEditRecovery::editsOfAnotherFileAreNotOffered_data()
{
    QTest::addColumn<int>("otherInode");
    QTest::addColumn<QByteArray>("otherStored");
    QTest::newRow("copied beside another morvane.dat") << 1 << QByteArray();
    QTest::newRow("made over the record as it was before") << 0 << recordBytes(storedTexts(7));
    QTest::newRow("made over a record not stored then") << 0 << QByteArray(VerbRecord::RecordLength, ' ');
}

void TestEditRecovery::editsOfAnotherFileAreNotOffered()
{
    QFETCH(int, otherInode);
    QFETCH(QByteArray, otherStored);
    FakeProgram& p = *m_program;
    QVERIFY(writeFile(RecordController::DataFileName, storedRecords(3)));
    RecoveryFile::Tie tie = tieOf(2, 3);
    tie.inode += quint64(otherInode);
    if (!otherStored.isEmpty())
        tie.stored = otherStored;
    const QByteArray left = RecoveryFile::encode(typedOver(2, {{0, QStringLiteral("altro")}}), tie);
    QVERIFY(writeFile(CardFile, left));
    QVERIFY(!start(3, std::nullopt));
    QCOMPARE(p.boxes.shown, QStringList());
    QCOMPARE(cardTexts(p.card), shownTexts(1));
    // Set aside unread, beside the file, and nothing of it on any card.
    QCOMPARE(readFile(CardFile), QByteArray());
    QCOMPARE(readFile(CardFile + QStringLiteral("-aside")), left);
    QCOMPARE(readFile(RecordController::DataFileName), storedRecords(3));
}

void TestEditRecovery::fileFollowsTheCard()
{
    FakeProgram& p = *m_program;
    QVERIFY(!start(3, std::nullopt));
    m_recovery->watch();
    // Within a second of the last key; the QTRY loops run the event loop that writes it.
    constexpr int Second = 1000;
    p.card.fields[0] = QStringLiteral("cambiato");
    QTRY_VERIFY_WITH_TIMEOUT(kept() == typedOver(1, {{0, QStringLiteral("cambiato")}}), Second);
    p.card.fields[7] = QStringLiteral("parlò");
    QTRY_VERIFY_WITH_TIMEOUT(kept() == typedOver(1, {{0, QStringLiteral("cambiato")}, {7, QStringLiteral("parlò")}}),
                             Second);

    // 元に戻す drops the edits, and the file with them.
    p.controller.UndoCard();
    QTRY_COMPARE_WITH_TIMEOUT(readFile(CardFile), QByteArray(), Second);

    // Saved: nothing is left to recover.
    p.card.fields[1] = QStringLiteral("detto");
    QTRY_VERIFY_WITH_TIMEOUT(kept() == typedOver(1, {{1, QStringLiteral("detto")}}), Second);
    QVERIFY(p.controller.SaveCurrentRecord());
    QTRY_COMPARE_WITH_TIMEOUT(readFile(CardFile), QByteArray(), Second);

    // A new record not saved yet is kept under its own number.
    QVERIFY(p.controller.AddNewRecord());
    p.card.fields[0] = QStringLiteral("nuovo");
    QTRY_VERIFY_WITH_TIMEOUT(kept() == typedOver(4, {{0, QStringLiteral("nuovo")}}), Second);
    QCOMPARE(readFile(RecordController::DataFileName).size(), 3 * 1060);
}

void TestEditRecovery::saveEmptiesTheFileAtOnce_data()
{
    QTest::addColumn<bool>("newRecord");
    QTest::newRow("a stored record") << false;
    // The first save of a record: the edits must not be kept as if the file did not hold it yet.
    QTest::newRow("a new record") << true;
}

void TestEditRecovery::saveEmptiesTheFileAtOnce()
{
    QFETCH(bool, newRecord);
    FakeProgram& p = *m_program;
    QVERIFY(!start(3, std::nullopt));
    if (newRecord)
        QVERIFY(p.controller.AddNewRecord());
    p.card.fields[0] = QStringLiteral("cambiato");
    m_recovery->keep();
    QVERIFY(kept() == typedOver(newRecord ? 4 : 1, {{0, QStringLiteral("cambiato")}}));
    QVERIFY(p.controller.SaveCurrentRecord());
    // No event loop has run since: the save itself emptied the file.
    QCOMPARE(readFile(CardFile), QByteArray());
    m_recovery->keep();
    QCOMPARE(readFile(CardFile), QByteArray());
}

void TestEditRecovery::cleanEndRemovesTheFile_data()
{
    QTest::addColumn<bool>("clean");
    QTest::newRow("a clean end") << true;
    QTest::newRow("an end whose save failed") << false;
}

void TestEditRecovery::cleanEndRemovesTheFile()
{
    QFETCH(bool, clean);
    FakeProgram& p = *m_program;
    QVERIFY(!start(3, std::nullopt));
    // The file exists after opening even with no edits, so its absence after a clean end shows
    // that end() removed it.
    QVERIFY(QFileInfo::exists(CardFile));
    p.card.fields[0] = QStringLiteral("cambiato");
    // watch() was not called here, so keep() is what writes the edit, at once and without the
    // event loop.
    m_recovery->keep();
    m_recovery->end(clean);
    QCOMPARE(QFileInfo::exists(CardFile), !clean);
    if (!clean)
        QVERIFY(kept() == typedOver(1, {{0, QStringLiteral("cambiato")}}));
}

QTEST_GUILESS_MAIN(TestEditRecovery)
#include "tst_editrecovery.moc"
