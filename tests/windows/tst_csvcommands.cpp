// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "csvcommands.h"
#include "csvtransfer.h"
#include "exportcommands.h"
#include "fieldheadings.h"
#include "filesizelimit.h"
#include "importreportdialog.h"
#include "language.h"
#include "messages.h"
#include "typing.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The exporter's output is expected to begin with these three bytes. On import they are optional:
// several tests write plain UTF-8 without them and still expect the UTF-8 wording.
const QByteArray Bom("\xEF\xBB\xBF");
// The question's first line, for a file read as UTF-8.
const QString ReadAsUtf8 = QStringLiteral("UTF-8 の CSV ファイルとして読みました。\n");

QByteArray headerRow()
{
    QStringList headings;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        headings << FieldHeadings::fileHeading(k);
    return headings.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

// A CSV row of 53 fields: the given ones first, the rest empty.
QByteArray csvRow(const QStringList& fields)
{
    // Fields are joined as given, without quoting, so a caller whose text holds a comma or a quote
    // must pass it already quoted. A list longer than 53 fields is not cut.
    QStringList all = fields;
    while (all.size() < VerbRecord::FieldCount)
        all << QString();
    return all.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

// What the card should show for a verb: one text for each field, unpadded, with empty texts where
// the list is short.
QStringList shownAll(const QStringList& fields)
{
    QStringList texts;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        texts << (k < fields.size() ? fields.at(k) : QString());
    return texts;
}

// What a grid row should show: the number column first, then only the first PrincipalCount fields,
// padded as the grid holds them. Fields after those are ignored, so a full verb can be passed.
QStringList gridTexts(int number, const QStringList& fields)
{
    QStringList cells{RecordController::numberColumnText(number)};
    for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
        cells << padded(f < fields.size() ? fields.at(f) : QString());
    return cells;
}

// Verbs with what a CSV must carry: accented letters, Japanese, quotes, commas and empty fields.
QList<QStringList> awkwardVerbs()
{
    // The ten kanji must survive in a 20-byte field uncut. The last verb has no fields at all and
    // must still count as a record, both when written and when read back.
    return {
        {QStringLiteral("parlare"), QStringLiteral("parlato"), QStringLiteral("parlante"), QStringLiteral("avere"),
         QStringLiteral("parlando"), QStringLiteral("parlo"), QStringLiteral("parli"), QStringLiteral("parla")},
        {QStringLiteral("finire"), QString(), QString(), QStringLiteral("avere"), QString(), QStringLiteral("finirò"),
         QStringLiteral("finì"), QStringLiteral("È così")},
        {QStringLiteral("話す"), QStringLiteral("はなす、話せる"), QStringLiteral("一二三四五六七八九十")},
        {QStringLiteral("di \"sì\""), QStringLiteral("io, tu"), QStringLiteral("\"\""), QStringLiteral(","),
         QStringLiteral("  a,\"b\"  ")},
        {},
    };
}

// Found by object name among the main window's children, so it is null if the name changes.
// chooseFiles checks this before use.
CsvCommands* commands(Program& p)
{
    return p.frame->findChild<CsvCommands*>(QStringLiteral("csvCommands"));
}

ExportCommands* exports(Program& p)
{
    return p.frame->findChild<ExportCommands*>(QStringLiteral("exportCommands"));
}

// The file the import's and the export's dialogs give.
void chooseFiles(Program& p, const FileChooser::Choose& choose)
{
    // Both commands get the same function, so a test can trigger import or export after one call.
    // A failed check returns from this helper only, and the calling test goes on with the failure
    // recorded.
    QVERIFY(commands(p) && exports(p));
    commands(p)->setFileChooser(choose);
    exports(p)->setFileChooser(choose);
}

QString statusText(Program& p)
{
    return p.frame->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
}

void chooseFile(Program& p, const QString& path)
{
    // The path is captured by value because the function is called later, when the menu item is
    // triggered and this call has long returned.
    chooseFiles(p, [path](FileChooser::Purpose, const QString&, const QString&) { return path; });
}

} // namespace

class TestCsvCommands : public QObject {
    Q_OBJECT

private slots:
    void fileMenuItems();
    void fileDialogsSuggestTheirFolders_data();
    void fileDialogsSuggestTheirFolders();
    void exportWritesTheStoredRecords();
    void exportAsksAboutTheCardsEdits_data();
    void exportAsksAboutTheCardsEdits();
    void failedExportLeavesTheOldFile();
    void importAppendsAndTheWindowsFollow();
    void importAnsweredNoWritesNothing();
    void importReportListsEveryProblem();
    void importReportDialogAnsweredNo();
    void importReportListsTheFirstTenThousand();
    void importOfExportedVerbsAsksToOverwrite_data();
    void importOfExportedVerbsAsksToOverwrite();
    void importComparesEachRowWithItsStoredVerb_data();
    void importComparesEachRowWithItsStoredVerb();
    void changesDialogAnswers_data();
    void changesDialogAnswers();
    void overwriteKeepsWhatTheRowLeavesEmpty_data();
    void overwriteKeepsWhatTheRowLeavesEmpty();
    void importChooserOpensWhereTheLastExportWent();
    void importReportDialogAnswersPlainYAndN_data();
    void importReportDialogAnswersPlainYAndN();
    void importFailingPartWayLeavesEverythingAsItWas();
    void importOfAnUnreadableFile();
    void importRefusesWhatIsNoTable_data();
    void importRefusesWhatIsNoTable();
    void importOfCodePage932SaysSo();
    void importCountsTheRecordsThatWillAppear();
    void importOfAFileWithoutRows_data();
    void importOfAFileWithoutRows();
    void cancelledImportLeavesEverythingAsItWas();
    void cancelledExportLeavesTheOldFile();
    void formatWithoutAMessageOfItsOwnNamesTheFile();
    void roundTripThroughTheWindowsGivesTheSameFile();
    void fileWrittenInOneLanguageReadsInTheOther();
};

void TestCsvCommands::fileMenuItems()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    auto* menu = p.frame->findChild<QMenu*>(QStringLiteral("mnuF"));
    QVERIFY(menu);
    QStringList items;
    // Reduced to object name and text, so order, wording and separators are compared together.
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : action->objectName() + QLatin1Char(' ') + action->text());
    // Pins the first nine entries and, below, the last. Entries in between may change without
    // failing this test.
    QCOMPARE(
        items.mid(0, 9),
        (QStringList{QStringLiteral("mnuFE CSV に書き出す(&E)..."), QStringLiteral("mnuFI CSV から読み込む(&I)..."),
                     QStringLiteral("mnuFP 印刷(&P)..."), QStringLiteral("mnuFD PDF に書き出す(&D)..."),
                     QStringLiteral("mnuFA Anki に書き出す(&A)..."), QStringLiteral("mnuFL Parley に書き出す(&L)..."),
                     QStringLiteral("mnuFR Parley から読み込む(&R)..."), QStringLiteral("mnuFO 複合時制も入れる(&O)"),
                     QStringLiteral("-")}));
    QCOMPARE(items.last(), QStringLiteral("mnuFX 終了(&X)"));
    QCOMPARE(p.frame->findChild<QAction*>(QStringLiteral("mnuFP"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

void TestCsvCommands::fileDialogsSuggestTheirFolders_data()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("asked");
    // Export suggests a full file path, import only a folder. That folder depends on the running
    // Program, so the second row holds the marker "data folder", which the test replaces with the
    // real path.
    QTest::newRow("export saves morvane.csv") << QStringLiteral("mnuFE")
                                              << QStringList{QStringLiteral("save"), QStringLiteral("CSV に書き出す"),
                                                             documents + QStringLiteral("/morvane.csv")};
    QTest::newRow("import opens the data file's folder")
        << QStringLiteral("mnuFI")
        << QStringList{QStringLiteral("open"), QStringLiteral("CSV から読み込む"), QStringLiteral("data folder")};
}

void TestCsvCommands::fileDialogsSuggestTheirFolders()
{
    QFETCH(QString, item);
    QFETCH(QStringList, asked);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QStringList got;
    chooseFiles(p, [&](FileChooser::Purpose purpose, const QString& title, const QString& suggested) {
        got << (purpose == FileChooser::Purpose::Save ? QStringLiteral("save") : QStringLiteral("open")) << title
            << suggested;
        // An empty path stands for a cancelled chooser. The command must then stop without a
        // message, as the empty list of boxes shows.
        return QString();
    });
    if (asked.last() == QLatin1String("data folder"))
        asked.last() = QFileInfo(p.records().path()).path();
    trigger(*p.frame, item);
    QCOMPARE(got, asked);
    QCOMPARE(p.boxes.shown, QStringList());
}

void TestCsvCommands::exportWritesTheStoredRecords()
{
    Program p;
    QByteArray file;
    for (const QStringList& verb : awkwardVerbs())
        file += recordBytes(verb);
    QVERIFY(p.start(file));
    const QString path = p.path(QStringLiteral("verbi.csv"));
    chooseFile(p, path);
    trigger(*p.frame, QStringLiteral("mnuFE"));
    QCOMPARE(p.boxes.shown, QStringList());
    // The expected text is spelled out by hand, quoting included. A field is quoted when it holds
    // a comma or a quote, and quotes inside are doubled: the two-character field "" becomes six
    // quotes, four for the content and two around it. The empty verb becomes a row of 52 commas.
    const QByteArray expected =
        Bom + headerRow() + csvRow({"parlare", "parlato", "parlante", "avere", "parlando", "parlo", "parli", "parla"}) +
        csvRow({"finire", "", "", "avere", "", "finirò", "finì", "È così"}) +
        csvRow({"話す", "はなす、話せる", "一二三四五六七八九十"}) +
        csvRow({"\"di \"\"sì\"\"\"", "\"io, tu\"", "\"\"\"\"\"\"", "\",\"", "\"  a,\"\"b\"\"\""}) + csvRow({});
    QCOMPARE(readFile(path), expected);
}

void TestCsvCommands::exportAsksAboutTheCardsEdits_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("firstRow");

    // The expected first field tells the answers apart: after Yes the file holds the edited
    // cambiato, after No the stored parlare, and after Cancel there is no file to look at.
    QTest::newRow("Yes saves the edit and exports it")
        << int(MessageBoxes::Answer::Yes) << true << QStringLiteral("cambiato");
    QTest::newRow("No exports the file as it is") << int(MessageBoxes::Answer::No) << true << QStringLiteral("parlare");
    QTest::newRow("Cancel exports nothing") << int(MessageBoxes::Answer::Cancel) << false << QString();
}

void TestCsvCommands::exportAsksAboutTheCardsEdits()
{
    QFETCH(int, answer);
    QFETCH(bool, written);
    QFETCH(QString, firstRow);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    // Selecting everything first makes the typed text replace the infinitive instead of being
    // inserted into it.
    p.field(0)->selectAll();
    typeInto(p.field(0), QStringLiteral("cambiato"));
    const QString path = p.path(QStringLiteral("verbi.csv"));
    chooseFile(p, path);
    p.boxes.threeWayAnswers.push_back(MessageBoxes::Answer(answer));
    trigger(*p.frame, QStringLiteral("mnuFE"));
    QCOMPARE(p.boxes.shown, QStringList{Messages::saveEdits()});
    QCOMPARE(QFile::exists(path), written);
    // The comma after the expected text makes sure that the whole first field matches, not just
    // its beginning.
    if (written)
        QVERIFY(readFile(path).startsWith(Bom + headerRow() + firstRow.toUtf8() + ","));
}

void TestCsvCommands::failedExportLeavesTheOldFile()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("verbi.csv"));
    QVERIFY(writeFile(path, "old contents"));
    chooseFile(p, path);
    {
        // The CSV of three verbs is longer than this: the temporary file beside the old one fills up.
        FileSizeLimit limit(600);
        QVERIFY(limit.ok());
        trigger(*p.frame, QStringLiteral("mnuFE"));
    }
    QCOMPARE(p.boxes.shown, QStringList{Messages::csvCannotWrite().arg(QStringLiteral("ファイルが大きすぎます"))});
    QCOMPARE(readFile(path), QByteArray("old contents"));
    // Hidden files are listed too, so a temporary file left behind by the failed export would show
    // up here.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("verbi.csv")});

    p.boxes.shown.clear();
    chooseFile(p, folder.filePath(QStringLiteral("no/such/folder/verbi.csv")));
    trigger(*p.frame, QStringLiteral("mnuFE"));
    QCOMPARE(p.boxes.shown.size(), 1);
    // The reason comes from the system, so only the fixed first line is compared. The template's
    // length includes its own placeholder, so a longer message means that a reason of more than
    // two characters was filled in.
    QVERIFY2(p.boxes.shown.first().startsWith(QStringLiteral("CSV ファイルに書き込めません。\n")) &&
                 p.boxes.shown.first().size() > Messages::csvCannotWrite().size(),
             qPrintable(p.boxes.shown.first()));
}

void TestCsvCommands::importAppendsAndTheWindowsFollow()
{
    // Follows one import through the data file, the grid, the card, the scroll bar and the record
    // count, all of which must agree on the new records.
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QByteArray before = p.fileBytes();
    const QStringList amare{QStringLiteral("amare"), QStringLiteral("amato"),  QStringLiteral("amante"),
                            QStringLiteral("avere"), QStringLiteral("amando"), QStringLiteral("amo")};
    const QStringList finire{QStringLiteral("finire"), QString(), QString(),
                             QStringLiteral("avere"),  QString(), QStringLiteral("finisco"),
                             QStringLiteral("finisci")};
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    QVERIFY(writeFile(path, Bom + headerRow() + csvRow(amare) + csvRow(finire)));
    chooseFile(p, path);
    p.boxes.answers.push_back(true);
    trigger(*p.frame, QStringLiteral("mnuFI"));

    QCOMPARE(p.boxes.shown, QStringList{ReadAsUtf8 + QStringLiteral("2 件を読み込みます。")});
    // The old bytes stay as a prefix: importing new infinitives only adds records at the end, in
    // the order of the CSV rows.
    QCOMPARE(p.fileBytes(), before + recordBytes(amare) + recordBytes(finire));
    QCOMPARE(gridRow(p.table(), 4), gridTexts(4, amare));
    QCOMPARE(gridRow(p.table(), 5), gridTexts(5, finire));
    QCOMPARE(gridRow(p.table(), 6).at(1), RecordController::newEntry());
    // Seven rows are the heading row, the five records and the line for a new entry. With three
    // records the same count is 5.
    QCOMPARE(p.table().rowCount(), 7);
    QCOMPARE(p.label(), QStringLiteral("4"));
    QCOMPARE(recordScroll(*p.frame)->maximum(), 5);
    // The card has moved to the first imported record, number 4 of 5, not to the last one.
    QCOMPARE(recordScroll(*p.frame)->value(), 4);
    QCOMPARE(cardTexts(*p.frame), shownAll(amare));
    QCOMPARE(p.controller().recordCount(), qint16(5));
}

void TestCsvCommands::importAnsweredNoWritesNothing()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QByteArray before = p.fileBytes();
    const QList<QStringList> grid = gridRows(p.table());
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    // There is no heading row here, so the first line is itself a verb and is counted as 1.
    QVERIFY(writeFile(path, csvRow({QStringLiteral("amare")})));
    chooseFile(p, path);
    p.boxes.answers.push_back(false);
    trigger(*p.frame, QStringLiteral("mnuFI"));
    QCOMPARE(p.boxes.shown, QStringList{ReadAsUtf8 + QStringLiteral("1 件を読み込みます。")});
    QCOMPARE(p.fileBytes(), before);
    QCOMPARE(gridRows(p.table()), grid);
    QCOMPARE(p.label(), QStringLiteral("1"));
}

void TestCsvCommands::importReportListsEveryProblem()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QByteArray before = p.fileBytes();
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    QByteArray csv = headerRow();
    csv += csvRow({QStringLiteral("amare"), QStringLiteral("abcdefghijklmnopqrstuvwxyz")});
    csv += csvRow({QStringLiteral("temere")}).chopped(2) + ",x\r\n";
    csv += csvRow({QString(), QString(), QString(), QString(), QString(), QStringLiteral("caffè ☕")});
    QVERIFY(writeFile(path, csv));
    chooseFile(p, path);
    QStringList reported;
    QString question;
    // Takes the place of the report dialog and agrees to the import. Both the problems and the
    // question are kept so that they can be compared after the command has returned.
    commands(p)->setReportAsker([&](const QStringList& problems, const QString& asked) {
        reported = problems;
        question = asked;
        return true;
    });
    trigger(*p.frame, QStringLiteral("mnuFI"));
    QCOMPARE(
        reported,
        (QStringList{
            QStringLiteral("2 行目 2 列（過去分詞）: 20 バイトに収まりません。「abcdefghijklmnopqrst」が残ります。"),
            QStringLiteral("3 行目: 欄が 54 あります。54 番目からの欄は読み込みません。"),
            QStringLiteral("4 行目 6 列（直説法（現在） 1）: 「☕」は保存できず、「?」になります。"),
        }));
    QCOMPARE(question, ReadAsUtf8 + QStringLiteral("問題のある欄を切り詰めて読み込みますか？"));
    // When there are problems the report carries the question, so no separate yes or no box may
    // follow.
    QCOMPARE(p.boxes.shown, QStringList());
    // The stored records match what the report promised: the first 20 letters are kept, the 54th
    // field is dropped and the unstorable character has become a question mark.
    QCOMPARE(
        p.fileBytes(),
        before + recordBytes(QStringList{QStringLiteral("amare"), QStringLiteral("abcdefghijklmnopqrst")}) +
            recordBytes(QStringList{QStringLiteral("temere")}) +
            recordBytes(QStringList{QString(), QString(), QString(), QString(), QString(), QStringLiteral("caffè ?")}));
    QCOMPARE(gridRow(p.table(), 4).at(2), padded(QStringLiteral("abcdefghijklmnopqrst")));
}

void TestCsvCommands::importReportDialogAnsweredNo()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QByteArray before = p.fileBytes();
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    QVERIFY(writeFile(path, "amare,abcdefghijklmnopqrstuvwxyz\r\n"));
    chooseFile(p, path);
    QStringList listed;
    QString caption;
    QString question;
    // The menu item blocks while its modal dialog is open, so the answer is scheduled beforehand
    // and runs inside the dialog's own event loop. Findings are copied out, since the dialog may
    // be gone once the trigger returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ImportReportDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        const QAbstractItemModel* model = dialog->problemList()->model();
        for (int i = 0; i < model->rowCount(); ++i)
            listed << model->index(i, 0).data().toString();
        question = dialog->findChild<QLabel*>(QStringLiteral("question"))->text();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        // No is the default, so pressing Return without reading does not cut any data.
        QVERIFY(buttons->button(QDialogButtonBox::No)->isDefault());
        QTest::mouseClick(buttons->button(QDialogButtonBox::No), Qt::LeftButton);
    });
    trigger(*p.frame, QStringLiteral("mnuFI"));
    QCOMPARE(caption, QStringLiteral("CSV から読み込む"));
    QCOMPARE(listed, QStringList{QStringLiteral(
                         "1 行目 2 列（過去分詞）: 20 バイトに収まりません。「abcdefghijklmnopqrst」が残ります。")});
    QCOMPARE(question, ReadAsUtf8 + Messages::csvImportCut());
    QCOMPARE(p.fileBytes(), before);
    QCOMPARE(p.table().rowCount(), 5);
}

void TestCsvCommands::importReportListsTheFirstTenThousand()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QByteArray csv;
    // Each row holds one field that is too long, so there are exactly 10003 problems: 10000 are
    // listed and one further line counts the remaining 3, which makes 10001 lines.
    for (int i = 0; i < 10003; ++i)
        csv += "abcdefghijklmnopqrstuvwxyz\r\n";
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    QVERIFY(writeFile(path, csv));
    chooseFile(p, path);
    QStringList reported;
    commands(p)->setReportAsker([&](const QStringList& problems, const QString&) {
        reported = problems;
        return false;
    });
    trigger(*p.frame, QStringLiteral("mnuFI"));
    QCOMPARE(reported.size(), 10001);
    QCOMPARE(
        reported.at(9999),
        QStringLiteral("10000 行目 1 列（不定法）: 20 バイトに収まりません。「abcdefghijklmnopqrst」が残ります。"));
    QCOMPARE(reported.last(), QStringLiteral("ほかに 3 件の問題があります。"));
    QCOMPARE(p.fileBytes(), threeVerbs());
}

void TestCsvCommands::importOfExportedVerbsAsksToOverwrite_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("overwritten");

    QTest::newRow("Yes writes over the changed verb") << int(MessageBoxes::Answer::Yes) << true;
    // Every infinitive of the file is stored: nothing is new, and nothing is appended as a copy.
    QTest::newRow("No appends nothing") << int(MessageBoxes::Answer::No) << false;
    QTest::newRow("Cancel writes nothing") << int(MessageBoxes::Answer::Cancel) << false;
}

void TestCsvCommands::importOfExportedVerbsAsksToOverwrite()
{
    QFETCH(int, answer);
    QFETCH(bool, overwritten);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // The search reads its texts before the import. The later look at record 2 therefore shows
    // that an overwrite also reaches texts that were already loaded.
    p.frame->recordSearch().prepare();
    const QString path = p.path(QStringLiteral("verbi.csv"));
    chooseFile(p, path);
    trigger(*p.frame, QStringLiteral("mnuFE"));
    // Two of credere's forms corrected in a spreadsheet.
    QByteArray csv = readFile(path);
    // Makes sure the replacement below has something to replace. Otherwise the file would equal
    // the stored verbs and the test would fail for an unclear reason.
    QVERIFY(csv.contains(",cred-0,cred-1,"));
    csv.replace(",cred-0,cred-1,", ",credo,credi,");
    QVERIFY(writeFile(path, csv));
    const QByteArray before = p.fileBytes();
    const QList<QStringList> grid = gridRows(p.table());
    QStringList changes;
    QString question;
    // Called once the rows have been compared with the stored verbs, and its answer decides what
    // is written: Yes overwrites and appends, No only appends, Cancel does neither.
    commands(p)->setChangesAsker([&](const QStringList& listed, const QString& asked) {
        changes = listed;
        question = asked;
        return MessageBoxes::Answer(answer);
    });
    trigger(*p.frame, QStringLiteral("mnuFI"));

    // Only what differs is counted and listed; parlare and partire, the same as stored, are not.
    QCOMPARE(question, ReadAsUtf8 + QStringLiteral("1 件の活用形で 2 か所が変わります。上書きしますか？"));
    QCOMPARE(changes, (QStringList{QStringLiteral("credere — 直説法（現在） 1: cred-0 → credo"),
                                   QStringLiteral("credere — 直説法（現在） 2: cred-1 → credi")}));
    QCOMPARE(p.boxes.shown, QStringList());
    QByteArray expected = before;
    if (overwritten) {
        // Record 2 starts at byte 1060, as 53 fields of 20 bytes make one record. Five fields
        // precede the first form, so the change starts at byte 1160 and covers two fields, 40
        // bytes.
        expected.replace(1060 + 5 * 20, 40,
                         QByteArray("credo").leftJustified(20) + QByteArray("credi").leftJustified(20));
        QCOMPARE(p.label(), QStringLiteral("2"));
        QCOMPARE(p.frame->recordSearch().text(2, 5), QStringLiteral("credo"));
        QCOMPARE(statusText(p), QStringLiteral("1 件の活用形を上書きしました"));
    } else {
        QCOMPARE(gridRows(p.table()), grid);
    }
    QCOMPARE(p.table().rowCount(), 5);
    QCOMPARE(p.fileBytes(), expected);
}

void TestCsvCommands::importComparesEachRowWithItsStoredVerb_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QByteArray>("written");

    const QStringList credere{QStringLiteral("credere"), QStringLiteral("creduto")};
    const QStringList temere{QStringLiteral("temere"), QStringLiteral("temuto")};
    // The empty past participle of partire is no difference: an empty CSV field says nothing about
    // the stored one.
    const QByteArray same = csvRow({QStringLiteral("parlare"), QStringLiteral("parlato")}) +
                            csvRow({QStringLiteral("partire"), QString(), QStringLiteral("partente")});
    QTest::newRow("rows the same as stored: nothing to read")
        << same << int(MessageBoxes::Answer::Yes)
        << QStringList{QStringLiteral("CSV ファイルの活用形は、登録されている活用形と同じです。")} << QStringList()
        << QByteArray();
    QTest::newRow("rows the same as stored are not counted: only the new one is read")
        << same + csvRow(temere) << int(MessageBoxes::Answer::Yes)
        << QStringList{ReadAsUtf8 + QStringLiteral("1 件を読み込みます。")} << QStringList() << recordBytes(temere);
    // Only two fields differ from the stored verb. Crede-1 is field 12, which is form 7 after the
    // five leading fields, and so replaces cred-7, the second form of the imperfect.
    const QByteArray changed =
        csvRow({QStringLiteral("credere"), QString(), QString(), QStringLiteral("essere"), QString(), QString(),
                QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("crede-1")});
    const QStringList changes{QStringLiteral("credere — 助動詞: avere → essere"),
                              QStringLiteral("credere — 直説法（半過去） 2: cred-7 → crede-1")};
    QTest::newRow("No appends only the row whose infinitive is new")
        << same + changed + csvRow(temere) << int(MessageBoxes::Answer::No) << QStringList() << changes
        << recordBytes(temere);
    // Rows of one infinitive are applied in turn before comparing. The first row changes the
    // participle and the last puts back creduto, so only the auxiliary and the imperfect form from
    // the middle row remain as changes.
    QTest::newRow("two rows of one verb: what the last leaves differs")
        << csvRow({QStringLiteral("credere"), QStringLiteral("credutissimo")}) + changed +
               csvRow({QStringLiteral("credere"), QStringLiteral("creduto")})
        << int(MessageBoxes::Answer::Cancel) << QStringList() << changes << QByteArray();
    // With 48 entries the last one has index 47, the field that the test blanks in partire's
    // stored record.
    QStringList imperative(48);
    imperative.first() = QStringLiteral("partire");
    imperative.last() = QStringLiteral("parti");
    QTest::newRow("an empty stored field filled")
        << csvRow(imperative) << int(MessageBoxes::Answer::Cancel) << QStringList()
        << QStringList{QStringLiteral("partire — 命令法 1: （空欄） → parti")} << QByteArray();
}

// Rows are compared with the stored verb of their infinitive: only verbs and fields that differ are counted and
// listed, and いいえ never appends a copy of a stored verb.
void TestCsvCommands::importComparesEachRowWithItsStoredVerb()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, answer);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, changes);
    QFETCH(QByteArray, written);
    Program p;
    // Partire's imperative io slot is empty, as a card leaves it.
    QByteArray stored = threeVerbs();
    // Partire is the third record, so its field 47 starts at 2 * 1060 + 47 * 20 = 3060. It is
    // filled with spaces, which must read as an empty field.
    stored.replace(2 * 1060 + 47 * 20, 20, QByteArray(20, ' '));
    QVERIFY(p.start(stored));
    const QString path = p.path(QStringLiteral("verbi.csv"));
    QVERIFY(writeFile(path, Bom + headerRow() + csv));
    chooseFile(p, path);
    QStringList listed;
    commands(p)->setChangesAsker([&](const QStringList& asked, const QString&) {
        listed = asked;
        return MessageBoxes::Answer(answer);
    });
    // Queued for every row, but only asked for where the import is a plain one of new verbs. Where
    // changes are found, the asker above answers instead.
    p.boxes.answers.push_back(true);
    trigger(*p.frame, QStringLiteral("mnuFI"));
    QCOMPARE(p.boxes.shown, shown);
    QCOMPARE(listed, changes);
    QCOMPARE(p.fileBytes(), stored + written);
    // The base of 5 is the grid with three records. Each 1060 bytes expected at the end of the
    // file add one row.
    QCOMPARE(p.table().rowCount(), 5 + int(written.size() / 1060));
}

void TestCsvCommands::overwriteKeepsWhatTheRowLeavesEmpty_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("the file replaced") << false;
    // Written record by record in place, so that the other name shows the same verbs.
    QTest::newRow("a file with a second name") << true;
}

void TestCsvCommands::overwriteKeepsWhatTheRowLeavesEmpty()
{
    QFETCH(bool, linked);
    Program p;
    // Two stored verbs share the infinitive amare, as records 4 and 5. Only the first is matched
    // with the CSV row, and the second, secondo, must come through untouched.
    const QStringList first{QStringLiteral("amare"), QStringLiteral("amato"), QString(), QStringLiteral("avere")};
    const QStringList second{QStringLiteral("amare"), QStringLiteral("secondo")};
    QVERIFY(p.start(threeVerbs() + recordBytes(first) + recordBytes(second)));
    const QString otherName = p.path(QStringLiteral("other-name"));
    if (linked)
        QCOMPARE(::link(qPrintable(p.path(RecordController::DataFileName)), qPrintable(otherName)), 0);
    const QByteArray before = p.fileBytes();
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    const QStringList amare{QStringLiteral("amare"), QString(), QStringLiteral("amante"), QString(),
                            QStringLiteral("amando")};
    const QStringList temere{QStringLiteral("temere"), QStringLiteral("temuto")};
    // The new verb stands before the changed one in the CSV, so the test also shows that row order
    // does not decide the place: amare is changed where it is and temere goes to the end.
    QVERIFY(writeFile(path, Bom + headerRow() + csvRow(temere) + csvRow(amare)));
    chooseFile(p, path);
    QStringList changes;
    QString question;
    commands(p)->setChangesAsker([&](const QStringList& listed, const QString& asked) {
        changes = listed;
        question = asked;
        return MessageBoxes::Answer::Yes;
    });
    trigger(*p.frame, QStringLiteral("mnuFI"));

    QCOMPARE(question, ReadAsUtf8 + QStringLiteral("1 件の活用形で 2 か所が変わります。上書きしますか？"));
    QCOMPARE(changes, (QStringList{QStringLiteral("amare — 現在分詞: （空欄） → amante"),
                                   QStringLiteral("amare — ジェルンディオ: （空欄） → amando")}));
    QCOMPARE(p.boxes.shown, QStringList());
    QCOMPARE(statusText(p), QStringLiteral("1 件を上書きし、1 件を読み込みました"));
    // The row's empty fields keep amato and avere, and its filled ones supply amante and amando.
    const QStringList merged{QStringLiteral("amare"), QStringLiteral("amato"), QStringLiteral("amante"),
                             QStringLiteral("avere"), QStringLiteral("amando")};
    // Three records as before, the merged fourth, the fifth as it was, and the new sixth.
    QCOMPARE(p.fileBytes(), before.left(3 * 1060) + recordBytes(merged) + before.mid(4 * 1060) + recordBytes(temere));
    if (linked)
        QCOMPARE(readFile(otherName), p.fileBytes());
    QCOMPARE(gridRow(p.table(), 4), gridTexts(4, merged));
    QCOMPARE(gridRow(p.table(), 6), gridTexts(6, temere));
    // The card shows the first new record, as after any import.
    QCOMPARE(p.label(), QStringLiteral("6"));
    QCOMPARE(cardTexts(*p.frame), shownAll(temere));
    QCOMPARE(p.controller().recordCount(), qint16(6));
}

void TestCsvCommands::importChooserOpensWhereTheLastExportWent()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("verbi.csv"));
    QStringList suggested;
    // One function serves both directions. It records each suggestion, cancels the imports and
    // lets the export go ahead.
    chooseFiles(p, [&](FileChooser::Purpose purpose, const QString&, const QString& name) {
        suggested << name;
        return purpose == FileChooser::Purpose::Save ? exported : QString();
    });
    trigger(*p.frame, QStringLiteral("mnuFI"));
    trigger(*p.frame, QStringLiteral("mnuFE"));
    trigger(*p.frame, QStringLiteral("mnuFI"));
    // Before the export the import starts in the data file's folder, afterwards in the folder
    // exported to. The export's own suggestion is the usual one.
    QCOMPARE(suggested, (QStringList{QFileInfo(p.records().path()).path(),
                                     ExportCommands::suggestedPath(*ExportFormat::find(u"csv")), folder.path()}));
}

void TestCsvCommands::importReportDialogAnswersPlainYAndN_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("written");
    QTest::newRow("Y is Yes") << int(Qt::Key_Y) << true;
    QTest::newRow("N is No") << int(Qt::Key_N) << false;
}

void TestCsvCommands::importReportDialogAnswersPlainYAndN()
{
    QFETCH(int, key);
    QFETCH(bool, written);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    // The second field is too long on purpose: a row without problems would bring up a plain
    // question instead of the report dialog.
    QVERIFY(writeFile(path, "amare,abcdefghijklmnopqrstuvwxyz\r\n"));
    chooseFile(p, path);
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ImportReportDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QApplication::setActiveWindow(dialog);
        // From the list, which would otherwise take the letter as a search.
        dialog->problemList()->setFocus();
        QTest::keyClick(dialog->problemList(), Qt::Key(key));
        // Read right after the key press, as the dialog must close on the letter alone, without
        // Alt. If it did not, it is rejected here, since the trigger would otherwise never return.
        answered = !dialog->isVisible();
        if (!answered)
            dialog->reject();
    });
    trigger(*p.frame, QStringLiteral("mnuFI"));
    QVERIFY(answered);
    // A yes leaves four records of 1060 bytes, a no the original three.
    QCOMPARE(p.fileBytes().size(), (written ? 4 : 3) * 1060);
}

void TestCsvCommands::changesDialogAnswers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("overwritten");
    QTest::addColumn<bool>("appended");
    // Yes and No differ only in the stored verb. The new verb is added either way, and closing the
    // dialog is the one answer that writes nothing.
    QTest::newRow("Y writes over credere and appends amare") << int(Qt::Key_Y) << true << true;
    QTest::newRow("N appends amare only") << int(Qt::Key_N) << false << true;
    QTest::newRow("Escape writes nothing") << int(Qt::Key_Escape) << false << false;
}

// The dialog lists each change above the question and answers はい, いいえ or, closed, キャンセル.
void TestCsvCommands::changesDialogAnswers()
{
    QFETCH(int, key);
    QFETCH(bool, overwritten);
    QFETCH(bool, appended);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QByteArray before = p.fileBytes();
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    // Rows may be shorter than 53 fields. The missing ones count as empty and so leave the stored
    // fields alone.
    QVERIFY(writeFile(path, "credere,credutò\r\namare\r\n"));
    chooseFile(p, path);
    QStringList rows;
    QStringList buttons;
    QString question;
    bool answered = false;
    // Runs inside the modal dialog. The list, the buttons and the question are read before the key
    // is sent, because the key closes the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ImportReportDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QApplication::setActiveWindow(dialog);
        QAbstractItemModel* model = dialog->problemList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString();
        for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
            buttons << button->text();
        question = dialog->findChild<QLabel*>(QStringLiteral("question"))->text();
        dialog->problemList()->setFocus();
        QTest::keyClick(dialog->problemList(), Qt::Key(key));
        answered = !dialog->isVisible();
        if (!answered)
            dialog->done(QDialog::Rejected);
    });
    trigger(*p.frame, QStringLiteral("mnuFI"));
    QVERIFY(answered);
    QCOMPARE(rows, QStringList{QStringLiteral("credere — 過去分詞: creduto → credutò")});
    QCOMPARE(question, ReadAsUtf8 + QStringLiteral("1 件の活用形で 1 か所が変わります。上書きしますか？"));
    QCOMPARE(buttons.size(), 3);
    QByteArray expected = before;
    // Byte 1080 is the second field of the second record, credere's past participle.
    if (overwritten)
        expected.replace(1060 + 20, 20, FieldCodec::encode(QStringLiteral("credutò")));
    if (appended)
        expected += recordBytes(QStringList{QStringLiteral("amare")});
    QCOMPARE(p.fileBytes(), expected);
}

void TestCsvCommands::importFailingPartWayLeavesEverythingAsItWas()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QByteArray before = p.fileBytes();
    const QList<QStringList> grid = gridRows(p.table());
    const QStringList card = cardTexts(*p.frame);
    QByteArray csv;
    for (int i = 0; i < 5000; ++i)
        csv += csvRow({QStringLiteral("verbo%1").arg(i)});
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    QVERIFY(writeFile(path, csv));
    chooseFile(p, path);
    p.boxes.answers.push_back(true);
    {
        // Room for the first blocks of records, not for all of them.
        FileSizeLimit limit(qint64(4200) * 1060 + 530);
        QVERIFY(limit.ok());
        trigger(*p.frame, QStringLiteral("mnuFI"));
    }
    // The question comes first and the failure second: the import had been agreed to and was under
    // way when it failed.
    QCOMPARE(p.boxes.shown, (QStringList{ReadAsUtf8 + QStringLiteral("5000 件を読み込みます。"),
                                         QStringLiteral("morvane.dat に書き込めません。\nファイルが大きすぎます")}));
    QCOMPARE(p.fileBytes(), before);
    // Grid, card, label and scroll bar are all compared, so none of them may have moved on to
    // records that were later taken back.
    QCOMPARE(gridRows(p.table()), grid);
    QCOMPARE(cardTexts(*p.frame), card);
    QCOMPARE(p.label(), QStringLiteral("1"));
    QCOMPARE(recordScroll(*p.frame)->maximum(), 3);
}

void TestCsvCommands::importOfAnUnreadableFile()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // The path lies in the program's own folder but nothing was written there, so opening the file
    // fails.
    chooseFile(p, p.path(QStringLiteral("missing.csv")));
    trigger(*p.frame, QStringLiteral("mnuFI"));
    QCOMPARE(p.boxes.shown.size(), 1);
    QVERIFY2(p.boxes.shown.first().startsWith(QStringLiteral("CSV ファイルを読み込めません。\n")) &&
                 p.boxes.shown.first().size() > Messages::csvCannotRead().size(),
             qPrintable(p.boxes.shown.first()));
    // The reason's wording is left to the system, but the verbs must be exactly the ones the
    // program started with.
    QCOMPARE(p.fileBytes(), threeVerbs());
}

void TestCsvCommands::importRefusesWhatIsNoTable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO, which used to hang the program")
        << QStringLiteral("fifo") << QStringLiteral("nuovi.csv は通常のファイルではありません。");
    QTest::newRow("UTF-16 with its byte-order mark")
        << QStringLiteral("utf16")
        << QStringLiteral("UTF-16 の CSV ファイルは読み込めません。UTF-8 で保存し直してください。");
    QTest::newRow("a quote left open") << QStringLiteral("quote")
                                       << QStringLiteral("2 行目で始まる引用符が閉じていません。");
}

void TestCsvCommands::importRefusesWhatIsNoTable()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    // The FIFO is never written to, so a plain open for reading would wait for a writer. The
    // UTF-16 text is given with its length, 20 bytes, because it contains zero bytes that would
    // otherwise end it early.
    if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == QLatin1String("utf16"))
        QVERIFY(writeFile(path, QByteArray("\xFF\xFEp\0a\0r\0l\0a\0r\0e\0\r\0\n\0", 20)));
    else
        QVERIFY(writeFile(path, csvRow({QStringLiteral("amare")}) + "\"temere,\r\n"));
    chooseFile(p, path);
    ::alarm(10);
    // If the import does wait, the alarm signal ends the test program after ten seconds. Once the
    // command has returned, the alarm is cancelled so that it cannot strike a later test.
    trigger(*p.frame, QStringLiteral("mnuFI"));
    ::alarm(0);
    QCOMPARE(p.boxes.shown, QStringList{Messages::csvCannotRead().arg(reason)});
    QCOMPARE(p.fileBytes(), threeVerbs());
    QCOMPARE(p.table().rowCount(), 5);
}

void TestCsvCommands::importOfCodePage932SaysSo()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    // There is no byte-order mark, and the first byte cannot begin a character in UTF-8, so the
    // file has to be read as Shift JIS. The question names that encoding, which lets the user
    // notice a wrong reading before agreeing.
    QVERIFY(writeFile(path, "\x98\x62\x82\xB7,parlo\r\n"));
    chooseFile(p, path);
    p.boxes.answers.push_back(true);
    trigger(*p.frame, QStringLiteral("mnuFI"));
    QCOMPARE(p.boxes.shown,
             QStringList{QStringLiteral("シフト JIS の CSV ファイルとして読みました。\n1 件を読み込みます。")});
    QCOMPARE(p.fileBytes(), threeVerbs() + recordBytes(QStringList{QStringLiteral("話す"), QStringLiteral("parlo")}));
}

// Half a record at the end of the file is no record until rows are added after it; then it is one too.
void TestCsvCommands::importCountsTheRecordsThatWillAppear()
{
    Program p;
    // A record is 1060 bytes, so 530 are exactly half. The file then holds four whole records and
    // a remainder.
    const QByteArray half = recordBytes(QStringList{QStringLiteral("mezzo")}).left(530);
    QVERIFY(p.start(threeVerbs() + recordBytes(QStringList{QStringLiteral("quarto")}) + half));
    QCOMPARE(p.controller().recordCount(), qint16(4));
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    QVERIFY(writeFile(path, csvRow({QStringLiteral("amare")})));
    chooseFile(p, path);
    p.boxes.answers.push_back(true);
    trigger(*p.frame, QStringLiteral("mnuFI"));
    // The number is what will appear, not the number of CSV rows. One row is read, but the count
    // goes from 4 to 6, because the half record becomes number 5 and amare number 6.
    QCOMPARE(p.boxes.shown, QStringList{ReadAsUtf8 + QStringLiteral("2 件を読み込みます。")});
    QCOMPARE(p.controller().recordCount(), qint16(6));
    QCOMPARE(gridRow(p.table(), 6), gridTexts(6, {QStringLiteral("amare")}));
}

void TestCsvCommands::importOfAFileWithoutRows_data()
{
    QTest::addColumn<QByteArray>("csv");
    // With or without the heading row there is nothing to read, so both cases give the same
    // message and no question is asked.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("the header row alone") << Bom + headerRow();
}

void TestCsvCommands::importOfAFileWithoutRows()
{
    QFETCH(QByteArray, csv);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QList<QStringList> grid = gridRows(p.table());
    const QString path = p.path(QStringLiteral("vuoto.csv"));
    QVERIFY(writeFile(path, csv));
    chooseFile(p, path);
    trigger(*p.frame, QStringLiteral("mnuFI"));
    QCOMPARE(p.boxes.shown, QStringList{QStringLiteral("CSV ファイルに読み込む行がありません。")});
    QCOMPARE(p.fileBytes(), threeVerbs());
    QCOMPARE(gridRows(p.table()), grid);
}

void TestCsvCommands::cancelledImportLeavesEverythingAsItWas()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QByteArray before = p.fileBytes();
    const QList<QStringList> grid = gridRows(p.table());
    QByteArray csv;
    for (int i = 0; i < 9000; ++i)
        csv += csvRow({QStringLiteral("verbo%1").arg(i)});
    const QString path = p.path(QStringLiteral("nuovi.csv"));
    QVERIFY(writeFile(path, csv));
    // Works on the transfer directly, with the running program's file, controller and boxes,
    // because the test needs its own progress function to cancel at a chosen moment.
    CsvTransfer transfer(p.records(), p.controller(), p.boxes);
    CsvImportPlan plan;
    // Checking comes first and fills the plan that importCsv carries out. No progress function is
    // given here.
    QVERIFY(transfer.checkImport(path, plan, {}));
    QCOMPARE(plan.recordCount(), 9000);
    // キャンセル once the first blocks are in the file.
    QList<qint64> seen;
    // Returning false cancels. The first report is let through, so some records are already in the
    // file, and the second is refused. A wrong total would stop the import at the first report and
    // fail the size check below.
    QVERIFY(!transfer.importCsv(plan, [&](qint64 done, qint64 total) {
        seen << done;
        return total == 9000 && seen.size() < 2;
    }));
    QVERIFY(transfer.wasCancelled());
    QCOMPARE(seen.size(), 2);
    // The first report must lie strictly between nothing and everything, or the cancellation would
    // not have come part way.
    QVERIFY(seen.first() > 0 && seen.first() < 9000);
    // A cancelled import is no failure: it returns false, as a failed one would, but shows no
    // message.
    QCOMPARE(p.boxes.shown, QStringList());
    QCOMPARE(p.fileBytes(), before);
    QCOMPARE(gridRows(p.table()), grid);
    QCOMPARE(p.label(), QStringLiteral("1"));
    // The scroll bar is back at three records, so the controller has not kept any of the records
    // taken back.
    QCOMPARE(recordScroll(*p.frame)->maximum(), 3);
}

void TestCsvCommands::cancelledExportLeavesTheOldFile()
{
    QByteArray records;
    for (int i = 0; i < 3000; ++i)
        records += recordBytes(QStringList{QStringLiteral("verbo%1").arg(i)});
    Program p;
    QVERIFY(p.start(records));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("verbi.csv"));
    QVERIFY(writeFile(path, "old contents"));
    const ExportFormat& csv = *ExportFormat::find(u"csv");
    // The job is built from the current sources and may be empty, so it is checked before it is
    // used.
    std::optional<ExportFormat::Job> job = csv.prepare(exports(p)->sources());
    QVERIFY(job);
    QList<qint64> seen;
    // Goes on while fewer than 2048 records are done. Reports come every 1024 records, so the
    // first passes and the second stops the export, before the remaining 952 are reported.
    QVERIFY(!exports(p)->write(path, csv, *job, [&](qint64 done, qint64 total) {
        seen << done;
        return total == 3000 && done < 2048;
    }));
    QCOMPARE(seen, (QList<qint64>{1024, 2048}));
    QCOMPARE(p.boxes.shown, QStringList());
    QCOMPARE(readFile(path), QByteArray("old contents"));
    // As after a failed write, the old file is intact and no temporary file stays beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("verbi.csv")});
}

void TestCsvCommands::formatWithoutAMessageOfItsOwnNamesTheFile()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // A format as a new line of the table would be, its writer the CSV's.
    ExportFormat format = *ExportFormat::find(u"csv");
    // Without a message of its own the format falls back on a general one that is built from the
    // file's name, here verbi.txt.
    format.cannotWrite = nullptr;
    std::optional<ExportFormat::Job> job = format.prepare(exports(p)->sources());
    QVERIFY(job);
    // The folder does not exist, which makes the write fail. The empty last argument means no
    // progress function.
    QVERIFY(!exports(p)->write(p.path(QStringLiteral("no/such/folder/verbi.txt")), format, *job, {}));
    QCOMPARE(p.boxes.shown.size(), 1);
    QVERIFY2(p.boxes.shown.first().startsWith(QStringLiteral("verbi.txt に書き込めません。\n")) &&
                 p.boxes.shown.first().size() > QStringLiteral("verbi.txt に書き込めません。\n").size(),
             qPrintable(p.boxes.shown.first()));

    p.boxes.shown.clear();
    // Prepared afresh for the second write, which must succeed: the missing message matters only
    // when writing fails.
    job = format.prepare(exports(p)->sources());
    const QString path = p.path(QStringLiteral("verbi.txt"));
    QVERIFY(exports(p)->write(path, format, *job, {}));
    QCOMPARE(p.boxes.shown, QStringList());
    QVERIFY(readFile(path).startsWith(Bom + headerRow()));
}

void TestCsvCommands::roundTripThroughTheWindowsGivesTheSameFile()
{
    QByteArray original;
    for (const QStringList& verb : awkwardVerbs())
        original += recordBytes(verb);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("verbi.csv"));
    {
        // The first program lives only within this block, so it is gone before the second one
        // starts. The CSV file is all that passes between them, and its folder is declared outside
        // so that it outlasts both.
        Program p;
        QVERIFY(p.start(original));
        chooseFile(p, path);
        trigger(*p.frame, QStringLiteral("mnuFE"));
        QCOMPARE(p.boxes.shown, QStringList());
    }
    Program empty;
    QVERIFY(empty.start(QByteArray(), false));
    chooseFile(empty, path);
    empty.boxes.answers.push_back(true);
    trigger(*empty.frame, QStringLiteral("mnuFI"));
    // The start without data shows its own message first, so the import's question is the second
    // text in the list.
    QCOMPARE(empty.boxes.shown, (QStringList{Messages::noData(), ReadAsUtf8 + QStringLiteral("5 件を読み込みます。")}));
    // Byte for byte the same, including the fifth record, which consists of empty fields only and
    // is not skipped as a blank line.
    QCOMPARE(empty.fileBytes(), original);
    // The new record the empty start had begun is now the first imported one.
    QCOMPARE(empty.table().rowCount(), 7);
    QCOMPARE(gridRow(empty.table(), 1), gridTexts(1, awkwardVerbs().at(0)));
    QCOMPARE(gridRow(empty.table(), 5), gridTexts(5, {}));
    QCOMPARE(cardTexts(*empty.frame), shownAll(awkwardVerbs().at(0)));
}

void TestCsvCommands::fileWrittenInOneLanguageReadsInTheOther()
{
    QByteArray original;
    for (const QStringList& verb : awkwardVerbs())
        original += recordBytes(verb);
    // Holds both exports until the end of the test, since each is read by a program started later.
    QTemporaryDir folder;
    const QString english = folder.filePath(QStringLiteral("english.csv"));
    const QString japanese = folder.filePath(QStringLiteral("japanese.csv"));
    for (const auto& [language, path] :
         {std::pair{Language::Choice::English, english}, std::pair{Language::Choice::Japanese, japanese}}) {
        // Set before the program is built and in force until the end of the pass, so its windows
        // and messages come up in that language. The same order is kept in the second loop.
        const Language::Translation translation(language);
        Program p;
        QVERIFY(p.start(original));
        chooseFile(p, path);
        trigger(*p.frame, QStringLiteral("mnuFE"));
        QCOMPARE(p.boxes.shown, QStringList());
    }
    // The header keeps its Japanese names whatever the language shown.
    QCOMPARE(readFile(english), readFile(japanese));
    QVERIFY(readFile(english).startsWith(Bom + QStringLiteral("不定法,過去分詞,現在分詞,助動詞,ジェルンディオ,"
                                                              "直説法（現在） 1,直説法（現在） 2,")
                                                   .toUtf8()));

    // Each file into an empty start of the other language.
    for (const auto& [language, path, question] :
         {std::tuple{Language::Choice::Japanese, english, ReadAsUtf8 + QStringLiteral("5 件を読み込みます。")},
          std::tuple{Language::Choice::English, japanese,
                     QStringLiteral("Read as a UTF-8 CSV file.\nDo you want to import 5 verbs?")}}) {
        const Language::Translation translation(language);
        Program empty;
        QVERIFY(empty.start(QByteArray(), false));
        chooseFile(empty, path);
        empty.boxes.answers.push_back(true);
        trigger(*empty.frame, QStringLiteral("mnuFI"));
        QCOMPARE(empty.boxes.shown, (QStringList{Messages::noData(), question}));
        // Whichever language wrote the file, the records come back byte for byte, awkward
        // characters and the empty verb included.
        QCOMPARE(empty.fileBytes(), original);
    }
}

QTEST_MAIN(TestCsvCommands)
#include "tst_csvcommands.moc"
