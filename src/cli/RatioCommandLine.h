#pragma once

#include "cli/RatioOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The command line of marlovex-ratio: LOW HIGH and the options, or --columns FILE. Everything is
// checked before anything is read, so a usage error never leaves a file behind; only a column
// name waits for the file's header, and so does a column text that is no expression but may be a
// name.
class RatioCommandLine
{
public:
    enum class Request { Run, Columns, Help, HelpAll, Version, UsageError };

    RatioCommandLine();

    // The program's arguments, the program first. Needs no application object. UsageError comes
    // with the reason in error, in one line naming the option or argument.
    Request parse(const QStringList &arguments, QString *error = nullptr);

    const RatioOptions &options() const { return parsed; }
    // The help; with Qt's own options (--help-all), each with the environment variable that
    // stands in for it.
    QString helpText(bool withQtOptions = false) const;

private:
    bool readColumn(const QCommandLineOption &option, ColumnChoice &column, QString *error);
    bool readMinDenominator(QString *error);
    bool readSize(QString *error);
    bool readPicture(QString *error);
    bool readPictureShape(QString *error);
    static Request refuse(QString *error, const QString &why);

    QCommandLineParser parser;
    QCommandLineOption helpOption;
    QCommandLineOption versionOption;
    QCommandLineOption lowXOption;
    QCommandLineOption lowYOption;
    QCommandLineOption highXOption;
    QCommandLineOption highYOption;
    QCommandLineOption columnsOption;
    QCommandLineOption pairByOption;
    QCommandLineOption xRangeOption;
    QCommandLineOption minDenominatorOption;
    QCommandLineOption jsonOption;
    QCommandLineOption quietOption;
    QCommandLineOption tableOption;
    QCommandLineOption pngOption;
    QCommandLineOption plotOption;
    QCommandLineOption formatOption;
    QCommandLineOption sizeOption;
    QCommandLineOption dpiOption;
    QCommandLineOption decorateOption;
    QCommandLineOption titleOption;
    QCommandLineOption xLabelOption;
    QCommandLineOption yLabelOption;
    QCommandLineOption ratioLabelOption;
    RatioOptions parsed;
};
