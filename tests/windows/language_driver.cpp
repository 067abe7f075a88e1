// SPDX-License-Identifier: GPL-2.0-or-later
#include "cardwindow.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "program.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <cstdio>

// The program as the user starts it, in whatever language its environment chooses; it opens what a user would
// open and writes on standard output, one line each, percent-encoded: "languages <QLocale::uiLanguages()>",
// "text <text>" for every text a window, menu, button, heading, cell or tooltip shows, "message <text>" for every
// message box.
namespace {

void report(const char* kind, const QString& text)
{
    if (text.isEmpty())
        return;
    std::printf("%s %s\n", kind, QUrl::toPercentEncoding(text).constData());
    std::fflush(stdout);
}

// Every question is answered No, so nothing is added or saved.
class ReportedMessageBoxes : public MessageBoxes {
public:
    void inform(const QString& text) override { report("message", text); }
    bool ask(const QString& text) override
    {
        report("message", text);
        return false;
    }
    Answer askYesNoCancel(const QString& text) override
    {
        report("message", text);
        return Answer::No;
    }
};

void reportActions(const QWidget& widget)
{
    for (const QAction* action : widget.actions()) {
        report("text", action->text());
        report("text", action->toolTip());
        report("text", action->statusTip());
    }
}

void reportView(const QAbstractItemView& view)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column)
        report("text", model->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            report("text", index.data().toString());
            report("text", index.data(Qt::ToolTipRole).toString());
        }
    }
}

void reportWidget(const QWidget& widget)
{
    report("text", widget.windowTitle());
    report("text", widget.toolTip());
    report("text", widget.accessibleName());
    report("text", widget.accessibleDescription());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        report("text", button->text());
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        report("text", label->text());
    // A field's text is the user's; its placeholder is the program's.
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget))
        report("text", field->placeholderText());
    if (const auto* menu = qobject_cast<const QMenu*>(&widget))
        report("text", menu->title());
    if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget))
        reportView(*view);
    reportActions(widget);
}

void reportEverything()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        reportWidget(*top);
        for (const QWidget* child : top->findChildren<QWidget*>())
            reportWidget(*child);
    }
}

void triggerItem(const QWidget& frame, const char* name)
{
    if (auto* action = frame.findChild<QAction*>(QString::fromLatin1(name)))
        action->trigger();
}

void clickButton(const QWidget& parent, const char* name)
{
    if (auto* button = parent.findChild<QAbstractButton*>(QString::fromLatin1(name)))
        button->click();
}

void walkThrough()
{
    MainWindow* frame = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<MainWindow*>(w))
            frame = candidate;
    }
    // The frame's load may spin the event loop before the frame is shown.
    if (!frame || !frame->isVisible()) {
        QTimer::singleShot(50, qApp, walkThrough);
        return;
    }
    reportEverything();
    triggerItem(*frame, "mnuHA");
    clickButton(*frame, "cmdSelectForm_1");
    // On record 1 "<" says it is the first; past the last, ">" asks whether to add one.
    clickButton(*frame, "cmdSelectCard_1");
    clickButton(*frame, "cmdSelectCard_3");
    clickButton(*frame, "cmdSelectCard_2");
    triggerItem(*frame, "mnuIK");
    triggerItem(*frame, "mnuVF");
    if (auto* query = frame->findChild<QLineEdit*>(QStringLiteral("txtSearch")))
        query->setText(QStringLiteral("parl"));
    // Qt's own buttons, as a message box of the program shows them.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    for (const QAbstractButton* button : box.buttons())
        report("text", button->text());
    QTimer::singleShot(200, frame, [] {
        reportEverything();
        std::printf("done\n");
        std::fflush(stdout);
        QApplication::exit(0);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindara"));
    report("languages", QLocale::system().uiLanguages().join(QLatin1Char(',')));
    QTimer::singleShot(0, &app, walkThrough);
    ReportedMessageBoxes messages;
    return runProgram(messages);
}
