// SPDX-License-Identifier: GPL-2.0-or-later
#include "exportformat.h"

#include "ankipackage.h"

#include "cardsurface.h"
#include "csvexport.h"
#include "fieldheadings.h"
#include "kvtmlexport.h"
#include "messageboxes.h"
#include "messages.h"
#include "practice.h"
#include "practicestore.h"
#include "recordcontroller.h"
#include "sharedlexicon.h"
#include "sheetexport.h"
#include "verbcollection.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>

namespace {

// The card as it shows now, edits and all.
class ShownCard : public RecordSequence {
public:
    // number: the record the card shows, for a format that names a verb by it.
    explicit ShownCard(CardSurface& card, int number = 1) : m_number(number)
    {
        for (int k = 0; k < VerbRecord::FieldCount; ++k)
            m_record.field(k) = card.fieldText(k);
    }

    int count() const override { return 1; }
    bool visit(const VisitRecord& visit) const override { return visit(m_number, m_record); }

private:
    int m_number;
    VerbRecord m_record;
};

QStringList fileHeadings()
{
    QStringList headings;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        headings << FieldHeadings::fileHeading(k);
    return headings;
}

std::optional<ExportFormat::Job> csvJob(const ExportFormat::Sources& sources)
{
    return ExportFormat::everyStoredRecord(sources, std::make_unique<CsvExport>(fileHeadings()));
}

// Every stored record or the card as shown, with the forms or as a practice sheet.
std::optional<ExportFormat::Job> sheetJob(const ExportFormat::Sources& sources)
{
    MessageBoxes& messages = sources.messages;
    const MessageBoxes::Answer which =
        messages.askChoice(Messages::pdfWhichCards(), Messages::pdfEveryCard(), Messages::pdfThisCard());
    // Every record is what the file holds, so the card's edits are asked about first.
    if (which == MessageBoxes::Answer::Cancel ||
        (which == MessageBoxes::Answer::Yes && !sources.controller.askToSaveEdits()))
        return std::nullopt;
    const bool withForms = messages.ask(Messages::pdfWithForms());
    const bool everyRecord = which == MessageBoxes::Answer::Yes;
    // The verb of a single card, else the collection's name.
    const QString infinitive =
        everyRecord ? QString() : sources.card.fieldText(VerbRecord::index(VerbRecord::Field::Infinitive)).trimmed();
    const QString title =
        infinitive.isEmpty() ? QCoreApplication::translate("ExportCommands", "Quindara 活用表") : infinitive;
    auto sheet = std::make_unique<SheetExport>(withForms, title);
    if (sources.withCompoundTenses)
        sheet->setCompoundTenses(SheetExport::compoundTensesFrom(sources.lexicon));
    ExportFormat::Job job{nullptr, std::move(sheet)};
    // With no record stored yet, the card is all there is.
    if (everyRecord && sources.records.recordCount() > 0)
        job.records = std::make_unique<FileRecords>(sources.records.storedRecords());
    else
        job.records = std::make_unique<ShownCard>(sources.card);
    return job;
}

std::optional<ExportFormat::Job> kvtmlJob(const ExportFormat::Sources& sources)
{
    return ExportFormat::everyStoredRecord(
        sources, std::make_unique<KvtmlExport>(QFileInfo(RecordController::DataFileName).completeBaseName()));
}

// Every stored record or the card as shown, as an Anki deck named after the data file; the compound tenses with
// the sheets' option.
std::optional<ExportFormat::Job> ankiJob(const ExportFormat::Sources& sources)
{
    const MessageBoxes::Answer which =
        sources.messages.askChoice(Messages::pdfWhichCards(), Messages::pdfEveryCard(), Messages::pdfThisCard());
    if (which == MessageBoxes::Answer::Cancel ||
        (which == MessageBoxes::Answer::Yes && !sources.controller.askToSaveEdits()))
        return std::nullopt;
    // Every tense at first, then the last choice of the run.
    QList<int> tenses = sources.lastTenses ? *sources.lastTenses : QList<int>();
    if (tenses.isEmpty()) {
        for (int tense = 0; tense < VerbRecord::TenseCount; ++tense)
            tenses << tense;
    }
    const std::optional<QList<int>> chosen = sources.chooseTenses(tenses);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    tenses = *chosen;
    if (sources.lastTenses)
        *sources.lastTenses = tenses;
    const QString deck = QStringLiteral("Quindara::") + QFileInfo(RecordController::DataFileName).completeBaseName();
    auto package = std::make_unique<AnkiPackage>(deck);
    package->setTenses(tenses);
    if (sources.withCompoundTenses) {
        const SharedLexicon& lexicon = sources.lexicon;
        package->setCompoundTenses([&lexicon](const VerbRecord& record) {
            QStringList shown;
            const QList<SharedLexicon::CompoundPlace> places = lexicon.compoundTenses(
                VerbRecord::withoutPadding(record.Infinitive).trimmed(), record.Auxiliary, record.PastParticiple);
            for (const SharedLexicon::CompoundPlace& place : places)
                shown << place.shown;
            return shown;
        });
    }
    QMap<int, qint64> verbs;
    if (sources.practice && sources.practice->isOpen() && sources.practice->store().verbsByRecord(&verbs))
        package->setVerbIdentities(verbs);
    auto card = std::make_unique<ShownCard>(sources.card, sources.controller.currentRecord());
    if (which != MessageBoxes::Answer::Yes && sources.records.recordCount() > 0) {
        // The card's verb is named as in the whole file's package: by how many stored verbs before it share its
        // infinitive.
        const int shown = sources.controller.currentRecord();
        QHash<QString, int> before;
        FileRecords stored = sources.records.storedRecords();
        stored.visit([&](int number, const VerbRecord& record) {
            if (number >= shown)
                return false;
            ++before[VerbRecord::withoutPadding(record.Infinitive)];
            return true;
        });
        package->setOccurrencesBefore(before);
    }
    ExportFormat::Job job{nullptr, std::move(package)};
    if (which == MessageBoxes::Answer::Yes && sources.records.recordCount() > 0)
        job.records = std::make_unique<FileRecords>(sources.records.storedRecords());
    else
        job.records = std::move(card);
    return job;
}

// Every format the records export to: a new one is a writer and a line here, and its menu item.
const std::array Formats{
    ExportFormat{"csv", QT_TRANSLATE_NOOP("ExportCommands", "CSV に書き出す"),
                 QT_TRANSLATE_NOOP("ExportCommands", "CSV ファイル (*.csv);;すべてのファイル (*)"),
                 QT_TRANSLATE_NOOP("ExportCommands", "CSV ファイルに書き出しています…"), "morvane.csv",
                 &Messages::csvCannotWrite, &Messages::csvExported, &csvJob},
    ExportFormat{"pdf", QT_TRANSLATE_NOOP("ExportCommands", "PDF に書き出す"),
                 QT_TRANSLATE_NOOP("ExportCommands", "PDF ファイル (*.pdf);;すべてのファイル (*)"),
                 QT_TRANSLATE_NOOP("ExportCommands", "PDF ファイルに書き出しています…"), "morvane.pdf",
                 &Messages::pdfCannotWrite, nullptr, &sheetJob},
    ExportFormat{"anki", QT_TRANSLATE_NOOP("ExportCommands", "Anki に書き出す"),
                 QT_TRANSLATE_NOOP("ExportCommands", "Anki パッケージ (*.apkg);;すべてのファイル (*)"),
                 QT_TRANSLATE_NOOP("ExportCommands", "Anki パッケージを書き出しています…"), "morvane.apkg",
                 &Messages::ankiCannotWrite, &Messages::ankiExported, &ankiJob},
    ExportFormat{"kvtml", QT_TRANSLATE_NOOP("ExportCommands", "Parley に書き出す"),
                 QT_TRANSLATE_NOOP("ExportCommands", "Parley の単語帳 (*.kvtml);;すべてのファイル (*)"),
                 QT_TRANSLATE_NOOP("ExportCommands", "Parley の単語帳を書き出しています…"), "morvane.kvtml",
                 &Messages::kvtmlCannotWrite, &Messages::kvtmlExported, &kvtmlJob},
};

} // namespace

const ExportFormat* ExportFormat::find(QStringView id)
{
    for (const ExportFormat& format : Formats) {
        if (id == QLatin1StringView(format.id))
            return &format;
    }
    return nullptr;
}

std::optional<ExportFormat::Job> ExportFormat::everyStoredRecord(const Sources& sources,
                                                                 std::unique_ptr<RecordExporter> writer)
{
    if (!sources.controller.askToSaveEdits())
        return std::nullopt;
    return Job{std::make_unique<FileRecords>(sources.records.storedRecords()), std::move(writer)};
}
