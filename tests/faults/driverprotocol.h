// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

// What a driver tells its test on standard output, one line each: "started", "message <text>" for each message
// box and "window <name>" for each top-level window shown; texts percent-encoded, so a line break stays inside.
namespace DriverLine {
inline QByteArray started()
{
    return "started\n";
}
inline QByteArray message(const QString& text)
{
    return "message " + QUrl::toPercentEncoding(text) + '\n';
}
inline QByteArray window(const QString& name)
{
    return "window " + QUrl::toPercentEncoding(name) + '\n';
}
// What the status bar and the card show: the record label, the scroll bar's value and the 53 fields' texts.
inline QByteArray state(const QStringList& shown)
{
    return "state " + QUrl::toPercentEncoding(shown.join(QLatin1Char('\t'))) + '\n';
}
// A command read from standard input has run.
inline QByteArray done(const QByteArray& command)
{
    return "done " + QUrl::toPercentEncoding(QString::fromUtf8(command)) + '\n';
}
} // namespace DriverLine

struct DriverReport {
    bool started = false;
    QStringList messages;
    QStringList windows;
    QStringList done;
    QList<QStringList> states;

    static DriverReport parse(const QByteArray& output)
    {
        DriverReport report;
        for (const QByteArray& line : output.split('\n')) {
            const qsizetype space = line.indexOf(' ');
            const QByteArray kind = line.left(space);
            const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(space + 1)));
            if (line == "started")
                report.started = true;
            else if (kind == "message")
                report.messages << text;
            else if (kind == "window")
                report.windows << text;
            else if (kind == "done")
                report.done << text;
            else if (kind == "state")
                report.states << text.split(QLatin1Char('\t'));
        }
        return report;
    }
};

// Notes every top-level window that is shown, by its object name.
class WindowWatch : public QObject {
public:
    explicit WindowWatch(std::function<void(const QString&)> shown) : m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            m_shown(watched->objectName().isEmpty() ? QString::fromLatin1(watched->metaObject()->className())
                                                    : watched->objectName());
        return false;
    }

private:
    std::function<void(const QString&)> m_shown;
};
