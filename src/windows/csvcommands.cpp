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
#include <QDir>
#include <QFileInfo>

// Brings verbs from a CSV or KVTML file into the stored records. Both commands settle the card's
// unsaved edits, let the user pick a file, and have a CsvTransfer check it into a CsvImportPlan;
// importPlan then asks the questions and writes. A cancelled dialog or a failed check returns
// before anything is written. The two askers are held as functions, so importPlan works the same
// whichever dialog stands behind them.
CsvCommands::CsvCommands(VerbCollection& records, RecordController& controller, StatusBarSurface& statusBar,
                         MessageBoxes& messages, QWidget* window)
    : QObject(window), m_records(records), m_controller(controller), m_statusBar(statusBar), m_messages(messages),
      m_window(window), m_files(window, tr("CSV ファイル (*.csv);;すべてのファイル (*)")),
      m_kvtmlFiles(window, tr("Parley の単語帳 (*.kvtml);;すべてのファイル (*)")),
      m_askReport([window](const QStringList& problems, const QString& question) {
          ImportReportDialog dialog(problems, question, window);
          return dialog.ask() == MessageBoxes::Answer::Yes;
      }),
      m_askChanges([window](const QStringList& changes, const QString& question) {
          ImportReportDialog dialog(ImportReportDialog::Kind::Changes, changes, question, window);
          return dialog.ask();
      })
{
    setObjectName(QStringLiteral("csvCommands"));
}

void CsvCommands::noteExport(const QString& id, const QString& path)
{
    // The id is the export table's; other formats leave the folder as it was, so importKvtml
    // starts beside the data file each time.
    if (id == u"csv")
        m_lastExportFolder = QFileInfo(path).path();
}

void CsvCommands::importCsv()
{
    // A false answer ends the command before the file dialog opens.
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
        // The block ends the progress before importPlan asks its questions, so the two never show
        // together.
        StepProgress progress(tr("CSV ファイルを調べています…"), m_window);
        if (!transfer.checkImport(path, plan, progress.callback()))
            return;
    }
    importPlan(transfer, plan);
}

void CsvCommands::importKvtml()
{
    if (!m_controller.askToSaveEdits())
        return;
    const QString path = m_kvtmlFiles.open(tr("Parley から読み込む"), QFileInfo(m_records.path()).path());
    if (path.isEmpty())
        return;
    CsvTransfer transfer(m_records, m_controller, m_messages);
    CsvImportPlan plan;
    {
        StepProgress progress(tr("Parley の単語帳を調べています…"), m_window);
        if (!transfer.checkKvtmlImport(path, plan, progress.callback()))
            return;
    }
    importPlan(transfer, plan);
}

void CsvCommands::importPlan(CsvTransfer& transfer, CsvImportPlan& plan)
{
    if (plan.rowCount() == 0) {
        m_messages.inform(Messages::csvNoRows());
        return;
    }
    // Must come before the counts below, which tell changed verbs from new ones.
    if (!transfer.compareWithStored(plan))
        return;
    // Rows the same as their stored verbs are neither written nor counted.
    const bool overwriting = plan.changedRecordCount() > 0;
    if (!overwriting && plan.newRecordCount() == 0) {
        m_messages.inform(Messages::csvNothingChanged());
        return;
    }
    // Problems are reported with the import's question. Without them, that question is asked only
    // when nothing would be overwritten, as the list of changes below asks its own. So 2 new and 1
    // changed verbs bring one dialog when there are no problems, and two when there are.
    if (!plan.problems().empty()) {
        if (!m_askReport(CsvTransfer::problemTexts(plan), transfer.importQuestion(plan)))
            return;
    } else if (!overwriting && !m_messages.ask(transfer.importQuestion(plan))) {
        return;
    }
    // Stays No when no stored verb differs, which leads to the plain import of new verbs below.
    MessageBoxes::Answer answer = MessageBoxes::Answer::No;
    if (overwriting) {
        answer = m_askChanges(transfer.changeTexts(plan),
                              CsvTransfer::overwriteQuestion(plan, plan.problems().empty() && transfer.readCsv()));
        // Only キャンセル stops here: いいえ goes on to importCsv, without overwriting.
        if (answer == MessageBoxes::Answer::Cancel)
            return;
    }
    const bool overwrite = answer == MessageBoxes::Answer::Yes;
    bool imported = false;
    {
        StepProgress progress(tr("%1 に書き込んでいます…").arg(RecordController::DataFileName), m_window);
        imported = overwrite ? transfer.importOverwriting(plan, progress.callback())
                             : transfer.importCsv(plan, progress.callback());
    }
    // After a failure part way, what the file took.
    const QString report = transfer.overwrittenReport();
    // A failure that left no report ends without a message from here.
    if (!imported && !report.isEmpty())
        m_messages.inform(report);
    if (!imported)
        return;
    // With いいえ to 2 changed verbs and no new ones, neither branch applies and the status bar keeps
    // its text.
    if (overwrite)
        m_statusBar.showStatus(Messages::csvOverwroteAndImported(plan.changedRecordCount(), plan.newRecordCount()));
    else if (plan.newRecordCount() > 0)
        m_statusBar.showStatus(Messages::csvImported(plan.newRecordCount()));
}
