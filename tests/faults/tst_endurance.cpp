// SPDX-License-Identifier: GPL-2.0-or-later
#include "programrun.h"

#include "cardwindow.h"
#include "datafile.h"
#include "fieldcodec.h"
#include "tablewindow.h"
#include "verbrecord.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

namespace {

// QUINDARA_ENDURANCE_STEPS asks for another number: scripts/test asks the sanitizer build, where a step costs five
// times as much, for fewer.
int stepCount()
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("QUINDARA_ENDURANCE_STEPS", &ok);
    return ok && steps > 0 ? steps : 100000;
}

constexpr int StoredRecords = 1000;
constexpr quint32 Seed = 20241220;
const QByteArray Katsuyoukei = QByteArray::fromHex("8a8897708c60"); // 活用形 in code page 932

// Record n of the start file: field k holds "<n>.<k>" and 活用形 in its 20 bytes.
QByteArray startRecord(int n)
{
    QByteArray bytes;
    for (int k = 0; k < 53; ++k)
        bytes += (QByteArray::number(n) + '.' + QByteArray::number(k) + Katsuyoukei).leftJustified(20, ' ');
    return bytes;
}

const QStringList Texts = {
    QString(),
    QStringLiteral("parlo"),
    QStringLiteral("parliamo"),
    QStringLiteral("precipitevolissimevolmente"),
    QStringLiteral("parlò"),
    QStringLiteral("finirà"),
    QStringLiteral("città più bella"),
    QStringLiteral("話す"),
    QStringLiteral("活用形活用形活用形活用形"),
    QStringLiteral("è活用"),
    QStringLiteral("  spazi  "),
};

// What the user would see and the file would hold, step by step: the model the program is checked against.
struct Model {
    QByteArray file;
    int count = 0;
    int current = 0;
    int scroll = 1;
    // The record the card holds.
    int cardRecord = 0;
    QStringList card = QStringList(53);
    QStringList undo = QStringList(53);
    // The card's record as the file holds it, as last read or saved.
    QStringList asStored = QStringList(53);
    // Its bytes, spaces where the file holds none: a field left as it was goes back as these bytes.
    QByteArray asStoredBytes;
    QList<QStringList> rows;
    QStringList messages;
    bool cardMinimized = true;

    QStringList read(int n) const
    {
        QStringList fields;
        const qsizetype start = qsizetype(n - 1) * VerbRecord::RecordLength;
        for (int k = 0; k < 53; ++k)
            fields << FieldCodec::decode(file.mid(start + 20 * k, 20));
        return fields;
    }
    bool stored(int n) const { return qint64(n) * VerbRecord::RecordLength <= file.size(); }
    // A new last record the file does not hold leaves the count and the table once the card leaves it.
    void forgetUnstoredCard()
    {
        if (cardRecord == 0 || cardRecord != count || stored(cardRecord))
            return;
        rows.removeAt(cardRecord - 1);
        --count;
        cardRecord = 0;
        // The scroll bar's value follows its maximum down, without its change handling.
        scroll = qMin(scroll, qMax(1, count));
    }
    void load()
    {
        if (current != cardRecord)
            forgetUnstoredCard();
        cardRecord = current;
        asStored = read(current);
        // The card shows each field without the spaces that fill it.
        card.clear();
        for (const QString& field : asStored)
            card << VerbRecord::withoutPadding(field);
        undo = card;
        asStoredBytes = file.mid(qsizetype(current - 1) * VerbRecord::RecordLength, VerbRecord::RecordLength)
                            .leftJustified(VerbRecord::RecordLength, ' ');
    }
    // What "変更を保存しますか？" is asked for: the card, as the file would store it, differs from its record.
    bool edited() const
    {
        const QString spaces(20, QLatin1Char(' '));
        for (int k = 0; k < 53; ++k) {
            if (VerbRecord::fixedWidth(card[k]) != (stored(current) ? asStored[k] : spaces))
                return true;
        }
        return false;
    }
    void save()
    {
        // A new record with nothing typed is not written.
        if (!stored(current) && !edited())
            return;
        const qsizetype start = qsizetype(current - 1) * VerbRecord::RecordLength;
        if (file.size() < start + VerbRecord::RecordLength)
            file.resize(start + VerbRecord::RecordLength, '\0');
        QStringList row{QLatin1Char(' ') + QString::number(current)};
        for (int k = 0; k < 53; ++k) {
            const QString text = VerbRecord::fixedWidth(card[k]);
            const QByteArray bytes = text == asStored[k] ? asStoredBytes.mid(20 * k, 20) : FieldCodec::encode(text);
            file.replace(start + 20 * k, 20, bytes);
            asStoredBytes.replace(20 * k, 20, bytes);
            asStored[k] = text;
            if (k < 5)
                row << text;
        }
        rows[current - 1] = row;
    }
    void setScroll(int value)
    {
        if (value == scroll)
            return;
        scroll = value;
        current = value;
        load();
    }
    void add()
    {
        forgetUnstoredCard();
        ++count;
        current = count;
        setScroll(current);
        rows.insert(current - 1, QStringList(6));
        undo = QStringList(53);
        card = QStringList(53);
    }
};

class Endurance {
public:
    Endurance(MainWindow& frame, ScriptedMessageBoxes& boxes, Model& model)
        : m_frame(frame), m_boxes(boxes), m(model), m_random(Seed)
    {
        m_label = recordLabel(frame);
        m_scroll = recordScroll(frame);
    }

    void step(int index)
    {
        m_step = index;
        const int pick = int(m_random.bounded(100));
        if (pick < 30)
            type();
        else if (pick < 62)
            cardButton();
        else if (pick < 77)
            scroll();
        else if (pick < 90)
            activateRow();
        else
            toolbar();
    }

    // The program's visible state against the model; a difference fails the test.
    void check()
    {
        QCOMPARE(m_boxes.shown, m.messages);
        QCOMPARE(m_boxes.answers.size(), size_t(0));
        QCOMPARE(m_boxes.threeWayAnswers.size(), size_t(0));
        m_boxes.shown.clear();
        m.messages.clear();
        QCOMPARE(m_label->text(), QString::number(m.current));
        QCOMPARE(m_frame.controller().currentRecord(), m.current);
        QCOMPARE(m_frame.controller().recordCount(), m.count);
        QCOMPARE(m_scroll->value(), m.scroll);
        QCOMPARE(m_scroll->maximum(), m.count);
        QCOMPARE(m_frame.card()->isMinimized(), m.cardMinimized);
        for (int k = 0; k < 53; ++k)
            QCOMPARE(m_frame.card()->field(k)->text(), m.card[k]);
    }

    void checkGridAndFile(const QString& path)
    {
        TableWindow& table = *m_frame.table();
        QCOMPARE(table.rowCount(), m.count + 2);
        for (int r = 1; r <= m.count; ++r) {
            for (int c = 0; c < 6; ++c)
                QCOMPARE(table.cellText(r, c), m.rows[r - 1][c]);
        }
        QCOMPARE(table.cellText(m.count + 1, 1), QStringLiteral("[新規登録]"));
        QCOMPARE(readFile(path), m.file);
    }

    QString what() const { return QStringLiteral("step %1 (%2)").arg(m_step).arg(m_what); }

private:
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }

    // A command that would drop the card's edits asks first; false when the user cancels it.
    bool askToSaveEdits()
    {
        if (!m.edited())
            return true;
        m.messages << QStringLiteral("変更を保存しますか？");
        const int roll = int(m_random.bounded(100));
        const auto answer = roll < 35   ? MessageBoxes::Answer::Yes
                            : roll < 75 ? MessageBoxes::Answer::No
                                        : MessageBoxes::Answer::Cancel;
        m_boxes.threeWayAnswers = {answer};
        if (answer == MessageBoxes::Answer::Yes)
            m.save();
        return answer != MessageBoxes::Answer::Cancel;
    }

    void type()
    {
        const int k = chance(50) ? int(m_random.bounded(5)) : int(m_random.bounded(53));
        // Mostly a text no field held before, so a save that went missing shows in the file.
        const QString text = chance(60) ? QStringLiteral("w%1").arg(m_step) : Texts[m_random.bounded(Texts.size())];
        m_what = QStringLiteral("type \"%1\" into field %2").arg(text).arg(k);
        typeInto(m_frame.card()->field(k), text);
        m.card[k] = text;
    }

    void cardButton()
    {
        static const int Weights[6] = {1, 3, 5, 1, 2, 1};
        int i = 0;
        for (int roll = int(m_random.bounded(13)); roll >= Weights[i]; ++i)
            roll -= Weights[i];
        CardWindow& card = *m_frame.card();
        const bool click = !card.isMinimized() && chance(10);
        m_what = QStringLiteral("card button %1 by %2").arg(i).arg(click ? "click" : "handler");

        bool tail = true;
        if (i != 4)
            m.save();
        switch (i) {
        case 0:
            m.current = 1;
            m.load();
            break;
        case 1:
            if (m.current > 1)
                --m.current;
            else
                m.messages << QStringLiteral("先頭のデータです");
            m.load();
            break;
        case 2:
            if (m.stored(m.current + 1)) {
                ++m.current;
                m.load();
            } else {
                m.messages << QStringLiteral("新しく活用表を追加します");
                const bool yes = chance(30);
                m_boxes.answers = {yes};
                if (yes) {
                    m.add();
                    // The new card comes to the front.
                    m.cardMinimized = false;
                }
                tail = yes;
            }
            break;
        case 3:
            m.current = m.count;
            m.load();
            break;
        case 4:
            m.card = m.undo;
            break;
        case 5:
            m.cardMinimized = true;
            break;
        }
        if (tail)
            m.setScroll(m.current);

        if (click)
            QTest::mouseClick(card.findChild<QPushButton*>(QStringLiteral("cmdSelectCard_%1").arg(i)), Qt::LeftButton);
        else
            card.selectCard(i);
    }

    void scroll()
    {
        int value = 1 + int(m_random.bounded(m.count));
        const bool arrow = chance(30);
        const bool up = arrow && chance(50);
        if (arrow) {
            value = qBound(1, m.scroll + (up ? 1 : -1), m.count);
            m_what = QStringLiteral("scroll bar arrow %1").arg(up ? "right" : "left");
        } else {
            m_what = QStringLiteral("scroll bar to %1").arg(value);
        }
        // A move asks about the card's edits; キャンセル puts the bar back on the record shown.
        const bool goesOn = value == m.scroll || askToSaveEdits();
        if (arrow)
            m_scroll->triggerAction(up ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        else
            m_scroll->setValue(value);
        if (goesOn)
            m.setScroll(value);
        else
            m.scroll = m.current;
    }

    void activateRow()
    {
        const int row = chance(97) ? 1 + int(m_random.bounded(m.count)) : m.count + 1;
        TableWindow& table = *m_frame.table();
        QTableView* grid = table.grid();
        const QModelIndex cell = grid->model()->index(row - 1, 0);
        const bool doubleClick = !table.isMinimized() && table.isVisible() && chance(20);
        m_what = QStringLiteral("row %1 by %2").arg(row).arg(doubleClick ? "double-click" : "Enter");

        bool opens = true;
        if (!m.stored(row)) {
            m.messages << QStringLiteral("新しく活用形を追加します");
            const bool add = chance(30);
            m_boxes.answers = {add};
            opens = add && askToSaveEdits();
            if (opens)
                m.add();
        } else {
            opens = askToSaveEdits();
            if (opens) {
                m.current = row;
                m.load();
            }
        }
        if (opens) {
            m.cardMinimized = false;
            m.setScroll(m.current);
        }

        if (doubleClick) {
            grid->scrollTo(cell);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        } else {
            grid->setCurrentIndex(cell);
            QTest::keyClick(grid, Qt::Key_Return);
        }
    }

    void toolbar()
    {
        // Adding is rare: a long run should stay near the size of the file it started from.
        const int roll = int(m_random.bounded(100));
        const int i = roll < 45 ? 0 : roll < 95 ? 1 : 2;
        const bool click = chance(20);
        m_what = QStringLiteral("toolbar %1 by %2").arg(i).arg(click ? "click" : "handler");
        // 活用形表示 would drop the card's edits; キャンセル leaves everything as it is.
        const bool goesOn = i != 1 || askToSaveEdits();
        if (i != 0 && goesOn)
            m.cardMinimized = false;
        if (i == 1 && goesOn) {
            m.load();
        } else if (i == 2) {
            m.save();
            m.add();
        }
        if (click)
            QTest::mouseClick(m_frame.findChild<QPushButton*>(QStringLiteral("cmdSelectForm_%1").arg(i)),
                              Qt::LeftButton);
        else
            m_frame.selectForm(MainWindow::FormCommand(i));
    }

    MainWindow& m_frame;
    ScriptedMessageBoxes& m_boxes;
    Model& m;
    QRandomGenerator m_random;
    QLabel* m_label = nullptr;
    QScrollBar* m_scroll = nullptr;
    int m_step = 0;
    QString m_what;
};

} // namespace

class TestEndurance : public QObject {
    Q_OBJECT

private slots:
    void manyStepsKeepTheFileAsSaved();
};

void TestEndurance::manyStepsKeepTheFileAsSaved()
{
    // Every save waits for fdatasync: on tmpfs that costs nothing.
    const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir dir(shm ? QStringLiteral("/dev/shm/quindara-endurance-XXXXXX") : QString());
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(RecordController::DataFileName);

    Model model;
    for (int n = 1; n <= StoredRecords; ++n) {
        model.file += startRecord(n);
        QStringList row{QLatin1Char(' ') + QString::number(n)};
        for (int k = 0; k < 5; ++k)
            row << FieldCodec::decode(startRecord(n).mid(20 * k, 20));
        model.rows << row;
    }
    model.count = StoredRecords;
    model.current = 1;
    model.load();
    QVERIFY(writeFile(path, model.file));

    const WorkingDirectory here(dir.path());

    ScriptedMessageBoxes boxes;
    std::unique_ptr<Endurance> run;
    QElapsedTimer clock;
    const int count = stepCount();
    const std::vector<Step> steps = {
        [&](MainWindow& frame) {
            run = std::make_unique<Endurance>(frame, boxes, model);
            run->check();
            clock.start();
            for (int i = 1; i <= count && !QTest::currentTestFailed(); ++i) {
                run->step(i);
                run->check();
                if (i % 500 == 0)
                    QCoreApplication::processEvents();
                if (i % 20000 == 0)
                    run->checkGridAndFile(path);
            }
            if (QTest::currentTestFailed()) {
                qWarning("%s", qPrintable(run->what()));
                return;
            }
            run->checkGridAndFile(path);
            qInfo("%d steps in %lld ms, %d records", count, clock.elapsed(), model.count);
            // The exit command saves the card last.
            model.save();
            QTest::mouseClick(frame.findChild<QPushButton*>(QStringLiteral("cmdSelectForm_3")), Qt::LeftButton);
        },
    };

    const ProgramRun result = runProgramWith(boxes, steps);
    QCOMPARE(result.stepsRun, 1);
    QCOMPARE(result.status, 0);
    QCOMPARE(readFile(path), model.file);
}

QTEST_MAIN(TestEndurance)
#include "tst_endurance.moc"
