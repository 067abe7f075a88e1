// SPDX-License-Identifier: GPL-2.0-or-later
#include "cardconjugation.h"

#include "cardsurface.h"
#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"

CardConjugation::CardConjugation(RecordController& controller, QObject* parent)
    : QObject(parent), m_controller(controller), m_conjugation(std::make_unique<Conjugation>())
{
}

void CardConjugation::useLexicon(std::unique_ptr<Lexicon> lexicon)
{
    m_conjugation = std::make_unique<Conjugation>(std::move(lexicon));
    m_toldLexiconMissing = false;
}

void CardConjugation::prepare()
{
    m_conjugation->prepare();
}

std::optional<Conjugation::Forms> CardConjugation::expectedForms()
{
    CardSurface& card = m_controller.card();
    card.activate();
    if (!m_conjugation->isLexiconAvailable() && !m_toldLexiconMissing) {
        m_toldLexiconMissing = true;
        m_controller.messages().inform(Messages::lexiconMissing());
    }
    auto forms = m_conjugation->formsFor(card.fieldText(VerbRecord::index(VerbRecord::Field::Infinitive)).trimmed());
    if (!forms)
        m_controller.messages().inform(Messages::cannotConjugate());
    return forms;
}

void CardConjugation::fillCard()
{
    const auto forms = expectedForms();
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

void CardConjugation::checkCard()
{
    CardSurface& card = m_controller.card();
    card.clearMarks();
    const auto forms = expectedForms();
    if (!forms)
        return;
    std::array<QString, VerbRecord::FieldCount> texts;
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        texts[size_t(i)] = card.fieldText(i);
    const QList<Conjugation::Difference> differences = m_conjugation->differences(texts, *forms);
    for (const Conjugation::Difference& difference : differences)
        card.markField(difference.field, difference.expected);
    if (differences.isEmpty())
        m_controller.messages().inform(Messages::sameAsLexicon());
}
