// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class QListView;

// The import's report before anything is written: every problem in a list, then the question, はい or いいえ.
class ImportReportDialog : public QDialog {
    Q_OBJECT

public:
    ImportReportDialog(const QStringList& problems, const QString& question, QWidget* parent);

    // One row per problem.
    QListView* problemList() const { return m_list; }

private:
    QListView* const m_list;
};
