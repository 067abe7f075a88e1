// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// Modal message boxes without icon, titled with the application title, the first button the default.
class MessageBoxes {
public:
    static inline const QString Title = QStringLiteral("Quindara");
    enum class Answer { Yes, No, Cancel };

    virtual ~MessageBoxes() = default;
    virtual void inform(const QString& text) = 0;
    // Yes and No; true only for Yes.
    virtual bool ask(const QString& text) = 0;
    // Yes and No with No the default, for a question whose Yes cannot be undone; true only for Yes.
    virtual bool askNoDefault(const QString& text) { return ask(text); }
    // Yes, No and Cancel; closing the box without a button is Cancel.
    virtual Answer askYesNoCancel(const QString& text) = 0;
    // askYesNoCancel with buttons that say what Yes and No do.
    virtual Answer askChoice(const QString& text, const QString& yes, const QString& no)
    {
        Q_UNUSED(yes);
        Q_UNUSED(no);
        return askYesNoCancel(text);
    }
};
