// SPDX-License-Identifier: GPL-2.0-or-later
#include "cardconjugation.h"

#include "cardsurface.h"
#include "conjugation.h"
#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"
#include "sharedlexicon.h"
#include "statusbarsurface.h"

namespace {

// The expected forms of the card's infinitive, after the messages the command owes; nothing for a verb that
// cannot be conjugated.
std::optional<Conjugation::Forms> expectedForms(RecordController& controller, SharedLexicon& lexicon)
{
    CardSurface& card = controller.card();
    card.activate();
    if (lexicon.takeMissingNotice())
        controller.messages().inform(Messages::lexiconMissing());
    auto forms =
        lexicon.conjugation().formsFor(card.fieldText(VerbRecord::index(VerbRecord::Field::Infinitive)).trimmed());
    if (!forms)
        controller.messages().inform(Messages::cannotConjugate());
    return forms;
}

} // namespace

CardConjugation::CardConjugation(RecordController& controller, SharedLexicon& lexicon, QObject* parent)
    : QObject(parent), m_controller(controller), m_lexicon(lexicon)
{
}

void CardConjugation::prepare()
{
    m_lexicon.prepare();
}

void CardConjugation::fillCard()
{
    // The card comes forward at once, also when the forms wait for the lexicon's table.
    m_controller.card().activate();
    m_lexicon.whenReady(this, [this] { fillNow(); });
}

void CardConjugation::checkCard()
{
    m_controller.card().activate();
    m_lexicon.whenReady(this, [this] { checkNow(); });
}

void CardConjugation::fillNow()
{
    const auto forms = expectedForms(m_controller, m_lexicon);
    if (!forms)
        return;
    CardSurface& card = m_controller.card();
    for (int i = 1; i < VerbRecord::FieldCount; ++i) {
        // The auxiliary cannot be told from the lexicon or the spelling; text the user typed is never replaced.
        if (i == VerbRecord::index(VerbRecord::Field::Auxiliary) || !card.fieldText(i).trimmed().isEmpty())
            continue;
        const QString& form = forms->fields[size_t(i)];
        if (!form.isEmpty())
            card.setFieldText(i, form);
    }
}

void CardConjugation::checkNow()
{
    CardSurface& card = m_controller.card();
    card.clearMarks();
    const auto forms = expectedForms(m_controller, m_lexicon);
    if (!forms)
        return;
    CardTexts texts;
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        texts[size_t(i)] = card.fieldText(i);
    const QList<Conjugation::Difference> differences = m_lexicon.conjugation().differences(texts, *forms);
    for (const Conjugation::Difference& difference : differences)
        card.markField(difference.field, difference.expected);
    if (!differences.isEmpty())
        m_controller.statusBar().showStatus(Messages::differencesFound(int(differences.size())));
    else
        m_controller.messages().inform(forms->fromLexicon.any() ? Messages::sameAsLexicon() : Messages::notInLexicon());
}
