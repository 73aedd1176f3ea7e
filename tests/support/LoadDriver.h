#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QFileDialog;
class QProgressDialog;
class QPushButton;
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

// The progress dialog's button that drops the loads waiting behind this one; null without one.
QPushButton *dropButton(QProgressDialog *dialog);

// Chooses path in a file dialog as a user who typed it there and pressed Enter: the dialog shows
// (if it was not shown yet), takes the name and accepts it. It reports the choice before it hides,
// so a load that the choice starts runs while the dialog is still open.
void chooseInDialog(QFileDialog *dialog, const QString &path);
