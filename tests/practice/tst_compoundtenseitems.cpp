// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicefixture.h"

#include "compoundtenseitems.h"
#include "formjudge.h"
#include "practicecards.h"
#include "practicetexts.h"

#include <QTemporaryDir>
#include <QTest>

// The compound tenses as items of the practice, from a source that stands in for the lexicon's assembly: their
// numbers after the stored ones, the groups a card has, the judging of both words, and a state that starts again
// when the participle or the auxiliary it was made from changes.

namespace {

using Fields = PracticeFixture::Fields;
using Form = CompoundTenseItems::Form;

// Checks how compound tenses join the practice when their forms are assembled from a card's
// participle and auxiliary instead of being read from its fields. The source is shared by the
// whole process: init() installs assemble() and names() before each test and data row, and some
// tests then replace it. From there the tests go through the catalogue, the group masks, the judge
// and the store, each of which depends on that source for these items. The cards carry just an
// infinitive, a participle and an auxiliary, so the principal parts are the only stored group they
// fill.
constexpr int Participle = 1;
constexpr int Auxiliary = 3;
constexpr int PresentPerfect = CompoundTenseItems::FirstGroup;

// The item number of a person's slot in a compound tense, both counted from 0. With the first item
// at 53 and six slots to a tense, item(1, 3) is 53 + 6 + 3 = 62.
int item(int tense, int slot)
{
    return CompoundTenseItems::FirstItem + tense * VerbRecord::SlotCount + slot;
}

QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

// The passato prossimo and trapassato prossimo as a grammar makes them, the other tenses left empty: "essere",
// "avere" or both; nothing for any other auxiliary.
QList<Form> assemble(const QString&, const QString& auxiliary, const QString& participle)
{
    const QStringList names = auxiliary.split(QLatin1Char('/'));
    // One unknown name rejects the whole auxiliary. An empty auxiliary splits into one empty name
    // and is rejected here too, so the lookup by name further down always succeeds.
    if (names.isEmpty() || !std::all_of(names.cbegin(), names.cend(), [](const QString& n) {
            return n == QLatin1String("avere") || n == QLatin1String("essere");
        }))
        return {};
    // Without its last letter the participle can take the endings for gender and number: "andato"
    // gives "andat".
    const QString stem = participle.chopped(1);
    const std::map<QString, std::array<QStringList, 2>> forms{
        {QStringLiteral("avere"),
         {words("ho hai ha abbiamo avete hanno"), words("avevo avevi aveva avevamo avevate avevano")}},
        {QStringLiteral("essere"), {words("sono sei è siamo siete sono"), words("ero eri era eravamo eravate erano")}}};
    // Only the first two tenses are filled, 12 places; the others keep an empty form, which one of
    // the tests relies on.
    QList<Form> places(CompoundTenseItems::ItemCount);
    for (int tense = 0; tense < 2; ++tense) {
        for (int slot = 0; slot < VerbRecord::SlotCount; ++slot) {
            Form& place = places[tense * VerbRecord::SlotCount + slot];
            QStringList shown;
            for (const QString& name : names) {
                const QString word = forms.at(name)[size_t(tense)][slot];
                if (name == QLatin1String("avere")) {
                    // With avere the participle does not change, so there is one accepted answer
                    // and it equals the text shown.
                    shown << word + QLatin1Char(' ') + participle;
                    place.accepted << shown.last();
                } else {
                    // Slots 3 to 5 are the plural persons. With essere the text shown joins both
                    // endings, as in "siamo andati/e", while the accepted answers are the two full
                    // forms "siamo andati" and "siamo andate".
                    const bool plural = slot >= 3;
                    shown << word + QLatin1Char(' ') + stem + (plural ? QStringLiteral("i/e") : QStringLiteral("o/a"));
                    place.accepted << word + QLatin1Char(' ') + stem + (plural ? u'i' : u'o')
                                   << word + QLatin1Char(' ') + stem + (plural ? u'e' : u'a');
                }
            }
            // For "avere/essere" and "andato" the second person reads "hai andato / sei andato/a",
            // with three accepted answers behind it.
            place.shown = shown.join(QStringLiteral(" / "));
        }
    }
    return places;
}

// Says whether a verb has compound tenses by its auxiliary alone: "-o" merely takes the
// participle's place, so a missing participle has to be noticed elsewhere.
bool names(const QString& infinitive, const QString& auxiliary)
{
    return !assemble(infinitive, auxiliary, QStringLiteral("-o")).isEmpty();
}

// How often the compound tenses asked whether a verb has them.
int namesAsked = 0;

// Stands in for names() where a test must know how often it was asked; the answer is the same.
bool countedNames(const QString& infinitive, const QString& auxiliary)
{
    ++namesAsked;
    return names(infinitive, auxiliary);
}

Fields verb(const char* infinitive, const char* participle, const char* auxiliary)
{
    return PracticeFixture::card({{0, QString::fromUtf8(infinitive)},
                                  {Participle, QString::fromUtf8(participle)},
                                  {Auxiliary, QString::fromUtf8(auxiliary)}});
}

// The same card as one run of bytes, field after field at fixed width, for the overload of
// filledGroups() that reads a raw record.
QByteArray bytesOf(const Fields& fields)
{
    QByteArray bytes;
    for (const QString& f : fields)
        bytes += VerbRecord::fixedWidth(f).toLatin1();
    return bytes;
}

} // namespace

class TestCompoundTenseItems : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well, so a row that removes or replaces the
    // source does not affect the next one.
    void init() { CompoundTenseItems::setSource({assemble, names}); }
    void cleanupTestCase() { CompoundTenseItems::setSource({}); }
    void numberedAfterTheStoredOnes();
    void groupsOfACard_data();
    void groupsOfACard();
    void onlyTheWantedGroups_data();
    void onlyTheWantedGroups();
    void judgedOnBothWords_data();
    void judgedOnBothWords();
    void editedPartStartsTheStateAgain_data();
    void editedPartStartsTheStateAgain();
};

void TestCompoundTenseItems::numberedAfterTheStoredOnes()
{
    QCOMPARE(ItemCatalogue::items(PresentPerfect), (QList<int>{53, 54, 55, 56, 57, 58}));
    // Item 94 is the last: 53 stored items and 42 compound ones, seven tenses of six, are numbered
    // 0 to 94. The number after it belongs to no group and gives -1.
    QCOMPARE(ItemCatalogue::groupOf(94), PracticeGroup::Count - 1);
    QCOMPARE(ItemCatalogue::groupOf(95), -1);
    QCOMPARE(PracticeTexts::heading(PresentPerfect), QStringLiteral("直説法（近過去）"));
    QCOMPARE(PracticeTexts::heading(PracticeGroup::Count - 1), QStringLiteral("条件法（過去）"));
    QCOMPARE(PracticeTexts::label(item(1, 3)), QStringLiteral("noi"));
    const Fields andare = verb("andare", "andato", "essere");
    QCOMPARE(ItemCatalogue::form(andare, item(0, 3)), QStringLiteral("siamo andati/e"));
    QCOMPARE(ItemCatalogue::accepted(andare, item(0, 0)), (QStringList{"sono andato", "sono andata"}));
    // The third compound tense is one that assemble() leaves empty, so the verb has the tenses but
    // nothing to ask in this one.
    QCOMPARE(ItemCatalogue::filledItems(andare, PresentPerfect + 2), QList<int>{});
}

void TestCompoundTenseItems::groupsOfACard_data()
{
    QTest::addColumn<Fields>("card");
    QTest::addColumn<bool>("source");
    QTest::addColumn<quint32>("compound");

    // The whole compound mask is expected although assemble() fills only two tenses: the mask
    // follows the yes or no of names(), not the assembled forms.
    QTest::newRow("essere") << verb("andare", "andato", "essere") << true << PracticeGroup::CompoundGroups;
    QTest::newRow("both auxiliaries") << verb("correre", "corso", "avere/essere") << true
                                      << PracticeGroup::CompoundGroups;
    // The auxiliary alone would do for names(), so this row shows that an empty participle also
    // rules the compound groups out.
    QTest::newRow("no participle") << verb("andare", "", "essere") << true << 0u;
    QTest::newRow("an unknown auxiliary") << verb("andare", "andato", "stare") << true << 0u;
    QTest::newRow("without a source") << verb("andare", "andato", "essere") << false << 0u;
}

void TestCompoundTenseItems::groupsOfACard()
{
    QFETCH(Fields, card);
    QFETCH(bool, source);
    QFETCH(quint32, compound);
    if (!source)
        CompoundTenseItems::setSource({});
    const quint32 principal = 1u << PracticeGroup::PrincipalParts;
    QCOMPARE(PracticeCards::filledGroups(card), principal | compound);
    // The card's texts and the raw bytes must give the same mask, so a change to one overload
    // needs the same change in the other.
    QCOMPARE(PracticeCards::filledGroups(bytesOf(card).constData()), principal | compound);
}

void TestCompoundTenseItems::onlyTheWantedGroups_data()
{
    QTest::addColumn<quint32>("wanted");
    QTest::addColumn<quint32>("found");
    QTest::addColumn<int>("asked");

    const quint32 principal = 1u << PracticeGroup::PrincipalParts;
    const quint32 stored = (1u << PracticeGroup::StoredCount) - 1;
    // One question is enough for all the compound tenses together, not one for each.
    QTest::newRow("every group") << PracticeCards::EveryGroup << (principal | PracticeGroup::CompoundGroups) << 1;
    QTest::newRow("the stored groups: the lexicon is not asked") << stored << principal << 0;
    QTest::newRow("one compound tense") << (1u << PracticeGroup::StoredCount) << (1u << PracticeGroup::StoredCount)
                                        << 1;
    // Bit 0 is the present. The principal parts are filled but not wanted, so they must not appear
    // in the result.
    QTest::newRow("the present only, which is empty") << 1u << 0u << 0;
}

void TestCompoundTenseItems::onlyTheWantedGroups()
{
    QFETCH(quint32, wanted);
    QFETCH(quint32, found);
    QFETCH(int, asked);
    CompoundTenseItems::setSource({assemble, countedNames});
    // The counter outlives a data row, so it starts again here, after the counting source has
    // replaced the one from init().
    namesAsked = 0;
    const QByteArray bytes = bytesOf(verb("andare", "andato", "essere"));
    QCOMPARE(PracticeCards::filledGroups(bytes.constData(), wanted), found);
    QCOMPARE(namesAsked, asked);
}

void TestCompoundTenseItems::judgedOnBothWords_data()
{
    QTest::addColumn<QString>("auxiliary");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<FormJudge::Verdict>("verdict");
    QTest::addColumn<QList<int>>("otherPlaces");

    using V = FormJudge::Verdict;
    QTest::newRow("essere, masculine") << "essere" << item(0, 0) << "sono andato" << V::Right << QList<int>{};
    // The capital letter and the doubled space do not count against the answer.
    QTest::newRow("essere, feminine") << "essere" << item(0, 0) << "Sono  andata" << V::Right << QList<int>{};
    // The answer is wrong for io but right for loro, so item 58 is named as its other place.
    QTest::newRow("essere, a plural for io")
        << "essere" << item(0, 0) << "sono andati" << V::Wrong << QList<int>{item(0, 5)};
    // No person takes "siamo" with a singular participle, so there is no other place to name.
    QTest::newRow("essere, a singular for noi") << "essere" << item(0, 3) << "siamo andata" << V::Wrong << QList<int>{};
    QTest::newRow("the auxiliary's accent") << "essere" << item(0, 2) << "e andata" << V::Accent << QList<int>{};
    QTest::newRow("the participle's accent") << "essere" << item(0, 2) << "è andàto" << V::Accent << QList<int>{};
    // The form is right for the same person one tense later, item 63, and the judge has to look
    // beyond the tense asked.
    QTest::newRow("another tense named") << "essere" << item(0, 4) << "eravate andati" << V::Wrong
                                         << QList<int>{item(1, 4)};
    QTest::newRow("avere does not agree") << "avere" << item(0, 0) << "ho andata" << V::Wrong << QList<int>{};
    QTest::newRow("either auxiliary: avere")
        << "avere/essere" << item(0, 1) << "hai andato" << V::Right << QList<int>{};
    QTest::newRow("either auxiliary: essere")
        << "avere/essere" << item(0, 1) << "sei andata" << V::Right << QList<int>{};
    QTest::newRow("nothing typed") << "essere" << item(0, 0) << "" << V::Empty << QList<int>{};
}

void TestCompoundTenseItems::judgedOnBothWords()
{
    QFETCH(QString, auxiliary);
    QFETCH(int, item);
    QFETCH(QString, typed);
    QFETCH(FormJudge::Verdict, verdict);
    QFETCH(QList<int>, otherPlaces);

    const Fields andare = verb("andare", "andato", auxiliary.toUtf8().constData());
    const FormJudge::Judgement judgement = FormJudge::judge(andare, item, typed);
    QCOMPARE(judgement.verdict, verdict);
    QCOMPARE(judgement.otherPlaces, otherPlaces);
    // What the learner is shown as the answer.
    QCOMPARE(judgement.expected, ItemCatalogue::form(andare, item));
}

void TestCompoundTenseItems::editedPartStartsTheStateAgain_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("startsAgain");

    QTest::newRow("the participle") << Participle << "anduto" << true;
    // Every form changes with the auxiliary: "siamo andati/e" becomes "abbiamo andato", so the
    // stored states no longer fit.
    QTest::newRow("the auxiliary") << Auxiliary << "avere" << true;
    // The gerund is no part of a compound form, so editing it must leave all six states in place.
    QTest::newRow("the gerund") << int(VerbRecord::index(VerbRecord::Field::Gerund)) << "andando" << false;
}

void TestCompoundTenseItems::editedPartStartsTheStateAgain()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, startsAgain);

    // Declared before the store, so the folder is removed only after the store has been destroyed.
    QTemporaryDir dir;
    PracticeStore store;
    QVERIFY(store.open(dir.filePath(QStringLiteral("practice.sqlite")), 0600));
    Fields andare = verb("andare", "andato", "essere");
    const PracticeGroup group{1, PresentPerfect};
    QVERIFY(store.record({PracticeFixture::firstAnswer(group, andare, PracticeFixture::Today, 3)}));
    QList<PracticeStore::FormState> states;
    QVERIFY(store.states(group, &states));
    QCOMPARE(states.size(), 6);
    // The state keeps the text as shown, with both endings, and that text contains the participle
    // and the auxiliary the card had then.
    QCOMPARE(states.value(3).expected, QStringLiteral("siamo andati/e"));

    andare[size_t(field)] = VerbRecord::fixedWidth(text);
    // The record number must be the one in group, 1, or the states checked below would not be the
    // ones compared with the edited card.
    QVERIFY(store.reconcile(1, andare, PracticeFixture::Today + 1));
    QVERIFY(store.states(group, &states));
    QCOMPARE(states.size(), startsAgain ? 0 : 6);
}

QTEST_GUILESS_MAIN(TestCompoundTenseItems)
#include "tst_compoundtenseitems.moc"
