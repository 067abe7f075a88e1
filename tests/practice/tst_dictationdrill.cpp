// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictationdrill.h"
#include "drills.h"
#include "itemcatalogue.h"
#include "typedrecalldrill.h"

#include <QTest>

// The dictation drill beside the typed one on the same answers: the ear's accent slip is wrong, the rest is judged
// alike, and both ask what the card fills.

namespace {

using Fields = Drill::Fields;

// Persons count from 0 here, so 0 is io and 2 is lui/lei: Past3 is the field that holds parlò.
const int Present1 = VerbRecord::formField(VerbRecord::Tense::IndicativePresent, 0);
const int Past3 = VerbRecord::formField(VerbRecord::Tense::RemotePast, 2);

// Builds a card that is filled only in the infinitive, the present and one remote past form. The
// gaps matter as much as the forms, because asksWhatTheCardFills() counts on the remote past
// having a single answer.
Fields parlare()
{
    Fields fields;
    // Each field first gets the padded blank, so a field not set below reads as an empty field of
    // the card and not as a default-constructed one.
    for (auto& f : fields)
        f = VerbRecord::fixedWidth(QString());
    fields[0] = VerbRecord::fixedWidth(QStringLiteral("parlare"));
    const QStringList present = QStringLiteral("parlo parli parla parliamo parlate parlano").split(' ');
    for (int p = 0; p < present.size(); ++p)
        fields[size_t(VerbRecord::formField(VerbRecord::Tense::IndicativePresent, p))] =
            VerbRecord::fixedWidth(present[p]);
    fields[size_t(Past3)] = VerbRecord::fixedWidth(QString::fromUtf8("parlò"));
    return fields;
}

} // namespace

class TestDictationDrill : public QObject {
    Q_OBJECT

private slots:
    void judgedAsTypedButForAccents_data();
    void judgedAsTypedButForAccents();
    void asksWhatTheCardFills();
};

void TestDictationDrill::judgedAsTypedButForAccents_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<FormJudge::Verdict>("typedVerdict");
    QTest::addColumn<FormJudge::Verdict>("heardVerdict");
    QTest::addColumn<FsrsScheduler::Grade>("heardGrade");

    using V = FormJudge::Verdict;
    using G = FsrsScheduler::Grade;
    QTest::newRow("the form heard") << Past3 << QString::fromUtf8("parlò") << V::Right << V::Right << G::Good;
    QTest::newRow("case and spaces do not count")
        << Past3 << QString::fromUtf8(" Parlò ") << V::Right << V::Right << G::Good;
    // Another form of the verb is wrong in both; the accent typed the keyboard's way is a slip only to the eye.
    QTest::newRow("parlo for parlò is another word to the ear")
        << Past3 << QStringLiteral("parlo") << V::Wrong << V::Wrong << G::Again;
    QTest::newRow("an accent where none is heard")
        << Present1 << QString::fromUtf8("parlò") << V::Wrong << V::Wrong << G::Again;
    // This is the one row whose two verdicts differ. The typed drill calls parlo' an accent slip,
    // while dictation calls it wrong, so the grade drops to Again.
    QTest::newRow("the accent as an apostrophe is not heard")
        << Past3 << QStringLiteral("parlo'") << V::Accent << V::Wrong << G::Again;
    QTest::newRow("another form") << Present1 << QStringLiteral("parla") << V::Wrong << V::Wrong << G::Again;
    QTest::newRow("nothing typed") << Present1 << QString() << V::Empty << V::Empty << G::Again;
}

// Runs one row through both drills on the same card, field and text, so a difference in verdict
// can come only from the drill.
void TestDictationDrill::judgedAsTypedButForAccents()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(FormJudge::Verdict, typedVerdict);
    QFETCH(FormJudge::Verdict, heardVerdict);
    QFETCH(FsrsScheduler::Grade, heardGrade);

    const Fields card = parlare();
    QCOMPARE(Drills::typedRecall().judge(card, field, typed, {}).verdict, typedVerdict);
    const FormJudge::Judgement heard = Drills::dictation().judge(card, field, typed, {});
    QCOMPARE(heard.verdict, heardVerdict);
    QCOMPARE(heard.grade(), heardGrade);
    // The expected text is checked on wrong and empty rows too, since the learner must be shown
    // the card's form there as well.
    QCOMPARE(heard.expected, ItemCatalogue::form(card, field));
}

void TestDictationDrill::asksWhatTheCardFills()
{
    const Fields card = parlare();
    QCOMPARE(Drills::dictation().id(), Drills::Dictation);
    QVERIFY(Drills::dictation().id() != Drills::typedRecall().id());
    const int remotePast = int(VerbRecord::Tense::RemotePast);
    // The card fills only lui/lei in the remote past, so the list is that one field and not six
    // persons.
    QCOMPARE(Drills::dictation().asked(card, remotePast), QList<int>{Past3});
    // Here the typed drill is the yardstick: the same fields must come back in the same order.
    QCOMPARE(Drills::dictation().asked(card, 0), Drills::typedRecall().asked(card, 0));
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestDictationDrill)
#include "tst_dictationdrill.moc"
