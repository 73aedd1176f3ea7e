#include "cli/ApplicationStart.h"

#include "cli/RatioOptions.h"

#include <QGuiApplication>
#include <QVector>

#include <cstdio>
#include <cstdlib>

namespace {

const char programName[] = "marlovex-ratio";

// The toolkit's messages while the application object is made, held back until it stands.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};
QVector<HeldMessage> heldMessages;

// A platform that cannot start ends in a fatal message, after warnings that say why. It is
// turned into one line that names the platform and the first reason, and status 2.
void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages.append({type, context.category, context.file, context.function, context.line, text});
        return;
    }
    const QString reason = heldMessages.isEmpty() ? text : heldMessages.constFirst().text;
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString line = QStringLiteral("%1: cannot start the Qt platform \"%2\" (QT_QPA_PLATFORM): %3\n")
                             .arg(QLatin1String(programName), chosen, reason.simplified());
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(RatioFailure);
}

} // namespace

std::unique_ptr<QCoreApplication> startApplication(bool paints, const char *programPath)
{
    // The toolkit keeps references to both for the application's whole life.
    static QByteArray path(programPath ? programPath : programName);
    static int argc = 1;
    static char *argv[] = {path.data(), nullptr};

    std::unique_ptr<QCoreApplication> app;
    if (paints) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
        app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(previous);
        for (const HeldMessage &held : qAsConst(heldMessages))
            qt_message_output(held.type,
                              QMessageLogContext(held.file.constData(), held.line, held.function.constData(),
                                                 held.category.constData()),
                              held.text);
        heldMessages.clear();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QLatin1String(programName));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARLOVEX_VERSION));
    return app;
}
