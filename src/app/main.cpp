#include "MainWindow.h"
#include "MessageBuffer.h"
#include "StartupOptions.h"

#include <QApplication>
#include <QString>
#include <QTranslator>

int main(int argc, char **argv)
{
    // The options are read before QApplication removes its own arguments from argv.
    const bool useCatalogue = catalogueSwitch(argc, argv);
    // The per-point messages of each load reach standard error in large blocks.
    MessageBuffer::install();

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
    const int status = app.exec();
    MessageBuffer::flush();
    return status;
}
