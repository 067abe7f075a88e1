// SPDX-License-Identifier: GPL-2.0-or-later
#include "importreportdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// What done() returns for いいえ; accept() is はい and reject() the closed dialog.
constexpr int NoResult = 2;

} // namespace

ImportReportDialog::ImportReportDialog(Kind kind, const QStringList& lines, const QString& question, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_list(new QListView(this))
{
    setObjectName(kind == Kind::Problems ? QStringLiteral("importReport") : QStringLiteral("importChanges"));
    setWindowTitle(tr("CSV から読み込む"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(kind == Kind::Problems ? tr("次の行と欄に問題があります。") : tr("次の欄が変わります。"), this));
    m_list->setObjectName(kind == Kind::Problems ? QStringLiteral("problems") : QStringLiteral("changes"));
    // A file of long rows can have a million problems: rows of one height are laid out without measuring each.
    m_list->setModel(new QStringListModel(lines, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumWidth(560);
    layout->addWidget(m_list);
    auto* asked = new QLabel(question, this);
    asked->setObjectName(QStringLiteral("question"));
    layout->addWidget(asked);
    const bool changes = kind == Kind::Changes;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No |
                                             (changes ? QDialogButtonBox::Cancel : QDialogButtonBox::NoButton),
                                         this);
    // Nothing is cut unless the user says so; the overwrite's はい is first, as in the message boxes.
    buttons->button(changes ? QDialogButtonBox::Yes : QDialogButtonBox::No)->setDefault(true);
    const auto no = [this, changes] { changes ? done(NoResult) : reject(); };
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons->button(QDialogButtonBox::No), &QPushButton::clicked, this, no);
    if (changes)
        connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::reject);
    // As in the message boxes, Y and N answer without Alt, even from the list, which would search for the letter.
    connect(new QShortcut(Qt::Key_Y, this), &QShortcut::activated, this, &QDialog::accept);
    connect(new QShortcut(Qt::Key_N, this), &QShortcut::activated, this, no);
    layout->addWidget(buttons);
}

MessageBoxes::Answer ImportReportDialog::ask()
{
    switch (exec()) {
    case QDialog::Accepted:
        return MessageBoxes::Answer::Yes;
    case NoResult:
        return MessageBoxes::Answer::No;
    default:
        return m_kind == Kind::Problems ? MessageBoxes::Answer::No : MessageBoxes::Answer::Cancel;
    }
}
