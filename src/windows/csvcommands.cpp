// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvcommands.h"

#include "csvtransfer.h"
#include "importreportdialog.h"
#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"
#include "statusbarsurface.h"
#include "stepprogress.h"

#include <QDialog>
#include <QFileInfo>

CsvCommands::CsvCommands(VerbCollection& records, RecordController& controller, StatusBarSurface& statusBar,
                         MessageBoxes& messages, QWidget* window)
    : QObject(window), m_records(records), m_controller(controller), m_statusBar(statusBar), m_messages(messages),
      m_window(window), m_files(window, tr("CSV ファイル (*.csv);;すべてのファイル (*)")),
      m_askReport([window](const QStringList& problems, const QString& question) {
          ImportReportDialog dialog(problems, question, window);
          return dialog.exec() == QDialog::Accepted;
      })
{
    setObjectName(QStringLiteral("csvCommands"));
}

void CsvCommands::noteExport(const QString& id, const QString& path)
{
    if (id == u"csv")
        m_lastExportFolder = QFileInfo(path).path();
}

void CsvCommands::importCsv()
{
    if (!m_controller.askToSaveEdits())
        return;
    // A folder with no name in it: the file to read is one the user picks, not the one last written.
    const QString folder = m_lastExportFolder.isEmpty() ? QFileInfo(m_records.path()).path() : m_lastExportFolder;
    const QString path = m_files.open(tr("CSV から読み込む"), folder);
    if (path.isEmpty())
        return;
    CsvTransfer transfer(m_records, m_controller, m_messages);
    CsvImportPlan plan;
    {
        StepProgress progress(tr("CSV ファイルを調べています…"), m_window);
        if (!transfer.checkImport(path, plan, progress.callback()))
            return;
    }
    if (plan.rowCount() == 0) {
        m_messages.inform(Messages::csvNoRows());
        return;
    }
    if (!transfer.findStoredInfinitives(plan))
        return;
    const bool overwriting = transfer.storedInfinitiveRows() > 0;
    if (!plan.problems().empty()) {
        if (!m_askReport(CsvTransfer::problemTexts(plan), transfer.importQuestion(plan)))
            return;
    } else if (!overwriting && !m_messages.ask(transfer.importQuestion(plan))) {
        return;
    }
    MessageBoxes::Answer answer = MessageBoxes::Answer::No;
    if (overwriting) {
        answer = m_messages.askYesNoCancel(transfer.overwriteQuestion(plan, plan.problems().empty()));
        if (answer == MessageBoxes::Answer::Cancel)
            return;
    }
    bool imported = false;
    {
        StepProgress progress(tr("%1 に書き込んでいます…").arg(RecordController::DataFileName), m_window);
        imported = answer == MessageBoxes::Answer::Yes ? transfer.importOverwriting(plan, progress.callback())
                                                       : transfer.importCsv(plan, progress.callback());
    }
    const QString report = transfer.overwrittenReport();
    if (!report.isEmpty())
        m_messages.inform(report);
    if (imported)
        m_statusBar.showStatus(Messages::csvImported(plan.rowCount()));
}
