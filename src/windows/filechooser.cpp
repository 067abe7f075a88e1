// SPDX-License-Identifier: GPL-2.0-or-later
#include "filechooser.h"

#include <QFileDialog>

// Asks for a path through one replaceable function, which by default opens a Qt dialog; open and
// save differ only in the purpose they hand to it. The function keeps its own copy of the filter
// but just a pointer to the window, which must outlive its use.
FileChooser::FileChooser(QWidget* window, const QString& filter)
    : m_choose([window, filter](Purpose purpose, const QString& title, const QString& suggested) {
          // Qt's own dialogs, so that their texts follow the program's language.
          const auto options = QFileDialog::DontUseNativeDialog;
          return purpose == Purpose::Save
                     ? QFileDialog::getSaveFileName(window, title, suggested, filter, nullptr, options)
                     : QFileDialog::getOpenFileName(window, title, suggested, filter, nullptr, options);
      })
{
}

QString FileChooser::open(const QString& title, const QString& suggested) const
{
    return m_choose(Purpose::Open, title, suggested);
}

QString FileChooser::save(const QString& title, const QString& suggested) const
{
    return m_choose(Purpose::Save, title, suggested);
}
