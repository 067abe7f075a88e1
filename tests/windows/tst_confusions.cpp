// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "itemcatalogue.h"
#include "mainwindow.h"
#include "practicestatswindow.h"
#include "practicestore.h"

#include <QDate>
#include <QListWidget>
#include <QTest>

// 練習の記録's part "取り違え": the places the learner typed for each other over the last 90 days, by places, with
// the verbs.
class TestConfusions : public QObject {
    Q_OBJECT

private slots:
    void listed_data();
    void listed();
};

void TestConfusions::listed_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("this week") << 3
                               << QStringList{
                                      QStringLiteral("直説法（未来） noi と条件法（現在） noi: 2 回（parleremo ↔ "
                                                     "parleremmo）\n（parlare、cantare）")};
    QTest::newRow("long ago") << 90 << QStringList{QStringLiteral("この 90 日の取り違えはありません")};
}

void TestConfusions::listed()
{
    QFETCH(int, daysAgo);
    QFETCH(QStringList, lines);
    Program p;
    const int today = int(QDate::currentDate().toJulianDay());
    {
        PracticeStore store;
        QVERIFY(store.open(p.path(PracticeStore::FileName), 0600));
        const int future = VerbRecord::formField(VerbRecord::Tense::IndicativeFuture, 3);
        const int conditional = VerbRecord::formField(VerbRecord::Tense::ConditionalPresent, 3);
        const QList<std::pair<QString, QString>> verbs = {{QStringLiteral("cantare"), QStringLiteral("canter")},
                                                          {QStringLiteral("parlare"), QStringLiteral("parler")}};
        for (int v = 0; v < 2; ++v) {
            PracticeStore::GroupAnswer a;
            a.group = {v + 1, ItemCatalogue::groupOf(future)};
            a.infinitive = verbs[v].first;
            a.day = today - daysAgo - (1 - v);
            a.answers << PracticeStore::LoggedAnswer{future, verbs[v].second + QStringLiteral("emmo"),
                                                     verbs[v].second + QStringLiteral("emo"),
                                                     FsrsScheduler::Grade::Again};
            PracticeStore::AnswerDetail detail;
            detail.typedItem = conditional;
            a.details << detail;
            QVERIFY(store.record(a));
        }
    }
    QVERIFY(p.start(threeVerbs()));
    trigger(*p.frame, QStringLiteral("mnuVS"));
    PracticeStatsWindow* window = p.frame->practiceRecordWindow();
    QVERIFY(window && window->isVisible());
    QListWidget* list = window->findChild<QListWidget*>(QStringLiteral("lstConfusions"));
    QVERIFY(list && list->isVisible());
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown, lines);
}

QTEST_MAIN(TestConfusions)
#include "tst_confusions.moc"
