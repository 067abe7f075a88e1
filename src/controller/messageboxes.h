#pragma once

#include <QString>

// Modal message boxes without icon, titled with the application title, the first button the default.
class MessageBoxes {
public:
    static inline const QString Title = QStringLiteral("Quindara");

    virtual ~MessageBoxes() = default;
    virtual void inform(const QString& text) = 0;
    // Yes and No; true only for Yes.
    virtual bool ask(const QString& text) = 0;
};
