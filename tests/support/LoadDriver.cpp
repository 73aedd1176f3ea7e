#include "LoadDriver.h"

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
