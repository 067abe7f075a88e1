// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "messageboxes.h"

#include <QDialog>
#include <QStringList>

class QListView;

// The import's report before anything is written: every problem, or every field it would write over, in a list,
// then the question.
class ImportReportDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind {
        // The problems, and whether to import what does not fit cut: はい or いいえ (the default).
        Problems,
        // The fields the import changes in stored verbs, and whether to write over them: はい, いいえ or キャンセル.
        Changes
    };

    ImportReportDialog(const QStringList& problems, const QString& question, QWidget* parent)
        : ImportReportDialog(Kind::Problems, problems, question, parent)
    {
    }
    ImportReportDialog(Kind kind, const QStringList& lines, const QString& question, QWidget* parent);

    // One row per problem or change.
    QListView* problemList() const { return m_list; }
    // Shows the dialog until it is answered; closing it is いいえ for the problems, キャンセル for the changes.
    MessageBoxes::Answer ask();

private:
    const Kind m_kind;
    QListView* const m_list;
};
