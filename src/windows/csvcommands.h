// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "filechooser.h"
#include "messageboxes.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;
class RecordController;

// ファイル → "CSV に書き出す" and "CSV から読み込む": the file dialogs, the progress and the import's report.
class CsvCommands : public QObject {
    Q_OBJECT

public:
    static inline const QString SuggestedName = QStringLiteral("morvane.csv");

    // The import's problems and its question; true for はい.
    using ReportAsker = std::function<bool(const QStringList& problems, const QString& question)>;
    // The fields an import would write over and its question; はい, いいえ or キャンセル.
    using ChangesAsker = std::function<MessageBoxes::Answer(const QStringList& changes, const QString& question)>;

    CsvCommands(RecordController& controller, QWidget* window);

    void exportCsv();
    void importCsv();

    // For tests, in place of the file dialogs and the report dialog.
    void setFileChooser(FileChooser::Choose choose) { m_files.replace(std::move(choose)); }
    void setReportAsker(ReportAsker asker) { m_askReport = std::move(asker); }
    void setChangesAsker(ChangesAsker asker) { m_askChanges = std::move(asker); }

    // morvane.csv in the user's documents folder, where an export is first suggested.
    static QString suggestedPath();

private:
    RecordController& m_controller;
    QWidget* const m_window;
    FileChooser m_files;
    ReportAsker m_askReport;
    ChangesAsker m_askChanges;
    QString m_lastExportFolder;
};
