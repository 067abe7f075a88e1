#include "program.h"

#include "fonts.h"
#include "mainwindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int runProgram(MessageBoxes& messages)
{
    Fonts::installSubstitutions();

    // Qt's own texts (Yes/No, the fields' context menu) in Japanese whatever the system's locale.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    MainWindow frame(messages);
    if (!frame.load())
        return 1;
    frame.show();
    return QApplication::exec();
}
