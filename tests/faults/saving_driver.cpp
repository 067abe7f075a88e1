// SPDX-License-Identifier: GPL-2.0-or-later
#include "cardsurface.h"
#include "messageboxes.h"
#include "recordcontroller.h"
#include "statusbarsurface.h"
#include "tablesurface.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <array>
#include <unistd.h>

namespace {

// The windows reduced to what the controller needs of them: fields to collect, a scroll bar that reloads.
class Card : public CardSurface {
public:
    explicit Card(RecordController*& controller) : m_controller(controller) {}
    QString fieldText(int index) const override { return fields[size_t(index)]; }
    void setFieldText(int index, const QString& text) override { fields[size_t(index)] = text; }
    void loadAndShow(WindowState) override
    {
        if (!m_loaded) {
            m_loaded = true;
            m_controller->loadCard();
        }
    }
    void activate() override {}
    std::array<QString, VerbRecord::FieldCount> fields;

private:
    RecordController*& m_controller;
    bool m_loaded = false;
};

class Table : public TableSurface {
public:
    explicit Table(RecordController*& controller) : m_controller(controller) {}
    void selectCell(int, int) override {}
    void setCellText(const QString&) override {}
    void insertRow(int, const QString&) override {}
    void insertStoredRows(int, PrincipalRows) override {}
    void insertRowsToRead(int, int, RowReader) override {}
    void removeRow(int) override {}
    void putBackRow(int) override {}
    void setColumnWidthFor(int, const QString&) override {}
    void loadAndShow(WindowState) override
    {
        if (!m_loaded) {
            m_loaded = true;
            m_controller->loadTable();
        }
    }
    void activate() override {}
    bool takeKeyboard() override { return false; }

private:
    RecordController*& m_controller;
    bool m_loaded = false;
};

class StatusBar : public StatusBarSurface {
public:
    explicit StatusBar(RecordController*& controller) : m_controller(controller) {}
    void setRecordLabel(const QString&) override {}
    void setScrollMaximum(int) override {}
    void setScrollValue(int value) override
    {
        if (value == m_value)
            return;
        m_value = value;
        m_controller->showScrolledRecord(value);
    }

private:
    RecordController*& m_controller;
    int m_value = 1;
};

class Silent : public MessageBoxes {
public:
    void inform(const QString&) override {}
    bool ask(const QString&) override { return false; }
    Answer askYesNoCancel(const QString&) override { return Answer::No; }
};

void report(const char* what, int record, quint32 generation)
{
    const QByteArray line =
        QByteArray(what) + ' ' + QByteArray::number(record) + ' ' + QByteArray::number(generation) + '\n';
    // One write(2) of a short line reaches the pipe whole or not at all, also when the process is killed.
    if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size())
        ::_exit(3);
}

constexpr int MostRecords = 2000;

} // namespace

// Saves records one after another through the controller until it is killed: new records at the end and rewrites
// of stored ones, chosen from the seed in argv[1]. Field k of record r in generation g reads "r<r> g<g> f<k>".
// Before each save it reports "begin <r> <g>", after it "done <r> <g>".
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QRandomGenerator random(argc > 1 ? QByteArray(argv[1]).toUInt() : 1);

    RecordController* controller = nullptr;
    Card card(controller);
    Table table(controller);
    StatusBar statusBar(controller);
    Silent messages;
    VerbCollection records;
    RecordController c(records, card, table, statusBar, messages);
    controller = &c;
    if (!c.StartUp())
        return 1;
    // On an empty file StartUp has begun record 1.
    bool onNewRecord = c.recordCount() > records.recordCount();

    for (quint32 generation = 1;; ++generation) {
        if (!onNewRecord && c.recordCount() < MostRecords && random.bounded(3) == 0)
            onNewRecord = c.AddNewRecord();
        // A stored record is read onto the card before it is edited, as the card's buttons do.
        if (!onNewRecord) {
            if (!c.loadRecord(1 + random.bounded(int(c.recordCount()))))
                return 2;
        }
        for (int k = 0; k < VerbRecord::FieldCount; ++k)
            card.fields[size_t(k)] = QStringLiteral("r%1 g%2 f%3").arg(c.currentRecord()).arg(generation).arg(k);
        report("begin", c.currentRecord(), generation);
        if (!c.SaveCurrentRecord())
            return 2;
        report("done", c.currentRecord(), generation);
        onNewRecord = false;
    }
}
