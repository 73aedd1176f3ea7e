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
    // Batch: the pairs of a list (--pairs), each run as Run runs one.
    enum class Request { Run, Columns, Help, HelpAll, Version, UsageError, Batch };

    RatioCommandLine();

    // The program's arguments, the program first. Needs no application object. UsageError comes
    // with the reason in error, in one line naming the option or argument.
    Request parse(const QStringList &arguments, QString *error = nullptr);

    const RatioOptions &options() const { return parsed; }

    // The options a line of a batch's list may give its pair, by their names without the dashes:
    // those that choose what is compared.
    static const QStringList &pairOptionNames();
    // Sets one of them in a pair's options, read as the command line reads it; false with the
    // reason, which names the option, in error.
    static bool setPairOption(RatioOptions &options, const QString &name, const QString &value, QString *error);
    // The help; with Qt's own options (--help-all), each with the environment variable that
    // stands in for it.
    QString helpText(bool withQtOptions = false) const;

private:
    bool readColumn(const QCommandLineOption &option, ColumnChoice &column, QString *error);
    static bool readColumnText(const QString &name, const QString &text, ColumnChoice &column, QString *error);
    static bool readPairBy(const QString &text, RatioOptions &options, QString *error);
    static bool readXRange(const QString &text, RatioOptions &options, QString *error);
    static bool readMinDenominatorText(const QString &text, RatioOptions &options, QString *error);
    bool readMinDenominator(QString *error);
    bool readSize(QString *error);
    bool readPicture(QString *error);
    bool readPictureShape(QString *error);
    bool readFigure(QString *error);
    bool readLimits(const QCommandLineOption &option, FigureAxis::Limits &limits, QString *error);
    bool readPoints(const QCommandLineOption &option, double least, double most, double &points, QString *error);
    // An option that takes one of two words: other tells whether it was the second, where the
    // option is given; any other word is refused.
    bool readEither(const QCommandLineOption &option, const char *first, const char *second, bool &other,
                    QString *error);
    bool readBatch(QString *error);
    bool readBatchLines(QString *error);
    bool readProgress(QString *error);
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
    QCommandLineOption legendOption;
    QCommandLineOption xLimitsOption;
    QCommandLineOption yLimitsOption;
    QCommandLineOption ratioLimitsOption;
    QCommandLineOption logRatioOption;
    QCommandLineOption tickFormatOption;
    QCommandLineOption lowNameOption;
    QCommandLineOption highNameOption;
    QCommandLineOption ratioNameOption;
    QCommandLineOption markerLabelOption;
    QCommandLineOption styleOption;
    QCommandLineOption lineWidthOption;
    QCommandLineOption fontSizeOption;
    QCommandLineOption pairsOption;
    QCommandLineOption nullOption;
    QCommandLineOption jobsOption;
    QCommandLineOption nameWarningsOption;
    QCommandLineOption outputOption;
    QCommandLineOption chunkOption;
    QCommandLineOption resumeOption;
    QCommandLineOption pairsStatusOption;
    QCommandLineOption pairTimeoutOption;
    QCommandLineOption progressOption;
    QCommandLineOption noProgressOption;
    RatioOptions parsed;
};
