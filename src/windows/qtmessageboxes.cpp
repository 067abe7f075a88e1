// SPDX-License-Identifier: GPL-2.0-or-later
#include "qtmessageboxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// A box wide enough for its title: window managers cut a short box's title to "Q… a".
void makeRoomForTheTitle(QMessageBox& box)
{
    // The cast gives null for any other kind of layout, and the box then keeps its own width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = box.fontMetrics().horizontalAdvance(MessageBoxes::Title) + 160;
        // The spacer has no height and sits in a new row below the last, across all columns, so it
        // widens the box without making it taller.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

// Blocks until the box is closed; first is the button that Enter presses.
QMessageBox::StandardButton run(const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton first)
{
    QMessageBox box(QMessageBox::NoIcon, MessageBoxes::Title, text, buttons, QApplication::activeWindow());
    box.setDefaultButton(first);
    makeRoomForTheTitle(box);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void QtMessageBoxes::inform(const QString& text)
{
    run(text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageBoxes::ask(const QString& text)
{
    // Escape counts as No here, because Qt takes a lone No button as the way out.
    return run(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

bool QtMessageBoxes::askNoDefault(const QString& text)
{
    return run(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

MessageBoxes::Answer QtMessageBoxes::askChoice(const QString& text, const QString& yes, const QString& no)
{
    QMessageBox box(QMessageBox::NoIcon, MessageBoxes::Title, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Buttons with their own texts have no StandardButton value, so the answer is found by
    // comparing clickedButton() with these pointers.
    QPushButton* yesButton = box.addButton(yes, QMessageBox::YesRole);
    QPushButton* noButton = box.addButton(no, QMessageBox::NoRole);
    // Gives Escape and the title bar's close a button to stand for, which ends as Answer::Cancel
    // below.
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(yesButton);
    makeRoomForTheTitle(box);
    box.exec();
    if (box.clickedButton() == yesButton)
        return Answer::Yes;
    return box.clickedButton() == noButton ? Answer::No : Answer::Cancel;
}

MessageBoxes::Answer QtMessageBoxes::askYesNoCancel(const QString& text)
{
    switch (run(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}
