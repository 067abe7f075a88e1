#include "conjugator.h"

#include <QStringList>
#include <QTest>

#include <utility>

class TestConjugator : public QObject {
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void refused_data();
    void refused();
};

namespace {

// The first card field of each group of forms; the infinitive group runs from field 0 to the gerund.
const std::pair<const char*, int> groups[] = {
    {"infinitive, participles, gerund", 0},
    {"indicative present", 5},
    {"indicative imperfect", 11},
    {"indicative future", 17},
    {"subjunctive present", 23},
    {"subjunctive imperfect", 29},
    {"conditional present", 35},
    {"indicative remote past", 41},
    {"imperative", 47},
};

// Forms separated by spaces, "-" for a field that must stay empty.
void addForms(const QString& infinitive, const char* group, const char* forms)
{
    int firstField = -1;
    for (const auto& [name, field] : groups) {
        if (qstrcmp(name, group) == 0)
            firstField = field;
    }
    QVERIFY2(firstField >= 0, group);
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

    const char* const nonFinite = "infinitive, participles, gerund";

    addForms("parlare", nonFinite, "parlare parlato parlante - parlando");
    addForms("parlare", "indicative present", "parlo parli parla parliamo parlate parlano");
    addForms("parlare", "indicative imperfect", "parlavo parlavi parlava parlavamo parlavate parlavano");
    addForms("parlare", "indicative future", "parlerò parlerai parlerà parleremo parlerete parleranno");
    addForms("parlare", "subjunctive present", "parli parli parli parliamo parliate parlino");
    addForms("parlare", "subjunctive imperfect", "parlassi parlassi parlasse parlassimo parlaste parlassero");
    addForms("parlare", "conditional present", "parlerei parleresti parlerebbe parleremmo parlereste parlerebbero");
    addForms("parlare", "indicative remote past", "parlai parlasti parlò parlammo parlaste parlarono");
    addForms("parlare", "imperative", "- parla parli parliamo parlate parlino");

    addForms("credere", nonFinite, "credere creduto credente - credendo");
    addForms("credere", "indicative present", "credo credi crede crediamo credete credono");
    addForms("credere", "indicative imperfect", "credevo credevi credeva credevamo credevate credevano");
    addForms("credere", "indicative future", "crederò crederai crederà crederemo crederete crederanno");
    addForms("credere", "subjunctive present", "creda creda creda crediamo crediate credano");
    addForms("credere", "subjunctive imperfect", "credessi credessi credesse credessimo credeste credessero");
    addForms("credere", "conditional present", "crederei crederesti crederebbe crederemmo credereste crederebbero");
    addForms("credere", "indicative remote past", "credei credesti credé credemmo credeste crederono");
    addForms("credere", "imperative", "- credi creda crediamo credete credano");

    addForms("dormire", nonFinite, "dormire dormito dormente - dormendo");
    addForms("dormire", "indicative present", "dormo dormi dorme dormiamo dormite dormono");
    addForms("dormire", "indicative imperfect", "dormivo dormivi dormiva dormivamo dormivate dormivano");
    addForms("dormire", "indicative future", "dormirò dormirai dormirà dormiremo dormirete dormiranno");
    addForms("dormire", "subjunctive present", "dorma dorma dorma dormiamo dormiate dormano");
    addForms("dormire", "subjunctive imperfect", "dormissi dormissi dormisse dormissimo dormiste dormissero");
    addForms("dormire", "conditional present", "dormirei dormiresti dormirebbe dormiremmo dormireste dormirebbero");
    addForms("dormire", "indicative remote past", "dormii dormisti dormì dormimmo dormiste dormirono");
    addForms("dormire", "imperative", "- dormi dorma dormiamo dormite dormano");

    addForms("finire", nonFinite, "finire finito finente - finendo");
    addForms("finire", "indicative present", "finisco finisci finisce finiamo finite finiscono");
    addForms("finire", "subjunctive present", "finisca finisca finisca finiamo finiate finiscano");
    addForms("finire", "indicative remote past", "finii finisti finì finimmo finiste finirono");
    addForms("finire", "imperative", "- finisci finisca finiamo finite finiscano");

    addForms("cercare", "indicative present", "cerco cerchi cerca cerchiamo cercate cercano");
    addForms("cercare", "indicative future", "cercherò cercherai cercherà cercheremo cercherete cercheranno");
    addForms("cercare", "subjunctive present", "cerchi cerchi cerchi cerchiamo cerchiate cerchino");
    addForms("cercare", "conditional present",
             "cercherei cercheresti cercherebbe cercheremmo cerchereste cercherebbero");
    addForms("cercare", "indicative remote past", "cercai cercasti cercò cercammo cercaste cercarono");
    addForms("cercare", "imperative", "- cerca cerchi cerchiamo cercate cerchino");
    addForms("pagare", "indicative present", "pago paghi paga paghiamo pagate pagano");
    addForms("pagare", "indicative future", "pagherò pagherai pagherà pagheremo pagherete pagheranno");
    addForms("pagare", "subjunctive present", "paghi paghi paghi paghiamo paghiate paghino");

    addForms("mangiare", nonFinite, "mangiare mangiato mangiante - mangiando");
    addForms("mangiare", "indicative present", "mangio mangi mangia mangiamo mangiate mangiano");
    addForms("mangiare", "indicative imperfect", "mangiavo mangiavi mangiava mangiavamo mangiavate mangiavano");
    addForms("mangiare", "indicative future", "mangerò mangerai mangerà mangeremo mangerete mangeranno");
    addForms("mangiare", "subjunctive present", "mangi mangi mangi mangiamo mangiate mangino");
    addForms("mangiare", "indicative remote past", "mangiai mangiasti mangiò mangiammo mangiaste mangiarono");
    addForms("cominciare", "indicative present", "comincio cominci comincia cominciamo cominciate cominciano");
    addForms("cominciare", "conditional present",
             "comincerei cominceresti comincerebbe cominceremmo comincereste comincerebbero");
    addForms("lasciare", "indicative present", "lascio lasci lascia lasciamo lasciate lasciano");
    addForms("lasciare", "indicative future", "lascerò lascerai lascerà lasceremo lascerete lasceranno");

    addForms("studiare", "indicative present", "studio studi studia studiamo studiate studiano");
    addForms("studiare", "indicative future", "studierò studierai studierà studieremo studierete studieranno");
    addForms("studiare", "subjunctive present", "studi studi studi studiamo studiate studino");
    addForms("studiare", "imperative", "- studia studi studiamo studiate studino");

    addForms("inviare", "indicative present", "invio invii invia inviamo inviate inviano");
    addForms("inviare", "subjunctive present", "invii invii invii inviamo inviate inviino");
    addForms("sciare", "indicative present", "scio scii scia sciamo sciate sciano");
    addForms("sciare", "indicative future", "scierò scierai scierà scieremo scierete scieranno");
    addForms("sciare", "imperative", "- scia scii sciamo sciate sciino");

    addForms("conoscere", nonFinite, "conoscere conosciuto conoscente - conoscendo");
    addForms("aprire", nonFinite, "aprire aperto aprente - aprendo");
    addForms("aprire", "indicative present", "apro apri apre apriamo aprite aprono");
    addForms("offrire", nonFinite, "offrire offerto offrente - offrendo");
    addForms("soffrire", nonFinite, "soffrire sofferto soffrente - soffrendo");
    addForms("ripartire", "indicative present", "riparto riparti riparte ripartiamo ripartite ripartono");

    addForms("mandare", "indicative present", "mando mandi manda mandiamo mandate mandano");
    addForms("ricordare", "indicative remote past", "ricordai ricordasti ricordò ricordammo ricordaste ricordarono");
}

void TestConjugator::forms()
{
    QFETCH(QString, infinitive);
    QFETCH(int, firstField);
    QFETCH(QStringList, expected);

    const auto fields = Conjugator::regularForms(infinitive);
    QVERIFY(fields.has_value());
    QStringList actual;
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
}

void TestConjugator::refused()
{
    QFETCH(QString, infinitive);

    QCOMPARE(Conjugator::regularForms(infinitive), std::nullopt);
}

QTEST_GUILESS_MAIN(TestConjugator)
#include "tst_conjugator.moc"
