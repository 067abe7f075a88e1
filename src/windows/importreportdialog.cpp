// SPDX-License-Identifier: GPL-2.0-or-later
#include "importreportdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStringListModel>
#include <QVBoxLayout>

ImportReportDialog::ImportReportDialog(const QStringList& problems, const QString& question, QWidget* parent)
    : QDialog(parent), m_list(new QListView(this))
{
    setObjectName(QStringLiteral("importReport"));
    setWindowTitle(tr("CSV から読み込む"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("次の行と欄に問題があります。"), this));
    m_list->setObjectName(QStringLiteral("problems"));
    // A file of long rows can have a million problems: rows of one height are laid out without measuring each.
    m_list->setModel(new QStringListModel(problems, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumWidth(560);
    layout->addWidget(m_list);
    auto* asked = new QLabel(question, this);
    asked->setObjectName(QStringLiteral("question"));
    layout->addWidget(asked);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
    // Nothing is written unless the user says so.
    buttons->button(QDialogButtonBox::No)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // As in the message boxes, Y and N answer without Alt, even from the list, which would search for the letter.
    connect(new QShortcut(Qt::Key_Y, this), &QShortcut::activated, this, &QDialog::accept);
    connect(new QShortcut(Qt::Key_N, this), &QShortcut::activated, this, &QDialog::reject);
    layout->addWidget(buttons);
}
