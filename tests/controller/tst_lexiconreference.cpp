// SPDX-License-Identifier: GPL-2.0-or-later
#include "lexiconreference.h"
#include "practicetexts.h"
#include "sharedlexicon.h"
#include "verbrecord.h"

#include <QTest>

#include <map>

// The lexicon's word on a card's forms, as the practice judges them with it.

namespace {

using Fields = FormJudge::Fields;

// Persons are counted from 1 to 6 as in grammar, slots from 0: person 6 of a tense is its slot 5.
int form(VerbRecord::Tense tense, int person)
{
    return VerbRecord::formField(tense, person - 1);
}

// Fields that are not named are filled with blanks at full width, as a stored card has them, and
// not left as null strings. The map's keys index the fields unchecked, so they must be valid field
// numbers.
Fields card(const std::map<int, QString>& texts)
{
    Fields fields;
    for (auto& f : fields)
        f = VerbRecord::fixedWidth(QString());
    for (const auto& [field, text] : texts)
        fields[size_t(field)] = VerbRecord::fixedWidth(text);
    return fields;
}

} // namespace

// Rows of one typed answer each go through FormJudge::judge() with a card of parlare and a
// reference taken from the lexicon. The verdict is compared directly, the other two results as the
// wording PracticeTexts makes of them, so a change of that wording has to be made in the rows too.
class TestLexiconReference : public QObject {
    Q_OBJECT

private slots:
    void judgedWithTheLexicon_data();
    void judgedWithTheLexicon();
};

void TestLexiconReference::judgedWithTheLexicon_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<FormJudge::Verdict>("verdict");
    QTest::addColumn<QString>("otherPlaces");
    QTest::addColumn<QString>("note");

    using V = FormJudge::Verdict;
    // The loro form of the remote past is the one place where the card and the lexicon disagree,
    // so both rows about the slip ask for it.
    const int past6 = form(VerbRecord::Tense::RemotePast, 6);
    QTest::newRow("the card's form") << form(VerbRecord::Tense::IndicativePresent, 1) << "parlo" << V::Right << ""
                                     << "";
    QTest::newRow("the lexicon's form where the card has a slip") << past6 << "parlarono" << V::Right << ""
                                                                  << "カードでは parlorono、辞書では parlarono";
    // The card's own text still counts as right, even though the lexicon differs. The note then
    // names just the lexicon's form, while the row before names both.
    QTest::newRow("the card's slip, with the lexicon's form told") << past6 << "parlorono" << V::Right << ""
                                                                   << "辞書では parlarono";
    // The card is given a present and a remote past but no future, so the place told for "parlerò"
    // can come from the lexicon alone.
    QTest::newRow("a form the card lacks, from the lexicon")
        << form(VerbRecord::Tense::IndicativePresent, 1) << "parlerò" << V::Wrong << "直説法（未来） io の形です"
        << "";
    // The reference is made for parlare, so a form of cantare matches nothing in it and the text
    // about other places stays empty.
    QTest::newRow("another verb's form tells no place")
        << form(VerbRecord::Tense::IndicativePresent, 1) << "canto" << V::Wrong << ""
        << "";
}

// The reference made from Apertium's lexicon, on a card of parlare with no future and a slip in the remote past.
void TestLexiconReference::judgedWithTheLexicon()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(FormJudge::Verdict, verdict);
    QFETCH(QString, otherPlaces);
    QFETCH(QString, note);

    // The function runs once per row; a static lexicon is made on the first run and kept for the
    // later ones.
    static SharedLexicon lexicon;
    if (!lexicon.isAvailable())
        QSKIP("Apertium's Italian lexicon is not installed");
    Fields parlare = card({{0, QStringLiteral("parlare")}});
    const QStringList present{"parlo", "parli", "parla", "parliamo", "parlate", "parlano"};
    // "parlorono" is misspelt on purpose: with the right form here, the two rows about the slip
    // would have no disagreement to report.
    const QStringList past{"parlai", "parlasti", "parlò", "parlammo", "parlaste", "parlorono"};
    // p is a person from 1 to 6. form() takes it as it is, while the two lists need p - 1.
    for (int p = 1; p <= 6; ++p) {
        parlare[size_t(form(VerbRecord::Tense::IndicativePresent, p))] = VerbRecord::fixedWidth(present[p - 1]);
        parlare[size_t(form(VerbRecord::Tense::RemotePast, p))] = VerbRecord::fixedWidth(past[p - 1]);
    }
    const FormJudge::Judgement judgement =
        FormJudge::judge(parlare, field, typed, LexiconReference::of(lexicon, QStringLiteral("parlare")));
    QCOMPARE(judgement.verdict, verdict);
    QCOMPARE(PracticeTexts::otherPlaces(judgement.otherPlaces), otherPlaces);
    QCOMPARE(PracticeTexts::disagreement(judgement), note);
}

QTEST_GUILESS_MAIN(TestLexiconReference)
#include "tst_lexiconreference.moc"
