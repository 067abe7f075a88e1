// SPDX-License-Identifier: GPL-2.0-or-later
#include "qtmessageboxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

namespace {

// Marks after which a Japanese line may end (the full stop, comma, question mark and the like); a closing bracket
// not, as a particle may follow it.
bool endsPhrase(QChar c)
{
    return QStringView(u"\u3002\u3001\uFF0C\uFF0E\uFF1F\uFF01\uFF1A\uFF1B").contains(c);
}

// Marks a line never starts with: those, the closing brackets and the long vowel mark.
bool neverStartsLine(QChar c)
{
    return QStringView(u"\u3002\u3001\uFF0C\uFF0E\uFF1F\uFF01\uFF1A\uFF1B\uFF09\u300D\u300F\u3011\u3015\u30FC")
               .contains(c) ||
           c == QLatin1Char(')') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

bool isJapanese(QChar c)
{
    return c.script() == QChar::Script_Han || c.script() == QChar::Script_Hiragana ||
           c.script() == QChar::Script_Katakana || (c.unicode() >= 0x3000 && c.unicode() < 0x3040) ||
           (c.unicode() >= 0xFF00 && c.unicode() < 0xFFF0);
}

// The line cut into pieces, each ending where a line may end.
QStringList phrases(const QString& line)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QChar c = line.at(i);
        const QChar next = line.at(i + 1);
        // A space between two Latin words, a number and a Japanese word not: "2 件" stays together.
        const bool space = c == QLatin1Char(' ') && i > 0 && !isJapanese(line.at(i - 1)) && !isJapanese(next);
        if ((endsPhrase(c) || space) && !neverStartsLine(next)) {
            pieces << line.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    pieces << line.mid(start);
    return pieces;
}

// A box wide enough for its title: window managers cut a short box's title to "Q… a".
void makeRoomForTheTitle(QMessageBox& box)
{
    // The cast gives null for any other kind of layout, and the box then keeps its own width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = box.fontMetrics().horizontalAdvance(MessageBoxes::Title) + 160;
        // The spacer has no height and sits in a new row below the last, across all columns, so it
        // widens the box without making it taller.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

QString fitted(const QString& text)
{
    return QtMessageBoxes::brokenAtPunctuation(text, QFontMetrics(QApplication::font("QMessageBox")),
                                               QtMessageBoxes::lineWidth(QApplication::activeWindow()));
}

QMessageBox::StandardButton run(const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton first)
{
    QMessageBox box(QMessageBox::NoIcon, MessageBoxes::Title, fitted(text), buttons, QApplication::activeWindow());
    box.setDefaultButton(first);
    makeRoomForTheTitle(box);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void QtMessageBoxes::inform(const QString& text)
{
    run(text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageBoxes::ask(const QString& text)
{
    // Escape counts as No here, because Qt takes a lone No button as the way out.
    return run(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

bool QtMessageBoxes::askNoDefault(const QString& text)
{
    return run(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

MessageBoxes::Answer QtMessageBoxes::askChoice(const QString& text, const QString& yes, const QString& no)
{
    QMessageBox box(QMessageBox::NoIcon, MessageBoxes::Title, fitted(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yesButton = box.addButton(yes, QMessageBox::YesRole);
    QPushButton* noButton = box.addButton(no, QMessageBox::NoRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(yesButton);
    makeRoomForTheTitle(box);
    box.exec();
    if (box.clickedButton() == yesButton)
        return Answer::Yes;
    return box.clickedButton() == noButton ? Answer::No : Answer::Cancel;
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

QString QtMessageBoxes::brokenAtPunctuation(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(line) <= width) {
            lines << line;
            continue;
        }
        QString current;
        for (const QString& piece : phrases(line)) {
            // A space at the line's end takes no room.
            QString joined = current + piece;
            while (joined.endsWith(QLatin1Char(' ')))
                joined.chop(1);
            if (!current.isEmpty() && metrics.horizontalAdvance(joined) > width) {
                // The space the line ends at goes with the break.
                lines << (current.endsWith(QLatin1Char(' ')) ? current.chopped(1) : current);
                current.clear();
            }
            current += piece;
        }
        lines << current;
    }
    return lines.join(QLatin1Char('\n'));
}

int QtMessageBoxes::lineWidth(const QWidget* box)
{
    // QMessageBox breaks lines itself once its layout is wider than half the screen or 500 pixels; its margins
    // and the room for the title take some 60 of them.
    const QScreen* screen = box ? box->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    return qMin(screenWidth / 2, 500) - 60;
}
