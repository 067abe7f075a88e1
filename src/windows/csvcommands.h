// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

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

    // The dialog's title and the suggested path; the chosen path, or the empty text when the user cancelled.
    using FileChooser = std::function<QString(const QString& title, const QString& suggested)>;
    // The import's problems and its question; true for はい.
    using ReportAsker = std::function<bool(const QStringList& problems, const QString& question)>;

    CsvCommands(RecordController& controller, QWidget* window);

    void exportCsv();
    void importCsv();

    // For tests, in place of the file dialogs and the report dialog.
    void setSaveFileChooser(FileChooser chooser) { m_chooseSave = std::move(chooser); }
    void setOpenFileChooser(FileChooser chooser) { m_chooseOpen = std::move(chooser); }
    void setReportAsker(ReportAsker asker) { m_askReport = std::move(asker); }

    // morvane.csv in the user's documents folder.
    static QString suggestedPath();

private:
    RecordController& m_controller;
    QWidget* const m_window;
    FileChooser m_chooseSave;
    FileChooser m_chooseOpen;
    ReportAsker m_askReport;
};
