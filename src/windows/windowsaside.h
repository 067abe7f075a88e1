// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

// The frame's other child windows minimised while a question shows, since the card, the table and the compound
// tenses hold its answers, and put back as the learner left them once the question is off the screen.
class WindowsAside {
public:
    explicit WindowsAside(QMdiArea& area) : m_area(area) {}

    // Every child window shown but keep is minimised; the first time a window goes, its state is remembered, so
    // that one the learner brought forward between two questions goes again and still comes back as it was.
    void setAside(QMdiSubWindow& keep);
    // The windows set aside and still minimised come back in their remembered state and stacking order, keep in
    // front of them; one the learner has shown again meanwhile stays as it is.
    void restore(QMdiSubWindow& keep);
    bool isSet() const { return !m_aside.isEmpty(); }

private:
    struct Aside {
        QPointer<QMdiSubWindow> window;
        bool maximized = false;
    };

    QMdiArea& m_area;
    // Bottom first.
    QList<Aside> m_aside;
};
