// SPDX-License-Identifier: GPL-2.0-or-later
#include "exportcommands.h"

#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"
#include "statusbarsurface.h"
#include "systemerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>

// Carries one export from its format's questions to the finished file. The format's prepare gives
// a job of records and writer, the file dialog gives the path, write fills the file, and then the
// status bar and the exported signal tell of it. The sources are kept as a member, so options set
// between runs reach the next prepare.
ExportCommands::ExportCommands(const ExportFormat::Sources& sources, StatusBarSurface& statusBar, QWidget* window)
    : QObject(window), m_sources(sources), m_statusBar(statusBar), m_window(window)
{
    setObjectName(QStringLiteral("exportCommands"));
    // prepare gets the sources as const but can still store the chosen tenses through this
    // pointer, which is how one export's choice reaches the next.
    m_sources.lastTenses = &m_lastTenses;
    if (!m_sources.chooseTenses)
        m_sources.chooseTenses = [window](const QList<int>& checked) {
            return TenseChoiceDialog::choose(window, checked);
        };
}

QString ExportCommands::suggestedPath(const ExportFormat& format)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QString::fromLatin1(format.suggestedName));
}

void ExportCommands::run(QStringView id)
{
    const ExportFormat* format = ExportFormat::find(id);
    Q_ASSERT(format);
    std::optional<ExportFormat::Job> job = format->prepare(m_sources);
    if (!job)
        return;
    // Made anew for each run, since the filter depends on the format.
    FileChooser files(m_window, tr(format->filter));
    if (m_choose)
        files.replace(m_choose);
    const QString path = files.save(tr(format->title), suggestedPath(*format));
    if (path.isEmpty())
        return;
    StepProgress progress(tr(format->writing), m_window);
    // write has already shown any message that was due.
    if (!write(path, *format, *job, progress.callback()))
        return;
    if (format->written)
        m_statusBar.showStatus(format->written(job->records->count()));
    emit exported(QString::fromLatin1(format->id), path);
}

bool ExportCommands::write(const QString& path, const ExportFormat& format, ExportFormat::Job& job,
                           const StepProgress::Callback& progress)
{
    MessageBoxes& messages = m_sources.messages;
    // A format's own text takes only the reason; the general one takes the file's name first, then
    // the reason.
    const auto cannotWrite = [&](const QString& reason) {
        if (format.cannotWrite)
            return format.cannotWrite().arg(reason);
        return Messages::cannotWrite().arg(QFileInfo(path).fileName(), reason);
    };
    QSaveFile file(path);
    // Unbuffered, so that a short write is seen: a buffered QSaveFile can commit a file cut short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        messages.inform(cannotWrite(SystemError::deviceText(file, errno)));
        return false;
    }
    RecordExporter& writer = *job.writer;
    // With no progress callback the writer is told to go on after each step.
    if (!writer.write(file, *job.records, [&](int done, int total) { return !progress || progress(done, total); })) {
        // Drops the new file, so the one already at path stays as it was.
        file.cancelWriting();
        // A failed read names the data file rather than the export, and a stop by the user gets no
        // message.
        if (writer.readFailed())
            messages.inform(Messages::cannotRead().arg(RecordController::DataFileName, writer.errorString()));
        else if (!writer.wasCancelled())
            messages.inform(cannotWrite(writer.errorString()));
        return false;
    }
    // Only here does the new file take path's place, so success is not known before commit
    // returns.
    if (!file.commit()) {
        messages.inform(cannotWrite(SystemError::deviceText(file, errno)));
        return false;
    }
    return true;
}
