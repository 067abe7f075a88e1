// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What keeps a history of the records beside the data file (the practice record). It is asked before a record is
// removed or put back, so that it writes down what is about to change before the file does, and it hears the
// outcome through the collection's signals; a change that did not happen is called off.
class RecordHistory {
public:
    virtual ~RecordHistory() = default;
    // The forms of a stored record that the history holds something of.
    virtual int keptForms(int number) = 0;
    // False when the change must not go on: refusal() says why.
    virtual bool aboutToRemove(int number) = 0;
    virtual bool aboutToRestore(int number, const QByteArray& bytes) = 0;
    // The data file did not change after all.
    virtual void changeCalledOff() = 0;
    virtual QString refusal() const = 0;
};
