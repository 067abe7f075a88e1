// SPDX-License-Identifier: GPL-2.0-or-later
#include "answertext.h"
#include "formjudge.h"
#include "practicetexts.h"

#include <QTest>

#include <map>

// Each rule of the judging on small cards, as a table of the card's form, the typed text, the verdict and the note
// the learner reads: the same form, an accent missing or wrong or typed the keyboard's way, another place of the
// verb (on the card or in the lexicon), subject pronouns, a reflexive's pronoun left out, a form the card cuts short,
// a card that disagrees with the lexicon, a text at two places, a variant, nothing typed.

namespace {

using Fields = FormJudge::Fields;

// Takes the person as grammar counts it, 1 to 6, while formField() counts from 0. So
// form(RemotePast, 3) is the lui/lei field, the one that holds parlò.
int form(VerbRecord::Tense tense, int person)
{
    return VerbRecord::formField(tense, person - 1);
}

const int Present1 = form(VerbRecord::Tense::IndicativePresent, 1);
const int Present3 = form(VerbRecord::Tense::IndicativePresent, 3);
const int Present5 = form(VerbRecord::Tense::IndicativePresent, 5);
const int Future1 = form(VerbRecord::Tense::IndicativeFuture, 1);
const int Present2 = form(VerbRecord::Tense::IndicativePresent, 2);
const int Present4 = form(VerbRecord::Tense::IndicativePresent, 4);
const int Present6 = form(VerbRecord::Tense::IndicativePresent, 6);
const int Subjunctive1 = form(VerbRecord::Tense::SubjunctivePresent, 1);
const int Subjunctive4 = form(VerbRecord::Tense::SubjunctivePresent, 4);
const int SubjunctiveImperfect5 = form(VerbRecord::Tense::SubjunctiveImperfect, 5);
const int Past5 = form(VerbRecord::Tense::RemotePast, 5);
const int Conditional6 = form(VerbRecord::Tense::ConditionalPresent, 6);
const int Past3 = form(VerbRecord::Tense::RemotePast, 3);
const int Past6 = form(VerbRecord::Tense::RemotePast, 6);
const int Imperative2 = form(VerbRecord::Tense::Imperative, 2);
const int Gerund = VerbRecord::index(VerbRecord::Field::Gerund);

// The six persons of each tense from io on, in the order of VerbRecord::Tense; "" where the card is empty.
Fields card(const QString& infinitive, const QString& participle, const QString& gerund,
            const std::map<VerbRecord::Tense, QStringList>& tenses)
{
    // Starts from padded blanks, so a tense not in the map, or the end of a list shorter than six,
    // stays an empty field of the card.
    Fields fields;
    for (auto& f : fields)
        f = VerbRecord::fixedWidth(QString());
    fields[0] = VerbRecord::fixedWidth(infinitive);
    fields[1] = VerbRecord::fixedWidth(participle);
    fields[size_t(Gerund)] = VerbRecord::fixedWidth(gerund);
    for (const auto& [tense, forms] : tenses) {
        // The place in the list is the person counted from 0, so a form can only be left out by an
        // empty string that holds its place.
        for (int p = 0; p < forms.size(); ++p)
            fields[size_t(VerbRecord::formField(tense, p))] = VerbRecord::fixedWidth(forms[p]);
    }
    return fields;
}

// Splits at each single space and keeps empty parts. A leading space therefore gives an empty
// first entry, which is how the lexicon's imperative below leaves io blank and still puts parla at
// tu.
QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

using T = VerbRecord::Tense;

// The learner's card of parlare: no future yet, the meaning in the imperative's io slot, and one slip in the
// remote past.
const Fields& parlare()
{
    // Built on the first call and kept to the end of the program. cards() holds pointers to these
    // cards, so each must outlive the call that returns it. The other cards are made the same way.
    static const Fields fields =
        card(QStringLiteral("parlare"), QStringLiteral("parlato"), QStringLiteral("parlando"),
             {{T::IndicativePresent, words("parlo parli parla parliamo parlate parlano")},
              {T::SubjunctivePresent, words("parli parli parli parliamo parliate parlino")},
              {T::SubjunctiveImperfect, words("parlassi parlassi parlasse parlassimo parlaste parlassero")},
              {T::RemotePast, words("parlai parlasti parlò parlammo parlaste parlorono")},
              {T::Imperative, words("話す parla parli parliamo parlate parlino")}});
    return fields;
}

// What the lexicon gives for parlare: all of it, and right.
const Fields& parlareInLexicon()
{
    // Differs from the learner's card in three ways the tests use: it has a future, its remote
    // past ends in parlarono, and the imperative's io is empty where the card keeps a meaning. The
    // infinitive is left empty too.
    static const Fields fields = [] {
        Fields f = card(QString(), QStringLiteral("parlato"), QStringLiteral("parlando"),
                        {{T::IndicativePresent, words("parlo parli parla parliamo parlate parlano")},
                         {T::IndicativeFuture, words("parlerò parlerai parlerà parleremo parlerete parleranno")},
                         {T::SubjunctivePresent, words("parli parli parli parliamo parliate parlino")},
                         {T::SubjunctiveImperfect, words("parlassi parlassi parlasse parlassimo parlaste parlassero")},
                         {T::RemotePast, words("parlai parlasti parlò parlammo parlaste parlarono")},
                         {T::Imperative, words(" parla parli parliamo parlate parlino")}});
        // The padding has to go because reference() compares these texts directly with what was
        // typed; a padded parlo would never equal parlo.
        for (auto& text : f)
            text = text.trimmed();
        return f;
    }();
    return fields;
}

const Fields& andare()
{
    // As on parlare's card, a meaning fills the imperative's io place, so vai lands at tu, the
    // field Imperative2.
    static const Fields fields = card(QStringLiteral("andare"), QStringLiteral("andato"), QStringLiteral("andando"),
                                      {{T::Imperative, words("行く vai vada andiamo andate vadano")}});
    return fields;
}

const Fields& lavarsi()
{
    // The underscore holds pronoun and form together while words() splits at spaces, and is then
    // turned into a space: mi_lavo becomes the single form "mi lavo".
    static const Fields fields =
        card(QStringLiteral("lavarsi"), QStringLiteral("lavato"), QStringLiteral("lavandosi"),
             {{T::IndicativePresent, words("mi_lavo ti_lavi si_lava ci_laviamo vi_lavate si_lavano")
                                         .replaceInStrings(QStringLiteral("_"), QStringLiteral(" "))}});
    return fields;
}

const Fields& potere()
{
    // The acute accent of poté lets the table try both a missing accent and a grave one. Neither
    // pote nor potè is another form on this card, so both stay accent slips.
    static const Fields fields = card(QStringLiteral("potere"), QStringLiteral("potuto"), QStringLiteral("potendo"),
                                      {{T::RemotePast, words("potei potesti poté potemmo poteste poterono")}});
    return fields;
}

const Fields& dormire()
{
    // Here dormi and dormì are both forms of the card and differ only in the accent, while dormirò
    // without its accent is no form at all. The two cases must be judged differently.
    static const Fields fields =
        card(QStringLiteral("dormire"), QStringLiteral("dormito"), QStringLiteral("dormendo"),
             {{T::IndicativePresent, words("dormo dormi dorme dormiamo dormite dormono")},
              {T::IndicativeFuture, words("dormirò dormirai dormirà dormiremo dormirete dormiranno")},
              {T::RemotePast, words("dormii dormisti dormì dormimmo dormiste dormirono")}});
    return fields;
}

const Fields& essere()
{
    static const Fields fields = card(QStringLiteral("essere"), QStringLiteral("stato"), QStringLiteral("essendo"),
                                      {{T::IndicativePresent, words("sono sei è siamo siete sono")}});
    return fields;
}

// The conditional's loro, 21 characters, cut to the field's 20 on the card.
const Fields& ricongiungersi()
{
    // The five empty strings keep the places of io to voi, so the form lands at loro. Padding to
    // fixed width also cuts it, and the card holds "si ricongiungerebber".
    static const Fields fields =
        card(QStringLiteral("ricongiungersi"), QStringLiteral("ricongiunto"), QStringLiteral("ricongiungendosi"),
             {{T::ConditionalPresent,
               {QString(), QString(), QString(), QString(), QString(), QStringLiteral("si ricongiungerebbero")}}});
    return fields;
}

// A learner's card that writes the subject with each form.
const Fields& parlareWithPronouns()
{
    static const Fields fields =
        card(QStringLiteral("parlare"), QStringLiteral("parlato"), QStringLiteral("parlando"),
             {{T::IndicativePresent, words("io_parlo tu_parli lui_parla noi_parliamo voi_parlate loro_parlano")
                                         .replaceInStrings(QStringLiteral("_"), QStringLiteral(" "))}});
    return fields;
}

const std::map<QString, const Fields*>& cards()
{
    // The keys name cards, not infinitives: two of them are cards of parlare. The same key goes to
    // reference(), so parlareWithPronouns is judged without a lexicon.
    static const std::map<QString, const Fields*> all{{QStringLiteral("parlare"), &parlare()},
                                                      {QStringLiteral("andare"), &andare()},
                                                      {QStringLiteral("lavarsi"), &lavarsi()},
                                                      {QStringLiteral("potere"), &potere()},
                                                      {QStringLiteral("dormire"), &dormire()},
                                                      {QStringLiteral("essere"), &essere()},
                                                      {QStringLiteral("ricongiungersi"), &ricongiungersi()},
                                                      {QStringLiteral("parlareWithPronouns"), &parlareWithPronouns()}};
    return all;
}

// The lexicon's word on parlare, all of it right, and on andare's imperative, where va' is right beside vai; it
// knows no other verb.
FormJudge::Reference reference(const QString& verb)
{
    // A reference left as it is has neither function set, which stands for a lexicon that does not
    // know the verb. For andare only check is set, so other places can come from the card alone.
    FormJudge::Reference r;
    if (verb == QStringLiteral("parlare")) {
        // The answer has three cases: nullopt when the lexicon has nothing for the field,
        // otherwise right or wrong together with the lexicon's own form. That form is given even
        // for a wrong text, so the judgement can tell the learner about it.
        r.check = [](int field, const QString& text) -> std::optional<FormJudge::Check> {
            const QString form = parlareInLexicon()[size_t(field)];
            if (form.isEmpty())
                return std::nullopt;
            return FormJudge::Check{AnswerText::normalised(text) == form, form};
        };
        // Finds each field where the lexicon has this very text. Unlike check, it compares the
        // text as it arrives, without normalising it.
        r.places = [](const QString& text) {
            QList<int> fields;
            // Starts at 1 because field 0, the infinitive, is empty in this lexicon.
            for (int f = 1; f < VerbRecord::FieldCount; ++f) {
                // Without the test for empty, an empty text would match each field the lexicon
                // leaves blank.
                if (!parlareInLexicon()[size_t(f)].isEmpty() && parlareInLexicon()[size_t(f)] == text)
                    fields << f;
            }
            return fields;
        };
    } else if (verb == QStringLiteral("andare")) {
        r.check = [](int field, const QString& text) -> std::optional<FormJudge::Check> {
            if (field != Imperative2)
                return std::nullopt;
            // Normalising comes first so that va’ with a typographic apostrophe meets the plain
            // va' it is compared with.
            const QString typed = AnswerText::normalised(text);
            // Both variants count as right, but the form given back is vai in either case. It
            // equals the card's form, so typing va' brings no note about a disagreement.
            return FormJudge::Check{typed == QStringLiteral("vai") || typed == QStringLiteral("va'"),
                                    QStringLiteral("vai")};
        };
    }
    return r;
}

} // namespace

class TestFormJudge : public QObject {
    Q_OBJECT

private slots:
    void judge_data();
    void judge();
    void withoutLexicon_data();
    void withoutLexicon();
};

// Each row names a card, a field and a typed text, then all that must come of it. The expected
// column is the card's own form even where the lexicon has another, and the note is the exact text
// shown to the learner.
void TestFormJudge::judge_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<FormJudge::Verdict>("verdict");
    QTest::addColumn<FsrsScheduler::Grade>("grade");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("note");

    using V = FormJudge::Verdict;
    using G = FsrsScheduler::Grade;
    const QString none;
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    const QString accent = u("アクセントに注意");

    // The first rows type the right form in different ways. Normalising must level case, spaces,
    // letter width and combining marks before the comparison, so the grade stays Good and no note
    // appears.
    QTest::newRow("the same form") << "parlare" << Present1 << "parlo" << V::Right << G::Good << "parlo" << none;
    QTest::newRow("case and spaces at the ends do not count")
        << "parlare" << Present1 << "  Parlo " << V::Right << G::Good << "parlo" << none;
    QTest::newRow("full-width letters from the input method")
        << "parlare" << Present1 << u("ｐａｒｌｏ") << V::Right << G::Good << "parlo" << none;
    QTest::newRow("runs of spaces inside do not count")
        << "lavarsi" << Present1 << "mi   lavo" << V::Right << G::Good << "mi lavo" << none;
    // The letter o followed by U+0300 must be composed to ò first; otherwise it would look like an
    // accent slip.
    QTest::newRow("an accent typed as a letter and a combining mark")
        << "parlare" << Past3 << u("parlo\u0300") << V::Right << G::Good << u("parlò") << none;

    // A text that differs from the form only in its accent gets the verdict Accent and the grade
    // Hard, provided it is not itself another form of the verb.
    QTest::newRow("a missing accent is a slip")
        << "potere" << form(T::RemotePast, 3) << "pote" << V::Accent << G::Hard << u("poté") << accent;
    QTest::newRow("a grave accent for an acute")
        << "potere" << form(T::RemotePast, 3) << u("potè") << V::Accent << G::Hard << u("poté") << accent;
    // Apostrophe, backquote and acute sign after the vowel all stand for an accent typed on a
    // keyboard without one. Which way the sign leans makes no difference: all three give Accent
    // for dormirò.
    QTest::newRow("an apostrophe after the vowel")
        << "dormire" << Future1 << "dormiro'" << V::Accent << G::Hard << u("dormirò") << accent;
    QTest::newRow("a backquote after the vowel")
        << "dormire" << Future1 << "dormiro`" << V::Accent << G::Hard << u("dormirò") << accent;
    QTest::newRow("an acute sign after the vowel")
        << "dormire" << Future1 << u("dormiro\u00b4") << V::Accent << G::Hard << u("dormirò") << accent;
    // Two rules meet here: the capital is folded and the apostrophe is read as an accent, so E' is
    // compared with è.
    QTest::newRow("a capital with an apostrophe")
        << "essere" << Present3 << "E'" << V::Accent << G::Hard << u("è") << accent;

    // Being another form goes before being an accent slip. Parlo misses only the accent of parlò,
    // but it is also the present's io, so it is wrong and the note names that place.
    QTest::newRow("the present for the remote past is another form")
        << "parlare" << Past3 << "parlo" << V::Wrong << G::Again << u("parlò") << u("直説法（現在） io の形です");
    QTest::newRow("dormi for dormì") << "dormire" << Past3 << "dormi" << V::Wrong << G::Again << u("dormì")
                                     << u("直説法（現在） tu の形です");
    QTest::newRow("an accent where none belongs makes another form")
        << "parlare" << Present1 << u("parlò") << V::Wrong << G::Again << "parlo"
        << u("直説法（遠過去） lui/lei の形です");
    QTest::newRow("another form of the card")
        << "parlare" << Present5 << "parliate" << V::Wrong << G::Again << "parlate" << u("接続法（現在） voi の形です");
    // Parla stands at two places of the card, and the note lists both, joined by a comma, before
    // one common ending.
    QTest::newRow("a form of several places of the card")
        << "parlare" << Past3 << "parla" << V::Wrong << G::Again << u("parlò")
        << u("直説法（現在） lui/lei、命令法 tu の形です");
    QTest::newRow("the infinitive for a form")
        << "parlare" << Present3 << "parlare" << V::Wrong << G::Again << "parla" << u("不定法 の形です");
    // The card has no future, so the place can be named only through the reference's places
    // function.
    QTest::newRow("a form only the lexicon has")
        << "parlare" << Present1 << u("parlerò") << V::Wrong << G::Again << "parlo" << u("直説法（未来） io の形です");
    // The typed text equals the card's imperative io field exactly, yet no place is named: that
    // field holds a meaning and has to be left out of the search.
    QTest::newRow("the meaning kept in the imperative is no place")
        << "parlare" << Present1 << u("話す") << V::Wrong << G::Again << "parlo" << none;
    QTest::newRow("nothing like any form") << "parlare" << Present1 << "xyz" << V::Wrong << G::Again << "parlo" << none;

    // A subject that fits the person is taken off before the comparison, and the expected form
    // stays without it. The third person singular accepts lui and lei alike.
    QTest::newRow("io before the form") << "parlare" << Present1 << "io parlo" << V::Right << G::Good << "parlo"
                                        << none;
    QTest::newRow("tu before the form") << "parlare" << Present2 << "Tu parli" << V::Right << G::Good << "parli"
                                        << none;
    QTest::newRow("lui before the form") << "parlare" << Present3 << "lui parla" << V::Right << G::Good << "parla"
                                         << none;
    QTest::newRow("lei before the form") << "parlare" << Present3 << "lei parla" << V::Right << G::Good << "parla"
                                         << none;
    QTest::newRow("noi before the form") << "parlare" << Present4 << "noi parliamo" << V::Right << G::Good << "parliamo"
                                         << none;
    QTest::newRow("voi before the form") << "parlare" << Present5 << "voi parlate" << V::Right << G::Good << "parlate"
                                         << none;
    QTest::newRow("loro before the form")
        << "parlare" << Present6 << "loro parlano" << V::Right << G::Good << "parlano" << none;
    // Before a subjunctive, che may stand in front of the subject. The indicative does not accept
    // it, as a later row shows.
    QTest::newRow("che io before the subjunctive")
        << "parlare" << Subjunctive1 << "che io parli" << V::Right << G::Good << "parli" << none;
    QTest::newRow("io before the subjunctive")
        << "parlare" << Subjunctive1 << "io parli" << V::Right << G::Good << "parli" << none;
    // The subject has to come off before the accents are compared; only then is dormiro' seen as a
    // slip for dormirò and not as a different text.
    QTest::newRow("a subject pronoun and an accent slip")
        << "dormire" << Future1 << "io dormiro'" << V::Accent << G::Hard << u("dormirò") << accent;
    // Only the subject comes off. The reflexive mi belongs to the form and must still be there to
    // match "mi lavo".
    QTest::newRow("a subject before a reflexive")
        << "lavarsi" << Present1 << "io mi lavo" << V::Right << G::Good << "mi lavo" << none;
    // The form itself is right here, but a subject of another person makes the answer wrong, and
    // the note names the subject as the reason.
    QTest::newRow("a wrong subject pronoun")
        << "parlare" << Present1 << "tu parlo" << V::Wrong << G::Again << "parlo" << u("主語 tu はこの形に合いません");
    // Two things are wrong, so the note has two parts: first the subject that does not fit, then
    // the place where parlammo belongs.
    QTest::newRow("a wrong subject before another place's form")
        << "parlare" << Present1 << "noi parlammo" << V::Wrong << G::Again << "parlo"
        << u("主語 noi はこの形に合いません。直説法（遠過去） noi の形です");
    // Without its subject the text equals the card's form, so there is no other place to name. The
    // note speaks of the subject alone and does not bring in the lexicon's parlarono.
    QTest::newRow("a wrong subject before the card's slip")
        << "parlare" << Past6 << "io parlorono" << V::Wrong << G::Again << "parlorono"
        << u("主語 io はこの形に合いません");
    // Here the pronoun is part of the stored form, so it must not be missed after being taken off
    // the typed text. The expected form keeps it too.
    QTest::newRow("a card that keeps the pronoun with the form")
        << "parlareWithPronouns" << Present1 << "io parlo" << V::Right << G::Good << "io parlo" << none;
    // With che refused, the whole text is just wrong: parlo is not recognised inside it, and there
    // is no note.
    QTest::newRow("che before the indicative")
        << "parlare" << Present1 << "che io parlo" << V::Wrong << G::Again << "parlo" << none;
    // The imperative takes no subject, so tu is not taken off even though it is the right person
    // and parla the right form.
    QTest::newRow("a subject before the imperative")
        << "parlare" << form(T::Imperative, 2) << "tu parla" << V::Wrong << G::Again << "parla" << none;

    // A missing reflexive pronoun counts as a slip like a missing accent: it shares the verdict
    // Accent and the grade Hard. The note tells the two apart by naming the pronoun.
    QTest::newRow("a reflexive without its pronoun")
        << "lavarsi" << Present1 << "lavo" << V::Accent << G::Hard << "mi lavo" << u("再帰代名詞 mi を忘れずに");
    QTest::newRow("a reflexive's si left out")
        << "lavarsi" << Present3 << "lava" << V::Accent << G::Hard << "si lava" << u("再帰代名詞 si を忘れずに");
    // Leaving the pronoun out is a slip, but a pronoun of another person is a wrong answer, here
    // without a note.
    QTest::newRow("a wrong reflexive pronoun")
        << "lavarsi" << Present1 << "ti lavo" << V::Wrong << G::Again << "mi lavo" << none;

    // The typed text has 21 characters and the card kept the first 20 of them, so a longer text
    // that begins with a form filling the whole field counts as right.
    QTest::newRow("the full form the card cuts short") << "ricongiungersi" << Conditional6 << "si ricongiungerebbero"
                                                       << V::Right << G::Good << "si ricongiungerebber" << none;
    QTest::newRow("the card's cut form") << "ricongiungersi" << Conditional6 << "si ricongiungerebber" << V::Right
                                         << G::Good << "si ricongiungerebber" << none;
    // Parlone also begins with the card's form, but parlo is far shorter than the field and so
    // cannot have been cut. The rule for cut forms must not reach it.
    QTest::newRow("a longer text after a form that is not cut")
        << "parlare" << Present1 << "parlone" << V::Wrong << G::Again << "parlo" << none;

    // The card has parlorono and the lexicon parlarono. Either is accepted, the expected form
    // stays the card's, and the note shows both so that the learner can correct the card.
    QTest::newRow("the lexicon's form where the card has a slip")
        << "parlare" << Past6 << "parlarono" << V::Right << G::Good << "parlorono"
        << u("カードでは parlorono、辞書では parlarono");
    // The learner typed what the card says, so the note need only add the lexicon's form.
    QTest::newRow("the card's own slip is right, and the lexicon's form told")
        << "parlare" << Past6 << "parlorono" << V::Right << G::Good << "parlorono" << u("辞書では parlarono");
    QTest::newRow("a field the card has and the lexicon lacks")
        << "parlare" << form(T::Imperative, 2) << "parla" << V::Right << G::Good << "parla" << none;
    QTest::newRow("a variant the lexicon gives beside the card's form")
        << "andare" << Imperative2 << "va'" << V::Right << G::Good << "vai" << none;
    QTest::newRow("a variant with a typographic apostrophe")
        << "andare" << Imperative2 << u("va\u2019") << V::Right << G::Good << "vai" << none;

    // The next four rows type forms that stand at two places of the verb. The field asked decides:
    // the text is right there, and its second place is not mentioned.
    QTest::newRow("parliamo in the indicative")
        << "parlare" << Present4 << "parliamo" << V::Right << G::Good << "parliamo" << none;
    QTest::newRow("parliamo in the subjunctive")
        << "parlare" << Subjunctive4 << "parliamo" << V::Right << G::Good << "parliamo" << none;
    QTest::newRow("parlaste in the remote past")
        << "parlare" << Past5 << "parlaste" << V::Right << G::Good << "parlaste" << none;
    QTest::newRow("parlaste in the imperfect subjunctive")
        << "parlare" << SubjunctiveImperfect5 << "parlaste" << V::Right << G::Good << "parlaste" << none;

    // An empty answer has its own verdict, apart from Wrong, but the same grade Again. The note
    // says only that nothing was answered.
    QTest::newRow("nothing typed is not known")
        << "parlare" << Present1 << "" << V::Empty << G::Again << "parlo" << u("未回答");
    // The ideographic space U+3000 from a Japanese input method has to count as a space as well,
    // or this would be judged as a wrong text.
    QTest::newRow("spaces alone are not known")
        << "parlare" << Present1 << u("  \u3000 ") << V::Empty << G::Again << "parlo" << u("未回答");
}

// Judges one row with its card and lexicon, then checks both the judgement and the note made from
// it. A change of wording in PracticeTexts therefore fails here too.
void TestFormJudge::judge()
{
    QFETCH(QString, verb);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(FormJudge::Verdict, verdict);
    QFETCH(FsrsScheduler::Grade, grade);
    QFETCH(QString, expected);
    QFETCH(QString, note);

    // at() throws for a name that cards() does not hold, so a misspelt verb in the table cannot
    // pass unnoticed.
    const FormJudge::Judgement judgement = FormJudge::judge(*cards().at(verb), field, typed, reference(verb));
    QCOMPARE(judgement.verdict, verdict);
    QCOMPARE(judgement.grade(), grade);
    QCOMPARE(judgement.expected, expected);
    QCOMPARE(PracticeTexts::note(judgement), note);
    // A right answer is never another place.
    if (verdict == FormJudge::Verdict::Right)
        QVERIFY(judgement.otherPlaces.isEmpty());
}

// All rows ask for the remote past's loro, where the card has parlorono.
void TestFormJudge::withoutLexicon_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<FormJudge::Verdict>("verdict");
    QTest::addColumn<QString>("otherPlaces");

    QTest::newRow("the card's form") << "parlorono" << FormJudge::Verdict::Right << QString();
    // The same answer is right in the table above, where the lexicon vouches for it. With the card
    // alone it is neither the form asked for nor a form at another place.
    QTest::newRow("the right form the card lacks is wrong") << "parlarono" << FormJudge::Verdict::Wrong << QString();
    // Other places are still found without a lexicon, because the card's own fields are searched.
    QTest::newRow("another place on the card")
        << "parlammo" << FormJudge::Verdict::Wrong << QString::fromUtf8("直説法（遠過去） noi の形です");
}

// Without the lexicon the card alone decides.
void TestFormJudge::withoutLexicon()
{
    QFETCH(QString, typed);
    QFETCH(FormJudge::Verdict, verdict);
    QFETCH(QString, otherPlaces);

    // The reference is left out, so the default applies and nothing but the card is consulted.
    const FormJudge::Judgement judgement = FormJudge::judge(parlare(), Past6, typed);
    QCOMPARE(judgement.verdict, verdict);
    QCOMPARE(PracticeTexts::otherPlaces(judgement.otherPlaces), otherPlaces);
    // A disagreement needs two sources, so its text must stay empty in each row, even for the
    // card's own slip.
    QCOMPARE(PracticeTexts::disagreement(judgement), QString());
}

QTEST_GUILESS_MAIN(TestFormJudge)
#include "tst_formjudge.moc"
