#include "driverprotocol.h"
#include "messageboxes.h"
#include "program.h"

#include <QApplication>
#include <QSocketNotifier>

#include <unistd.h>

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

// Every message box goes to the test instead of the screen; every question is answered No.
class ReportedMessageBoxes : public MessageBoxes {
public:
    void inform(const QString& text) override { report(DriverLine::message(text)); }
    bool ask(const QString& text) override
    {
        report(DriverLine::message(text));
        return false;
    }
};

} // namespace

// The program's own start and event loop for a test. The end of standard input closes the frame, as the user ends
// the program.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindara"));
    report(DriverLine::started());
    const WindowWatch watch([](const QString& name) { report(DriverLine::window(name)); });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&input] {
        char byte;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) {
            input.setEnabled(false);
            QApplication::closeAllWindows();
        }
    });

    ReportedMessageBoxes messages;
    return runProgram(messages);
}
