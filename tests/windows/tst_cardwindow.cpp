#include "programfixture.h"

class Testcardwindow : public QObject {
    Q_OBJECT
};

QTEST_MAIN(Testcardwindow)
#include "tst_cardwindow.moc"
