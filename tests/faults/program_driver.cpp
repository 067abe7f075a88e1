// SPDX-License-Identifier: GPL-2.0-or-later
#include "cardwindow.h"
#include "csvcommands.h"
#include "driverprotocol.h"
#include "exportcommands.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "program.h"
#include "verbrecord.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>
#include <utility>

namespace {

// Unbuffered, so the test sees each line even when the process is killed.
void report(const QByteArray& line)
{
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, line.constData() + done, size_t(line.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

// Every message box goes to the test instead of the screen; every question is answered No, or Yes when
// QUINDARA_DRIVER_ANSWER is "yes" or answerYes says the next one is to be answered Yes.
class ReportedMessageBoxes : public MessageBoxes {
public:
    bool answerYes = false;
    void inform(const QString& text) override { report(DriverLine::message(text)); }
    bool ask(const QString& text) override
    {
        report(DriverLine::message(text));
        return m_yes;
    }
    Answer askYesNoCancel(const QString& text) override
    {
        report(DriverLine::message(text));
        return std::exchange(answerYes, false) || m_yes ? Answer::Yes : Answer::No;
    }

private:
    const bool m_yes = qEnvironmentVariable("QUINDARA_DRIVER_ANSWER") == QLatin1String("yes");
};

// What the test asks for on standard input, one line each: "type <field> <text>" types into a card field,
// "add" clicks 活用形登録, "exit" clicks 終了, "click <name>" clicks the button of that name, "scroll <n>" moves
// the record scroll bar, "row <n>" opens table row n, "state" reports the label, the scroll bar and the card,
// "import <path>" runs ファイル → CSV から読み込む on that file, "csv <path>" exports the CSV to path, "pdf <path>" the
// PDF of every record, "die" ends the process by SIGKILL. Each is reported once it has run.
void command(const QByteArray& line, ReportedMessageBoxes& messages)
{
    MainWindow* frame = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<MainWindow*>(w))
            frame = candidate;
    }
    if (!frame)
        return;
    const QList<QByteArray> words = line.split(' ');
    if (words.size() == 3 && words[0] == "type") {
        QLineEdit* field = frame->card()->field(words[1].toInt());
        field->selectAll();
        field->insert(QString::fromUtf8(QByteArray::fromPercentEncoding(words[2])));
    } else if (line == "add") {
        frame->findChild<QPushButton*>(QStringLiteral("cmdSelectForm_2"))->click();
    } else if (line == "exit") {
        frame->findChild<QPushButton*>(QStringLiteral("cmdSelectForm_3"))->click();
    } else if (words.size() == 2 && words[0] == "click") {
        // The card's buttons are made with its fields, at their first use.
        frame->card()->field(0);
        if (auto* button = frame->findChild<QPushButton*>(QString::fromLatin1(words[1])))
            button->click();
    } else if (words.size() == 2 && words[0] == "row") {
        // As a double-click or Enter on that table row.
        frame->controller().openRecord(words[1].toInt());
    } else if (words.size() == 2 && words[0] == "scroll") {
        frame->findChild<QScrollBar*>(QStringLiteral("hsbRecordNumber"))->setValue(words[1].toInt());
    } else if (line == "state") {
        QStringList shown{frame->findChild<QLabel*>(QStringLiteral("lblRecordNumber"))->text(),
                          QString::number(frame->findChild<QScrollBar*>(QStringLiteral("hsbRecordNumber"))->value())};
        for (int k = 0; k < VerbRecord::FieldCount; ++k)
            shown << frame->card()->field(k)->text();
        report(DriverLine::state(shown));
    } else if (words.size() == 2 && words[0] == "import") {
        const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(words[1]));
        auto* csv = frame->findChild<CsvCommands*>(QStringLiteral("csvCommands"));
        csv->setFileChooser([path](FileChooser::Purpose, const QString&, const QString&) { return path; });
        // The question over the list of changes is reported and answered as a message box's.
        csv->setChangesAsker(
            [&messages](const QStringList&, const QString& question) { return messages.askYesNoCancel(question); });
        csv->importCsv();
    } else if (words.size() == 2 && (words[0] == "csv" || words[0] == "pdf")) {
        const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(words[1]));
        const auto choose = [path](FileChooser::Purpose, const QString&, const QString&) { return path; };
        auto* exports = frame->findChild<ExportCommands*>(QStringLiteral("exportCommands"));
        exports->setFileChooser(choose);
        // Every stored record, for a PDF.
        if (words[0] == "pdf")
            messages.answerYes = true;
        exports->run(QString::fromLatin1(words[0]));
    } else if (line == "die") {
        ::kill(::getpid(), SIGKILL);
    }
    report(DriverLine::done(line));
}

} // namespace

// The program's own start and event loop for a test. The end of standard input closes the frame, as the user ends
// the program.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindara"));
    report(DriverLine::started());
    const WindowWatch watch([](const QString& name) { report(DriverLine::window(name)); });

    ReportedMessageBoxes messages;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&input, &pending, &messages] {
        char bytes[4096];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) {
            input.setEnabled(false);
            QApplication::closeAllWindows();
            return;
        }
        pending.append(bytes, n);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            command(line, messages);
        }
    });

    return runProgram(messages);
}
