// SPDX-License-Identifier: GPL-2.0-or-later
#include "qtmessageboxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::StandardButton run(const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton first)
{
    QMessageBox box(QMessageBox::NoIcon, MessageBoxes::Title, text, buttons, QApplication::activeWindow());
    box.setDefaultButton(first);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void QtMessageBoxes::inform(const QString& text)
{
    run(text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageBoxes::ask(const QString& text)
{
    return run(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

bool QtMessageBoxes::askNoDefault(const QString& text)
{
    return run(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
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
