#pragma once

#include "messageboxes.h"

#include <QStringList>

// Answers every message box at once: OK, or No to a question. Keeps the texts so a benchmark can tell it went wrong.
class InstantMessageBoxes : public MessageBoxes {
public:
    void inform(const QString& text) override { shown << text; }
    bool ask(const QString& text) override
    {
        shown << text;
        return false;
    }

    QStringList shown;
};
