// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "filechooser.h"
#include "messageboxes.h"

#include <QObject>
#include <QStringList>

#include <functional>

class MessageBoxes;
class QWidget;
class RecordController;
class StatusBarSurface;
class VerbCollection;

// ファイル → "CSV から読み込む": the file dialog, the progress and the import's report ("CSV に書き出す" is one of
// ExportCommands').
class CsvImportPlan;
class CsvTransfer;

class CsvCommands : public QObject {
    Q_OBJECT

public:
    // The import's problems and its question; true for はい.
    using ReportAsker = std::function<bool(const QStringList& problems, const QString& question)>;
    // The fields an import would write over and its question; はい, いいえ or キャンセル.
    using ChangesAsker = std::function<MessageBoxes::Answer(const QStringList& changes, const QString& question)>;

    CsvCommands(VerbCollection& records, RecordController& controller, StatusBarSurface& statusBar,
                MessageBoxes& messages, QWidget* window);

    void importCsv();
    // Parley's vocabulary file (KVTML 2.0) in, as a CSV file is: new verbs appended, stored ones written over after
    // one question.
    void importKvtml();
    // A file an export wrote in the format of that id: after a CSV, the import's dialog opens in its folder.
    void noteExport(const QString& id, const QString& path);

    // For tests, in place of the file dialog and the report dialog.
    void setFileChooser(FileChooser::Choose choose)
    {
        m_files.replace(choose);
        m_kvtmlFiles.replace(std::move(choose));
    }
    void setReportAsker(ReportAsker asker) { m_askReport = std::move(asker); }
    void setChangesAsker(ChangesAsker asker) { m_askChanges = std::move(asker); }

private:
    // The checked plan's questions and its writing: the same for every file format read in.
    void importPlan(CsvTransfer& transfer, CsvImportPlan& plan);

    VerbCollection& m_records;
    RecordController& m_controller;
    StatusBarSurface& m_statusBar;
    MessageBoxes& m_messages;
    QWidget* const m_window;
    FileChooser m_files;
    FileChooser m_kvtmlFiles;
    ReportAsker m_askReport;
    ChangesAsker m_askChanges;
    QString m_lastExportFolder;
};
