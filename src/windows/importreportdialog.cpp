#include "importreportdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ImportReportDialog::ImportReportDialog(const QStringList& problems, const QString& question, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("importReport"));
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Heading, this));
    m_list->setObjectName(QStringLiteral("problems"));
    m_list->addItems(problems);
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
    layout->addWidget(buttons);
}
