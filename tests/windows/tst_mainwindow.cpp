// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "messages.h"

#include <QAction>
#include <QClipboard>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

namespace {

// The index follows the captions checked in frameCaptionAndMenus(): 0 is the list, 1 the card, 2 a
// new entry and 3 the exit. A QVERIFY that fails here leaves just this helper; the test is marked
// as failed but its next lines still run.
void clickToolbar(Program& p, int index)
{
    auto* button = p.frame->findChild<QPushButton*>(QStringLiteral("cmdSelectForm_%1").arg(index));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Gives the keyboard to a card field, as a click would.
void focusField(Program& p, int index)
{
    // The order matters: a field can take the keyboard once its window is shown and is the active
    // one. Callers set the field's text after this call, not before it.
    p.frame->card()->loadAndShow(WindowState::Normal);
    p.frame->mdiArea()->setActiveSubWindow(p.frame->card());
    p.field(index)->setFocus();
    // The focus can arrive some events later, so the event loop runs until it does. Keys or edit
    // commands sent earlier would go to another widget.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == p.field(index); }));
}

} // namespace

// Each test starts a Program of its own on given file bytes, works it through menus, keys, buttons
// or the controller, and compares the card, the record label and the bytes in the file. Message
// boxes do not wait for a user: their texts gather in boxes.shown, and the answers are queued in
// boxes.answers or boxes.threeWayAnswers before the step that asks.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void saveStaysOnTheCard();
    void totalBesideTheRecordLabel();
    void emptyFileCountsNoneAndHintsAtTheFill();
    void statusTextCoversNothing();
    void ctrlNPutsTheKeyboardInTheInfinitive();
    void deleteRecord_data();
    void deleteRecord();
    void startUpOnAnEmptyFile_data();
    void startUpOnAnEmptyFile();
    void startUpOnThreeRecords();
    void frameCaptionAndMenus();
    void scrollBarChangeShowsTheRecordWithoutSaving();
    void newMaximumNeverRunsTheChangeHandling();
    void thumbDragShowsEachRecordOnTheWay();
    void exitSavesAndCloseDoesNot_data();
    void exitSavesAndCloseDoesNot();
    void exitStopsWhenTheSaveFails();
    void showCardBringsBackTheStoredRecord();
    void addSavesThenShowsAnEmptyCard();
    void editCommands_data();
    void editCommands();
    void editShortcutsRunTheMenuCommands();
    void editCommandsOutsideATextFieldDoNothing();
    void regularFormsFillAnEmptyCard();
    void regularFormsKeepTypedText();
    void regularFormsRefuseAnIrregularVerb();
    void regularFormsSurviveASaveAndReload();
};

void TestMainWindow::startUpOnAnEmptyFile_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("missing file") << false;
    QTest::newRow("empty file") << true;
}

void TestMainWindow::startUpOnAnEmptyFile()
{
    QFETCH(bool, fileExists);
    Program p;
    // A missing file and an empty one must lead to the same state, so both rows share all the
    // checks below.
    QVERIFY(p.start(QByteArray(), fileExists));
    QCOMPARE(p.boxes.shown, QStringList{Messages::noData()});
    QCOMPARE(p.label(), QStringLiteral("1"));
    // The scroll bar runs from 1 to 1 although no record exists: number 1 is the new entry that
    // the card offers.
    QCOMPARE(recordScroll(*p.frame)->maximum(), 1);
    QCOMPARE(recordScroll(*p.frame)->value(), 1);
    // Nothing was read: no record 0, no record 1.
    QCOMPARE(p.controller().workRecord().Infinitive, QString(20, QChar(0)));
    // The work record still holds its 20 null characters, yet the field shows an empty text.
    QCOMPARE(p.field(0)->text(), QString());
    // Starting up writes nothing, so the file has no bytes until the first save.
    QCOMPARE(p.fileBytes().size(), 0);
    QCOMPARE(p.table().cellText(2, 1), QStringLiteral("[新規登録]"));
}

void TestMainWindow::startUpOnThreeRecords()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // The box about missing data belongs to an empty file; with records the start is silent.
    QVERIFY(p.boxes.shown.isEmpty());
    QCOMPARE(p.label(), QStringLiteral("1"));
    QCOMPARE(recordScroll(*p.frame)->maximum(), 3);
    QCOMPARE(recordScroll(*p.frame)->value(), 1);
    QCOMPARE(p.field(0)->text(), "parlare");
    QVERIFY(p.card().isMinimized());
    QVERIFY(!p.table().isMinimized());
}

void TestMainWindow::frameCaptionAndMenus()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QCOMPARE(p.frame->windowTitle(), QStringLiteral("Quindara\u3000Ver.1.0.0"));

    QStringList menus;
    // Each menu becomes one string: the menu's own name and text, then name, text and shortcut of
    // each item. A separator has none of the three and appears as "==". A command that is added,
    // moved, renamed or given another key therefore changes the comparison.
    for (QAction* top : p.frame->menuBar()->actions()) {
        QStringList entry{top->objectName() + '=' + top->text()};
        for (QAction* item : top->menu()->actions())
            entry << item->objectName() + '=' + item->text() + '=' + item->shortcut().toString();
        menus << entry.join(QStringLiteral(" | "));
    }
    QCOMPARE(menus,
             (QStringList{
                 "mnuF=ファイル(&F) | mnuFE=CSV に書き出す(&E)...= | mnuFI=CSV から読み込む(&I)...= | "
                 "mnuFP=印刷(&P)...=Ctrl+P | mnuFD=PDF に書き出す(&D)...= | mnuFA=Anki に書き出す(&A)...= | "
                 "mnuFL=Parley に書き出す(&L)...= | mnuFR=Parley から読み込む(&R)...= | "
                 "mnuFO=複合時制も入れる(&O)= | == | "
                 "mnuFS=保存(&S)=Ctrl+S | "
                 "mnuFW=閉じる(&W)=Ctrl+W | "
                 "mnuFX=終了(&X)=",
                 "mnuE=編集(&E) | mnuET=切り取り(&T)=Ctrl+X | mnuEC=コピー(&C)=Ctrl+C | mnuEP=貼り付け(&P)=Ctrl+V | "
                 "mnuEU=元に戻す(&U)= | == | mnuED=活用形を削除(&D)= | mnuER=削除を元に戻す(&Z)=Ctrl+Shift+Z",
                 "mnuEI=挿入(&I) | mnuIC=活用形登録(&C)=Ctrl+N | mnuIR=活用を入力(&R)=Ctrl+R | "
                 "mnuIK=活用を確認(&K)=Ctrl+K | mnuIN=次の違い(&N)=F8",
                 "mnuM=移動(&M) | mnuMF=最初の活用形(&F)=Ctrl+Home | mnuMP=前の活用形(&P)=Ctrl+PgUp | "
                 "mnuMN=次の活用形(&N)=Ctrl+PgDown | mnuML=最後の活用形(&L)=Ctrl+End",
                 "mnuV=表示(&V) | mnuVT=活用形一覧(&T)= | mnuVC=活用形表示(&C)= | mnuVP=複合時制(&P)= | "
                 "mnuVF=検索(&F)...=Ctrl+F | "
                 "mnuVL=練習(&L)...=Ctrl+L | mnuVS=練習の記録(&S)=",
                 "mnuH=ヘルプ(&H) | mnuHA=Quindara について(&A)=",
             }));
    QStringList captions;
    for (int i = 0; i < 4; ++i)
        captions << p.frame->findChild<QPushButton*>(QStringLiteral("cmdSelectForm_%1").arg(i))->text();
    QCOMPARE(captions, (QStringList{"活用形一覧", "活用形表示", "活用形登録", "終了"}));
}

void TestMainWindow::scrollBarChangeShowsTheRecordWithoutSaving()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // An unsaved edit that must reach neither record 3 on the card nor the file.
    p.field(0)->setText(QStringLiteral("edited"));
    QSignalSpy changes(recordScroll(*p.frame), &QScrollBar::valueChanged);

    p.frame->setScrollValue(3);
    // One change of the value gives one signal; a second would mean that showing the record set
    // the scroll bar again.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(p.label(), QStringLiteral("3"));
    QCOMPARE(p.controller().currentRecord(), 3);
    QCOMPARE(p.field(0)->text(), "partire");

    // The value is 3 already, so QScrollBar sends no signal and the record is not loaded a second
    // time.
    p.frame->setScrollValue(3);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(p.fileBytes(), threeVerbs());

    // An arrow click moves by one.
    recordScroll(*p.frame)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(p.label(), QStringLiteral("2"));
    QCOMPARE(p.field(0)->text(), "credere");
    // The page step starts from record 2 and ends at 1, the lowest value the bar allows.
    recordScroll(*p.frame)->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(p.label(), QStringLiteral("1"));
}

void TestMainWindow::newMaximumNeverRunsTheChangeHandling()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QSignalSpy changes(recordScroll(*p.frame), &QScrollBar::valueChanged);
    // This text is the witness: had the change handling run, record 1 would have been loaded over
    // it.
    p.field(0)->setText(QStringLiteral("typed"));

    // A maximum of 0 lies below the minimum. The bar must still keep its minimum and its value at
    // 1.
    p.frame->setScrollMaximum(0);
    QCOMPARE(recordScroll(*p.frame)->value(), 1);
    QCOMPARE(recordScroll(*p.frame)->minimum(), 1);
    p.frame->setScrollMaximum(40);
    QCOMPARE(recordScroll(*p.frame)->maximum(), 40);
    QCOMPARE(recordScroll(*p.frame)->value(), 1);
    // Neither the shrinking nor the growing range may send valueChanged, because that signal is
    // what loads a record.
    QCOMPARE(changes.size(), 0);
    QCOMPARE(p.field(0)->text(), QStringLiteral("typed"));
    QCOMPARE(p.label(), QStringLiteral("1"));
}

void TestMainWindow::thumbDragShowsEachRecordOnTheWay()
{
    QByteArray five = threeVerbs();
    // Two more records, so that the drag passes several positions on its way from 1 to 5.
    five += recordBytes({"amare"});
    five += recordBytes({"finire"});
    Program p;
    QVERIFY(p.start(five));
    p.field(0)->setText(QStringLiteral("lost"));
    // いいえ to "変更を保存しますか？" at the first move: the edit goes.
    p.boxes.threeWayAnswers = {MessageBoxes::Answer::No};

    QScrollBar* scroll = recordScroll(*p.frame);
    QStringList seen;
    // Qt calls slots in the order they were connected. The frame connected its own at start-up, so
    // this one runs after it and sees the label and the field already changed.
    connect(scroll, &QScrollBar::valueChanged, scroll, [&] { seen << p.label() + ':' + p.field(0)->text().trimmed(); });
    // With the slider held down, each new position counts as a step of the drag, as with a mouse
    // on the thumb.
    scroll->setSliderDown(true);
    for (int position = 2; position <= 5; ++position)
        scroll->setSliderPosition(position);
    scroll->setSliderDown(false);

    QCOMPARE(seen, (QStringList{"2:credere", "3:partire", "4:amare", "5:finire"}));
    // Four moves, one question: after いいえ at the first move the edit is gone, and the later moves
    // have nothing to ask about.
    QCOMPARE(p.boxes.shown, QStringList{QStringLiteral("変更を保存しますか？")});
    QCOMPARE(p.controller().currentRecord(), 5);
    QCOMPARE(p.fileBytes(), five);
}

void TestMainWindow::exitSavesAndCloseDoesNot_data()
{
    QTest::addColumn<QString>("how");
    // Whether the edits are expected in the file afterwards.
    QTest::addColumn<bool>("saved");
    QTest::newRow("exit button") << "button" << true;
    QTest::newRow("exit menu") << "menu" << true;
    // Answered いいえ to "変更を保存しますか？".
    QTest::newRow("frame close box") << "close" << false;
}

void TestMainWindow::exitSavesAndCloseDoesNot()
{
    QFETCH(QString, how);
    QFETCH(bool, saved);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.field(0)->setText(QStringLiteral("cantare"));
    // The last field of the record: it starts at byte 52 * 20 = 1040 and ends at 1060, where the
    // next record begins.
    p.field(52)->setText(QStringLiteral("cantino"));
    // The answer is queued for all three rows, but just the closing of the frame asks the
    // question.
    p.boxes.threeWayAnswers = {MessageBoxes::Answer::No};

    if (how == "button")
        clickToolbar(p, 3);
    else if (how == "menu")
        trigger(*p.frame, "mnuFX");
    else
        p.frame->close();

    // Only the close asks about the edits; 終了 saves them.
    QCOMPARE(p.boxes.shown, saved ? QStringList() : QStringList{QStringLiteral("変更を保存しますか？")});
    QCOMPARE(p.quits, 1);
    // The file must be closed on each way out, whether or not the edits were saved.
    QVERIFY(!p.records().isOpen());
    QByteArray expected = threeVerbs();
    if (saved) {
        // The expected file is the old one with 20 bytes replaced at 0 and 20 at 1040. Records 2
        // and 3 must keep their bytes.
        expected.replace(0, 20, QByteArray("cantare").leftJustified(20, ' '));
        expected.replace(52 * 20, 20, QByteArray("cantino").leftJustified(20, ' '));
    }
    QCOMPARE(p.fileBytes(), expected);
}

void TestMainWindow::exitStopsWhenTheSaveFails()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // Once the file is closed every write fails.
    p.controller().ShutDown();
    // The count starts again here, so that it shows what the exit button does and nothing from the
    // shutdown above.
    p.quits = 0;
    p.field(0)->setText(QStringLiteral("kept"));
    clickToolbar(p, 3);
    QCOMPARE(p.quits, 0);
    QCOMPARE(p.boxes.shown.size(), 1);
    // Just the first line of the message is compared; what follows the line break is left open.
    QVERIFY(p.boxes.shown[0].startsWith(QStringLiteral("morvane.dat に書き込めません。\n")));
    // The program goes on with the edit still on the card, so the user does not lose it with the
    // failed save.
    QCOMPARE(p.field(0)->text(), QStringLiteral("kept"));
}

void TestMainWindow::showCardBringsBackTheStoredRecord()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.field(0)->setText(QStringLiteral("edited"));
    p.boxes.threeWayAnswers = {MessageBoxes::Answer::No};
    // Showing the card loads its record from the file again, which would discard the edit, hence
    // the question first. With いいえ the stored parlare comes back.
    clickToolbar(p, 1);
    QCOMPARE(p.boxes.shown, QStringList{QStringLiteral("変更を保存しますか？")});
    QVERIFY(!p.card().isMinimized());
    QCOMPARE(p.field(0)->text(), "parlare");
    QCOMPARE(p.fileBytes(), threeVerbs());
}

void TestMainWindow::addSavesThenShowsAnEmptyCard()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // Field 1 of record 1, stored at bytes 20 to 39.
    p.field(1)->setText(QStringLiteral("detto"));
    trigger(*p.frame, "mnuIC");

    // Adding saves the open record first, because the empty card is about to take its place.
    QCOMPARE(p.fileBytes().mid(20, 20), QByteArray("detto").leftJustified(20, ' '));
    // The new entry counts as number 4 at once, while the file still holds 3 * 1060 bytes: it is
    // written when it is saved itself.
    QCOMPARE(p.controller().recordCount(), 4);
    QCOMPARE(p.controller().currentRecord(), 4);
    QCOMPARE(p.label(), QStringLiteral("4"));
    QCOMPARE(recordScroll(*p.frame)->value(), 4);
    QCOMPARE(p.field(0)->text(), QString());
    QCOMPARE(p.field(1)->text(), QString());
    QVERIFY(!p.card().isMinimized());
    QCOMPARE(p.fileBytes().size(), 3 * 1060);
}

void TestMainWindow::editCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("clipboardBefore");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("fieldAfter");
    QTest::addColumn<QString>("clipboardAfter");

    // From parlare, three characters from position 2 are rla, and pare remains.
    QTest::newRow("cut the selection") << "mnuET"
                                       << "x" << 2 << 3 << "pare"
                                       << "rla";
    QTest::newRow("copy the selection") << "mnuEC"
                                        << "x" << 0 << 4 << "parlare"
                                        << "parl";
    // The l at position 3 gives way to ol: par + ol + are.
    QTest::newRow("paste over the selection") << "mnuEP"
                                              << "ol" << 3 << 1 << "parolare"
                                              << "ol";
    QTest::newRow("paste at the cursor") << "mnuEP"
                                         << "!" << 7 << 0 << "parlare!"
                                         << "!";
    // With nothing selected, cut and copy still replace the clipboard, by an empty text. The next
    // row has the same rule for copy.
    QTest::newRow("cut of an empty selection empties the clipboard") << "mnuET"
                                                                     << "x" << 3 << 0 << "parlare"
                                                                     << "";
    QTest::newRow("copy of an empty selection empties the clipboard") << "mnuEC"
                                                                      << "x" << 3 << 0 << "parlare"
                                                                      << "";
    // The pair \r\n counts as one break and gives one space, as do \n and \r on their own. The
    // clipboard keeps its breaks.
    QTest::newRow("paste turns each line break into a space") << "mnuEP"
                                                              << "a\r\nb\nc\rd" << 7 << 0 << "parlarea b c d"
                                                              << "a\r\nb\nc\rd";
    QTest::newRow("paste of an empty clipboard removes the selection") << "mnuEP"
                                                                       << "" << 0 << 4 << "are"
                                                                       << "";
}

void TestMainWindow::editCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, clipboardBefore);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, fieldAfter);
    QFETCH(QString, clipboardAfter);

    Program p;
    QVERIFY(p.start(threeVerbs()));
    // The edit commands work on the field that has the keyboard, so the focus must be there before
    // the selection is made.
    focusField(p, 7);
    p.field(7)->setText(QStringLiteral("parlare"));
    p.field(7)->setSelection(selectionStart, selectionLength);
    QGuiApplication::clipboard()->setText(clipboardBefore);

    trigger(*p.frame, command.toLatin1().constData());
    QCOMPARE(p.field(7)->text(), fieldAfter);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
    // The field before it keeps its text, so the command reached just the one with the focus.
    QCOMPARE(p.field(6)->text(), "parl-1");
}

void TestMainWindow::editShortcutsRunTheMenuCommands()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    focusField(p, 0);
    p.field(0)->setText(QStringLiteral("parlare"));
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ny"));

    // QLineEdit's own paste would keep only the first line; the command makes the break a space.
    p.field(0)->setSelection(0, 3);
    // The selected par gives way to x and y with a space between them: parlare becomes x ylare.
    QTest::keyClick(p.field(0), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(p.field(0)->text(), QStringLiteral("x ylare"));

    p.field(0)->setSelection(0, 0);
    QTest::keyClick(p.field(0), Qt::Key_C, Qt::ControlModifier);
    // QLineEdit's own copy leaves the clipboard alone when nothing is selected. The empty
    // clipboard shows that the menu command took the key.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());

    // In x ylare the last three characters start at position 4, so cutting them leaves x yl.
    p.field(0)->setSelection(4, 3);
    QTest::keyClick(p.field(0), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(p.field(0)->text(), QStringLiteral("x yl"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("are"));
}

void TestMainWindow::editCommandsOutsideATextFieldDoNothing()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.frame->mdiArea()->setActiveSubWindow(&p.table());
    p.table().grid()->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == p.table().grid(); }));
    // Set after the focus has moved to the grid, so that a change can come from the commands below
    // alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    // A Qt item view can copy its current cell on Ctrl+C by itself. The unchanged clipboard shows
    // that this does not happen either.
    QTest::keyClick(p.table().grid(), Qt::Key_C, Qt::ControlModifier);
    trigger(*p.frame, "mnuEC");
    trigger(*p.frame, "mnuET");
    trigger(*p.frame, "mnuEP");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(p.field(0)->text(), "parlare");
}

void TestMainWindow::regularFormsFillAnEmptyCard()
{
    Program p;
    QVERIFY(p.start());
    // The spaces around the infinitive are ignored when the verb is looked up, but they stay in
    // the field.
    p.field(0)->setText(QStringLiteral("  parlare "));
    trigger(*p.frame, "mnuIR");

    QCOMPARE(p.field(0)->text(), QStringLiteral("  parlare "));
    QCOMPARE(p.field(1)->text(), QStringLiteral("parlato"));
    QCOMPARE(p.field(2)->text(), QStringLiteral("parlante"));
    QCOMPARE(p.field(3)->text(), QString());
    QCOMPARE(p.field(4)->text(), QStringLiteral("parlando"));
    QStringList present;
    // The six persons of the present stand in fields 5 to 10. The later tenses follow in blocks of
    // six.
    for (int s = 0; s < 6; ++s)
        present << p.field(5 + s)->text();
    QCOMPARE(present, (QStringList{"parlo", "parli", "parla", "parliamo", "parlate", "parlano"}));
    // 5 + 6 * 6 + 2 = 43: the seventh block of six, third person.
    QCOMPARE(p.field(5 + 6 * 6 + 2)->text(), QStringLiteral("parlò"));
    QCOMPARE(p.field(47)->text(), QString());
    QCOMPARE(p.field(52)->text(), QStringLiteral("parlino"));
    // The one box is the notice about the empty file from the start; the fill adds none.
    QVERIFY(p.boxes.shown.size() == 1);
    QCOMPARE(p.fileBytes().size(), 0);
}

void TestMainWindow::regularFormsKeepTypedText()
{
    Program p;
    QVERIFY(p.start());
    p.field(0)->setText(QStringLiteral("credere"));
    p.field(1)->setText(QStringLiteral("creduto!"));
    p.field(3)->setText(QStringLiteral("avere"));
    p.field(5)->setText(QStringLiteral("io credo"));
    // Five spaces count as an empty field, so the fill puts credi there, while the other typed
    // texts stay.
    p.field(6)->setText(QStringLiteral("     "));
    trigger(*p.frame, "mnuIR");

    QCOMPARE(p.field(1)->text(), QStringLiteral("creduto!"));
    QCOMPARE(p.field(3)->text(), QStringLiteral("avere"));
    QCOMPARE(p.field(5)->text(), QStringLiteral("io credo"));
    QCOMPARE(p.field(6)->text(), QStringLiteral("credi"));
    QCOMPARE(p.field(41 + 2)->text(), QStringLiteral("credé"));

    // The undo copy is the card as last read: here, a new record.
    p.controller().UndoCard();
    // The undo brings back neither credi nor the five typed spaces, but the empty field of the new
    // record.
    QCOMPARE(p.field(6)->text(), QString());
}

void TestMainWindow::regularFormsRefuseAnIrregularVerb()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.controller().loadRecord(2);
    // essere is filled from the lexicon now; a verb neither it nor the rules know is still refused.
    p.field(0)->setText(QStringLiteral("xqzv"));
    // Emptied to give the command something to fill, had it accepted the verb.
    p.field(1)->setText(QString());
    trigger(*p.frame, "mnuIR");
    QCOMPARE(p.boxes.shown, QStringList{QStringLiteral("活用を作れない動詞です。")});
    QCOMPARE(p.field(1)->text(), QString());
    // The rest of record 2 is still on the card: a refusal changes no field.
    QCOMPARE(p.field(2)->text(), "credente");
}

void TestMainWindow::regularFormsSurviveASaveAndReload()
{
    Program p;
    QVERIFY(p.start());
    p.field(0)->setText(QStringLiteral("finire"));
    trigger(*p.frame, "mnuIR");
    QVERIFY(p.controller().SaveCurrentRecord());
    // Reading the record back puts the file's bytes through the decoding, so the texts below have
    // made the whole way there and back.
    p.controller().LoadCurrentRecord();
    // 5 + 2 * 6 + 2 = 19, the third block's third person.
    QCOMPARE(p.field(5 + 2 * 6 + 2)->text(), "finirà");
    QCOMPARE(p.field(5 + 6 * 6 + 2)->text(), "finì");
    // Field 19 starts at byte 380. The accented à takes two bytes, so finirà fills 7 and 13 spaces
    // follow.
    QCOMPARE(p.fileBytes().mid((5 + 2 * 6 + 2) * 20, 20), QByteArray("finir\xF0\x81").leftJustified(20, ' '));
}

void TestMainWindow::deleteRecord_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    // The numbers the remaining records had before the deletion, in file order. The label is the
    // new number of the record shown afterwards.
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<QString>("label");
    QTest::newRow("the middle one") << 2 << true << "「credere」を削除しますか？" << QList<int>{1, 3} << "2";
    QTest::newRow("the first one") << 1 << true << "「parlare」を削除しますか？" << QList<int>{2, 3} << "1";
    QTest::newRow("the last one: the one before shows")
        << 3 << true << "「partire」を削除しますか？" << QList<int>{1, 2} << "2";
    QTest::newRow("いいえ") << 2 << false << "「credere」を削除しますか？" << QList<int>{1, 2, 3} << "2";
}

void TestMainWindow::deleteRecord()
{
    QFETCH(int, record);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QList<int>, left);
    QFETCH(QString, label);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QList<int> removed;
    // Collects the number each removed signal carries, to prove one signal for a deletion and none
    // after いいえ.
    QObject::connect(&p.records(), &VerbCollection::removed, [&removed](int number) { removed << number; });
    recordScroll(*p.frame)->setValue(record);
    p.boxes.answers = {yes};
    trigger(*p.frame, QStringLiteral("mnuED"));

    QCOMPARE(p.boxes.shown, QStringList{question});
    // The expected file is put together from whole records of 1060 bytes: {1, 3} gives bytes 0 to
    // 1059 and 2120 to 3179, with no gap where record 2 was.
    QByteArray expected;
    for (const int n : left)
        expected += threeVerbs().mid((n - 1) * 1060, 1060);
    QCOMPARE(p.fileBytes(), expected);
    QCOMPARE(removed, yes ? QList<int>{record} : QList<int>{});
    QCOMPARE(p.label(), label);
    QCOMPARE(recordScroll(*p.frame)->maximum(), int(left.size()));
    // Turns the label back into an original number: with {1, 3} left and label 2 it is 3, so the
    // card must show partire.
    const int shown = left.at(label.toInt() - 1);
    QCOMPARE(p.field(0)->text(), FieldCodec::decode(threeVerbs().mid((shown - 1) * 1060, 20)).trimmed());
    const QList<QStringList> rows = gridRows(p.table());
    // The grid has two rows besides the records. Row 0 comes before them, so the loop starts at 1
    // and row r holds record r.
    QCOMPARE(rows.size(), left.size() + 2);
    for (int r = 1; r <= int(left.size()); ++r) {
        QCOMPARE(rows[r].value(0), RecordController::numberColumnText(r));
        QCOMPARE(rows[r].value(1).trimmed(),
                 FieldCodec::decode(threeVerbs().mid((left[r - 1] - 1) * 1060, 20)).trimmed());
    }

    // 削除を元に戻す (Ctrl+Shift+Z) brings it back at its number, on the card.
    auto* undo = p.frame->findChild<QAction*>(QStringLiteral("mnuER"));
    QVERIFY(undo);
    // The command is available just when there is a deletion to take back, so the row answered
    // with いいえ ends here.
    QCOMPARE(undo->isEnabled(), yes);
    if (!yes)
        return;
    const QString infinitive = FieldCodec::decode(threeVerbs().mid((record - 1) * 1060, 20)).trimmed();
    auto* status = p.frame->findChild<QLabel*>(QStringLiteral("lblStatus"));
    QVERIFY(status);
    QCOMPARE(status->text(), QStringLiteral("「%1」を削除しました（元に戻せます）").arg(infinitive));
    p.card().activate();
    // The key goes to a card field, so the menu's shortcut must win over a line edit's own redo,
    // which uses the same keys on some platforms.
    QTest::keyClick(p.field(0), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // The record returns to its old place, not to the end: the file equals the original byte for
    // byte.
    QCOMPARE(p.fileBytes(), threeVerbs());
    QCOMPARE(p.label(), QString::number(record));
    QCOMPARE(p.field(0)->text(), infinitive);
    QCOMPARE(recordScroll(*p.frame)->maximum(), 3);
    const QList<QStringList> back = gridRows(p.table());
    QCOMPARE(back.size(), 5);
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(back[r].value(0), RecordController::numberColumnText(r));
        QCOMPARE(back[r].value(1).trimmed(), FieldCodec::decode(threeVerbs().mid((r - 1) * 1060, 20)).trimmed());
    }
    // The one deletion has been taken back, so there is nothing left to restore.
    QVERIFY(!undo->isEnabled());
}

void TestMainWindow::saveStaysOnTheCard()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().activate();
    recordScroll(*p.frame)->setValue(2);
    p.field(1)->setFocus();
    // With the old text selected, the first key replaces it; otherwise the new one would be added
    // to it.
    p.field(1)->selectAll();
    QTest::keyClicks(p.field(1), QStringLiteral("creduto!"));
    QTest::keyClick(p.field(1), Qt::Key_S, Qt::ControlModifier);

    // Record 2 starts at byte 1060, and its field 1 lies 20 bytes further on.
    QCOMPARE(p.fileBytes().mid(1060 + 20, 20), QByteArray("creduto!").leftJustified(20, ' '));
    QCOMPARE(p.label(), QStringLiteral("2"));
    QCOMPARE(p.field(1)->text(), QStringLiteral("creduto!"));
    // Saving must not move the keyboard, so the user can type on in the same field.
    QCOMPARE(QApplication::focusWidget(), p.field(1));
    QVERIFY(!p.controller().hasUnsavedEdits());
    QVERIFY(p.boxes.shown.isEmpty());
    auto* status = p.frame->findChild<QLabel*>(QStringLiteral("lblStatus"));
    QVERIFY(status);
    QCOMPARE(status->text(), QStringLiteral("保存しました"));
    // For a few seconds only.
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString(), MainWindow::StatusMilliseconds + 2000);
}

void TestMainWindow::totalBesideTheRecordLabel()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    auto* total = p.frame->findChild<QLabel*>(QStringLiteral("lblRecordTotal"));
    QVERIFY(total);
    QCOMPARE(total->text(), QStringLiteral("全 3 件"));
    QCOMPARE(p.label(), QStringLiteral("1"));
    // A new verb is counted once it is stored.
    trigger(*p.frame, QStringLiteral("mnuIC"));
    // The label already says 4 for the new card while the total still says 3, because it counts
    // stored records.
    QCOMPARE(total->text(), QStringLiteral("全 3 件"));
    QCOMPARE(p.label(), QStringLiteral("4"));
    p.field(0)->setText(QStringLiteral("amare"));
    trigger(*p.frame, QStringLiteral("mnuFS"));
    QCOMPARE(total->text(), QStringLiteral("全 4 件"));
}

// An empty file: nothing is stored yet, and the empty infinitive's field tells what Ctrl+R does.
void TestMainWindow::emptyFileCountsNoneAndHintsAtTheFill()
{
    Program p;
    p.boxes.answers.push_back(true);
    QVERIFY(p.start());
    auto* total = p.frame->findChild<QLabel*>(QStringLiteral("lblRecordTotal"));
    // The total says 0 while the label says 1, the number the first verb will get.
    QCOMPARE(total->text(), QStringLiteral("全 0 件"));
    QCOMPARE(p.label(), QStringLiteral("1"));
    auto* status = p.frame->findChild<QLabel*>(QStringLiteral("lblStatus"));
    // The hint comes when the infinitive's field receives the focus. Setting the focus on a field
    // that has it already does nothing, so it goes to field 1 first, and the test waits until it
    // is there.
    p.field(1)->setFocus();
    QTRY_VERIFY(p.field(1)->hasFocus());
    p.field(0)->setFocus();
    QTRY_COMPARE(status->text(), QStringLiteral("不定法を入力して Ctrl+R で活用を入力"));
    QVERIFY(status->isVisible());
}

// A status text has the status strip's room right of the total: it covers no control and no window.
void TestMainWindow::statusTextCoversNothing()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    trigger(*p.frame, QStringLiteral("mnuFS"));
    auto* status = p.frame->findChild<QLabel*>(QStringLiteral("lblStatus"));
    QCOMPARE(status->text(), QStringLiteral("保存しました"));
    QVERIFY(status->isVisible());
    QWidget* strip = p.frame->findChild<QWidget*>(QStringLiteral("Picture2"));
    QVERIFY(strip->isAncestorOf(status));
    // The status label and the controls can have different parents. Their rectangles are all
    // mapped to the frame's coordinates, or comparing them would mean nothing.
    const QRect placed(status->mapTo(p.frame.get(), QPoint(0, 0)), status->size());
    QVERIFY(QRect(strip->mapTo(p.frame.get(), QPoint(0, 0)), strip->size()).contains(placed));
    // The record's number, scroll bar and total and the reviews label share the window with the
    // text; none of their rectangles may touch it.
    for (const char* name : {"lblRecordNumber", "hsbRecordNumber", "lblRecordTotal", "lblReviewsDue"}) {
        auto* control = p.frame->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY(!QRect(control->mapTo(p.frame.get(), QPoint(0, 0)), control->size()).intersects(placed));
    }
    // The label must be at least as wide as its text, or the message would avoid the controls by
    // being cut off.
    QVERIFY(status->width() >= status->fontMetrics().horizontalAdvance(status->text()));
}

void TestMainWindow::ctrlNPutsTheKeyboardInTheInfinitive()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().activate();
    // The keyboard starts in a field far from the infinitive, so the focus at the end must come
    // from the command.
    p.field(30)->setFocus();
    QTest::keyClick(p.field(30), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(p.label(), QStringLiteral("4"));
    QCOMPARE(QApplication::focusWidget(), p.field(0));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
