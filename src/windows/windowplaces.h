// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QHash>
#include <QRect>
#include <QSettings>
#include <QString>

class QMainWindow;
class QMdiSubWindow;

// Where the frame and each child window were at the end of the last run, kept in the user's configuration
// (QSettings: $XDG_CONFIG_HOME/quindara/windows.conf), never beside the data file, and brought back within the
// screen and the child area that are there now.
class WindowPlaces {
public:
    WindowPlaces();

    // The frame's size, place and maximised state; false when none was kept, and the frame keeps its own.
    bool restoreFrame(QMainWindow& frame);
    // A child window's place and size (only its place for one of fixed size), by its object name, once it has its
    // first place in the child area; false when none was kept.
    bool restoreChild(QMdiSubWindow& window);
    // A child window's place while it is neither minimised nor maximised, the one to keep when it is either at the
    // end.
    void noteChild(const QMdiSubWindow& window);
    // The frame's and every placed child window's, for the next run.
    void save(const QMainWindow& frame);

    QString fileName() const { return m_settings.fileName(); }

private:
    QSettings m_settings;
    QHash<QString, QRect> m_children;
};
