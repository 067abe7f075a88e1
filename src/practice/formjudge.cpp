// SPDX-License-Identifier: GPL-2.0-or-later
#include "formjudge.h"

#include "answertext.h"
#include "itemcatalogue.h"
#include "searchfolding.h"

#include <algorithm>

namespace {

bool sameLetters(const QString& a, const QString& b)
{
    return SearchFolding::fold(a) == SearchFolding::fold(b);
}

bool isVowel(QChar c)
{
    return QStringLiteral("aeiou").contains(SearchFolding::fold(QString(c)));
}

// The keyboard's accent: an apostrophe, a backquote or an acute sign typed after a vowel (parlero', E', perche`).
QString withoutTypedAccents(const QString& text)
{
    QString result;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool mark = c == QLatin1Char('\'') || c == QLatin1Char('`') || c == QChar(0x00B4);
        if (mark && i > 0 && isVowel(text[i - 1]))
            continue;
        result += c;
    }
    return result;
}

// The subject pronouns of each person; the third person singular takes either.
QStringList subjectsOf(int slot)
{
    switch (slot) {
    case 0:
        return {QStringLiteral("io")};
    case 1:
        return {QStringLiteral("tu")};
    case 2:
        return {QStringLiteral("lui"), QStringLiteral("lei")};
    case 3:
        return {QStringLiteral("noi")};
    case 4:
        return {QStringLiteral("voi")};
    default:
        return {QStringLiteral("loro")};
    }
}

bool isSubject(const QString& word)
{
    for (int slot = 0; slot < VerbRecord::SlotCount; ++slot) {
        if (subjectsOf(slot).contains(word))
            return true;
    }
    return false;
}

bool isReflexivePronoun(const QString& word)
{
    static const QStringList pronouns{QStringLiteral("mi"), QStringLiteral("ti"), QStringLiteral("si"),
                                      QStringLiteral("ci"), QStringLiteral("vi")};
    return pronouns.contains(word);
}

} // namespace

FsrsScheduler::Grade FormJudge::Judgement::grade() const
{
    switch (verdict) {
    case Verdict::Right:
        return FsrsScheduler::Grade::Good;
    case Verdict::Accent:
        return FsrsScheduler::Grade::Hard;
    case Verdict::Wrong:
    case Verdict::Empty:
        break;
    }
    return FsrsScheduler::Grade::Again;
}

FormJudge::Judgement FormJudge::judge(const Fields& card, int item, const QString& typed, const Reference& reference)
{
    Judgement judgement;
    judgement.expected = ItemCatalogue::form(card, item);
    QString answer = AnswerText::normalised(typed);
    if (answer.isEmpty())
        return judgement;

    // A subject pronoun before a tense's form, and "che" before the subjunctive's; the imperative has neither.
    const int first = VerbRecord::index(VerbRecord::Field::FirstForm);
    const int tense = item >= first ? (item - first) / VerbRecord::SlotCount : -1;
    const bool subjunctive =
        tense == int(VerbRecord::Tense::SubjunctivePresent) || tense == int(VerbRecord::Tense::SubjunctiveImperfect);
    // A card may keep the pronoun with its form ("io parlo").
    const bool asOnCard = answer == AnswerText::normalised(judgement.expected);
    if (tense >= 0 && tense != int(VerbRecord::Tense::Imperative) && !asOnCard) {
        QStringList words = answer.split(QLatin1Char(' '));
        bool before = false;
        if (subjunctive && words.size() > 1 && words.front() == QLatin1String("che")) {
            words.removeFirst();
            before = true;
        }
        QString subject;
        if (words.size() > 1 && isSubject(words.front())) {
            subject = words.takeFirst();
            before = true;
        }
        if (before) {
            const int slot = (item - first) % VerbRecord::SlotCount;
            if (!subject.isEmpty() && !subjectsOf(slot).contains(subject))
                judgement.wrongSubject = subject;
            answer = words.join(QLatin1Char(' '));
        }
    }
    judgeForm(card, item, answer, reference, &judgement);
    if (!judgement.wrongSubject.isEmpty())
        judgement.verdict = Verdict::Wrong;
    return judgement;
}

void FormJudge::judgeForm(const Fields& card, int item, const QString& answer, const Reference& reference,
                          Judgement* judgement)
{
    // A derived form may be right in more than one way (either gender, either auxiliary); a stored one in its own.
    QStringList accepted = ItemCatalogue::accepted(card, item);
    for (QString& form : accepted)
        form = AnswerText::normalised(form);
    const QString expected = AnswerText::normalised(judgement->expected);
    // The lexicon speaks of stored fields only.
    const bool stored = !ItemCatalogue::isDerived(item);
    const auto lexiconSays = [&](const QString& text) {
        return reference.check && stored ? reference.check(item, text) : std::nullopt;
    };
    if (accepted.contains(answer)) {
        judgement->verdict = Verdict::Right;
        // The card's own form is right; where the lexicon has another, the learner is told.
        const std::optional<Check> ofCard = lexiconSays(expected);
        if (ofCard && !ofCard->accepted)
            judgement->lexiconForm = ofCard->form.trimmed();
        return;
    }
    // A form longer than the field was cut to its 20 characters on the card; the lexicon, where it knows the form,
    // says whether the rest is right.
    const std::optional<Check> said = lexiconSays(answer);
    if (stored) {
        const QString& field = card[size_t(item)];
        if (field.size() == VerbRecord::FieldLength && !field.back().isSpace() && answer.size() > expected.size() &&
            answer.startsWith(expected) && (!said || said->accepted)) {
            judgement->verdict = Verdict::Right;
            return;
        }
    }

    if (said && said->accepted) {
        // A variant of the card's own form (va' beside vai) is simply right; where the card holds a form the
        // lexicon does not accept, the lexicon's counts as right and the difference is told.
        judgement->verdict = Verdict::Right;
        const std::optional<Check> ofCard = lexiconSays(expected);
        if (ofCard && !ofCard->accepted) {
            judgement->lexiconForm = said->form.trimmed();
            judgement->answeredLexicon = true;
        }
        return;
    }

    // A reflexive without its pronoun.
    for (const QString& form : accepted) {
        QStringList words = form.split(QLatin1Char(' '));
        if (words.size() > 1 && isReflexivePronoun(words.front())) {
            const QString pronoun = words.takeFirst();
            if (sameLetters(withoutTypedAccents(answer), words.join(QLatin1Char(' ')))) {
                judgement->verdict = Verdict::Accent;
                judgement->missingPronoun = pronoun;
                return;
            }
        }
    }

    // Another form of the verb, even one that differs only in its accent (parlo for parlò), is a wrong answer.
    QList<int>& places = judgement->otherPlaces;
    const int meaning = ItemCatalogue::meaningField();
    for (int f = 0; f < VerbRecord::FieldCount; ++f) {
        if (f != item && f != meaning && AnswerText::normalised(card[size_t(f)]) == answer)
            places << f;
    }
    for (const int g : ItemCatalogue::groups()) {
        for (const int other : ItemCatalogue::items(g)) {
            if (other == item || !ItemCatalogue::isDerived(other))
                continue;
            const QStringList forms = ItemCatalogue::accepted(card, other);
            if (std::any_of(forms.cbegin(), forms.cend(),
                            [&answer](const QString& form) { return AnswerText::normalised(form) == answer; }))
                places << other;
        }
    }
    if (reference.places) {
        for (const int f : reference.places(answer)) {
            if (f != item && f != meaning && !places.contains(f))
                places << f;
        }
    }
    std::sort(places.begin(), places.end());
    if (!places.isEmpty()) {
        judgement->verdict = Verdict::Wrong;
        return;
    }
    const QString bare = withoutTypedAccents(answer);
    const bool accent = std::any_of(accepted.cbegin(), accepted.cend(), [&bare](const QString& form) {
        return sameLetters(bare, withoutTypedAccents(form));
    });
    judgement->verdict = accent ? Verdict::Accent : Verdict::Wrong;
}
