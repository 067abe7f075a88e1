#include "programfixture.h"

class Testmainwindow : public QObject {
    Q_OBJECT
};

QTEST_MAIN(Testmainwindow)
#include "tst_mainwindow.moc"
