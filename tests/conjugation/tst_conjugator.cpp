// SPDX-License-Identifier: GPL-2.0-or-later
#include "conjugator.h"
#include "verbtables.h"

#include <QStringList>
#include <QTest>

#include <utility>

// Checks Conjugator::regularForms from two sides: infinitives it must conjugate and infinitives it
// must answer with nullopt. Qt Test runs a _data slot before the test of the same name to fill its
// rows. The accepted rows come from regularTables, where a row's group gives the number of its
// first field and the row's forms belong to the fields that follow one another from there.
class TestConjugator : public QObject {
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void refused_data();
    void refused();
};

namespace {

// Forms separated by spaces, "-" for a field that must stay empty.
void addForms(const QString& infinitive, const char* group, const char* forms)
{
    const int firstField = firstFieldOf(group);
    // A failure here returns from addForms alone, so the loop in forms_data still goes on to its
    // next row.
    QVERIFY2(firstField >= 0, group);
    // split keeps empty parts, so a doubled space in the table would add an empty form and move
    // the later ones on by a field.
    QStringList expected = QString::fromUtf8(forms).split(u' ');
    for (QString& form : expected) {
        if (form == u"-")
            form.clear();
    }
    QTest::addRow("%s %s", qPrintable(infinitive), group) << infinitive << firstField << expected;
}

} // namespace

void TestConjugator::forms_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<int>("firstField");
    QTest::addColumn<QStringList>("expected");

    for (const TableRow& row : regularTables)
        addForms(QString::fromUtf8(row.infinitive), row.group, row.forms);
}

void TestConjugator::forms()
{
    QFETCH(QString, infinitive);
    QFETCH(int, firstField);
    QFETCH(QStringList, expected);

    const auto fields = Conjugator::regularForms(infinitive);
    // Ends the test before the optional is read when the infinitive was refused.
    QVERIFY(fields.has_value());
    QStringList actual;
    // Only the row's own group is compared: six forms with firstField 5 would read fields 5 to 10
    // and leave the rest unchecked.
    for (qsizetype i = 0; i < expected.size(); ++i)
        actual << fields->at(firstField + i);
    QCOMPARE(actual, expected);
}

void TestConjugator::refused_data()
{
    QTest::addColumn<QString>("infinitive");

    QTest::newRow("porre, no regular ending") << u"porre"_qs;
    QTest::newRow("condurre, no regular ending") << u"condurre"_qs;
    QTest::newRow("lavarsi, reflexive") << u"lavarsi"_qs;
    QTest::newRow("essere, irregular") << u"essere"_qs;
    QTest::newRow("andare, irregular") << u"andare"_qs;
    QTest::newRow("cucire, irregular -ire") << u"cucire"_qs;
    QTest::newRow("are, empty stem") << u"are"_qs;
    QTest::newRow("ire, empty stem") << u"ire"_qs;
    QTest::newRow("empty") << QString();
    QTest::newRow("Parlare, upper case") << u"Parlare"_qs;
    QTest::newRow("riavere, a compound of avere") << u"riavere"_qs;
    QTest::newRow("scucire, a compound of cucire") << u"scucire"_qs;
    QTest::newRow("attenere, a- with the doubled consonant") << u"attenere"_qs;
    QTest::newRow("sopraffare, sopra- with the doubled consonant") << u"sopraffare"_qs;
    QTest::newRow("riconvenire, two prefixes before venire") << u"riconvenire"_qs;
}

void TestConjugator::refused()
{
    QFETCH(QString, infinitive);

    QCOMPARE(Conjugator::regularForms(infinitive), std::nullopt);
}

QTEST_GUILESS_MAIN(TestConjugator)
#include "tst_conjugator.moc"
