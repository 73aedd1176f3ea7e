#include "cli/picture/PicturePainter.h"

#include "cli/RatioOptions.h"

#include <QGuiApplication>
#include <QVector>

#include <cstdio>
#include <cstdlib>

namespace {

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
const char *heldProgramName = "";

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
                             .arg(QLatin1String(heldProgramName), chosen, reason.simplified());
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(RatioFailure);
}

} // namespace

std::unique_ptr<QCoreApplication> PicturePainter::startApplication(int &argc, char **argv,
                                                                   const char *programName) const
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    heldProgramName = programName;
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage &held : qAsConst(heldMessages))
        qt_message_output(held.type,
                          QMessageLogContext(held.file.constData(), held.line, held.function.constData(),
                                             held.category.constData()),
                          held.text);
    heldMessages.clear();
    return app;
}

QByteArray PicturePainter::render(const RatioOptions &options, const Comparison &comparison, QString *error) const
{
    return RatioPicture(options).render(comparison, error);
}
