// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "exportformat.h"
#include "filechooser.h"
#include "stepprogress.h"

#include <QObject>

class QWidget;
class StatusBarSurface;

// ファイル → the exports, every format alike: its questions, the file dialog, its writer run over the records with
// progress and キャンセル into a new file that takes the old one's place only once whole, and what came of it.
class ExportCommands : public QObject {
    Q_OBJECT

public:
    ExportCommands(const ExportFormat::Sources& sources, StatusBarSurface& statusBar, QWidget* window);

    // The export to the format of that id (ExportFormat::find).
    void run(QStringView id);
    // job's records into path through a new file renamed over it once whole, so a failure or a stop leaves any
    // old file. A failure shows its message; progress gets the records written and in all, false to stop.
    bool write(const QString& path, const ExportFormat& format, ExportFormat::Job& job,
               const StepProgress::Callback& progress);

    const ExportFormat::Sources& sources() const { return m_sources; }
    // 複合時制も入れる, for the sheets.
    void setWithCompoundTenses(bool with) { m_sources.withCompoundTenses = with; }

    // For tests, in place of the file dialog.
    void setFileChooser(FileChooser::Choose choose) { m_choose = std::move(choose); }
    // For tests, in place of the dialog of the tenses.
    void setTenseChooser(TenseChoiceDialog::Choose choose) { m_sources.chooseTenses = std::move(choose); }

    // The format's file name in the user's documents folder, where an export is first suggested.
    static QString suggestedPath(const ExportFormat& format);

signals:
    // A file written whole, by the format of that id.
    void exported(const QString& id, const QString& path);

private:
    ExportFormat::Sources m_sources;
    StatusBarSurface& m_statusBar;
    QWidget* const m_window;
    FileChooser::Choose m_choose;
    QList<int> m_lastTenses;
};
