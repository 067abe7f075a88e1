// SPDX-License-Identifier: GPL-2.0-or-later
#include "cardconjugation.h"

#include "cardsurface.h"
#include "conjugation.h"
#include "fieldcodec.h"
#include "messageboxes.h"
#include "messages.h"
#include "sharedlexicon.h"
#include "statusbarsurface.h"
#include "verbrecord.h"

namespace {

// The expected forms of the card's infinitive, after the messages the command owes; nothing for a verb that
// cannot be conjugated.
std::optional<Conjugation::Forms> expectedForms(CardSurface& card, MessageBoxes& messages, SharedLexicon& lexicon)
{
    card.activate();
    if (lexicon.takeMissingNotice())
        messages.inform(Messages::lexiconMissing());
    auto forms =
        lexicon.conjugation().formsFor(card.fieldText(VerbRecord::index(VerbRecord::Field::Infinitive)).trimmed());
    if (!forms)
        messages.inform(Messages::cannotConjugate());
    return forms;
}

} // namespace

CardConjugation::CardConjugation(CardSurface& card, StatusBarSurface& statusBar, MessageBoxes& messages,
                                 SharedLexicon& lexicon, QObject* parent)
    : QObject(parent), m_card(card), m_statusBar(statusBar), m_messages(messages), m_lexicon(lexicon)
{
}

void CardConjugation::prepare()
{
    m_lexicon.prepare();
}

void CardConjugation::fillCard()
{
    // The card comes forward at once, also when the forms wait for the lexicon's table.
    m_card.activate();
    m_lexicon.whenReady(this, [this] { fillNow(); });
}

void CardConjugation::checkCard()
{
    m_card.activate();
    m_lexicon.whenReady(this, [this] { checkNow(); });
}

void CardConjugation::fillNow()
{
    const auto forms = expectedForms(m_card, m_messages, m_lexicon);
    if (!forms)
        return;
    CardSurface& card = m_card;
    const int auxiliary = VerbRecord::index(VerbRecord::Field::Auxiliary);
    // Only a reflexive infinitive tells its auxiliary; the lexicon and the spelling tell no other's.
    if (CompoundTenses::isReflexive(forms->fields[0]) && card.fieldText(auxiliary).trimmed().isEmpty())
        card.setFieldText(auxiliary, QStringLiteral("essere"));
    QStringList cut;
    for (int i = 1; i < VerbRecord::FieldCount; ++i) {
        // Text the user typed is never replaced.
        if (i == auxiliary || !card.fieldText(i).trimmed().isEmpty())
            continue;
        const QString& form = forms->fields[size_t(i)];
        if (form.isEmpty())
            continue;
        // The card shows what a save keeps, so that nothing is cut unseen.
        const QString kept = FieldCodec::decode(FieldCodec::encode(form)).trimmed();
        if (kept != form)
            cut << form;
        card.setFieldText(i, kept);
    }
    if (!cut.isEmpty())
        m_messages.inform(Messages::formsCut(int(cut.size())).arg(cut.join(QStringLiteral(", "))));
}

void CardConjugation::checkNow()
{
    CardSurface& card = m_card;
    card.clearMarks();
    const auto forms = expectedForms(m_card, m_messages, m_lexicon);
    if (!forms)
        return;
    CardTexts texts;
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        texts[size_t(i)] = card.fieldText(i);
    const QList<Conjugation::Difference> differences = m_lexicon.conjugation().differences(texts, *forms);
    for (const Conjugation::Difference& difference : differences)
        card.markField(difference.field, difference.expected);
    if (!differences.isEmpty())
        m_statusBar.showStatus(Messages::differencesFound(int(differences.size())));
    else
        m_messages.inform(forms->fromLexicon.any() ? Messages::sameAsLexicon() : Messages::notInLexicon());
}
