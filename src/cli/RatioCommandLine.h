#pragma once

#include "RatioOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The command line of marlovex-ratio: LOW HIGH and the options. Everything is checked before
// anything is read, so a usage error never leaves a file behind.
class RatioCommandLine
{
public:
    enum class Request { Run, Help, Version, UsageError };

    RatioCommandLine();

    // The program's arguments, the program first. Needs no application object.
    Request parse(const QStringList &arguments);

    const RatioOptions &options() const { return parsed; }
    // Why the command line was refused, in one line naming the option or argument.
    QString error() const { return message; }
    QString helpText() const { return parser.helpText(); }

private:
    bool readColumn(const QCommandLineOption &option, int &column);
    bool readSize();
    Request refuse(const QString &why);

    QCommandLineParser parser;
    QCommandLineOption helpOption;
    QCommandLineOption versionOption;
    QCommandLineOption lowXOption{QStringLiteral("low-x"),
                                  QStringLiteral("X column of the low-energy scan, 0 to 99 (default 0)."),
                                  QStringLiteral("N"), QStringLiteral("0")};
    QCommandLineOption lowYOption{QStringLiteral("low-y"),
                                  QStringLiteral("Y column of the low-energy scan, 0 to 99 (default 1)."),
                                  QStringLiteral("N"), QStringLiteral("1")};
    QCommandLineOption highXOption{QStringLiteral("high-x"),
                                   QStringLiteral("X column of the high-energy scan, 0 to 99 (default 0)."),
                                   QStringLiteral("N"), QStringLiteral("0")};
    QCommandLineOption highYOption{QStringLiteral("high-y"),
                                   QStringLiteral("Y column of the high-energy scan, 0 to 99 (default 1)."),
                                   QStringLiteral("N"), QStringLiteral("1")};
    QCommandLineOption jsonOption{QStringLiteral("json"),
                                  QStringLiteral("Print one JSON object instead: index, lowX, highX, lowPoints, "
                                                 "highPoints and ratio; a value that is not a finite number is null.")};
    QCommandLineOption pngOption{QStringLiteral("png"),
                                 QStringLiteral("Write the plot, painted as the window paints it, to FILE. Nothing "
                                                "is written unless the run succeeds."),
                                 QStringLiteral("FILE")};
    QCommandLineOption sizeOption{QStringLiteral("size"), QStringLiteral("Size of the picture (default 800x600)."),
                                  QStringLiteral("WxH"), QStringLiteral("800x600")};
    QCommandLineOption decorateOption{QStringLiteral("decorate"),
                                      QStringLiteral("Add numbered ticks along the bottom and left edges and a "
                                                     "legend to the picture.")};
    RatioOptions parsed;
    QString message;
};
