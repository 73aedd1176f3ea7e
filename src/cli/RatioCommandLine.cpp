#include "RatioCommandLine.h"

#include "DecoratedPlot.h"

#include <QRegularExpression>

namespace {

constexpr int lastColumn = 99;
constexpr int largestSide = 16384;

} // namespace

RatioCommandLine::RatioCommandLine()
    : helpOption(parser.addHelpOption())
    , versionOption(parser.addVersionOption())
{
    // -reverse is one unknown option, not the letters r, e, v, ...: every option of ours has a
    // long name, and a user who types one dash gets told the word they typed.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Finds where the ratio of a low-energy scan to a high-energy scan is largest, as the Marlovex window\n"
        "does, and prints the index and each scan's X there, tab-separated.\n"
        "Exit status: 0 a ratio was found; 1 no ratio, a scan has no points; 2 a usage error, a file that\n"
        "cannot be opened, read or written, a result that cannot be written to standard output, out of\n"
        "memory, or a Qt platform (QT_QPA_PLATFORM) that cannot start; each failure is one line on\n"
        "standard error. A picture file is replaced whole, keeping its owner, mode and links, and only\n"
        "when the run succeeds; a device, FIFO or /dev/stdout is written into; an input is never\n"
        "overwritten."));
    parser.addPositionalArgument(QStringLiteral("LOW"), QStringLiteral("The low-energy scan file."));
    parser.addPositionalArgument(QStringLiteral("HIGH"), QStringLiteral("The high-energy scan file."));
    parser.addOptions({lowXOption, lowYOption, highXOption, highYOption, jsonOption, pngOption, sizeOption,
                       decorateOption});
}

RatioCommandLine::Request RatioCommandLine::parse(const QStringList &arguments)
{
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (parser.isSet(helpOption))
        return Request::Help;
    if (parser.isSet(versionOption))
        return Request::Version;

    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return refuse(QStringLiteral("expected two scan files, LOW and HIGH, but got %1").arg(files.size()));
    parsed.lowFile = files[0];
    parsed.highFile = files[1];
    if (!readColumn(lowXOption, parsed.lowX) || !readColumn(lowYOption, parsed.lowY)
        || !readColumn(highXOption, parsed.highX) || !readColumn(highYOption, parsed.highY) || !readSize())
        return Request::UsageError;

    parsed.json = parser.isSet(jsonOption);
    parsed.decorate = parser.isSet(decorateOption);
    parsed.png = parser.value(pngOption);
    if (parser.isSet(pngOption) && parsed.png.isEmpty())
        return refuse(QStringLiteral("--png: the file name is empty"));
    // Options that only shape the picture are refused without one, rather than ignored.
    if (parsed.png.isEmpty() && (parser.isSet(sizeOption) || parsed.decorate))
        return refuse(QStringLiteral("--size and --decorate need --png FILE"));
    if (parsed.decorate && !DecoratedPlot(parsed.size, {}).fits()) {
        const QSize least = DecoratedPlot::minimumSize();
        return refuse(QStringLiteral("--size: %1x%2 is too small for --decorate, which needs at least %3x%4")
                          .arg(parsed.size.width())
                          .arg(parsed.size.height())
                          .arg(least.width())
                          .arg(least.height()));
    }
    return Request::Run;
}

bool RatioCommandLine::readColumn(const QCommandLineOption &option, int &column)
{
    const QString text = parser.value(option);
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < 0 || value > lastColumn) {
        refuse(QStringLiteral("--%1: \"%2\" is not a column number from 0 to %3")
                   .arg(option.names().constFirst(), text, QString::number(lastColumn)));
        return false;
    }
    column = value;
    return true;
}

bool RatioCommandLine::readSize()
{
    const QString text = parser.value(sizeOption);
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,9})x([0-9]{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const int w = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int h = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (w < 1 || h < 1 || w > largestSide || h > largestSide) {
        refuse(QStringLiteral("--size: \"%1\" is not WxH with each side from 1 to %2")
                   .arg(text, QString::number(largestSide)));
        return false;
    }
    parsed.size = QSize(w, h);
    return true;
}

RatioCommandLine::Request RatioCommandLine::refuse(const QString &why)
{
    message = why;
    return Request::UsageError;
}
