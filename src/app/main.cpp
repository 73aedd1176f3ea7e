#include "BrokenPipe.h"
#include "MainWindow.h"
#include "StartupOptions.h"

#include <QApplication>
#include <QString>
#include <QTranslator>

int main(int argc, char **argv)
{
    // Standard error may be a pipe whose reader has gone; the per-point messages then fail
    // quietly instead of ending the window.
    ignoreBrokenPipe();

    // The options are read before QApplication removes its own arguments from argv.
    const bool useCatalogue = catalogueSwitch(argc, argv);

    QApplication app(argc, argv);
    QTranslator translator;
    if (useCatalogue) {
        // A missing catalogue is not an error: the English source texts are shown instead.
        (void)translator.load(QString::fromLatin1(catalogueResource), QCoreApplication::applicationDirPath(),
                              QString(), QString());
        QCoreApplication::installTranslator(&translator);
    }

    // The window lives until the process ends; its tree is never torn down explicitly.
    auto *window = new MainWindow;
    window->show();
    return app.exec();
}
