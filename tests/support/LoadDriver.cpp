/*
 * Plays the user and the window manager for tests of loading. A zero-interval timer calls the test
 * back from inside a running load, where it can press the progress dialog's buttons. Close
 * requests are built as raw X11 events and handed to the application's native event filters, which
 * must have been given the test atoms first.
 */
#include "support/LoadDriver.h"

#include <QAbstractEventDispatcher>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

#include <cstring>

DuringLoad::DuringLoad(QWidget *window, std::function<void(int, QProgressDialog *)> act)
    : window(window)
    , act(std::move(act))
{
    // The members are reached through this-> because the constructor's parameters have the same
    // names, and act has been moved from. The dialog is looked up anew on each pass, as it may
    // appear or vanish between two.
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
    // With one button there is only Cancel; the second of two is the drop button.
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

void useTestXAtoms()
{
    CloseRequestFilter::setXAtoms(testXAtoms);
}

QByteArray xClientMessage(quint32 window, quint32 type, quint32 firstWord, quint8 format, quint8 code)
{
    // Bytes 2 and 3, the sequence number, and the data after the first word stay zero. The words
    // are copied in the machine's own byte order.
    QByteArray event(32, '\0');
    event[0] = char(code);
    event[1] = char(format);
    std::memcpy(event.data() + 4, &window, 4);
    std::memcpy(event.data() + 8, &type, 4);
    std::memcpy(event.data() + 12, &firstWord, 4);
    return event;
}

bool filterNativeEvent(const QByteArray &eventType, QByteArray event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 changed the type of the filter's result argument.
    qintptr result = 0;
#else
    long result = 0;
#endif
    return QAbstractEventDispatcher::instance()->filterNativeEvent(eventType, event.data(), &result);
}

bool sendWindowManagerClose(QWidget *window)
{
    useTestXAtoms();
    return filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"),
                             xClientMessage(quint32(window->internalWinId()), testXAtoms.protocols,
                                            testXAtoms.deleteWindow));
}
