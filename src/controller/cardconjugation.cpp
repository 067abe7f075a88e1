// SPDX-License-Identifier: GPL-2.0-or-later
#include "cardconjugation.h"

#include "cardsurface.h"
#include "conjugation.h"
#include "fieldcodec.h"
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
    const auto forms = expectedForms(m_controller, m_lexicon);
    if (!forms)
        return;
    CardSurface& card = m_controller.card();
    QStringList cut;
    for (int i = 1; i < VerbRecord::FieldCount; ++i) {
        // The auxiliary cannot be told from the lexicon or the spelling; text the user typed is never replaced.
        if (i == VerbRecord::index(VerbRecord::Field::Auxiliary) || !card.fieldText(i).trimmed().isEmpty())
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
        m_controller.messages().inform(Messages::formsCut(int(cut.size())).arg(cut.join(QStringLiteral(", "))));
}

void CardConjugation::checkCard()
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
