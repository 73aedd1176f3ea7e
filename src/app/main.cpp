#include "app/ApplicationIcon.h"
#include "app/MainWindow.h"
#include "app/QtCatalogue.h"
#include "app/StartupOptions.h"
#include "platform/BrokenPipe.h"
#include "scan/MessageBuffer.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTranslator>

int main(int argc, char **argv)
{
    // Standard error may be a pipe whose reader has gone; the per-point messages then fail
    // quietly instead of ending the window.
    ignoreBrokenPipe();

    // The options are read before QApplication removes its own arguments from argv.
    const bool useCatalogue = catalogueSwitch(argc, argv);
    // The per-point messages of each load reach standard error in large blocks.
    MessageBuffer::install();

    QApplication app(argc, argv);
    QTranslator translator;
    // Qt's own texts (file dialogs, their buttons, context menus) follow the window's language.
    QTranslator qtTranslator;
    if (useCatalogue) {
        // A missing catalogue is not an error: the English source texts are shown instead.
        (void)translator.load(QString::fromLatin1(catalogueResource), QCoreApplication::applicationDirPath(),
                              QString(), QString());
        QCoreApplication::installTranslator(&translator);
        if (loadQtCatalogue(qtTranslator))
            QCoreApplication::installTranslator(&qtTranslator);
    }
    // Every top-level window, the file dialogs included, shows the application's icon.
    QApplication::setWindowIcon(applicationIcon());

    // The window lives until the process ends; its tree is never torn down explicitly.
    auto *window = new MainWindow;
    window->show();
    // Files named on the command line load once the window is up, as if chosen in its dialogs;
    // a mistyped option loads nothing, and says so.
    const StartupArguments given = startupArguments(QCoreApplication::arguments());
    if (!given.files.isEmpty() || !given.unknownOptions.isEmpty())
        QMetaObject::invokeMethod(
            window,
            [window, given] {
                window->loadFiles(given.files);
                window->refuseOptions(given.unknownOptions);
            },
            Qt::QueuedConnection);
    const int status = app.exec();
    MessageBuffer::flush();
    return status;
}
