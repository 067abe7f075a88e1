#include "cardwindow.h"

#include "recordcontroller.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QVBoxLayout>

// Stand-in until the real card arrives.
namespace {
std::array<QLineEdit*, 53>& fieldsOf(const CardWindow* w)
{
    static std::map<const CardWindow*, std::array<QLineEdit*, 53>> all;
    return all[w];
}
QMdiArea* areaOf(const CardWindow* w, QMdiArea* set = nullptr)
{
    static std::map<const CardWindow*, QMdiArea*> all;
    if (set)
        all[w] = set;
    return all[w];
}
std::map<const CardWindow*, RecordController*> controllers;
} // namespace

CardWindow::CardWindow(QMdiArea& area, RecordController& controller, MessageBoxes&, QWidget* owner)
    : QMdiSubWindow(owner)
{
    setObjectName(QStringLiteral("frmCard"));
    hide();
    areaOf(this, &area);
    controllers[this] = &controller;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    for (int i = 0; i < 53; ++i) {
        fieldsOf(this)[size_t(i)] = new QLineEdit(content);
        fieldsOf(this)[size_t(i)]->setObjectName(QStringLiteral("verbo_%1").arg(i));
        layout->addWidget(fieldsOf(this)[size_t(i)]);
    }
    setWidget(content);
}

QString CardWindow::fieldText(int index) const
{
    return fieldsOf(this)[size_t(index)]->text();
}

void CardWindow::setFieldText(int index, const QString& text)
{
    fieldsOf(this)[size_t(index)]->setText(text);
}

void CardWindow::setWindowState(WindowState state)
{
    if (!mdiArea()) {
        areaOf(this)->addSubWindow(this);
        RecordController& c = *controllers[this];
        if (c.RecordCount > 0) {
            c.CurrentRecord = 1;
            c.LoadCurrentRecord();
        }
    }
    if (state == WindowState::Normal)
        showNormal();
    else
        showMinimized();
}

QLineEdit* CardWindow::field(int index) const
{
    return fieldsOf(this)[size_t(index)];
}
