// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "filesizelimit.h"

#include "exportcommands.h"
#include "messages.h"
#include "sheetcommands.h"
#include "typing.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Searches the frame's whole child tree for a SheetCommands with this object name. findChild gives
// null when type and name do not both match, and the tests use the result unchecked, so the name
// here must stay the one the program sets.
SheetCommands* commands(Program& p)
{
    return p.frame->findChild<SheetCommands*>(QStringLiteral("sheetCommands"));
}

// Looked up in the same way as the sheet commands. The tests need it to put their own file chooser
// in place before they trigger the PDF command.
ExportCommands* exports(Program& p)
{
    return p.frame->findChild<ExportCommands*>(QStringLiteral("exportCommands"));
}

// What a reader of the PDF sees: its text, page by page, and pdfinfo's fields.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start, runs past 30 seconds or exits with an error gives a text such
    // as "pdftotext failed" in place of its output. The page checks print that text when they
    // fail, so the cause shows in the test log.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("%1 failed").arg(program);
    // The tests search for accented and Japanese words, so the bytes are decoded as UTF-8, which
    // pdftotext writes by default.
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pageText(const QString& pdf, int page)
{
    // The page is counted from 1 and passed as both first and last page, which limits the output
    // to that page. The closing "-" sends the text to standard output, where run() collects it.
    const QString n = QString::number(page);
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
}

QString info(const QString& pdf, const QString& field)
{
    for (const QString& line : run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n'))) {
        // The colon belongs to the match, so a field name does not match a longer one that begins
        // the same. For "Pages" the value starts after 5 + 1 characters: "Pages:   3" gives "3"
        // once trimmed.
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    // A missing field, or a pdfinfo that failed, ends here with an empty string, which the
    // comparisons in the tests then report.
    return QString();
}

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test starts a Program of its own on given record bytes, queues the
// answers to the message boxes, sets the file chooser or printer setup, and then triggers the menu
// action. Answers and callbacks have to be in place before the trigger, because the command asks
// for them while it runs. The result is judged by the PDF that was written and the boxes that were
// shown.
class TestSheetCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfOfTheCardAsShown();
    void pdfOfEveryStoredRecord();
    void practiceSheetLeavesTheFormsBlank();
    void pdfCancelledWritesNothing();
    void failedPdfSaysWhy();
    void pdfCutShortIsNeverLeft_data();
    void pdfCutShortIsNeverLeft();
    void printGoesToThePrinterChosen();
    void compoundTensesOnASecondPage_data();
    void compoundTensesOnASecondPage();
    void printWithCompoundTenses();
};

// QtTest calls this before the first test, and a skip here skips the tests that follow.
void TestSheetCommands::initTestCase()
{
    // One lookup is enough, as pdfinfo comes in the same poppler-utils package.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed to read the sheets");
}

// Exports the current card after an edit that was typed but not saved. The PDF must show the typed
// form, which proves that the sheet is made from the card's fields and not from the stored record.
void TestSheetCommands::pdfOfTheCardAsShown()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    // The field already holds text, so it is selected first and the typing replaces it.
    p.field(5)->selectAll();
    typeInto(p.field(5), QStringLiteral("parlò"));
    const QString path = p.path(QStringLiteral("scheda.pdf"));
    QStringList asked;
    // Stands in for the file dialog: it notes what the command asked for and returns the path at
    // once.
    exports(p)->setFileChooser([&](FileChooser::Purpose purpose, const QString& title, const QString& suggested) {
        asked << (purpose == FileChooser::Purpose::Save ? QStringLiteral("save") : QStringLiteral("open")) << title
              << suggested;
        return path;
    });
    // No to the first question means the current card alone; Yes would take every record. The
    // answer true below asks for the forms to be printed.
    p.boxes.threeWayAnswers.push_back(MessageBoxes::Answer::No);
    p.boxes.answers.push_back(true);
    trigger(*p.frame, QStringLiteral("mnuFD"));
    QCOMPARE(p.boxes.shown, (QStringList{Messages::pdfWhichCards(), Messages::pdfWithForms()}));
    // Three entries also prove that the chooser was called once. The suggested name lies in the
    // user's documents folder.
    QCOMPARE(asked, (QStringList{QStringLiteral("save"), QStringLiteral("PDF に書き出す"),
                                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                     QStringLiteral("/morvane.pdf")}));
    // The file has three records, so a single page shows that the No was followed.
    QCOMPARE(info(path, QStringLiteral("Pages")), QStringLiteral("1"));
    QCOMPARE(info(path, QStringLiteral("Title")), QStringLiteral("parlare"));
    // Only the paper name at the end is compared, not the measurements that stand before it.
    QVERIFY2(info(path, QStringLiteral("Page size")).endsWith(QStringLiteral("pts (A4)")),
             qPrintable(info(path, QStringLiteral("Page size"))));
    const QString text = pageText(path, 1);
    for (const QString& shown :
         {QStringLiteral("parlare"), QStringLiteral("過去分詞"), QStringLiteral("parlato"),
          QStringLiteral("essere") /* not on this card */, QStringLiteral("直説法（現在）"), QStringLiteral("命令法"),
          QStringLiteral("lui/lei"), QStringLiteral("loro"), QStringLiteral("parlò"), QStringLiteral("parl-47")}) {
        // One word in the list belongs to another verb and must be missing; the others must be
        // there. Comparing with this flag checks both cases in one loop.
        const bool expected = shown != QStringLiteral("essere");
        QVERIFY2(text.contains(shown) == expected, qPrintable(shown + QStringLiteral(" in:\n") + text));
    }
    // What the card showed, not what the file holds.
    QVERIFY(!text.contains(QStringLiteral("parl-0\n")));
}

// Answering Yes to the first question exports the stored records, one page each. An unsaved edit
// on the card brings up a second question, and Yes there stores it before the pages are made, so
// page 1 carries the new participle.
void TestSheetCommands::pdfOfEveryStoredRecord()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    p.field(1)->selectAll();
    typeInto(p.field(1), QStringLiteral("detto"));
    const QString path = p.path(QStringLiteral("tutti.pdf"));
    exports(p)->setFileChooser([&](FileChooser::Purpose, const QString&, const QString&) { return path; });
    // Every record, and the card's edit saved first.
    p.boxes.threeWayAnswers = {MessageBoxes::Answer::Yes, MessageBoxes::Answer::Yes};
    p.boxes.answers.push_back(true);
    trigger(*p.frame, QStringLiteral("mnuFD"));
    // The order matters: the question about saving comes after the choice of every record and
    // before the one about the forms.
    QCOMPARE(p.boxes.shown, (QStringList{Messages::pdfWhichCards(), Messages::saveEdits(), Messages::pdfWithForms()}));
    QCOMPARE(info(path, QStringLiteral("Pages")), QStringLiteral("3"));
    // A PDF of several verbs takes a general title, where that of a single card takes the
    // infinitive.
    QCOMPARE(info(path, QStringLiteral("Title")), QStringLiteral("Quindara 活用表"));
    QVERIFY(pageText(path, 1).contains(QStringLiteral("detto")));
    const QStringList verbs{QStringLiteral("parlare"), QStringLiteral("credere"), QStringLiteral("partire")};
    for (int page = 1; page <= 3; ++page) {
        const QString text = pageText(path, page);
        // Each page must hold its own verb and neither of the others. On page 2 only v = 1,
        // "credere", is expected.
        for (int v = 0; v < 3; ++v)
            QVERIFY2(text.contains(verbs.at(v)) == (v == page - 1), qPrintable(text));
    }
}

// Without the forms the sheet keeps the infinitive, the meaning and the headings, and leaves out
// what the learner has to fill in. The stored test forms begin with "parl-", so that prefix finds
// one left on the page, while "parlare" does not match it.
void TestSheetCommands::practiceSheetLeavesTheFormsBlank()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    // The meaning, where learners keep it.
    p.field(47)->selectAll();
    typeInto(p.field(47), QStringLiteral("話す"));
    const QString path = p.path(QStringLiteral("esercizio.pdf"));
    exports(p)->setFileChooser([&](FileChooser::Purpose, const QString&, const QString&) { return path; });
    p.boxes.threeWayAnswers.push_back(MessageBoxes::Answer::No);
    // False is the answer that turns the study sheet into a practice sheet.
    p.boxes.answers.push_back(false);
    trigger(*p.frame, QStringLiteral("mnuFD"));
    QCOMPARE(p.boxes.shown, (QStringList{Messages::pdfWhichCards(), Messages::pdfWithForms()}));
    const QString text = pageText(path, 1);
    for (const QString& shown : {QStringLiteral("parlare"), QStringLiteral("話す"), QStringLiteral("直説法（現在）"),
                                 QStringLiteral("命令法"), QStringLiteral("lui/lei")})
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" missing in:\n") + text));
    // The principal parts are asked as the forms are.
    for (const QString& asked : {QStringLiteral("parl-"), QStringLiteral("parlato"), QStringLiteral("parlante"),
                                 QStringLiteral("avere"), QStringLiteral("parlando")})
        QVERIFY2(!text.contains(asked), qPrintable(asked + QStringLiteral(" in:\n") + text));
}

// No answer is queued for the question about which cards to take. The command must then end before
// it reaches the file chooser, and no file may appear.
void TestSheetCommands::pdfCancelledWritesNothing()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    bool chosen = false;
    exports(p)->setFileChooser([&](FileChooser::Purpose, const QString&, const QString&) {
        // The flag separates a chooser that was never called from one whose path was not used.
        chosen = true;
        return p.path(QStringLiteral("x.pdf"));
    });
    trigger(*p.frame, QStringLiteral("mnuFD"));
    QVERIFY(!chosen);
    QVERIFY(!QFile::exists(p.path(QStringLiteral("x.pdf"))));
}

void TestSheetCommands::failedPdfSaysWhy()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // The folder in this path does not exist, so the file cannot be created.
    exports(p)->setFileChooser(
        [&](FileChooser::Purpose, const QString&, const QString&) { return p.path(QStringLiteral("no/such/x.pdf")); });
    p.boxes.threeWayAnswers.push_back(MessageBoxes::Answer::No);
    trigger(*p.frame, QStringLiteral("mnuFD"));
    // The two questions come first, so the error is the third box, at index 2.
    QCOMPARE(p.boxes.shown.size(), 3);
    // The message template has a place for the reason. A text longer than the template shows that
    // a reason was put in, as an empty one would make it shorter.
    QVERIFY2(p.boxes.shown.at(2).startsWith(QStringLiteral("PDF ファイルに書き込めません。\n")) &&
                 p.boxes.shown.at(2).size() > Messages::pdfCannotWrite().size(),
             qPrintable(p.boxes.shown.at(2)));
}

void TestSheetCommands::pdfCutShortIsNeverLeft_data()
{
    QTest::addColumn<qint64>("missing");
    // The last write cut short used to leave a PDF without its end, and no word; one further back failed later
    // writes, which the commit then saw.
    QTest::newRow("the last bytes missing") << qint64(10);
    // The -1 is a marker and no byte count: the test answers it with a limit at a third of the
    // full size.
    QTest::newRow("most of the file missing") << qint64(-1);
}

// Exports twice. The first run has no limit and gives the full size; the second runs under a file
// size limit derived from it. With a full size of 30000 bytes the rows give limits of 29990 and
// 10000. The failed export must name the reason and leave no file behind.
void TestSheetCommands::pdfCutShortIsNeverLeft()
{
    QFETCH(qint64, missing);
    QByteArray records;
    for (int i = 0; i < 40; ++i)
        records += recordBytes(QStringList{QStringLiteral("verbo%1").arg(i)});
    Program p;
    QVERIFY(p.start(records));
    const QString path = p.path(QStringLiteral("tutti.pdf"));
    exports(p)->setFileChooser([&](FileChooser::Purpose, const QString&, const QString&) { return path; });
    p.boxes.threeWayAnswers = {MessageBoxes::Answer::Yes};
    trigger(*p.frame, QStringLiteral("mnuFD"));
    const qint64 whole = QFileInfo(path).size();
    // A complete PDF ends with this marker, so the measured size is that of a finished file.
    QVERIFY(readFile(path).trimmed().endsWith("%%EOF"));
    // The first file has to go, or the search at the end would find it and take it for a remnant
    // of the second run.
    QVERIFY(QFile::remove(path));

    // Boxes and answers are set afresh, so that the comparison below covers the second export
    // alone.
    p.boxes.shown.clear();
    p.boxes.threeWayAnswers = {MessageBoxes::Answer::Yes};
    {
        // The PDF is made again with a creation time of its own, a few bytes longer or shorter at most.
        FileSizeLimit limit(missing > 0 ? whole - missing : whole / 3);
        // Without a limit in force the export would succeed, and the checks below would fail for a
        // reason that has nothing to do with them.
        QVERIFY(limit.ok());
        trigger(*p.frame, QStringLiteral("mnuFD"));
    }
    QCOMPARE(p.boxes.shown, (QStringList{Messages::pdfWhichCards(), Messages::pdfWithForms(),
                                         Messages::pdfCannotWrite().arg(QStringLiteral("ファイルが大きすぎます"))}));
    // The wildcard and the hidden flag also catch a temporary file named after the target with
    // something added to it.
    QCOMPARE(QDir(p.path(QString())).entryList({QStringLiteral("tutti.pdf*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

// The setup callback takes the place of the print dialog. Returning true prints with the printer
// as the callback left it, and returning false cancels.
void TestSheetCommands::printGoesToThePrinterChosen()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    trigger(*p.frame, QStringLiteral("mnuVC"));
    const QString path = p.path(QStringLiteral("stampa.pdf"));
    QString pageSize;
    commands(p)->setPrinterSetup([&](QPrinter& printer) {
        // Read before the printer is changed, so this is the page size the command itself had set.
        pageSize = printer.pageLayout().pageSize().name();
        // Printing to a PDF file needs no real printer and lets pdfinfo and pdftotext read the
        // result.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    trigger(*p.frame, QStringLiteral("mnuFP"));
    QCOMPARE(pageSize, QStringLiteral("A4"));
    QCOMPARE(p.boxes.shown, QStringList());
    QCOMPARE(info(path, QStringLiteral("Pages")), QStringLiteral("1"));
    QVERIFY(pageText(path, 1).contains(QStringLiteral("parl-0")));

    bool asked = false;
    // The assignment sets the flag and its negation returns false, so one expression records the
    // call and cancels the print.
    commands(p)->setPrinterSetup([&](QPrinter&) { return !(asked = true); });
    // The file of the first print is removed, so that one found afterwards could only come from
    // the cancelled print.
    QFile::remove(path);
    trigger(*p.frame, QStringLiteral("mnuFP"));
    QVERIFY(asked);
    QVERIFY(!QFile::exists(path));
}

void TestSheetCommands::compoundTensesOnASecondPage_data()
{
    QTest::addColumn<bool>("everyRecord");
    QTest::addColumn<bool>("withForms");
    QTest::newRow("study sheet of the card") << false << true;
    QTest::newRow("study sheets of every record") << true << true;
    QTest::newRow("practice sheets of every record") << true << false;
}

// With the option on, each verb takes two pages: the simple tenses, then the compound ones. The
// card's participle is misspelt on purpose and not saved, which tells the source of the forms:
// "parlatto" for the card alone, "parlato" from the file for every record.
void TestSheetCommands::compoundTensesOnASecondPage()
{
    QFETCH(bool, everyRecord);
    QFETCH(bool, withForms);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    // The card's participle as it is typed, not saved.
    p.field(1)->selectAll();
    typeInto(p.field(1), QStringLiteral("parlatto"));
    trigger(*p.frame, QStringLiteral("mnuFO"));
    // Confirms that the menu action switched the option on before any page count relies on it.
    QVERIFY(commands(p)->withCompoundTenses());
    const QString path = p.path(QStringLiteral("composti.pdf"));
    exports(p)->setFileChooser([&](FileChooser::Purpose, const QString&, const QString&) { return path; });
    p.boxes.threeWayAnswers.push_back(everyRecord ? MessageBoxes::Answer::Yes : MessageBoxes::Answer::No);
    if (everyRecord)
        p.boxes.threeWayAnswers.push_back(MessageBoxes::Answer::No); // the edit is not saved
    p.boxes.answers.push_back(withForms);
    trigger(*p.frame, QStringLiteral("mnuFD"));
    const int verbs = everyRecord ? 3 : 1;
    // One verb gives 2 pages and three give 6.
    QCOMPARE(info(path, QStringLiteral("Pages")), QString::number(2 * verbs));
    // The card's participle for the card alone, the file's for every record.
    const QList<QStringList> forms =
        everyRecord ? QList<QStringList>{{QStringLiteral("ho parlato"), QStringLiteral("avremmo parlato")},
                                         {QStringLiteral("ho creduto"), QStringLiteral("avendo creduto")},
                                         {QStringLiteral("sono partito/a"), QStringLiteral("saremmo partiti/e")}}
                    : QList<QStringList>{{QStringLiteral("ho parlatto"), QStringLiteral("avremmo parlatto")}};
    for (int v = 0; v < verbs; ++v) {
        // Verb v, counted from 0, has its simple tenses on page 2v + 1 and its compound tenses on
        // page 2v + 2, so the second verb is on pages 3 and 4.
        QVERIFY(pageText(path, 2 * v + 1).contains(QStringLiteral("直説法（現在）")));
        QVERIFY(!pageText(path, 2 * v + 1).contains(QStringLiteral("直説法（近過去）")));
        const QString text = pageText(path, 2 * v + 2);
        for (const QString& shown :
             {QStringLiteral("複合時制"), QStringLiteral("直説法（近過去）"), QStringLiteral("条件法（過去）"),
              QStringLiteral("ジェルンディオ（過去）"), QStringLiteral("lui/lei")})
            QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" missing in:\n") + text));
        // The headings above are needed on both kinds of sheet. The forms must be there on a study
        // sheet and missing on a practice sheet.
        for (const QString& form : forms.at(v))
            QVERIFY2(text.contains(form) == withForms, qPrintable(form + QStringLiteral(" in:\n") + text));
    }
}

// Prints the card with the option on and then off. The option is a toggle, so triggering the same
// action again brings back the single page.
void TestSheetCommands::printWithCompoundTenses()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    trigger(*p.frame, QStringLiteral("mnuVC"));
    // A card without an auxiliary gets its second page all the same, which says what is missing.
    p.field(3)->selectAll();
    typeInto(p.field(3), QString());
    trigger(*p.frame, QStringLiteral("mnuFO"));
    const QString path = p.path(QStringLiteral("stampa.pdf"));
    commands(p)->setPrinterSetup([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    trigger(*p.frame, QStringLiteral("mnuFP"));
    QCOMPARE(info(path, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString text = pageText(path, 2);
    QVERIFY2(text.contains(QStringLiteral("助動詞（avere か essere）を入れると複合時制が出ます")), qPrintable(text));
    // Without an auxiliary no compound form may be made up, not even with "avere".
    QVERIFY2(!text.contains(QStringLiteral("ho parlato")), qPrintable(text));

    // Switched off, one page again.
    trigger(*p.frame, QStringLiteral("mnuFO"));
    // Removed so that the page count below cannot come from the first print. The printer setup
    // given above still applies and writes to the same path.
    QFile::remove(path);
    trigger(*p.frame, QStringLiteral("mnuFP"));
    QCOMPARE(info(path, QStringLiteral("Pages")), QStringLiteral("1"));
}

// Supplies main() with an application object. The class is declared in this source file, so its
// moc output has to be included below.
QTEST_MAIN(TestSheetCommands)
#include "tst_sheetcommands.moc"
