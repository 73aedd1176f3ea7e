#pragma once

#include "scan/panel/CloseRequestFilter.h"

#include <QByteArray>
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

// The atoms that stand in for an X server's WM_PROTOCOLS and WM_DELETE_WINDOW in the tests, once
// useTestXAtoms() set them.
constexpr CloseRequestFilter::XAtoms testXAtoms{0x1a1, 0x1a2};
void useTestXAtoms();

// An X11 client message event, 32 bytes as the X protocol lays them out: code 0xA1 is a
// ClientMessage another client sent, as window managers send theirs.
QByteArray xClientMessage(quint32 window, quint32 type, quint32 firstWord, quint8 format = 32, quint8 code = 0xA1);
// Hands a native event of the type named to the application's native event filters, as the
// platform hands its events; true when one took it.
bool filterNativeEvent(const QByteArray &eventType, QByteArray event);
// The request an X11 window manager sends when the window's close button is pressed, handed to
// the filters with the test atoms: true when one took it. The toolkit itself never sees it.
bool sendWindowManagerClose(QWidget *window);
