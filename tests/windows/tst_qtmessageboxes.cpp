#include "messages.h"
#include "qtmessageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    QStringList buttons;
    QString defaultButton;
};

// Looks at the box once it is up, then presses the button with the given role.
void answerWhenShown(Seen& seen, QMessageBox::StandardButton answer)
{
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        seen.buttons.sort();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->button(answer)->click();
    });
}

} // namespace

class TestQtMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    void informHasOnlyOk();
    void askAnswersYesOnlyForYes_data();
    void askAnswersYesOnlyForYes();
};

void TestQtMessageBoxes::informHasOnlyOk()
{
    QtMessageBoxes boxes;
    Seen seen;
    answerWhenShown(seen, QMessageBox::Ok);
    boxes.inform(Messages::FirstRecord);
    QCOMPARE(seen.title, QStringLiteral("Quindara"));
    QCOMPARE(seen.text, QStringLiteral("先頭のデータです"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons.size(), 1);
    QCOMPARE(seen.defaultButton, seen.buttons.first());
}

void TestQtMessageBoxes::askAnswersYesOnlyForYes_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestQtMessageBoxes::askAnswersYesOnlyForYes()
{
    QFETCH(int, answer);
    QFETCH(bool, yes);
    QtMessageBoxes boxes;
    Seen seen;
    answerWhenShown(seen, QMessageBox::StandardButton(answer));
    QCOMPARE(boxes.ask(Messages::AddTable), yes);
    QCOMPARE(seen.title, QStringLiteral("Quindara"));
    QCOMPARE(seen.text, QStringLiteral("新しく活用表を追加します"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons.size(), 2);
    // The first button, Yes, is the default.
    QMessageBox reference;
    reference.setStandardButtons(QMessageBox::Yes);
    QCOMPARE(seen.defaultButton, reference.button(QMessageBox::Yes)->text());
}

QTEST_MAIN(TestQtMessageBoxes)
#include "tst_qtmessageboxes.moc"
