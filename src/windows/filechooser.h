// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Where a command asks which file to read or write: Qt's own file dialogs, or a test's choice in their place.
class FileChooser {
public:
    enum class Purpose { Open, Save };
    // The dialog's purpose, title and suggested path; the chosen path, or the empty text when the user cancelled.
    using Choose = std::function<QString(Purpose purpose, const QString& title, const QString& suggested)>;

    // The dialogs over window, offering the files that filter names.
    FileChooser(QWidget* window, const QString& filter);

    QString open(const QString& title, const QString& suggested) const;
    QString save(const QString& title, const QString& suggested) const;

    // For tests, in place of the dialogs.
    void replace(Choose choose) { m_choose = std::move(choose); }

private:
    Choose m_choose;
};
