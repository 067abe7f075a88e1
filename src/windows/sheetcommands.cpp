// SPDX-License-Identifier: GPL-2.0-or-later
#include "sheetcommands.h"

#include "cardsheet.h"
#include "cardsurface.h"
#include "itemcatalogue.h"
#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"
#include "sharedlexicon.h"
#include "stepprogress.h"
#include "systemerror.h"
#include "verbcollection.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

// Passes every write to a file and remembers the first that did not take all its bytes: QPdfWriter goes on after a
// failed write, and a short one is no error to QSaveFile.
class CheckedWrites : public QIODevice {
public:
    explicit CheckedWrites(QFileDevice& file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool failed() const { return m_failed; }
    QString reason() const { return m_reason; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failed)
            return -1;
        // The file device retries a short write for the rest, which then gives the reason.
        qint64 written = 0;
        while (written < size) {
            const qint64 n = m_file.write(data + written, size - written);
            if (n <= 0)
                break;
            written += n;
        }
        if (written != size) {
            m_failed = true;
            m_reason = SystemError::deviceText(m_file, errno);
            return -1;
        }
        return size;
    }

private:
    QFileDevice& m_file;
    bool m_failed = false;
    QString m_reason;
};

QStringList recordTexts(const VerbRecord& record)
{
    QStringList texts;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        texts << record.field(k);
    return texts;
}

// The forms blank for the learner to fill in; the meaning kept in the imperative's io slot stays.
QStringList practiceTexts(QStringList texts)
{
    const int meaning = ItemCatalogue::meaningField();
    for (int k = VerbRecord::index(VerbRecord::Field::FirstForm); k < texts.size(); ++k) {
        if (k != meaning || ItemCatalogue::meaningOf(texts[k]).isEmpty())
            texts[k].clear();
    }
    return texts;
}

} // namespace

SheetCommands::SheetCommands(VerbCollection& records, RecordController& controller, CardSurface& card,
                             MessageBoxes& messages, const SharedLexicon& lexicon, QWidget* window)
    : QObject(window), m_records(records), m_controller(controller), m_card(card), m_messages(messages),
      m_lexicon(lexicon), m_window(window), m_files(window, tr("PDF ファイル (*.pdf);;すべてのファイル (*)")),
      m_setUpPrinter([window](QPrinter& printer) {
          QPrintDialog dialog(&printer, window);
          dialog.setWindowTitle(tr("印刷"));
          return dialog.exec() == QDialog::Accepted;
      })
{
    setObjectName(QStringLiteral("sheetCommands"));
}

QStringList SheetCommands::cardTexts() const
{
    QStringList texts;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        texts << m_card.fieldText(k);
    return texts;
}

void SheetCommands::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(a4());
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Quindara"));
    if (!m_setUpPrinter(printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_messages.inform(Messages::cannotPrint());
        return;
    }
    paintVerb(painter, cardTexts(), true, [&printer] { printer.newPage(); });
    painter.end();
}

void SheetCommands::paintVerb(QPainter& painter, const QStringList& texts, bool withForms,
                              const std::function<void()>& newPage)
{
    const CardSheet sheet(withForms ? texts : practiceTexts(texts));
    sheet.paint(painter);
    if (!m_withCompound)
        return;
    QStringList compound;
    const QList<SharedLexicon::CompoundPlace> places =
        m_lexicon.compoundTenses(texts.at(VerbRecord::index(VerbRecord::Field::Infinitive)).trimmed(),
                                 texts.at(VerbRecord::index(VerbRecord::Field::Auxiliary)),
                                 texts.at(VerbRecord::index(VerbRecord::Field::PastParticiple)));
    for (const SharedLexicon::CompoundPlace& place : places)
        compound << place.shown;
    newPage();
    sheet.paintCompound(painter, compound, !withForms);
}

void SheetCommands::exportPdf()
{
    const MessageBoxes::Answer which =
        m_messages.askChoice(Messages::pdfWhichCards(), Messages::pdfEveryCard(), Messages::pdfThisCard());
    // Every record is what the file holds, so the card's edits are asked about first.
    if (which == MessageBoxes::Answer::Cancel || (which == MessageBoxes::Answer::Yes && !m_controller.askToSaveEdits()))
        return;
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(SuggestedName);
    const bool withForms = m_messages.ask(Messages::pdfWithForms());
    const QString path = m_files.save(tr("PDF に書き出す"), suggested);
    if (path.isEmpty())
        return;
    writePdf(path, which == MessageBoxes::Answer::Yes, withForms);
}

bool SheetCommands::writePdf(const QString& path, bool everyRecord, bool withForms)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write is seen: a buffered QSaveFile can commit a file cut short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString reason = SystemError::deviceText(file, errno);
        m_messages.inform(Messages::pdfCannotWrite().arg(reason));
        return false;
    }
    CheckedWrites checked(file);
    QPdfWriter writer(&checked);
    writer.setPageLayout(a4());
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Quindara"));
    // The verb of a single card, else the collection's name.
    const QString infinitive =
        everyRecord ? QString() : m_card.fieldText(VerbRecord::index(VerbRecord::Field::Infinitive));
    writer.setTitle(infinitive.trimmed().isEmpty() ? tr("Quindara 活用表") : infinitive.trimmed());
    QPainter painter(&writer);
    const int count = everyRecord ? m_records.recordCount() : 0;
    bool cancelled = false;
    bool unread = false;
    const auto newPage = [&writer] { writer.newPage(); };
    if (count == 0) {
        paintVerb(painter, cardTexts(), withForms, newPage);
    } else {
        StepProgress progress(tr("PDF ファイルに書き出しています…"), m_window);
        const StepProgress::Callback step = progress.callback();
        unread = !m_records.visitRecords([&](int number, const VerbRecord& record) {
            if (number > 1)
                writer.newPage();
            paintVerb(painter, recordTexts(record), withForms, newPage);
            cancelled = number % 16 == 0 && !step(number, count);
            return !cancelled && !checked.failed();
        });
        unread = unread && !cancelled && !checked.failed();
    }
    painter.end();
    if (cancelled || unread || checked.failed()) {
        file.cancelWriting();
        if (unread)
            m_messages.inform(Messages::cannotRead().arg(RecordController::DataFileName, m_records.errorString()));
        else if (checked.failed())
            m_messages.inform(Messages::pdfCannotWrite().arg(checked.reason()));
        return false;
    }
    if (!file.commit()) {
        const QString reason = SystemError::deviceText(file, errno);
        m_messages.inform(Messages::pdfCannotWrite().arg(reason));
        return false;
    }
    return true;
}
