// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "practice.h"
#include "practicewindow.h"
#include "typing.h"

#include <QCheckBox>
#include <QRegularExpression>

// The compound tenses in the practice: off for a new record and switched on on the start page, the passato
// prossimo of a verb with essere judged with either gender, and an edited participle or auxiliary starting the
// derived forms again.

namespace {

// The compound groups take the numbers from StoredCount up to Count, after the groups of stored
// forms. The same number names the check box (chkGroup_N) and selects the learned states in the
// store.
constexpr int PresentPerfect = PracticeGroup::StoredCount;
constexpr int Pluperfect = PracticeGroup::StoredCount + 1;

// Cuts at each single space, so the position of a word is its field number: 1 is the past
// participle, 2 the present participle, 3 the auxiliary. A doubled space would give an empty word
// and shift the fields after it.
QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

// partire, with essere, then parlare, with avere.
QByteArray twoVerbs()
{
    return recordBytes(words("partire partito partente essere partendo "
                             "parto parti parte partiamo partite partono")) +
           recordBytes(words("parlare parlato parlante avere parlando "
                             "parlo parli parla parliamo parlate parlano"));
}

PracticeWindow* practiceWindow(Program& p)
{
    return p.frame->practiceWindow();
}

// The callers use the result without a null check, so the practice window must be open and the
// group must have a box.
QCheckBox* groupBox(Program& p, int group)
{
    return practiceWindow(p)->findChild<QCheckBox*>(QStringLiteral("chkGroup_%1").arg(group));
}

// A missing label comes back as "no lblVerb" or the like, so the comparison fails with the label's
// name in its message instead of reading through a null pointer.
QString text(Program& p, const QString& name)
{
    auto* label = practiceWindow(p)->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("no %1").arg(name);
}

// Works on a copy because remove() changes the string in place. "<b>○</b>" becomes "○".
QString plain(const QString& html)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return QString(html).remove(tags);
}

// Sets every box, not just the wanted ones, so that groups ticked by default are cleared as well.
void chooseGroups(Program& p, std::initializer_list<int> groups)
{
    for (int g = 0; g < PracticeGroup::Count; ++g)
        groupBox(p, g)->setChecked(std::find(groups.begin(), groups.end(), g) != groups.end());
}

// Return follows each answer, and the verdicts are read afterwards with no further click. Each
// field is looked up only when its turn comes.
void answer(Program& p, const QStringList& typed)
{
    for (int i = 0; i < typed.size(); ++i) {
        QLineEdit* field = practiceWindow(p)->answerField(i);
        typeInto(field, typed[i]);
        QTest::keyClick(field, Qt::Key_Return);
    }
}

// Opens the practice with partire's passato prossimo alone and answers it so.
void answerPresentPerfect(Program& p, const QStringList& typed)
{
    trigger(*p.frame, QStringLiteral("mnuVL"));
    chooseGroups(p, {PresentPerfect});
    click(*practiceWindow(p), QStringLiteral("cmdStart"));
    // A failure here returns from this helper alone. No answers are typed then, but the calling
    // test goes on.
    QCOMPARE(practiceWindow(p)->page(), PracticeWindow::Page::Question);
    answer(p, typed);
}

QList<int> stateItems(Program& p, int group)
{
    QList<PracticeStore::FormState> states;
    // The key is record 1 and the group. A failed read gives {-1}, which matches neither an empty
    // group nor six learned forms.
    if (!p.frame->practice().store().states({1, group}, &states))
        return {-1};
    QList<int> items;
    for (const PracticeStore::FormState& s : states)
        items << s.item;
    return items;
}

} // namespace

class TestCompoundPractice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { makeLexiconTable(); }
    void offUntilSwitchedOnAndKept();
    void presentPerfectWithEitherGender();
    void editedPartStartsTheDerivedFormsAgain_data();
    void editedPartStartsTheDerivedFormsAgain();
};

void TestCompoundPractice::offUntilSwitchedOnAndKept()
{
    Program p;
    QVERIFY(p.start(twoVerbs()));
    trigger(*p.frame, QStringLiteral("mnuVL"));
    for (int g = PracticeGroup::StoredCount; g < PracticeGroup::Count; ++g) {
        QVERIFY(groupBox(p, g)->isVisible());
        QVERIFY(!groupBox(p, g)->isChecked());
    }
    QCOMPARE(groupBox(p, Pluperfect)->text(), QStringLiteral("直説法（大過去）"));
    // Each verb's present and principal parts.
    QCOMPARE(practiceWindow(p)->dueLabel()->text(), QStringLiteral("復習 0 件・新しい活用 4 件"));
    // The count follows the tick at once: two verbs with three groups each make 6, where two
    // groups each made 4.
    groupBox(p, PresentPerfect)->setChecked(true);
    QCOMPARE(practiceWindow(p)->dueLabel()->text(), QStringLiteral("復習 0 件・新しい活用 6 件"));
    p.frame->close();
    p.frame.reset();

    // No records are passed this time, so the 6 below needs both the verbs and the tick to have
    // outlived the first frame.
    QVERIFY(p.start(QByteArray(), false));
    trigger(*p.frame, QStringLiteral("mnuVL"));
    QVERIFY(groupBox(p, PresentPerfect)->isChecked());
    QVERIFY(!groupBox(p, Pluperfect)->isChecked());
    QCOMPARE(practiceWindow(p)->dueLabel()->text(), QStringLiteral("復習 0 件・新しい活用 6 件"));
}

void TestCompoundPractice::presentPerfectWithEitherGender()
{
    Program p;
    QVERIFY(p.start(twoVerbs()));
    // In order: feminine, masculine, a missing accent, a singular participle with a plural
    // subject, another tense's form, and a capital with a doubled space, which still counts as
    // right.
    answerPresentPerfect(p, {QStringLiteral("sono partita"), QStringLiteral("sei partito"), QStringLiteral("e partita"),
                             QStringLiteral("siamo partito"), QStringLiteral("eravate partiti"),
                             QStringLiteral("Sono  partite")});
    QCOMPARE(text(p, QStringLiteral("lblVerb")), QStringLiteral("partire"));
    QCOMPARE(text(p, QStringLiteral("lblHeading")), QStringLiteral("直説法（近過去）"));
    const QStringList marks{"○", "○", "△ è partito/a", "× siamo partiti/e", "× siete partiti/e", "○"};
    const QStringList notes{"", "", "アクセントに注意", "", "直説法（大過去） voi の形です", ""};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(plain(text(p, QStringLiteral("lblVerdict_%1").arg(i))), marks[i]);
        QCOMPARE(text(p, QStringLiteral("lblNote_%1").arg(i)), notes[i]);
    }
    // Their memory is their own, learned from the form shown.
    QList<PracticeStore::FormState> states;
    QVERIFY(p.frame->practice().store().states({1, PresentPerfect}, &states));
    QCOMPARE(states.size(), 6);
    // Items of compound forms are numbered on from the record's own fields, so the first, io, is
    // FieldCount itself.
    QCOMPARE(states.value(0).item, VerbRecord::FieldCount);
    // The typed answer was "sono partita", but what is kept is the form with both endings.
    QCOMPARE(states.value(0).expected, QStringLiteral("sono partito/a"));
    QCOMPARE(stateItems(p, 0), QList<int>{});
}

void TestCompoundPractice::editedPartStartsTheDerivedFormsAgain_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("startsAgain");

    // Participle and auxiliary are parts of every compound form, so changing either outdates all
    // six. The present participle is in none of them, and its row expects the learned items to
    // stay.
    QTest::newRow("the participle") << 1 << "partitto" << true;
    QTest::newRow("the auxiliary") << 3 << "avere/essere" << true;
    QTest::newRow("the present participle") << 2 << "partenti" << false;
}

void TestCompoundPractice::editedPartStartsTheDerivedFormsAgain()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, startsAgain);

    Program p;
    QVERIFY(p.start(twoVerbs()));
    answerPresentPerfect(
        p, QString::fromUtf8("sono partito|sei partita|è partito|siamo partite|siete partiti|sono partiti")
               .split(QLatin1Char('|')));
    const QList<int> learned = stateItems(p, PresentPerfect);
    // Without this, the row that expects no change could pass by comparing two empty lists.
    QCOMPARE(learned.size(), 6);

    // Edited on the card and saved by the move to the next record.
    trigger(*p.frame, QStringLiteral("mnuVC"));
    // The edit has to land on record 1, since that is the record stateItems reads.
    QCOMPARE(p.controller().currentRecord(), 1);
    typeInto(p.field(field), typed);
    click(p.card(), QStringLiteral("cmdSelectCard_2"));
    QCOMPARE(p.controller().currentRecord(), 2);
    QCOMPARE(stateItems(p, PresentPerfect), startsAgain ? QList<int>{} : learned);
}

QTEST_MAIN(TestCompoundPractice)
#include "tst_compoundpractice.moc"
