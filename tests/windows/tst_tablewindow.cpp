#include "programfixture.h"

class Testtablewindow : public QObject {
    Q_OBJECT
};

QTEST_MAIN(Testtablewindow)
#include "tst_tablewindow.moc"
