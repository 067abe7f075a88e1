// SPDX-License-Identifier: GPL-2.0-or-later
#include "sheetcommands.h"

#include "cardsheet.h"
#include "cardsurface.h"
#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"
#include "stepprogress.h"

#include <QDir>
#include <QFileDialog>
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

QStringList recordTexts(const VerbRecord& record)
{
    QStringList texts;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        texts << record.field(k);
    return texts;
}

} // namespace

SheetCommands::SheetCommands(RecordController& controller, QWidget* window)
    : QObject(window), m_controller(controller), m_window(window),
      m_choose([window](const QString& title, const QString& suggested) {
          return QFileDialog::getSaveFileName(window, title, suggested,
                                              tr("PDF ファイル (*.pdf);;すべてのファイル (*)"), nullptr,
                                              QFileDialog::DontUseNativeDialog);
      }),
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
        texts << m_controller.card().fieldText(k);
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
        m_controller.messages().inform(Messages::cannotPrint());
        return;
    }
    CardSheet(cardTexts()).paint(painter);
    painter.end();
}

void SheetCommands::exportPdf()
{
    const MessageBoxes::Answer which =
        m_controller.messages().askChoice(Messages::pdfWhichCards(), Messages::pdfEveryCard(), Messages::pdfThisCard());
    // Every record is what the file holds, so the card's edits are asked about first.
    if (which == MessageBoxes::Answer::Cancel || (which == MessageBoxes::Answer::Yes && !m_controller.askToSaveEdits()))
        return;
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(SuggestedName);
    const QString path = m_choose(tr("PDF に書き出す"), suggested);
    if (path.isEmpty())
        return;
    writePdf(path, which == MessageBoxes::Answer::Yes);
}

bool SheetCommands::writePdf(const QString& path, bool everyRecord)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write is seen: a buffered QSaveFile can commit a file cut short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_controller.messages().inform(Messages::pdfCannotWrite().arg(file.errorString()));
        return false;
    }
    QPdfWriter writer(&file);
    writer.setPageLayout(a4());
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Quindara"));
    // The verb of a single card, else the collection's name.
    const QString infinitive =
        everyRecord ? QString() : m_controller.card().fieldText(VerbRecord::index(VerbRecord::Field::Infinitive));
    writer.setTitle(infinitive.trimmed().isEmpty() ? tr("Quindara 活用表") : infinitive.trimmed());
    QPainter painter(&writer);
    const int count = everyRecord ? m_controller.fileRecordCount() : 0;
    bool cancelled = false;
    if (count == 0) {
        CardSheet(cardTexts()).paint(painter);
    } else {
        StepProgress progress(tr("PDF ファイルに書き出しています…"), m_window);
        const StepProgress::Callback step = progress.callback();
        cancelled = !m_controller.visitStoredRecords([&](int number, const VerbRecord& record) {
            if (number > 1)
                writer.newPage();
            CardSheet(recordTexts(record)).paint(painter);
            return number % 16 != 0 || step(number, count);
        });
    }
    painter.end();
    if (cancelled) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_controller.messages().inform(Messages::pdfCannotWrite().arg(file.errorString()));
        return false;
    }
    return true;
}
