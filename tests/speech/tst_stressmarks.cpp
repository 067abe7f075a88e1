// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldlayout.h"
#include "speechengine.h"
#include "stressmarks.h"

#include <QFile>
#include <QTest>

using Tense = FieldLayout::Tense;

namespace {

// Translates the tense names in the key file's first column. The table is built on the first call
// and lives until the program ends, so the reference stays valid.
const QHash<QString, Tense>& tenses()
{
    static const QHash<QString, Tense> names = {
        {QStringLiteral("present"), Tense::IndicativePresent},
        {QStringLiteral("imperfect"), Tense::IndicativeImperfect},
        {QStringLiteral("future"), Tense::IndicativeFuture},
        {QStringLiteral("subjunctive"), Tense::SubjunctivePresent},
        {QStringLiteral("subjimperfect"), Tense::SubjunctiveImperfect},
        {QStringLiteral("conditional"), Tense::ConditionalPresent},
        {QStringLiteral("remotepast"), Tense::RemotePast},
        {QStringLiteral("imperative"), Tense::Imperative},
    };
    return names;
}

// The present's io for the present, the subjunctive and the imperative; the tense's own io otherwise.
Tense carrierTense(Tense tense)
{
    if (tense == Tense::SubjunctivePresent || tense == Tense::Imperative)
        return Tense::IndicativePresent;
    // So a remote past row has its dissi in slot 0 of the remote past itself.
    return tense;
}

} // namespace

// The stress rules are tested from three sides. keyHeardRight runs the whole path, from card
// fields through the accented spelling to phonemes, and compares it with the key file.
// accentOnlyForTheSynthesiser looks at the spelling alone, without the engine, and
// missesOfTheBareSpelling shows that the marks are needed. The first two lay out a card in the
// same way, with io in slot 0 of the carrier tense and the form in its own field.
class TestStressMarks : public QObject {
    Q_OBJECT

private slots:
    void keyHeardRight_data();
    void keyHeardRight();
    void accentOnlyForTheSynthesiser_data();
    void accentOnlyForTheSynthesiser();
    void missesOfTheBareSpelling_data();
    void missesOfTheBareSpelling();

private:
    // One engine serves all rows; it is made with the test object, not per row.
    SpeechEngine m_engine;
};

void TestStressMarks::keyHeardRight_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("stressed");
    QTest::addColumn<QString>("firstPerson");
    // STRESS_KEY has to be defined by the build as a string literal, since QStringLiteral takes
    // nothing else.
    QFile key(QStringLiteral(STRESS_KEY));
    QVERIFY(key.open(QIODevice::ReadOnly | QIODevice::Text));
    int rows = 0;
    while (!key.atEnd()) {
        // Trimming takes the line's end off, but trailing tabs too: a row with an empty last
        // column would come out with four columns and fail the count below.
        const QString line = QString::fromUtf8(key.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList columns = line.split(QLatin1Char('\t'));
        // The columns are the tense, the slot, the form, its accented spelling and the io form.
        QCOMPARE(columns.size(), 5);
        // Looking up an unknown name would quietly give a default tense, so a misspelt one is
        // stopped here with its line.
        QVERIFY2(tenses().contains(columns[0]), qPrintable(line));
        const int field = FieldLayout::formField(tenses().value(columns[0]), columns[1].toInt());
        QTest::addRow("%s %s", qPrintable(columns[0]), qPrintable(columns[2]))
            << field << columns[2] << columns[3] << columns[4];
        ++rows;
    }
    // The key is the measure: it must hold the hundred forms it was written with.
    QVERIFY(rows >= 100);
}

// What the synthesiser is given for each form is read with the stress on the vowel the accented key spelling puts
// it on: the same vowel, counted among the word's vowels.
void TestStressMarks::keyHeardRight()
{
    QFETCH(int, field);
    QFETCH(QString, form);
    QFETCH(QString, stressed);
    QFETCH(QString, firstPerson);
    QVERIFY2(m_engine.isReady(), qPrintable(m_engine.errorString()));

    QStringList fields(FieldLayout::FieldCount);
    // The io form goes in before the tested form. Where both belong to the same field, as in a row
    // for the present's io, the tested form is the one that stays.
    fields[FieldLayout::formField(carrierTense(FieldLayout::tenseOf(field)), 0)] = firstPerson;
    fields[field] = form;
    // accented works out the marked spelling from the card, and spokenText settles what the
    // library is given.
    const QString spoken = m_engine.spokenText(form, StressMarks::accented(fields, field));
    const QString heard = m_engine.phonemes(spoken);
    const QString expected = m_engine.phonemes(stressed);
    const SpeechEngine::Stress want = SpeechEngine::stressOf(expected);
    // A negative index means that no stress was found. Without this check, two readings without
    // stress could count as a match.
    QVERIFY2(want.vowel >= 0, qPrintable(expected));
    // Only the stress is compared, so the two readings may differ in their other phonemes.
    QVERIFY2(SpeechEngine::stressOf(heard) == want,
             qPrintable(QStringLiteral("%1 spoken as %2 [%3], wanted [%4]").arg(form, spoken, heard, expected)));
}

void TestStressMarks::accentOnlyForTheSynthesiser_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("firstPerson");
    QTest::addColumn<QString>("accented");
    // The rows count on a tense's slots being consecutive: present + 3 is noi and present + 5 the
    // third plural.
    const int present = FieldLayout::formField(Tense::IndicativePresent, 0);
    QTest::newRow("third plural from the listed stem") << present + 5 << "capitano"
                                                       << "capito"
                                                       << "càpitano";
    QTest::newRow("a closed vowel keeps the list's acute") << present + 5 << "formulano"
                                                           << "formulo"
                                                           << "fórmulano";
    QTest::newRow("stem stress of io carried") << present + 5 << "perdono"
                                               << "perdo"
                                               << "pèrdono";
    QTest::newRow("sciare's i") << present << "scio"
                                << "scio"
                                << "scìo";
    // Both forms begin with capit, so a stress carried over by the shared stem alone would wrongly
    // give càpitiamo.
    QTest::newRow("noi is stressed on its ending") << present + 3 << "capitiamo"
                                                   << "capito"
                                                   << "capitiamo";
    // The two share only the h, so there is no common vowel to carry a stress to.
    QTest::newRow("ho and hanno part before the vowel") << present + 5 << "hanno"
                                                        << "ho"
                                                        << "hanno";
    QTest::newRow("an accent the user wrote stays") << present + 5 << "capitàno"
                                                    << "capito"
                                                    << "capitàno";
    QTest::newRow("the future is left alone") << FieldLayout::formField(Tense::IndicativeFuture, 5) << "parleranno"
                                              << ""
                                              << "parleranno";
    // dissi and dicesti share di, stressed vowel included; carrying it would give dìcesti, though
    // tu is stressed on its ending.
    QTest::newRow("tu of a strong remote past is not carried")
        << FieldLayout::formField(Tense::RemotePast, 1) << "dicesti"
        << "dissi"
        << "dicesti";
    // The same form as in the first row, which got its accent: with the io field empty it stays
    // bare.
    QTest::newRow("no io on the card") << present + 5 << "capitano"
                                       << ""
                                       << "capitano";
    // The result comes back without the spaces, while the field itself must keep them.
    QTest::newRow("spaces around the field's text") << present + 5 << "capitano   "
                                                    << "capito"
                                                    << "càpitano";
}

// The card's text is not touched: the accented form is a new string, made from the card's only when it is spoken.
void TestStressMarks::accentOnlyForTheSynthesiser()
{
    QFETCH(int, field);
    QFETCH(QString, form);
    QFETCH(QString, firstPerson);
    QFETCH(QString, accented);
    QStringList fields(FieldLayout::FieldCount);
    fields[FieldLayout::formField(carrierTense(FieldLayout::tenseOf(field)), 0)] = firstPerson;
    fields[field] = form;
    // The list is implicitly shared, but a change to fields would detach it and leave this copy as
    // it was.
    const QStringList before = fields;
    QCOMPARE(StressMarks::accented(fields, field), accented);
    QCOMPARE(fields, before);
}

// Four of the six are stressed on the fourth vowel from the end, as in càpitano; scìo and pèrdono
// are stressed nearer to it.
void TestStressMarks::missesOfTheBareSpelling_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("stressed");
    const std::array<std::pair<const char*, const char*>, 6> misses = {{
        {"capitano", "càpitano"},
        {"separano", "sèparano"},
        {"dissipano", "dìssipano"},
        {"emigrano", "èmigrano"},
        {"scio", "scìo"},
        {"perdono", "pèrdono"},
    }};
    // The plain spelling is pure ASCII and can name the row; the accented one has to be decoded
    // from UTF-8.
    for (const auto& pair : misses)
        QTest::newRow(pair.first) << QString::fromUtf8(pair.first) << QString::fromUtf8(pair.second);
}

// The key's hard cases are hard: read as spelled, the library stresses each elsewhere, so the right reading above
// is the rules' doing.
void TestStressMarks::missesOfTheBareSpelling()
{
    QFETCH(QString, plain);
    QFETCH(QString, stressed);
    QVERIFY(SpeechEngine::stressOf(m_engine.phonemes(plain)) != SpeechEngine::stressOf(m_engine.phonemes(stressed)));
    // Since the two readings differ, spokenText has to hand over the marked spelling.
    QCOMPARE(m_engine.spokenText(plain, stressed), stressed);
}

QTEST_GUILESS_MAIN(TestStressMarks)
#include "tst_stressmarks.moc"
