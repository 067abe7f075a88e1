// SPDX-License-Identifier: GPL-2.0-or-later
#include "drills.h"
#include "itemcatalogue.h"
#include "practicegroup.h"
#include "typedrecalldrill.h"

#include <QTest>

// The items of the catalogue as the practice asks them: each group's forms in their order, the group of every card
// field, the meaning slot that is never asked, and the drills' numbers.

namespace {

using Fields = ItemCatalogue::Fields;

int form(VerbRecord::Tense tense, int person)
{
    return VerbRecord::formField(tense, person - 1);
}

Fields emptyCard()
{
    Fields card;
    for (auto& f : card)
        f = VerbRecord::fixedWidth(QString());
    return card;
}

} // namespace

class TestItemCatalogue : public QObject {
    Q_OBJECT

private slots:
    void groupsInLearningOrder();
    void items_data();
    void items();
    void everyFieldHasOneGroup();
    void filledItems();
    void drillsKeepTheirNumbers();
};

void TestItemCatalogue::groupsInLearningOrder()
{
    // The present and the principal parts, the imperfect, the future, the conditional, the present subjunctive, the
    // imperative, the remote past, the imperfect subjunctive; then the compound tenses in SharedLexicon's order.
    QCOMPARE(ItemCatalogue::groups(),
             (QList<int>{0, PracticeGroup::PrincipalParts, 1, 2, 5, 3, 7, 6, 4, 9, 10, 11, 12, 13, 14, 15}));
    QCOMPARE(ItemCatalogue::groupCount(), PracticeGroup::Count);
}

void TestItemCatalogue::items_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QList<int>>("items");

    QTest::newRow("the principal parts, gerund before auxiliary")
        << int(PracticeGroup::PrincipalParts) << QList<int>{1, 2, 4, 3};
    QTest::newRow("the indicative present's six persons") << 0 << QList<int>{5, 6, 7, 8, 9, 10};
    QTest::newRow("the remote past") << int(VerbRecord::Tense::RemotePast) << QList<int>{41, 42, 43, 44, 45, 46};
    QTest::newRow("the imperative without io") << int(VerbRecord::Tense::Imperative) << QList<int>{48, 49, 50, 51, 52};
}

void TestItemCatalogue::items()
{
    QFETCH(int, group);
    QFETCH(QList<int>, items);
    QCOMPARE(ItemCatalogue::items(group), items);
    for (const int item : items)
        QCOMPARE(ItemCatalogue::groupOf(item), group);
}

void TestItemCatalogue::everyFieldHasOneGroup()
{
    // The infinitive is the question and the imperative's io slot the learner's meaning: neither is asked.
    QCOMPARE(ItemCatalogue::meaningField(), form(VerbRecord::Tense::Imperative, 1));
    QCOMPARE(ItemCatalogue::groupOf(0), -1);
    QCOMPARE(ItemCatalogue::groupOf(ItemCatalogue::meaningField()), -1);
    int asked = 0;
    for (int field = 0; field < VerbRecord::FieldCount; ++field) {
        const int group = ItemCatalogue::groupOf(field);
        if (group < 0)
            continue;
        ++asked;
        QCOMPARE(ItemCatalogue::items(group).count(field), 1);
    }
    QCOMPARE(asked, VerbRecord::FieldCount - 2);
}

void TestItemCatalogue::filledItems()
{
    Fields card = emptyCard();
    card[0] = VerbRecord::fixedWidth(QStringLiteral("parlare"));
    card[size_t(form(VerbRecord::Tense::IndicativePresent, 2))] = VerbRecord::fixedWidth(QStringLiteral(" parli"));
    card[size_t(form(VerbRecord::Tense::IndicativePresent, 5))] = VerbRecord::fixedWidth(QStringLiteral("parlate"));
    // An ideographic space is no form.
    card[size_t(form(VerbRecord::Tense::IndicativePresent, 6))] = VerbRecord::fixedWidth(QStringLiteral("\u3000"));
    card[size_t(ItemCatalogue::meaningField())] = VerbRecord::fixedWidth(QStringLiteral("話す"));
    QCOMPARE(ItemCatalogue::filledItems(card, 0), (QList<int>{6, 9}));
    QCOMPARE(ItemCatalogue::form(card, 6), QStringLiteral("parli"));
    QCOMPARE(ItemCatalogue::filledItems(card, int(VerbRecord::Tense::Imperative)), QList<int>{});
    QCOMPARE(ItemCatalogue::meaningOf(card), QStringLiteral("話す"));
    // The typed recall asks what the card fills.
    QCOMPARE(Drills::typedRecall().asked(card, 0), (QList<int>{6, 9}));
}

void TestItemCatalogue::drillsKeepTheirNumbers()
{
    // The practice record keeps these numbers: a drill never takes another's.
    QCOMPARE(Drills::typedRecall().id(), 0);
    QCOMPARE(Drills::dictation().id(), 1);
    QList<int> ids;
    for (const Drill* drill : Drills::all()) {
        QVERIFY(!ids.contains(drill->id()));
        ids << drill->id();
    }
    QCOMPARE(ids.first(), Drills::TypedRecall);
}

QTEST_GUILESS_MAIN(TestItemCatalogue)
#include "tst_itemcatalogue.moc"
