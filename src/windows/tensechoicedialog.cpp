// SPDX-License-Identifier: GPL-2.0-or-later
#include "tensechoicedialog.h"

#include "fieldheadings.h"
#include "verbrecord.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a modal dialog with one check box per tense, runs it and turns the boxes back into tense
// numbers. A box's position in boxes is its tense number, which links the filling loop to the
// reading loop at the end. Cancelling gives nullopt, which a caller can tell from a list of
// tenses.
std::optional<QList<int>> TenseChoiceDialog::choose(QWidget* parent, const QList<int>& checked)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgTenseChoice"));
    dialog.setWindowTitle(QCoreApplication::translate("TenseChoiceDialog", "Anki に書き出す時制"));
    auto* layout = new QVBoxLayout(&dialog);
    // The label, boxes and buttons are created without a parent; the layout hands them to the
    // dialog, which deletes them when it goes out of scope.
    layout->addWidget(new QLabel(QCoreApplication::translate("TenseChoiceDialog", "書き出す時制を選んでください。")));
    QList<QCheckBox*> boxes;
    for (int tense = 0; tense < VerbRecord::TenseCount; ++tense) {
        auto* box = new QCheckBox(FieldHeadings::tense(tense));
        box->setChecked(checked.contains(tense));
        layout->addWidget(box);
        boxes << box;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("TenseChoiceDialog", "キャンセル"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A package of no tense would be empty: OK waits for a check.
    const auto update = [&] {
        bool any = false;
        for (const QCheckBox* box : boxes)
            any = any || box->isChecked();
        buttons->button(QDialogButtonBox::Ok)->setEnabled(any);
    };
    for (QCheckBox* box : boxes)
        QObject::connect(box, &QCheckBox::toggled, &dialog, update);
    // The boxes got their first state before toggled was connected, so OK must be set once by
    // hand.
    update();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QList<int> chosen;
    // The result is in ascending order whatever the order of checked: 3, 0 left unchanged comes
    // back as 0, 3.
    for (int tense = 0; tense < VerbRecord::TenseCount; ++tense) {
        if (boxes.at(tense)->isChecked())
            chosen << tense;
    }
    return chosen;
}
