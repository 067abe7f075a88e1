// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "filechooser.h"

#include <QObject>
#include <QStringList>

#include <functional>

class MessageBoxes;
class QWidget;
class RecordController;
class StatusBarSurface;
class VerbCollection;

// ファイル → "CSV に書き出す" and "CSV から読み込む": the file dialogs, the progress and the import's report.
class CsvCommands : public QObject {
    Q_OBJECT

public:
    static inline const QString SuggestedName = QStringLiteral("morvane.csv");

    // The import's problems and its question; true for はい.
    using ReportAsker = std::function<bool(const QStringList& problems, const QString& question)>;

    CsvCommands(VerbCollection& records, RecordController& controller, StatusBarSurface& statusBar,
                MessageBoxes& messages, QWidget* window);

    void exportCsv();
    void importCsv();

    // For tests, in place of the file dialogs and the report dialog.
    void setFileChooser(FileChooser::Choose choose) { m_files.replace(std::move(choose)); }
    void setReportAsker(ReportAsker asker) { m_askReport = std::move(asker); }

    // morvane.csv in the user's documents folder, where an export is first suggested.
    static QString suggestedPath();

private:
    VerbCollection& m_records;
    RecordController& m_controller;
    StatusBarSurface& m_statusBar;
    MessageBoxes& m_messages;
    QWidget* const m_window;
    FileChooser m_files;
    ReportAsker m_askReport;
    QString m_lastExportFolder;
};
