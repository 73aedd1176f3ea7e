#include "support/LoadDriver.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

DuringLoad::DuringLoad(QWidget *window, std::function<void(int, QProgressDialog *)> act)
    : window(window)
    , act(std::move(act))
{
    connect(&timer, &QTimer::timeout, this,
            [this] { this->act(++passes, this->window->findChild<QProgressDialog *>()); });
    timer.start(0);
}

void pressCancel(QProgressDialog *dialog)
{
    if (dialog && dialog->isVisible()) {
        // The dialog's own button comes first among its children.
        if (auto *button = dialog->findChild<QPushButton *>())
            button->click();
    }
}

QPushButton *dropButton(QProgressDialog *dialog)
{
    const QList<QPushButton *> buttons = dialog ? dialog->findChildren<QPushButton *>() : QList<QPushButton *>();
    return buttons.size() == 2 ? buttons[1] : nullptr;
}

void chooseInDialog(QFileDialog *dialog, const QString &path)
{
    dialog->show();
    dialog->selectFile(path);
    // What the user typed: a dialog whose name field has the focus keeps its text on selectFile.
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    // The dialog's Enter: QFileDialog's own accept, reached through QDialog's public one.
    static_cast<QDialog *>(dialog)->accept();
}
