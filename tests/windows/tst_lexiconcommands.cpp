// SPDX-License-Identifier: GPL-2.0-or-later
#include "colors.h"
#include "fieldheadings.h"
#include "lexicon.h"
#include "messages.h"
#include "programfixture.h"
#include "sharedlexicon.h"
#include "typing.h"

#include <QFile>
#include <QMdiArea>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>

// 挿入 → 活用を入力 and 活用を確認 through the real windows, with Apertium's lexicon where it is installed.
class TestLexiconCommands : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once ahead of all the test functions, while init() runs before each of
    // them and, in a data-driven test, before each row.
    void initTestCase() { makeLexiconTable(); }
    void init();
    void fillEssereOnAnEmptyCard();
    void fillKeepsTypedTextAndUndoTakesItBack();
    void accentedFormsSurviveASaveAndReload_data();
    void accentedFormsSurviveASaveAndReload();
    void fillBringsTheCardToTheFront();
    void fillGivesTheAuxiliaryOnlyWhereItIsCertain_data();
    void fillGivesTheAuxiliaryOnlyWhereItIsCertain();
    void fillSaysWhichFormsItCut();
    void unknownVerbIsRefused_data();
    void unknownVerbIsRefused();
    void missingLexiconIsToldOnceAndTheRulesFill();
    void damagedApertiumFileKeepsTheCard_data();
    void damagedApertiumFileKeepsTheCard();
    void checkMarksTheFieldsThatDiffer();
    void marksGo_data();
    void marksGo();
    void checkOfAMatchingCardSaysSo();
    void checkSaysInTheStatusBarAndF8GoesToEach();
    void checkOfAVerbTheLexiconLacks();
    void commandWaitsForTheTableOnTheEventLoop_data();
    void commandWaitsForTheTableOnTheEventLoop();
};

namespace {

const QString andare = QStringLiteral("andare");

// essere as a grammar gives it: the present participle and the auxiliary are left to the user.
const QStringList essere = {
    "essere",  "stato",   "",        "",        "essendo",   "sono",    "sei",     "è",       "siamo",
    "siete",   "sono",    "ero",     "eri",     "era",       "eravamo", "eravate", "erano",   "sarò",
    "sarai",   "sarà",    "saremo",  "sarete",  "saranno",   "sia",     "sia",     "sia",     "siamo",
    "siate",   "siano",   "fossi",   "fossi",   "fosse",     "fossimo", "foste",   "fossero", "sarei",
    "saresti", "sarebbe", "saremmo", "sareste", "sarebbero", "fui",     "fosti",   "fu",      "fummo",
    "foste",   "furono",  "",        "sii",     "sia",       "siamo",   "siate",   "siano",
};

// The card as the fill leaves it for an infinitive typed on an empty card.
void fillEmptyCard(Program& p, const QString& infinitive)
{
    // setText replaces whatever the field held, and other fields stay as they are. A test can
    // therefore put text into another field first and still use this helper to run the fill.
    p.field(0)->setText(infinitive);
    trigger(*p.frame, QStringLiteral("mnuIR"));
}

// A mark is recognised by the field's background: the Base role of its palette has the mismatch
// colour.
bool isMarked(QLineEdit* field)
{
    return field->palette().color(QPalette::Base) == Colors::Mismatch;
}

// Each marked field as "index=tooltip|accessible description".
QStringList marks(Program& p)
{
    // A field is listed as soon as one of three things departs from its resting state: the colour,
    // the tooltip or the accessible description. An empty list therefore also proves that the
    // tooltip and the description were put back, not just the colour. Entries come in ascending
    // field order, so tests can compare whole lists.
    QStringList found;
    for (int i = 0; i < VerbRecord::FieldCount; ++i) {
        QLineEdit* field = p.field(i);
        if (isMarked(field) || field->toolTip() != CardWindow::toolTipOf(i) ||
            !field->accessibleDescription().isEmpty())
            found << QStringLiteral("%1=%2|%3").arg(i).arg(field->toolTip(), field->accessibleDescription());
    }
    return found;
}

// Two stored records of andare as the lexicon has it but for vano and ando (vanno, andò), and one of credere.
QByteArray twoAndareOneCredere()
{
    // The 53 texts stand in field order, counted from 0. The two wrong forms are vano at index 10
    // and ando at index 43, and those are the indexes the tests below expect in the marks.
    QStringList record = {
        andare,     "andato",   "andante",  "essere",   "andando",    "vado",      "vai",      "va",        "andiamo",
        "andate",   "vano",     "andavo",   "andavi",   "andava",     "andavamo",  "andavate", "andavano",  "andrò",
        "andrai",   "andrà",    "andremo",  "andrete",  "andranno",   "vada",      "vada",     "vada",      "andiamo",
        "andiate",  "vadano",   "andassi",  "andassi",  "andasse",    "andassimo", "andaste",  "andassero", "andrei",
        "andresti", "andrebbe", "andremmo", "andreste", "andrebbero", "andai",     "andasti",  "ando",      "andammo",
        "andaste",  "andarono", "行く",     "va'",      "vada",       "andiamo",   "andate",   "vadano"};
    QStringList other = record;
    // Only the infinitive changes, so records 1 and 2 are byte for byte equal and record 3 differs
    // from them in field 0. marksGo() needs the equal pair.
    other[0] = QStringLiteral("credere");
    return recordBytes(record) + recordBytes(record) + recordBytes(other);
}

} // namespace

void TestLexiconCommands::init()
{
    // These two tests put a lexicon of their own in place with useLexicon(), so they run on a
    // machine without the Apertium package too. A new test that does the same belongs in this
    // list, or it is skipped there.
    const QStringList ownLexicon{u"missingLexiconIsToldOnceAndTheRulesFill"_qs,
                                 u"commandWaitsForTheTableOnTheEventLoop"_qs};
    // currentTestFunction() gives the function's name without the row's tag, so one entry covers
    // all rows of a data-driven test.
    if (!Lexicon::isInstalled() && !ownLexicon.contains(QString::fromLatin1(QTest::currentTestFunction())))
        QSKIP("apertium-srd-ita is not installed");
}

void TestLexiconCommands::fillEssereOnAnEmptyCard()
{
    Program p;
    QVERIFY(p.start());
    // Starting on an empty file already shows the box about missing data. Clearing the list here
    // leaves just the boxes the fill itself brings up.
    p.boxes.shown.clear();
    fillEmptyCard(p, QStringLiteral("essere"));

    // All 53 fields are compared at once. For essere the fields 2, 3 and 47 have to stay empty.
    QCOMPARE(cardTexts(*p.frame), essere);
    QCOMPARE(p.boxes.shown, QStringList());
    // The fill changes the card and not the file: nothing is stored until the user saves.
    QCOMPARE(p.fileBytes().size(), 0);
}

void TestLexiconCommands::fillKeepsTypedTextAndUndoTakesItBack()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QByteArray stored = p.fileBytes();
    p.controller().loadRecord(2);
    // The card as it was read from record 2, credere. It is the base for the expected texts after
    // the fill and, unchanged, for those after the undo.
    const QStringList asRead = cardTexts(*p.frame);
    // The spaces after the infinitive must not keep the verb from being found, and the fill must
    // leave them in the field.
    p.field(0)->setText(QStringLiteral("andare  "));
    p.field(1)->setText(QString());
    p.field(2)->setText(QStringLiteral("      "));
    p.field(3)->setText(QString());
    p.field(5)->setText(QStringLiteral("io vado!"));
    p.field(43)->setText(QString());
    p.field(47)->setText(QString());
    trigger(*p.frame, QStringLiteral("mnuIR"));

    // Starting from the record's own texts shows that fields which held something keep it, even
    // though they belong to credere and the infinitive now says andare. Of the emptied fields, 1,
    // 2 and 43 are filled, while 3 and 47 stay empty because the lexicon gives nothing for them.
    QStringList expected = asRead;
    expected[0] = QStringLiteral("andare  ");
    expected[1] = QStringLiteral("andato");
    expected[2] = QStringLiteral("andante"); // a field of spaces counts as empty
    expected[3] = QString();
    expected[5] = QStringLiteral("io vado!");
    expected[43] = QStringLiteral("andò");
    expected[47] = QString();
    QCOMPARE(cardTexts(*p.frame), expected);
    QCOMPARE(p.fileBytes(), stored);

    // The undo goes back to the card as it was read, not to the moment before the fill, so the
    // typed texts go together with the filled ones.
    click(p.card(), QStringLiteral("cmdSelectCard_4"));
    QCOMPARE(cardTexts(*p.frame), asRead);
    QCOMPARE(p.fileBytes(), stored);
}

void TestLexiconCommands::accentedFormsSurviveASaveAndReload_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QByteArray>("bytes");

    // ò is U+00F2 and à U+00E0, é U+00E9: the user-defined characters F0 93, F0 81 and F0 8A.
    QTest::newRow("andò") << andare << 43 << u"andò"_qs << QByteArray("and\xF0\x93");
    // The second byte rises in step with the code point: U+00E9 lies 9 after U+00E0, and 8A lies 9
    // after 81. An accented letter thus takes two of the field's bytes.
    QTest::newRow("sarà") << u"essere"_qs << 19 << u"sarà"_qs << QByteArray("sar\xF0\x81");
    QTest::newRow("poté") << u"potere"_qs << 43 << u"poté"_qs << QByteArray("pot\xF0\x8A");
}

void TestLexiconCommands::accentedFormsSurviveASaveAndReload()
{
    QFETCH(QString, infinitive);
    QFETCH(int, field);
    QFETCH(QString, form);
    QFETCH(QByteArray, bytes);

    Program p;
    QVERIFY(p.start());
    fillEmptyCard(p, infinitive);
    // Checked before the save as well, so that a wrong form from the lexicon is not mistaken for
    // one damaged in the file.
    QCOMPARE(p.field(field)->text(), form);
    click(p.card(), QStringLiteral("cmdSelectCard_0"));

    // The file was empty, so the card becomes record 1 and a field starts at its index times the
    // field length. With 20 bytes a field, field 43 begins at byte 860, and the 5 bytes of andò
    // are followed by 15 spaces.
    QCOMPARE(p.fileBytes().mid(field * VerbRecord::FieldLength, VerbRecord::FieldLength),
             bytes.leftJustified(VerbRecord::FieldLength, ' '));
    QCOMPARE(p.field(field)->text(), form);
}

void TestLexiconCommands::fillBringsTheCardToTheFront()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // The card has to start minimized, or the check after the command would prove nothing.
    QVERIFY(p.card().isMinimized());
    trigger(*p.frame, QStringLiteral("mnuIR"));

    QVERIFY(!p.card().isMinimized());
    QCOMPARE(p.frame->mdiArea()->activeSubWindow(), &p.card());
}

void TestLexiconCommands::fillGivesTheAuxiliaryOnlyWhereItIsCertain_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("reflexive: essere") << "pentirsi"
                                       << ""
                                       << "essere";
    // The auxiliary is given here although field 3 holds three spaces: a field of spaces counts as
    // empty.
    QTest::newRow("reflexive of porre") << "porsi"
                                        << "   "
                                        << "essere";
    QTest::newRow("reflexive, typed text kept") << "pentirsi"
                                                << "avere"
                                                << "avere";
    QTest::newRow("essere verb: not told by the lexicon") << "andare"
                                                          << ""
                                                          << "";
    QTest::newRow("avere verb: not told either") << "parlare"
                                                 << ""
                                                 << "";
}

void TestLexiconCommands::fillGivesTheAuxiliaryOnlyWhereItIsCertain()
{
    QFETCH(QString, infinitive);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Program p;
    QVERIFY(p.start());
    // This has to come before fillEmptyCard(), which runs the fill as its last step.
    p.field(3)->setText(typed);
    fillEmptyCard(p, infinitive);
    QCOMPARE(p.field(3)->text().trimmed(), expected);
    // Two rows expect an empty auxiliary, which a refused verb would leave too. The filled
    // participle proves that the fill took place.
    QVERIFY(!p.field(1)->text().isEmpty());
}

void TestLexiconCommands::fillSaysWhichFormsItCut()
{
    Program p;
    QVERIFY(p.start());
    p.boxes.shown.clear();
    fillEmptyCard(p, QStringLiteral("autodiagnosticare"));

    // The stem autodiagnostic has 14 letters, so autodiagnosticheranno needs 21 bytes and
    // autodiagnosticherebbero 23. The box lists the six forms in field order, the future ahead of
    // the conditional.
    QCOMPARE(p.boxes.shown, QStringList{u"6 つの形は 20 バイトに収まらないので切りました: autodiagnosticheranno, "
                                        "autodiagnosticheresti, autodiagnosticherebbe, autodiagnosticheremmo, "
                                        "autodiagnostichereste, autodiagnosticherebbero"_qs});
    // Persons count from 0, so 5 is the sixth. Its 23 letters are cut to the first 20, while the
    // first person, autodiagnosticherei, has 19 and stays whole.
    const int conditional6 = FieldLayout::formField(FieldLayout::Tense::ConditionalPresent, 5);
    QCOMPARE(p.field(conditional6)->text(), u"autodiagnosticherebb"_qs);
    QCOMPARE(p.field(FieldLayout::formField(FieldLayout::Tense::ConditionalPresent, 0))->text(),
             u"autodiagnosticherei"_qs);

    // The check takes the cut form for the full one.
    p.boxes.shown.clear();
    trigger(*p.frame, QStringLiteral("mnuIK"));
    // The six cut forms would differ from the lexicon's full ones if the check did not shorten
    // those in the same way before comparing.
    QCOMPARE(marks(p), QStringList());
    QCOMPARE(p.boxes.shown.size(), 1);
}

void TestLexiconCommands::unknownVerbIsRefused_data()
{
    QTest::addColumn<QString>("command");

    QTest::newRow("fill") << u"mnuIR"_qs;
    QTest::newRow("check") << u"mnuIK"_qs;
}

void TestLexiconCommands::unknownVerbIsRefused()
{
    QFETCH(QString, command);

    Program p;
    QVERIFY(p.start(threeVerbs()));
    // The unknown infinitive goes over record 1, and the emptied field 1 gives a fill something it
    // could wrongly put in. The copy of the card is taken after both edits, so equality means the
    // command touched nothing.
    p.field(0)->setText(QStringLiteral("xqzv"));
    p.field(1)->setText(QString());
    const QStringList before = cardTexts(*p.frame);
    trigger(*p.frame, command);

    // The list needs no clearing beforehand, since a start on stored records shows no box.
    QCOMPARE(p.boxes.shown, QStringList{u"活用を作れない動詞です。"_qs});
    QCOMPARE(cardTexts(*p.frame), before);
    QCOMPARE(marks(p), QStringList());
}

void TestLexiconCommands::missingLexiconIsToldOnceAndTheRulesFill()
{
    Program p;
    QVERIFY(p.start());
    p.boxes.shown.clear();
    auto* lexicon = p.frame->findChild<SharedLexicon*>();
    QVERIFY(lexicon);
    // No generator exists at this path, and the cache folder lies in the test program's own
    // directory, so no table made elsewhere can stand in for it. The frame's SharedLexicon takes
    // ownership of the new Lexicon.
    lexicon->useLexicon(std::make_unique<Lexicon>(p.path(u"none.autogen.bin"_qs), p.path(u"cache"_qs)));

    fillEmptyCard(p, QStringLiteral("essere"));
    // The order matters: first the notice that the rules alone will fill, then the refusal,
    // because the rules cannot make essere.
    QCOMPARE(p.boxes.shown, (QStringList{u"イタリア語の辞書が見つかりません。規則活用だけを入力します。"_qs,
                                         u"活用を作れない動詞です。"_qs}));
    QCOMPARE(p.field(1)->text(), QString());

    p.boxes.shown.clear();
    fillEmptyCard(p, QStringLiteral("accendere"));
    // The notice about the lexicon has been given once and does not come again, though the lexicon
    // is still missing.
    QCOMPARE(p.boxes.shown, QStringList());
    QCOMPARE(p.field(1)->text(), QStringLiteral("accenduto")); // the rules' guess: nothing better is known
    QCOMPARE(p.field(43)->text(), QStringLiteral("accendé"));
}

void TestLexiconCommands::damagedApertiumFileKeepsTheCard_data()
{
    // The share of the generator file that is copied: with 0.1, a file of 1000 bytes would be cut
    // to its first 100.
    QTest::addColumn<double>("kept");
    QTest::addColumn<QString>("command");

    // Cut so, lttoolbox crashed the program at the first key typed in the infinitive, and the card was lost.
    QTest::newRow("cut at 10 %, fill") << 0.1 << u"mnuIR"_qs;
    QTest::newRow("cut at 50 %, check") << 0.5 << u"mnuIK"_qs;
    QTest::newRow("cut at 90 %, fill") << 0.9 << u"mnuIR"_qs;
}

void TestLexiconCommands::damagedApertiumFileKeepsTheCard()
{
    QFETCH(double, kept);
    QFETCH(QString, command);

    Program p;
    QVERIFY(p.start(threeVerbs()));
    QFile apertium(Lexicon::defaultGeneratorPath());
    QVERIFY(apertium.open(QIODevice::ReadOnly));
    QFile cut(p.path(u"cut.autogen.bin"_qs));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(apertium.read(qint64(double(apertium.size()) * kept)));
    // Closing writes out what is still buffered. Without it the Lexicon could find a shorter file
    // than the row asks for.
    cut.close();
    p.frame->findChild<SharedLexicon*>()->useLexicon(std::make_unique<Lexicon>(cut.fileName(), p.path(u"cache"_qs)));

    p.card().activate();
    // Real key presses on an unfinished infinitive, so that whatever the window does at each key
    // also runs with the damaged file in place.
    typeInto(p.field(0), QStringLiteral("parlarx"));
    p.field(0)->setText(QStringLiteral("parlare"));
    // Field 5 is emptied to give the fill something to do, and field 6 gets the wrong person,
    // parlo for parli, to give the check something to mark.
    p.field(5)->setText(QString());
    p.field(6)->setText(QStringLiteral("parlo"));
    const QStringList typed = cardTexts(*p.frame);
    p.boxes.shown.clear();
    trigger(*p.frame, command);
    // The maker fails on the cut file in a process of its own, while the window goes on.
    QCOMPARE(p.boxes.shown, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!p.boxes.shown.isEmpty(), 120000);

    QCOMPARE(p.boxes.shown.value(0), u"イタリア語の辞書が見つかりません。規則活用だけを入力します。"_qs);
    QStringList expected = typed;
    // Just field 5 changes. Field 6 keeps the typed parlo, since the fill does not replace text.
    if (command == u"mnuIR")
        expected[5] = QStringLiteral("parlo"); // filled by the rules
    QCOMPARE(cardTexts(*p.frame), expected);
    // The mark on field 6 is looked up among the others, because further fields of the stored
    // record may differ from the rules too.
    if (command == u"mnuIK")
        QVERIFY(marks(p).contains(u"6=辞書では: parli|辞書では: parli"_qs));
    // A failed run must leave no file behind, or a half-made table could be taken for a finished
    // one at the next start.
    QCOMPARE(QDir(p.path(u"cache"_qs)).entryList(QDir::Files), QStringList());
}

void TestLexiconCommands::checkMarksTheFieldsThatDiffer()
{
    Program p;
    QVERIFY(p.start(twoAndareOneCredere()));
    p.controller().loadRecord(1);
    // Case and surrounding spaces do not count as a difference, so field 5 must be missing from
    // the marks below.
    p.field(5)->setText(QStringLiteral(" VADO "));
    p.field(17)->setText(QStringLiteral("anderò"));
    p.field(2)->setText(QStringLiteral("andante"));
    const QStringList before = cardTexts(*p.frame);
    const QByteArray stored = p.fileBytes();
    p.boxes.shown.clear();
    trigger(*p.frame, QStringLiteral("mnuIK"));

    // Fields 10 and 43 are wrong in the stored record, and 17 was made wrong on the card: the
    // check compares what the card shows, typed edits included.
    QCOMPARE(marks(p), (QStringList{u"10=辞書では: vanno|辞書では: vanno"_qs, u"17=辞書では: andrò|辞書では: andrò"_qs,
                                    u"43=辞書では: andò|辞書では: andò"_qs}));
    QVERIFY(isMarked(p.field(43)));
    QVERIFY(Colors::Mismatch != Colors::Green && Colors::Mismatch != Colors::LabelYellow);
    // The neighbouring field 42 is right and keeps its usual background, so the mark is visible
    // beside it.
    QVERIFY(p.field(43)->palette().color(QPalette::Base) != p.field(42)->palette().color(QPalette::Base));
    QCOMPARE(p.boxes.shown, QStringList());
    QCOMPARE(cardTexts(*p.frame), before);
    QCOMPARE(p.fileBytes(), stored);

    // A second check starts afresh.
    p.field(17)->setText(QStringLiteral("andrò"));
    p.field(10)->setText(QStringLiteral("vanno"));
    trigger(*p.frame, QStringLiteral("mnuIK"));
    // Field 43 was left wrong and is marked again, while nothing remains of the marks on the two
    // corrected fields.
    QCOMPARE(marks(p), QStringList{u"43=辞書では: andò|辞書では: andò"_qs});
}

void TestLexiconCommands::marksGo_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("typing in the field") << u"typing"_qs;
    // Record 2 equals record 1, so no field changes its text on the move. The marks have to go
    // because another record is loaded, not because a text changed.
    QTest::newRow("the next record, same text in the field") << u"scroll"_qs;
    QTest::newRow("元に戻す") << u"undo"_qs;
}

void TestLexiconCommands::marksGo()
{
    QFETCH(QString, how);

    Program p;
    QVERIFY(p.start(twoAndareOneCredere()));
    p.controller().loadRecord(1);
    trigger(*p.frame, QStringLiteral("mnuIK"));
    QCOMPARE(marks(p).size(), 2);

    if (how == u"typing") {
        p.field(43)->setFocus();
        // With the cursor after the third letter, the key turns ando into andxo.
        p.field(43)->setCursorPosition(3);
        QTest::keyClicks(p.field(43), QStringLiteral("x"));
        // Typing takes away the mark of its own field alone: field 10 is still marked.
        QCOMPARE(marks(p), QStringList{u"10=辞書では: vanno|辞書では: vanno"_qs});
        // The checks at the end expect ando in field 43 and no marks at all, which holds for the
        // other two rows.
        return;
    }
    if (how == u"scroll")
        recordScroll(*p.frame)->setValue(2);
    else
        click(p.card(), QStringLiteral("cmdSelectCard_4"));
    QCOMPARE(p.field(43)->text(), u"ando"_qs);
    QCOMPARE(marks(p), QStringList());
}

void TestLexiconCommands::checkOfAMatchingCardSaysSo()
{
    Program p;
    QVERIFY(p.start());
    fillEmptyCard(p, QStringLiteral("essere"));
    // The fill left three fields of essere empty. Two get a text here, and field 2 stays empty,
    // yet the check reports a match: an empty field there is no difference.
    p.field(3)->setText(QStringLiteral("essere"));
    p.field(47)->setText(QStringLiteral("いる"));
    p.boxes.shown.clear();
    trigger(*p.frame, QStringLiteral("mnuIK"));

    QCOMPARE(p.boxes.shown, QStringList{u"辞書と同じです。"_qs});
    QCOMPARE(marks(p), QStringList());
}

void TestLexiconCommands::checkSaysInTheStatusBarAndF8GoesToEach()
{
    Program p;
    QVERIFY(p.start(twoAndareOneCredere()));
    p.controller().loadRecord(1);
    p.field(17)->setText(QStringLiteral("anderò"));
    p.boxes.shown.clear();
    trigger(*p.frame, QStringLiteral("mnuIK"));
    auto* status = p.frame->findChild<QLabel*>(QStringLiteral("lblStatus"));
    QVERIFY(status);
    // The three are fields 10 and 43 from the stored record and field 17 from the edit.
    QCOMPARE(status->text(), u"3 か所が辞書と違います（F8 で次へ）"_qs);

    // From the first field on, round to the first marked one again.
    p.field(0)->setFocus();
    const QList<std::pair<int, QString>> steps = {
        {10, u"vanno"_qs}, {17, u"andrò"_qs}, {43, u"andò"_qs}, {10, u"vanno"_qs}};
    for (const auto& [field, expected] : steps) {
        // The key goes to whichever widget has the focus, so each step starts where the one before
        // ended: 0 to 10, 17, 43 and round to 10.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QCOMPARE(QApplication::focusWidget(), p.field(field));
        QCOMPARE(status->text(), u"辞書では: "_qs + expected);
    }
    // When there are differences the status bar tells of them, and no box interrupts the user.
    QCOMPARE(p.boxes.shown, QStringList());
}

void TestLexiconCommands::checkOfAVerbTheLexiconLacks()
{
    Program p;
    QVERIFY(p.start());
    fillEmptyCard(p, QStringLiteral("zompare"));
    p.field(3)->setText(QStringLiteral("avere"));
    p.boxes.shown.clear();
    trigger(*p.frame, QStringLiteral("mnuIK"));
    // This verb is filled and compared by the rules. The notice is the one box shown, without a
    // second that claims a match with the lexicon.
    QCOMPARE(p.boxes.shown, QStringList{u"辞書にない動詞です。規則活用と比べました。"_qs});
}

void TestLexiconCommands::commandWaitsForTheTableOnTheEventLoop_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("made");

    QTest::newRow("fill, the table made") << u"mnuIR"_qs << true;
    QTest::newRow("check, the table made") << u"mnuIK"_qs << true;
    QTest::newRow("fill, the maker fails") << u"mnuIR"_qs << false;
}

void TestLexiconCommands::commandWaitsForTheTableOnTheEventLoop()
{
    QFETCH(QString, command);
    QFETCH(bool, made);

    Program p;
    QVERIFY(p.start());
    p.boxes.shown.clear();
    const QString maker = p.path(u"slow-maker"_qs);
    // The maker is a slow script: where the row wants success it gets the real table maker's path,
    // otherwise it fails. The fresh cache folder holds no table yet, so one has to be made.
    QVERIFY(writeSlowMaker(maker, made ? QStringLiteral(TABLE_MAKER) : QString()));
    p.frame->findChild<SharedLexicon*>()->useLexicon(
        std::make_unique<Lexicon>(QStringLiteral(TINY_GENERATOR), p.path(u"cache"_qs), maker));

    // zoppare's imperative is the tiny lexicon's own: the rules would give zoppi.
    const int imperative3 = VerbRecord::formField(VerbRecord::Tense::Imperative, 2);
    p.field(0)->setText(QStringLiteral("zoppare"));
    // The check needs a form that differs from the tiny lexicon's, whereas the fill needs this
    // field empty.
    if (command == u"mnuIK")
        p.field(imperative3)->setText(QStringLiteral("zoppi"));
    auto* status = p.frame->findChild<QLabel*>(QStringLiteral("lblStatus"));
    auto* progress = p.frame->findChild<QProgressBar*>(QStringLiteral("prgStatus"));
    QVERIFY(status && progress);
    QStringList shownProgress;
    // Each step is noted as value/maximum at the moment it is shown, because the maximum changes
    // along the way and could not be recovered afterwards.
    connect(progress, &QProgressBar::valueChanged, this,
            [&](int value) { shownProgress << QStringLiteral("%1/%2").arg(value).arg(progress->maximum()); });
    int ticks = 0;
    QTimer ticking;
    connect(&ticking, &QTimer::timeout, this, [&] { ++ticks; });
    // A tick every 20 ms gives up to 50 in the second the maker takes. The 10 asked for below
    // leave room for a busy machine, yet a command that blocks the event loop would stay under
    // them.
    ticking.start(20);

    trigger(*p.frame, command);
    // Back at once, the card as it was, and the wait in the status bar.
    QCOMPARE(p.field(imperative3)->text(), command == u"mnuIK" ? u"zoppi"_qs : QString());
    QCOMPARE(p.boxes.shown, QStringList());
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), u"辞書を準備しています…"_qs);
    QVERIFY(progress->isVisible());

    // The wait ends at a box or at the command's own result: a filled imperative for the fill, a
    // mark for the check. Without the test for a box, an unexpected message would surface as a
    // bare timeout.
    const auto done = [&] {
        if (!p.boxes.shown.isEmpty())
            return true;
        return command == u"mnuIR" ? !p.field(imperative3)->text().isEmpty() : !marks(p).isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(done(), 60000);
    // The window's own events ran all the while: the fake maker alone takes a second.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    // The first two steps are shown out of 4 in all rows. When the table is made the count ends at
    // 3/3, so the maximum has dropped to 3 by then; for the failing maker 2/4 is merely asked for
    // again.
    QVERIFY2(shownProgress.contains(u"1/4"_qs) && shownProgress.contains(u"2/4"_qs) &&
                 shownProgress.contains(made ? u"3/3"_qs : u"2/4"_qs),
             qPrintable(shownProgress.join(u' ')));
    QVERIFY(!progress->isVisible());

    if (!made) {
        QCOMPARE(p.boxes.shown, QStringList{u"イタリア語の辞書が見つかりません。規則活用だけを入力します。"_qs});
        // The fill is still carried out after the failure, with the rules' zoppi in place of the
        // lexicon's zoppetti.
        QCOMPARE(p.field(imperative3)->text(), u"zoppi"_qs);
        QVERIFY(!status->isVisible());
        return;
    }
    QCOMPARE(p.boxes.shown, QStringList());
    if (command == u"mnuIR") {
        QCOMPARE(p.field(imperative3)->text(), u"zoppetti"_qs);
        QVERIFY(!status->isVisible());
    } else {
        QCOMPARE(marks(p), QStringList{QStringLiteral("%1=辞書では: zoppetti|辞書では: zoppetti").arg(imperative3)});
        QCOMPARE(status->text(), u"1 か所が辞書と違います（F8 で次へ）"_qs);
    }
    // The finished table is kept in the cache folder given to the Lexicon.
    QVERIFY(QFile::exists(p.path(u"cache/verbs.table"_qs)));
}

// The macro supplies main() with an application object and runs the private slots in the order of
// their declaration. The .moc file has to be included below because the Q_OBJECT class is defined
// in a source file.
QTEST_MAIN(TestLexiconCommands)
#include "tst_lexiconcommands.moc"
