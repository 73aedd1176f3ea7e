#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QProgressDialog;
class QWidget;

// Fires with every pass through the event loop while a load runs, which happens inside the
// progress dialog's reports: calls act with how many passes it saw so far and the load's dialog
// (a child of window), if it has one.
class DuringLoad : public QObject
{
public:
    DuringLoad(QWidget *window, std::function<void(int, QProgressDialog *)> act);

    int passes = 0;

private:
    QWidget *const window;
    const std::function<void(int, QProgressDialog *)> act;
    QTimer timer;
};

// Presses Cancel as a user would.
void pressCancel(QProgressDialog *dialog);
