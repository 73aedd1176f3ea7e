/*
 * Declares the options of marlovex-ratio to a QCommandLineParser, with the help texts, and turns
 * an argument list into a RatioOptions or a one-line reason for refusing it. The constructor
 * registers the options; parse() settles which kind of request it is and sends the parser's values
 * through read functions that check them and store them in parsed, which they share. The options
 * that a line of a pair list may give too are read from a text into a RatioOptions of the caller's
 * choice, so that setPairOption() applies the same checks. The order of steps in parse() counts,
 * because later steps test what earlier ones stored, and the first refusal ends it.
 */
#include "cli/RatioCommandLine.h"

#include "cli/MessageText.h"
#include "cli/io/InputSpool.h"
#include "platform/Failure.h"
#include "plot/figure/DecoratedPlot.h"
#include "plot/figure/FigureFormat.h"
#include "plot/figure/PlotPicture.h"
#include "ratio/MinDenominator.h"
#include "ratio/RatioDiagnostics.h"
#include "ratio/XWindow.h"

#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

// Counted in characters, with the indent or the lead included, since both are part of the line
// being filled. A line feed inside a text would count as an ordinary character, as wrapped()
// breaks at spaces only.
constexpr int helpWidth = 100;

// Text broken into lines of at most helpWidth characters at spaces, the first line starting with
// lead, each line after it indented by indent spaces: the help's description is printed as it
// stands.
QString wrapped(const QString &text, int indent = 0, const QString &lead = QString())
{
    // Finished lines collect here while line holds the one being filled. The return adds that last
    // line, so the result always ends in a line feed, and an empty text gives the lead alone on
    // its line.
    QString result;
    // The lead does not count as a word, so the first word follows it without a space: a lead has
    // to bring its own padding, as the one from qtOptions() does.
    QString line = lead;
    bool empty = true; // no word on the line yet
    // Skipping empty parts folds several spaces into one, so a text cannot align anything by its
    // own spaces; only lead and indent can.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. A line of 95 characters still takes a word of 4 (95
        // + 1 + 4 = 100), while a word of 5 would make 101 and starts the next line. A word longer
        // than a whole line is never split: on an empty line it is added whatever its length.
        if (!empty && line.size() + 1 + word.size() > helpWidth) {
            result += line + QLatin1Char('\n');
            line = QString(indent, QLatin1Char(' '));
            empty = true;
        }
        if (!empty)
            line += QLatin1Char(' ');
        line += word;
        empty = false;
    }
    return result + line + QLatin1Char('\n');
}

// Called from the constructor, and RatioCommand parses before any application object exists, so
// nothing called here may need one; the least sizes below have to come without the fonts of a
// QGuiApplication.
QString description()
{
    const QSize least = DecoratedPlot::minimumSize(FigureSettings::defaultDpi);
    const QSize least300 = DecoratedPlot::minimumSize(300);
    // Where a rule or limit belongs to other code, the text takes it from there: the warning rules
    // from RatioDiagnostics, the least sizes from DecoratedPlot, the spool's limit from
    // InputSpool, shifted right by 20 to turn bytes into MiB (1 << 30 would read 1024). Numbers
    // written out in the text, such as 0 to 99 or 64 KiB, are words only and have to be kept in
    // step by hand.
    return wrapped(QStringLiteral("Finds where the ratio of a low-energy scan to a high-energy scan is largest, as the "
                                  "Marlovex window does, and prints the index and each scan's X there, "
                                  "tab-separated."))
        + wrapped(QStringLiteral("Pairing is by index by default: point i of the low-energy scan is divided by point i "
                                 "of the high-energy scan, whatever their X, over the points both scans have. "
                                 "--pair-by x pairs them by X instead."))
        + wrapped(QStringLiteral("A column option may also give an expression of a line's fields: $N is column N (0 "
                                 "to 99), NAME (a letter or _, then letters, digits, _ and .) or ${NAME} (any name) a "
                                 "column its header names; numbers such as 1.5 or 2e-3, + - * / and ^ (right-"
                                 "associative: -2^2 is -4), unary minus, parentheses, and the functions ln, log10, "
                                 "exp, sqrt and abs of one argument and min and max of two or more, as in "
                                 "--low-y 'ln(i0/itrans)'. The arithmetic is IEEE: a division by zero gives an "
                                 "infinity or NaN, min and max give NaN where an argument is NaN. A line too short "
                                 "for a column it refers to is skipped; a field that is no number reads as 0 and is "
                                 "counted. A text that the header gives as a name, whole, is that column; the axis "
                                 "titles of a figure show an expression as written."))
        + wrapped(QStringLiteral("Warnings: one line on standard error for each condition that makes the maximum "
                                 "doubtful; the result and the exit status stay the same, --json gives the same as "
                                 "fields, --quiet drops them:"))
        + wrapped(QStringLiteral("- points paired at different X: ") + RatioDiagnostics::xGapRule()
                      + QStringLiteral(" Only pairs within --x-range count."),
                  2)
        + wrapped(QStringLiteral("- unequal point counts, paired by index: the longer scan's last points have no "
                                 "pair."),
                  2)
        + wrapped(QStringLiteral("- small denominator: ") + RatioDiagnostics::smallDenominatorRule(), 2)
        + wrapped(QStringLiteral("- fields that are not numbers: a field at the X or Y column that is no number (or a "
                                 "number too small for a double) reads as 0, as in the window; they are counted. "
                                 "Lines too short for the columns are skipped and counted too (--json only)."),
                  2)
        + wrapped(QStringLiteral("- points that are not finite: a point whose X or Y is NaN or an infinity has no "
                                 "place in a picture, whose curves break there and whose axes span the finite values "
                                 "alone; they are counted."),
                  2)
        + wrapped(QStringLiteral("LOW or HIGH may be - for standard input (not both), which is kept in a temporary "
                                 "file of at most %1 MiB, so that its header and its data come from the one reading; "
                                 "so is a FIFO whose column names are needed.")
                      .arg(InputSpool::defaultLimit >> 20))
        + wrapped(QStringLiteral("--decorate needs a --size of at least %1 at 96 DPI, and about DPI/96 times that at "
                                 "another --dpi (%2 at 300): the smallest picture whose plot holds four numbered "
                                 "ticks along X and three along each Y axis; a larger --font-size, and --legend top, "
                                 "need more.")
                      .arg(PlotPicture::sizeText(least), PlotPicture::sizeText(least300)))
        + wrapped(QStringLiteral(
            "Exit status: 0 a ratio was found; 1 no ratio: a scan has no points, no pair lies in --x-range or within "
            "the high-energy X range by --pair-by x, --min-denominator leaves none, or no ratio is a number (with "
            "--columns: the header names no column); 2 a usage error (an unknown or ambiguous column name, or a column "
            "expression that cannot be read, among them), a high-energy X that is not "
            "monotonic for --pair-by x, a file that cannot be opened, read or written, a scan that is not a text file "
            "(a NUL byte in its first 64 KiB, without a byte-order mark of UTF-16 or UTF-32), a result that cannot be "
            "written to standard output, out of memory, or a Qt platform (QT_QPA_PLATFORM) that cannot start; 3 a "
            "batch (--pairs) that failed itself: its list or its --resume file cannot be read, its lines cannot be "
            "written to standard output, or memory ran out; each failure is one line on standard error."))
        + wrapped(QStringLiteral(
            "A batch (--pairs) ends with the highest status of its pairs, 0 when every pair found a ratio (with "
            "--pairs-status ran, 0 when every pair ran), or with 3 when it fails itself; a pair that fails says why "
            "in its line and the batch goes on. A pair whose output is a scan of the batch, its list or a "
            "file an earlier pair writes fails with 2 and writes nothing."))
        + wrapped(QStringLiteral(
            "A picture or table file is replaced whole, keeping its owner, mode and links, and only when the run "
            "succeeds (the picture is made first and written last, after the table); a device, FIFO or /dev/stdout "
            "is written into; an input is never overwritten. A file with further hard links (or whose owner cannot "
            "be given to a new file, or in a folder that takes no new file) is rewritten in place instead, under a "
            "lock, so that runs onto it take turns (a lock held for more than a minute fails the run); SIGINT, "
            "SIGTERM and SIGHUP wait until that rewrite is done, but SIGKILL or a crash during it leaves the file part "
            "new, part old."));
}

// Qt's own options, for --help-all. The program never hands its command line to Qt (see
// startApplication), so each is listed with the environment variable that chooses the same.
QString qtOptions()
{
    // Plain pointers to literals, turned into strings only when the help is built. They are read
    // through QLatin1String, so the texts have to stay within Latin-1.
    struct Entry
    {
        const char *option;
        const char *variable;
        const char *what;
    };
    static const Entry entries[] = {
        {"-platform <name[:options]>", "QT_QPA_PLATFORM=name[:options]",
         "the Qt platform pictures are painted on; unset, offscreen, which needs no display."},
        {"-platformpluginpath <path>", "QT_QPA_PLATFORM_PLUGIN_PATH=path", "where the platform plugins are."},
        {"-platformtheme <theme>", "QT_QPA_PLATFORMTHEME=theme", "the platform theme."},
        {"-plugin <plugin>", "QT_QPA_GENERIC_PLUGINS=plugin,...", "further plugins to load."},
        {"-display <display>", "DISPLAY=display", "the X server, with QT_QPA_PLATFORM=xcb."},
    };
    // Where the second column of the list starts. The longest option text has 26 characters, 28
    // with its two leading spaces, which leaves four before the column. leftJustified() only pads,
    // so an entry that filled all 32 would run straight into its variable's name.
    constexpr int column = 32;
    QString text = QStringLiteral("\nQt's own options:\n")
        + wrapped(QStringLiteral("They are not read from the command line, where they are refused like any unknown "
                                 "option: every argument is marlovex-ratio's own, and after -- a file may be named "
                                 "like one. The environment chooses what the ones that matter here choose:"));
    for (const Entry &entry : entries) {
        const QString option = (QStringLiteral("  ") + QLatin1String(entry.option)).leftJustified(column);
        // The padded option is the lead and the column is the indent, so the first line starts
        // with the option and the lines after it line up under the variable.
        text += wrapped(QLatin1String(entry.variable) + QStringLiteral(": ") + QLatin1String(entry.what), column,
                        option);
    }
    return text
        + wrapped(QStringLiteral("The others (-reverse, -session, -qwindowgeometry, -qwindowtitle, -style and the "
                                 "rest) are for windows, widgets and QML, which marlovex-ratio has none of."));
}

// The default is handed to the parser as text, so value() gives "0" or "1" when the option is
// absent and readColumn() needs no case for that. The same number fills the help's "default", so
// the two cannot differ.
QCommandLineOption columnOption(const char *name, const char *scan, const char *axis, int number)
{
    return QCommandLineOption(
        QLatin1String(name),
        QStringLiteral("%1 column of the %2 scan: a number, 0 to 99, a name its header gives (see --columns), "
                       "matched exactly, or an expression of its columns (see above) (default %3).")
            .arg(QLatin1String(axis), QLatin1String(scan))
            .arg(number),
        QStringLiteral("N|NAME|EXPR"), QString::number(number));
}

// No default value is registered, so value() is empty when the option is absent. Only isSet()
// tells that from a text given as empty, which is why the readers ask it first.
QCommandLineOption labelOption(const char *name, const QString &what)
{
    return QCommandLineOption(QLatin1String(name), what, QStringLiteral("TEXT"));
}

// Without a default, like labelOption(): a range that is not given leaves the limits in parsed
// untouched (see readLimits()).
QCommandLineOption limitsOption(const char *name, const QString &what)
{
    return QCommandLineOption(QLatin1String(name), what, QStringLiteral("A:B"));
}

} // namespace

// The help and version options come from the parser itself, which needs it constructed before
// them; addHelpOption() also brings --help-all. The other options are only described in this list
// and become known to the parser with addOptions() in the body. A default value given here has to
// pass the check of its own read function, because parse() reads some options, such as --size,
// --dpi and --output, without asking whether they were given.
RatioCommandLine::RatioCommandLine()
    : helpOption(parser.addHelpOption())
    , versionOption(parser.addVersionOption())
    , lowXOption(columnOption("low-x", "low-energy", "X", 0))
    , lowYOption(columnOption("low-y", "low-energy", "Y", 1))
    , highXOption(columnOption("high-x", "high-energy", "X", 0))
    , highYOption(columnOption("high-y", "high-energy", "Y", 1))
    , columnsOption(QStringLiteral("columns"),
                    QStringLiteral("Print the columns that FILE's header names, one per line: the 0-based number, a "
                                   "tab and the name, and a tab and the unit where the header gives one; then exit. "
                                   "Names come from XDI \"# Column.N: name unit\" lines, or else from the last "
                                   "comment line before the data when it has one word per field. FILE may be -."),
                    QStringLiteral("FILE"))
    , pairByOption(QStringLiteral("pair-by"),
                   QStringLiteral("index (the default, the window's way): point i with point i. x: the high-energy "
                                  "Y interpolated linearly at each low-energy point's X within the high-energy scan's "
                                  "X range (both ends included); low-energy points outside it have no pair, and the "
                                  "high-energy X must be finite and monotonic. The result's high X is then the low "
                                  "X."),
                   QStringLiteral("index|x"), QStringLiteral("index"))
    , xRangeOption(QStringLiteral("x-range"),
                   QStringLiteral("Search only the pairs whose low-energy X lies in [A, B]; either end may be left "
                                  "out (8980:, :9000). Index and X values stay those of the whole scans; the picture "
                                  "shows only the points whose X lies in the range."),
                   QStringLiteral("A:B"))
    , minDenominatorOption(QStringLiteral("min-denominator"),
                           QStringLiteral("Leave the pairs whose high-energy Y is below V in magnitude out of the "
                                          "maximum and the picture, whose ratio curve breaks there (the table still "
                                          "shows them). V is a number, or "
                                          "P% of the high-energy scan's Y range (its largest minus its smallest "
                                          "finite Y). --json then gives minDenominator, the V used, and "
                                          "belowMinDenominator, how many pairs were left out; when none is left the "
                                          "exit status is 1."),
                           QStringLiteral("V|P%"))
    , jsonOption(QStringLiteral("json"),
                 QStringLiteral("Print one JSON object instead: index, lowX, highX, lowPoints, highPoints and ratio, "
                                "and what the maximum rests on: lowY, highY, xGap (|lowX - highX| there), maxXGap "
                                "(the largest over the pairs), pairs, nonNumeric, shortLines and nonFinite (each "
                                "{low, high}) and smallDenominator; a value that is not a finite number is null. No "
                                "warnings then."))
    , quietOption(QStringLiteral("quiet"), QStringLiteral("Print no warnings."))
    , tableOption(QStringLiteral("table"),
                  QStringLiteral("Also write the whole ratio curve, every pair whatever --x-range, to FILE: "
                                 "tab-separated, a header line \"# index lowX lowY highX highY ratio\" and one line "
                                 "per pair. - writes it to standard output instead of the result line."),
                  QStringLiteral("FILE"))
    , pngOption(QStringLiteral("png"),
                QStringLiteral("Write the plot to FILE as PNG; plain, it is painted as the window paints it, "
                               "scaled to the finite values. Nothing is written unless the run succeeds."),
                QStringLiteral("FILE"))
    , plotOption(QStringLiteral("plot"),
                 QStringLiteral("Write the plot to FILE in the format its extension names: %1 (curves as vector "
                                "paths, text as text), as --png does.")
                     .arg(FigureFormat::names(QStringLiteral(", "), QStringLiteral(" or "))),
                 QStringLiteral("FILE"))
    , formatOption(QStringLiteral("format"),
                   QStringLiteral("The format of --plot's FILE, whatever its extension."),
                   FigureFormat::names(QStringLiteral("|"), QStringLiteral("|")))
    , sizeOption(QStringLiteral("size"),
                 QStringLiteral("Size of the picture in pixels (default 800x600); an SVG or PDF file is as large as "
                                "these pixels at --dpi."),
                 QStringLiteral("WxH"), QStringLiteral("800x600"))
    , dpiOption(QStringLiteral("dpi"),
                QStringLiteral("Resolution of the picture, %1 to %2 (default %3): text, ticks and lines keep their "
                               "size in inches, so 4000x3000 at 300 DPI is 800x600 at 96 printed larger.")
                    .arg(FigureSettings::minimumDpi)
                    .arg(FigureSettings::maximumDpi)
                    .arg(FigureSettings::defaultDpi),
                QStringLiteral("N"), QString::number(FigureSettings::defaultDpi))
    , decorateOption(QStringLiteral("decorate"),
                     QStringLiteral("Draw the figure: numbered ticks along the bottom (X), left (the scans' Y) and "
                                    "right (the ratio) edges with axis titles from the column names, a legend, and "
                                    "the largest ratio marked. Needs at least %1 at 96 DPI.")
                         .arg(PlotPicture::sizeText(DecoratedPlot::minimumSize(FigureSettings::defaultDpi))))
    , titleOption(labelOption("title", QStringLiteral("A title line above the figure (with --decorate).")))
    , xLabelOption(labelOption("x-label", QStringLiteral("The X axis title (with --decorate); by default the "
                                                         "low-energy scan's X column name, or \"column N\".")))
    , yLabelOption(labelOption("y-label", QStringLiteral("The scans' Y axis title (with --decorate); by default their "
                                                         "Y column names.")))
    , ratioLabelOption(labelOption("ratio-label", QStringLiteral("The ratio axis title (with --decorate); by default "
                                                                 "\"ratio low / high\", naming the Y columns when they "
                                                                 "differ.")))
    , legendOption(QStringLiteral("legend"),
                   QStringLiteral("Where the legend goes (with --decorate): top, above the plot (one row per entry "
                                  "where one row does not fit); inside, in the plot's corner where it covers the "
                                  "least of the curves; or none. By default above the plot where one row fits, else "
                                  "inside. A name too long for its room is set smaller, down to 80%, or on two lines, "
                                  "or a path in it as its file name."),
                   QStringLiteral("top|inside|none"))
    , xLimitsOption(limitsOption("x-limits", QStringLiteral("The X axis's range (with --decorate); either end may be "
                                                            "left out (8950:, :9100). By default the data's, each end "
                                                            "widened to the next tick where that adds under 5%.")))
    , yLimitsOption(limitsOption("y-limits", QStringLiteral("The scans' Y axis's range, as --x-limits.")))
    , ratioLimitsOption(limitsOption("ratio-limits", QStringLiteral("The ratio axis's range, as --x-limits.")))
    , logRatioOption(QStringLiteral("log-ratio"),
                     QStringLiteral("Make the ratio axis logarithmic (with --decorate): a ratio at or below 0 has no "
                                    "place on it and its curve breaks there; --ratio-limits then needs ends above 0."))
    , tickFormatOption(QStringLiteral("tick-format"),
                       QStringLiteral("How the tick labels are written (with --decorate): auto (the default), with a "
                                      "factor common to an axis's labels (a power of ten, or an offset for a narrow "
                                      "range far from zero) stated once at the axis's end, where labels in full would "
                                      "take six characters or more, or fewer than four of them would fit; plain, "
                                      "every value in full."),
                       QStringLiteral("plain|auto"))
    , lowNameOption(labelOption("low-name", QStringLiteral("The low-energy scan's name in the legend (with --decorate); "
                                                           "by default \"low: \" and its file name.")))
    , highNameOption(labelOption("high-name", QStringLiteral("The high-energy scan's name in the legend; by default "
                                                             "\"high: \" and its file name.")))
    , ratioNameOption(labelOption("ratio-name", QStringLiteral("The ratio's name in the legend; by default \"ratio "
                                                               "low / high\".")))
    , markerLabelOption(labelOption("marker-label",
                                    QStringLiteral("The label beside the marked maximum (with --decorate): {x} stands "
                                                   "for its X, {ratio} for the ratio, {index} for its index; none for "
                                                   "no label (default \"%1\").")
                                        .arg(FigureSettings::defaultMarkerLabel())))
    , styleOption(QStringLiteral("style"),
                  QStringLiteral("The curves' look (with --decorate): color, the window's black, blue and red (the "
                                 "default); grey, black solid, dashed and dotted, which print in grey keeps apart."),
                  QStringLiteral("color|grey"))
    , lineWidthOption(QStringLiteral("line-width"),
                      QStringLiteral("Width of the curves in points, %1 to %2 (with --decorate; default %3).")
                          .arg(FigureSettings::minimumLineWidth)
                          .arg(FigureSettings::maximumLineWidth)
                          .arg(FigureSettings::defaultLineWidth),
                      QStringLiteral("PT"))
    , fontSizeOption(QStringLiteral("font-size"),
                     QStringLiteral("Size of the tick labels, the legend and the maximum's label in points, %1 to %2 "
                                    "(with --decorate; default %3); the axis titles are a point larger, the title two.")
                         .arg(FigureSettings::minimumFontSize)
                         .arg(FigureSettings::maximumFontSize)
                         .arg(FigureSettings::defaultFontSize),
                     QStringLiteral("PT"))
    , pairsOption(QStringLiteral("pairs"),
                  QStringLiteral("Run the pairs FILE lists (- for standard input) in one process, instead of LOW "
                                 "HIGH: one pair per line, LOW<TAB>HIGH, and a third field that {} in the file names "
                                 "of --png, --plot and --table stands for (the pair's own picture or table). Further "
                                 "fields give the pair options of its own, each \"--NAME VALUE\" or "
                                 "\"--NAME=VALUE\": --low-x, --low-y, --high-x, --high-y, --pair-by, --x-range and "
                                 "--min-denominator, the batch's own being the defaults; or a first line that names "
                                 "only columns (low, high, name and those options, such as \"low<TAB>high<TAB>high-"
                                 "y\") is a header, and each line's fields are those columns, an empty one the "
                                 "default. A field that cannot be read fails its pair with 2, naming its line. "
                                 "Prints one JSON object per pair, in the list's order, each as soon as its pair and "
                                 "those before it are done: --json's fields with low, high, status (the pair's exit "
                                 "status), error (why it failed) and options (those its line gave). Every other "
                                 "option applies to each pair; warnings start with the pair's names. No pair writes "
                                 "over a scan of the batch, the list, or a file an earlier pair writes (a list that "
                                 "comes as a stream is checked as it comes)."),
                  QStringLiteral("FILE"))
    , nullOption(QStringLiteral("null"),
                 QStringLiteral("With --pairs: every name in the list ends with a NUL byte, as find -print0 writes "
                                "them, and the names come in twos, LOW HIGH, or in threes when a file name has {}."))
    , jobsOption(QStringList{QStringLiteral("j"), QStringLiteral("jobs")},
                 QStringLiteral("Run on at most N threads, 1 to %1 (default: the number of processor cores): "
                                "a single run reads and compares its pair on them, a batch (--pairs) reads and "
                                "computes N pairs at once, each on one thread, and its output keeps the list's "
                                "order. -j 1 runs on one thread.")
                     .arg(RatioOptions::mostJobs),
                 QStringLiteral("N"))
    , nameWarningsOption(QStringLiteral("name-warnings"),
                         QStringLiteral("Start every warning with the scans' names, LOW<TAB>HIGH<TAB>, as a batch "
                                        "does."))
    , outputOption(QStringLiteral("output"),
                   QStringLiteral("With --pairs: json (the default), one JSON object per pair; or tsv, a "
                                  "tab-separated table under a header line: low, high, index, lowX, highX, ratio, "
                                  "status, doubts (short codes, comma-separated: x-gap, counts, small-denominator, "
                                  "not-numbers, not-finite, as the warnings say), options and error. A tab, line "
                                  "feed, carriage return or backslash in a text is written \\t, \\n, \\r, \\\\. "
                                  "The header comes first in the output of the whole list or of its first chunk, "
                                  "unless the --resume file holds it."),
                   QStringLiteral("json|tsv"), QStringLiteral("json"))
    , chunkOption(QStringLiteral("chunk"),
                  QStringLiteral("With --pairs: run only the K-th of N parts of the list (K from 1 to N), each "
                                 "holding about as many pairs as the next, in the list's order, so that the outputs "
                                 "of chunks 1 to N, one after the other, are the output of the whole list, byte for "
                                 "byte. The list must be a file. Its other pairs are read for what they write, so "
                                 "that a chunk refuses the pairs one batch would."),
                  QStringLiteral("K/N"))
    , resumeOption(QStringLiteral("resume"),
                   QStringLiteral("With --pairs: do not run again the pairs that FILE, an earlier output of the same "
                                  "batch (JSON lines or the tsv table), gives a result line for (status 0 or 1); "
                                  "their statuses count for the batch's exit status. A pair listed twice is run "
                                  "as often as FILE lacks it. FILE is read whole before any pair runs, so it may be "
                                  "the output the batch appends to (>> FILE); a missing FILE holds no pair."),
                   QStringLiteral("FILE"))
    , pairsStatusOption(QStringLiteral("pairs-status"),
                        QStringLiteral("With --pairs: highest (the default) ends the batch with the highest status "
                                       "of its pairs; ran ends it with 0 when every pair ran, whatever its result, "
                                       "which its line gives, so that a scheduler takes the batch for done. A batch "
                                       "that fails itself ends with 3 either way."),
                        QStringLiteral("highest|ran"), QStringLiteral("highest"))
    , pairTimeoutOption(QStringLiteral("pair-timeout"),
                        QStringLiteral("With --pairs: give up a pair that has not finished within S seconds (a FIFO "
                                       "without a writer, a scan that never ends, an output nobody reads): its line "
                                       "has status 2 and an error that says it timed out, it writes no picture, and "
                                       "the batch goes on. By default a pair takes as long as it takes."),
                        QStringLiteral("S"))
    , progressOption(QStringLiteral("progress"),
                     QStringLiteral("Show the progress also with --quiet, and where standard error is no terminal "
                                    "(a log) as one line per tenth of the work. By default a run that takes more "
                                    "than a second shows one line on a terminal's standard error, redrawn as it "
                                    "goes and erased at the end: the bytes read of both scans, or a batch's pairs "
                                    "done, their rate and the time left."))
    , noProgressOption(QStringLiteral("no-progress"), QStringLiteral("Never show the progress."))
{
    // -reverse is one unknown option, not the letters r, e, v, ...: every option of ours has a
    // long name, and a user who types one dash gets told the word they typed.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Built on every run, not only for --help. trimmed() drops the line feed that wrapped() leaves
    // at the end, so that the help shows no extra blank line after the description.
    parser.setApplicationDescription(description().trimmed());
    // Positional arguments are declared for the usage text only. The parser does not check how
    // many there are; parse() counts them itself.
    parser.addPositionalArgument(QStringLiteral("LOW"), QStringLiteral("The low-energy scan file, or -."));
    parser.addPositionalArgument(QStringLiteral("HIGH"), QStringLiteral("The high-energy scan file, or -."));
    // The help lists the options in this order. The parser keeps copies and finds them by name, so
    // an option that is a member but missing from this list would be refused on the command line
    // as unknown. Help and version are registered already and must not be added a second time.
    parser.addOptions({lowXOption, lowYOption, highXOption, highYOption, columnsOption, pairByOption, xRangeOption,
                       minDenominatorOption,
                       jsonOption, quietOption, tableOption, pngOption, plotOption, formatOption, sizeOption, dpiOption,
                       decorateOption, titleOption, xLabelOption, yLabelOption, ratioLabelOption, legendOption,
                       xLimitsOption, yLimitsOption, ratioLimitsOption, logRatioOption, tickFormatOption,
                       lowNameOption, highNameOption, ratioNameOption, markerLabelOption, styleOption, lineWidthOption,
                       fontSizeOption, pairsOption, nullOption, jobsOption, nameWarningsOption, outputOption,
                       chunkOption, resumeOption, pairsStatusOption, pairTimeoutOption, progressOption,
                       noProgressOption});
}

// Reads an argument list whose first entry is the program, which the parser skips. On a refusal
// *error holds the reason, and parsed may be partly filled, so its options mean something only
// after Run, Batch or Columns; RatioCommand::paints() therefore looks at the request before the
// options. Meant for one call per object, since parsed is not reset at the start.
RatioCommandLine::Request RatioCommandLine::parse(const QStringList &arguments, QString *error)
{
    // parse() rather than process(): the latter prints and ends the process by itself on an error,
    // where RatioCommand has to return a status and write to its own stream.
    if (!parser.parse(arguments))
        return refuse(error, parser.errorText());
    // Help and version are answered before any other check, so they work without LOW and HIGH or
    // beside a wrong value. An unknown option is still refused first, by the parser above.
    if (parser.isSet(helpOption))
        return Request::Help;
    // Asked by name because addHelpOption() returns only the --help option, while it registers
    // --help-all beside it.
    if (parser.isSet(QStringLiteral("help-all")))
        return Request::HelpAll;
    if (parser.isSet(versionOption))
        return Request::Version;

    const QStringList files = parser.positionalArguments();
    // A listing of columns is settled here, before the count of scan files, which it does not
    // have. Nothing else in parsed is filled for it: RatioCommand hands columnsFile alone to
    // ColumnListing.
    if (parser.isSet(columnsOption)) {
        parsed.columnsFile = parser.value(columnsOption);
        if (parsed.columnsFile.isEmpty())
            return refuse(error, QStringLiteral("--columns: the file name is empty"));
        // optionNames() lists the options as they were met, repeated ones included, so 1 means
        // --columns alone. Giving --columns twice makes 2 and is refused, instead of the last one
        // winning without a word.
        if (!files.isEmpty() || parser.optionNames().size() != 1)
            return refuse(error, QStringLiteral("--columns FILE takes no other option and no LOW HIGH"));
        return Request::Columns;
    }
    // Has to come before everything that asks whether this is a batch, here and in readPicture(),
    // because it stores pairsFile.
    if (!readBatch(error))
        return Request::UsageError;
    // A batch is known by its list's name alone. That holds because readBatch() refuses an empty
    // name, which would otherwise look like a single run.
    const bool batch = !parsed.pairsFile.isEmpty();
    if (batch && !files.isEmpty())
        return refuse(error, QStringLiteral("--pairs FILE takes no LOW HIGH: its list names the pairs"));
    if (!batch && files.size() != 2)
        return refuse(error, QStringLiteral("expected two scan files, LOW and HIGH, but got %1").arg(files.size()));
    if (!batch) {
        parsed.lowFile = files[0];
        parsed.highFile = files[1];
    }
    // One stream cannot give two scans: the first would read it to its end. The names are compared
    // whole, so a file called - can still be named as ./-.
    if (parsed.lowFile == QLatin1String("-") && parsed.highFile == QLatin1String("-"))
        return refuse(error, QStringLiteral("LOW and HIGH cannot both be standard input (-)"));
    // The chain stops at the first column that is refused, so *error keeps that reason and is not
    // overwritten by a later one. In a batch these are the defaults for the pairs whose lines give
    // no column.
    if (!readColumn(lowXOption, parsed.lowX, error) || !readColumn(lowYOption, parsed.lowY, error)
        || !readColumn(highXOption, parsed.highX, error) || !readColumn(highYOption, parsed.highY, error))
        return Request::UsageError;

    parsed.json = parser.isSet(jsonOption);
    parsed.quiet = parser.isSet(quietOption);
    // A batch always names its pairs in the warnings, since those of many pairs share one standard
    // error; a single run does so only when asked.
    parsed.nameWarnings = batch || parser.isSet(nameWarningsOption);
    // --pair-by has a default and is read every time. --x-range has none, so it is read only when
    // given: its empty value would otherwise go to the parser of ranges as if the user had typed
    // it.
    if (!readPairBy(parser.value(pairByOption), parsed, error)
        || (parser.isSet(xRangeOption) && !readXRange(parser.value(xRangeOption), parsed, error))
        || !readMinDenominator(error) || !readProgress(error))
        return Request::UsageError;
    if (parser.isSet(tableOption)) {
        parsed.table = parser.value(tableOption);
        // An empty table name stands for "no table" in the code that follows, so one typed as
        // empty is refused rather than taken as if the option were absent.
        if (parsed.table.isEmpty())
            return refuse(error, QStringLiteral("--table: the file name is empty"));
        // Both would be one stream, and the table could not be read back.
        if (parsed.table == QLatin1String("-") && parsed.json)
            return refuse(error, QStringLiteral("--table - and --json cannot both go to standard output"));
    }
    // readPicture() goes first because readPictureShape() refuses shaping options when
    // parsed.picture is empty.
    if (!readPicture(error) || !readPictureShape(error))
        return Request::UsageError;
    // The check for an empty table is needed because without either option both names are empty
    // and so equal. It also catches - given for both.
    if (!parsed.table.isEmpty() && parsed.table == parsed.picture)
        return refuse(error, QStringLiteral("--table and %1 name the same file").arg(parsed.pictureOption));
    if (!batch)
        return Request::Run;
    // Tested before the search for {} below, which would refuse - too, but with a message about a
    // missing {} that hides the real reason.
    if (parsed.table == QLatin1String("-"))
        return refuse(error, QStringLiteral("--table -: a batch's lines go to standard output; name each pair's "
                                            "table with {}"));
    // Read for a batch only. A single run has returned by now, and readBatch() has already refused
    // these options for it.
    if (!readBatchLines(error))
        return Request::UsageError;
    // One name for every pair would have each pair's file replace the one before.
    const std::pair<QString, QString> outputs[] = {{parsed.pictureOption, parsed.picture},
                                                   {QStringLiteral("--table"), parsed.table}};
    // The picture is tested first, so it is the one named when both lack {}. An empty name is an
    // output that was not asked for and passes. For example, "out/{}.png" passes, and
    // "out/all.png" is refused under the option that gave it.
    for (const auto &[option, name] : outputs) {
        if (!name.isEmpty() && !name.contains(QLatin1String("{}")))
            return refuse(error, QStringLiteral("%1: \"%2\" has no {}, which each pair's name replaces in a batch")
                                     .arg(option, name));
    }
    return Request::Batch;
}

// The text of qtOptions() begins with a line feed, which sets it apart from the parser's own list.
QString RatioCommandLine::helpText(bool withQtOptions) const
{
    return withQtOptions ? parser.helpText() + qtOptions() : parser.helpText();
}

// For the command line: the name in a refusal is the option's first name, and the value is the
// default where the option is not given.
bool RatioCommandLine::readColumn(const QCommandLineOption &option, ColumnChoice &column, QString *error)
{
    return readColumnText(option.names().constFirst(), parser.value(option), column, error);
}

// Reads a column from a text, whether it comes from the command line or from a line of a pair
// list. The column is assigned only when the whole text was accepted, so on a refusal it keeps
// what it held. A name is not looked up here: no scan is open yet.
bool RatioCommandLine::readColumnText(const QString &name, const QString &text, ColumnChoice &column, QString *error)
{
    // Set by ColumnChoice::read(), and None until it says otherwise. The problem text is taken
    // from the returned choice, which is then used for nothing else.
    ColumnChoice::Refusal refusal = ColumnChoice::Refusal::None;
    const ColumnChoice read = ColumnChoice::read(text, &refusal);
    switch (refusal) {
    case ColumnChoice::Refusal::None:
        column = read;
        return true;
    case ColumnChoice::Refusal::NotAColumn:
        refuse(error, QStringLiteral("--%1: %2").arg(name, read.problem));
        return false;
    case ColumnChoice::Refusal::NoExpression:
        // Both texts and the reason go into one arg() call, which fills the places in a single
        // pass. With chained calls a %3 inside the user's expression would be taken for a place to
        // fill.
        refuse(error, QStringLiteral("--%1 \"%2\": %3").arg(name, text, read.problem));
        return false;
    }
    // Reached only with a value outside the enumeration. The switch has no default, so a compiler
    // that checks switches can point out a refusal added later.
    return false;
}

// Exact words only, in lower case; a refused text leaves the pairing as it was. Absent on the
// command line, the option reads as "index" from its default.
bool RatioCommandLine::readPairBy(const QString &text, RatioOptions &options, QString *error)
{
    if (text == QLatin1String("x"))
        options.pairing = RatioPairs::Pairing::ByX;
    else if (text == QLatin1String("index"))
        options.pairing = RatioPairs::Pairing::ByIndex;
    else {
        refuse(error, QStringLiteral("--pair-by: \"%1\" is neither index nor x").arg(text));
        return false;
    }
    return true;
}

// The window changes only when the whole text was read, so a failure leaves the former one in
// place. The reason comes from XWindow, and only the option's name is put before it.
bool RatioCommandLine::readXRange(const QString &text, RatioOptions &options, QString *error)
{
    QString why;
    const std::optional<XWindow> window = XWindow::parse(text, &why);
    if (!window) {
        refuse(error, QStringLiteral("--x-range: ") + why);
        return false;
    }
    options.window = *window;
    return true;
}

// The options that setPairOption() takes, without their dashes. The first four have to stay the
// columns in the order low X, low Y, high X, high Y, because that function uses their position as
// an index. A name added here needs a branch there as well.
const QStringList &RatioCommandLine::pairOptionNames()
{
    // Built once, on the first call, and then shared. Callers get a reference to a constant list,
    // and the initialization of a local static is guarded when several threads arrive together.
    static const QStringList names{QStringLiteral("low-x"),   QStringLiteral("low-y"),   QStringLiteral("high-x"),
                                   QStringLiteral("high-y"),  QStringLiteral("pair-by"), QStringLiteral("x-range"),
                                   QStringLiteral("min-denominator")};
    return names;
}

// Sets one option of one pair in options, normally a copy of the batch's own. It uses neither the
// parser nor parsed, so one pair's value cannot reach another through it. The read functions are
// those of the command line, and so are the refusals, down to the "--" before the name.
bool RatioCommandLine::setPairOption(RatioOptions &options, const QString &name, const QString &value, QString *error)
{
    // In the order of the first four entries of pairOptionNames(): "high-x" is found at 2, which
    // is &options.highX here.
    ColumnChoice *const columns[] = {&options.lowX, &options.lowY, &options.highX, &options.highY};
    const int which = int(pairOptionNames().indexOf(name));
    // indexOf() gives -1 for an unknown name, hence the lower bound. Positions from 4 on are the
    // options that are no columns, told apart by name below.
    if (which >= 0 && which < 4)
        return readColumnText(name, value, *columns[which], error);
    if (name == QLatin1String("pair-by"))
        return readPairBy(value, options, error);
    if (name == QLatin1String("x-range"))
        return readXRange(value, options, error);
    if (name == QLatin1String("min-denominator"))
        return readMinDenominatorText(value, options, error);
    // The message lists the names from pairOptionNames() itself, so it follows that list when it
    // changes.
    refuse(error, QStringLiteral("--%1 is no option a pair's line can give; those are --%2")
                      .arg(name, pairOptionNames().join(QStringLiteral(", --"))));
    return false;
}

// True when the option is absent: the three fields then keep their initial values. The option has
// no default text that could be read instead.
bool RatioCommandLine::readMinDenominator(QString *error)
{
    return !parser.isSet(minDenominatorOption)
        || readMinDenominatorText(parser.value(minDenominatorOption), parsed, error);
}

// Takes V or P%, as MinDenominator::parse() accepts them. The value, whether it is a percentage,
// and the text belong together, so they are set together and only once the text is known to be
// good; a refusal leaves all three alone.
bool RatioCommandLine::readMinDenominatorText(const QString &text, RatioOptions &options, QString *error)
{
    const std::optional<MinDenominator> read = MinDenominator::parse(text);
    if (!read) {
        refuse(error, QStringLiteral("--min-denominator: ") + MinDenominator::refusal(text));
        return false;
    }
    options.minDenominator = read->value;
    options.minDenominatorPercent = read->percent;
    options.minDenominatorText = read->text;
    return true;
}

// Settles the picture's file and format. Needs readBatch() to have run, because a batch may leave
// the format open until a pair's name is known.
bool RatioCommandLine::readPicture(QString *error)
{
    if (parser.isSet(pngOption) && parser.isSet(plotOption)) {
        refuse(error, QStringLiteral("--png and --plot both name the picture; give one"));
        return false;
    }
    const bool plot = parser.isSet(plotOption);
    // The option's name is kept for later messages, which then name the one the user typed.
    // Without a picture it reads --png, which does no harm because the messages that use it are
    // reached only when the picture's name is not empty.
    parsed.pictureOption = plot ? QStringLiteral("--plot") : QStringLiteral("--png");
    // Neither option has a default, so the name is empty when no picture was asked for. The next
    // test refuses a name that was typed as empty, which could not be told from that later.
    parsed.picture = parser.value(plot ? plotOption : pngOption);
    if ((plot || parser.isSet(pngOption)) && parsed.picture.isEmpty()) {
        refuse(error, parsed.pictureOption + QStringLiteral(": the file name is empty"));
        return false;
    }
    if (parser.isSet(formatOption)) {
        // Tested before the format's name is looked up, so a run without --plot hears about that
        // first, even when the format is unknown too.
        if (!plot) {
            refuse(error, QStringLiteral("--format needs --plot FILE (--png always writes PNG)"));
            return false;
        }
        const FigureFormat *named = FigureFormat::named(parser.value(formatOption));
        if (!named) {
            const QString names = FigureFormat::names(QStringLiteral(", "), QStringLiteral(" and "));
            refuse(error, QStringLiteral("--format: \"%1\" is none of %2").arg(parser.value(formatOption), names));
            return false;
        }
        parsed.format = named->id;
        // Tells a format that was asked for from one read off a name. With --format the file's
        // extension is not looked at here, so --plot fig.dat --format svg is accepted.
        parsed.formatGiven = true;
    } else if (plot) {
        // Null when the name ends in no known extension. "{}.svg" already gives its format here,
        // while "{}" gives none, as its extension may be part of the pair's name.
        const FigureFormat *ofFile = FigureFormat::ofFile(parsed.picture);
        // In a batch, a name such as "{}" takes its format from each pair's name.
        const bool perPair = !parsed.pairsFile.isEmpty() && parsed.picture.contains(QLatin1String("{}"));
        if (!ofFile && !perPair) {
            const QString suffixes = FigureFormat::suffixNames(QStringLiteral(", "), QStringLiteral(" or "));
            refuse(error, QStringLiteral("--plot: \"%1\" does not end in %2; name the format with --format")
                              .arg(parsed.picture, suffixes));
            return false;
        }
        // For a batch whose name gives no format yet, the format stays what it was and formatGiven
        // stays false, so the choice is still open for each pair.
        parsed.format = ofFile ? ofFile->id : parsed.format;
    }
    return true;
}

// Checks everything that shapes the picture. It runs without a picture too: the shaping options
// are then refused, and the defaults of --size and --dpi are read and pass.
bool RatioCommandLine::readPictureShape(QString *error)
{
    // Stored before anything else because readFigure() tests it for each of its options.
    parsed.decorate = parser.isSet(decorateOption);
    // isSet() is true only for an option that was typed. The default values of --size and --dpi
    // therefore do not count as shaping, and a run without a picture is not refused for them.
    const bool titled = parser.isSet(titleOption) || parser.isSet(xLabelOption) || parser.isSet(yLabelOption)
        || parser.isSet(ratioLabelOption);
    // Options that only shape the picture are refused without one, rather than ignored.
    const bool shaped = parser.isSet(sizeOption) || parser.isSet(dpiOption) || parsed.decorate || titled;
    if (parsed.picture.isEmpty() && shaped) {
        refuse(error, QStringLiteral("--size, --dpi, --decorate and the titles need --png or --plot FILE"));
        return false;
    }
    // Comes after the test for a picture, so --title alone is first told that it needs --png or
    // --plot.
    if (titled && !parsed.decorate) {
        refuse(error, QStringLiteral("--title, --x-label, --y-label and --ratio-label need --decorate"));
        return false;
    }
    // Has to run before the test of the smallest size below, which uses the font size and the
    // legend's place that it stores.
    if (!readFigure(error))
        return false;
    if (!readSize(error))
        return false;
    const QString dpiText = parser.value(dpiOption);
    bool number = false;
    // A text that is no number, or is too large for an int, leaves number false, so the bounds
    // alone do not have to catch it. Fractions such as 96.5 are refused as well.
    parsed.dpi = dpiText.toInt(&number, 10);
    if (!number || parsed.dpi < FigureSettings::minimumDpi || parsed.dpi > FigureSettings::maximumDpi) {
        refuse(error, QStringLiteral("--dpi: \"%1\" is not a resolution from %2 to %3")
                   .arg(dpiText)
                   .arg(FigureSettings::minimumDpi)
                   .arg(FigureSettings::maximumDpi));
        return false;
    }
    // Each text is assigned only when its option was given, so one that was not keeps its initial
    // value, and a text typed as empty is still assigned.
    if (parser.isSet(titleOption))
        parsed.title = parser.value(titleOption);
    if (parser.isSet(xLabelOption))
        parsed.xLabel = parser.value(xLabelOption);
    if (parser.isSet(yLabelOption))
        parsed.yLabel = parser.value(yLabelOption);
    if (parser.isSet(ratioLabelOption))
        parsed.ratioLabel = parser.value(ratioLabelOption);

    // The smallest size depends on the resolution, the text's size and a legend above the plot.
    FigureSettings figure;
    // Only the settings that change the smallest size are copied; the others keep the defaults of
    // FigureSettings. A setting that comes to affect the size has to be copied here too, or this
    // test and the painting would disagree.
    figure.dpi = parsed.dpi;
    figure.fontSize = parsed.fontSize;
    figure.legendPlace = parsed.legend;
    // A plain picture has no least size beyond what readSize() asks. The test runs now so that a
    // picture that cannot be drawn is refused before any scan is read.
    if (parsed.decorate && !DecoratedPlot(parsed.size, figure).fits()) {
        const QSize least = DecoratedPlot::minimumSize(figure);
        // The suffix names only what may have raised the minimum. At 300 DPI with the legend on
        // top, the message ends in " at 300 DPI with --legend top"; at the default resolution,
        // with neither of the other options, nothing is added.
        QString at = parsed.dpi == FigureSettings::defaultDpi ? QString() : QStringLiteral(" at %1 DPI").arg(parsed.dpi);
        if (parser.isSet(fontSizeOption))
            at += QStringLiteral(" with --font-size %1").arg(parsed.fontSize);
        if (parsed.legend == FigureSettings::LegendPlace::Top)
            at += QStringLiteral(" with --legend top");
        refuse(error, QStringLiteral("--size: %1 is too small for --decorate, which needs at least %2%3")
                   .arg(PlotPicture::sizeText(parsed.size), PlotPicture::sizeText(least), at));
        return false;
    }
    return true;
}

// Reads the options of a decorated figure into parsed. Called from readPictureShape() after
// decorate is stored. On a refusal the options read before it stay stored, which does not matter
// because the request is then a usage error.
bool RatioCommandLine::readFigure(QString *error)
{
    // Each of these only shapes the figure: refused without one, rather than ignored.
    for (const QCommandLineOption *option :
         {&legendOption, &xLimitsOption, &yLimitsOption, &ratioLimitsOption, &logRatioOption, &tickFormatOption,
          &lowNameOption,
          &highNameOption, &ratioNameOption, &markerLabelOption, &styleOption, &lineWidthOption, &fontSizeOption}) {
        // The first option that was given without --decorate is named, in the order of the list
        // above, which is not the order in which they were typed.
        if (parser.isSet(*option) && !parsed.decorate) {
            refuse(error, QStringLiteral("--%1 needs --decorate").arg(option->names().constFirst()));
            return false;
        }
    }
    // Without decoration none of the options below was given, so their fields keep the initial
    // values.
    if (!parsed.decorate)
        return true;
    // Guarded because the option has no default text: when it is absent, the legend's place stays
    // the initial one, which is a choice of its own beside top, inside and none.
    if (parser.isSet(legendOption)) {
        const QString place = parser.value(legendOption);
        if (place == QLatin1String("top")) {
            parsed.legend = FigureSettings::LegendPlace::Top;
        } else if (place == QLatin1String("inside")) {
            parsed.legend = FigureSettings::LegendPlace::Inside;
        } else if (place == QLatin1String("none")) {
            parsed.legend = FigureSettings::LegendPlace::None;
        } else {
            refuse(error, QStringLiteral("--legend: \"%1\" is none of top, inside and none").arg(place));
            return false;
        }
    }
    // Has to come before the check against --log-ratio, which needs the ratio's limits.
    if (!readLimits(xLimitsOption, parsed.xLimits, error) || !readLimits(yLimitsOption, parsed.yLimits, error)
        || !readLimits(ratioLimitsOption, parsed.ratioLimits, error))
        return false;
    parsed.logRatio = parser.isSet(logRatioOption);
    for (const double end : {parsed.ratioLimits.low, parsed.ratioLimits.high}) {
        // An end that is not finite sets no bound to test and is passed over. Zero is refused as
        // well as negative values, since it has no logarithm: --ratio-limits 0:2 with --log-ratio
        // is refused and names 0, while 0.5:2 passes. Without --log-ratio any sign is accepted.
        if (parsed.logRatio && std::isfinite(end) && !(end > 0.0)) {
            refuse(error, QStringLiteral("--ratio-limits: \"%1\": a logarithmic axis (--log-ratio) has no place for %2")
                              .arg(parser.value(ratioLimitsOption), QString::number(end)));
            return false;
        }
    }
    // The value that stands when --tick-format is absent, because readEither() then leaves it
    // alone. It has to match the default that the help states.
    bool automatic = true;
    if (!readEither(tickFormatOption, "plain", "auto", automatic, error))
        return false;
    parsed.tickFormat = automatic ? AxisTicks::Format::Auto : AxisTicks::Format::Plain;
    if (parser.isSet(lowNameOption))
        parsed.lowName = parser.value(lowNameOption);
    if (parser.isSet(highNameOption))
        parsed.highName = parser.value(highNameOption);
    if (parser.isSet(ratioNameOption))
        parsed.ratioName = parser.value(ratioNameOption);
    if (parser.isSet(markerLabelOption)) {
        const QString label = parser.value(markerLabelOption);
        // The word none becomes an empty label. When the option is absent, the default label
        // stays, so leaving it out and giving none differ.
        parsed.markerLabel = label == QLatin1String("none") ? QString() : label;
    }
    bool grey = false;
    if (!readEither(styleOption, "color", "grey", grey, error))
        return false;
    parsed.style = grey ? FigureSettings::Style::Grey : FigureSettings::Style::Color;
    // The width is read first; when it is refused, the font size is not read and the width's
    // reason stays in *error.
    return readPoints(lineWidthOption, FigureSettings::minimumLineWidth, FigureSettings::maximumLineWidth,
                      parsed.lineWidth, error)
        && readPoints(fontSizeOption, FigureSettings::minimumFontSize, FigureSettings::maximumFontSize, parsed.fontSize,
                      error);
}

// Reads an option that takes one of two words. other becomes true for the second word and false
// for the first; when the option is absent it is not touched, so the caller sets it to the default
// beforehand. "plain" against "auto" thus gives false for plain and true for auto.
bool RatioCommandLine::readEither(const QCommandLineOption &option, const char *first, const char *second, bool &other,
                                  QString *error)
{
    if (!parser.isSet(option))
        return true;
    const QString value = parser.value(option);
    // Compared exactly, case included. Everything but the two words is refused here, so the
    // assignment below needs to compare with one of them only.
    if (value != QLatin1String(first) && value != QLatin1String(second)) {
        refuse(error, QStringLiteral("--%1: \"%2\" is neither %3 nor %4")
                          .arg(option.names().constFirst(), value, QLatin1String(first), QLatin1String(second)));
        return false;
    }
    other = value == QLatin1String(second);
    return true;
}

// Reads one axis's range A:B. An absent option is a success that leaves the limits as they were,
// and so does a refused text, which is why the range goes through an optional first.
bool RatioCommandLine::readLimits(const QCommandLineOption &option, FigureAxis::Limits &limits, QString *error)
{
    if (!parser.isSet(option))
        return true;
    QString why;
    const std::optional<FigureAxis::Limits> range = FigureOptions::parseLimits(parser.value(option), &why);
    if (!range) {
        // The reason is appended after arg() has run, so a percent sign in it, quoted from the
        // user's text, cannot be taken for a place to fill.
        refuse(error, QStringLiteral("--%1: ").arg(option.names().constFirst()) + why);
        return false;
    }
    limits = *range;
    return true;
}

// Reads a size in points within [least, most], both ends included. points keeps its default when
// the option is absent or refused.
bool RatioCommandLine::readPoints(const QCommandLineOption &option, double least, double most, double &points,
                                  QString *error)
{
    if (!parser.isSet(option))
        return true;
    const QString text = parser.value(option);
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    if (!number || !(value >= least && value <= most)) {
        refuse(error, QStringLiteral("--%1: \"%2\" is not a size in points from %3 to %4")
                   .arg(option.names().constFirst(), text)
                   .arg(least)
                   .arg(most));
        return false;
    }
    points = value;
    return true;
}

// Reads the number of threads and whether this is a batch, and refuses a batch's options in a
// single run. The default number of threads is the count of processor cores, held between 1 and
// mostJobs, so a machine with more cores than that still gets a number that -j would accept.
bool RatioCommandLine::readBatch(QString *error)
{
    // -j bounds the threads: a batch's pairs at once, or a single run's threads for its pair.
    parsed.jobs = std::clamp(QThread::idealThreadCount(), 1, RatioOptions::mostJobs);
    if (parser.isSet(jobsOption)) {
        const QString text = parser.value(jobsOption);
        bool number = false;
        // The default above is overwritten even when the text is wrong, since the refusal that
        // follows ends the parse. A text that is no number or overflows gives 0 with number false.
        parsed.jobs = text.toInt(&number, 10);
        if (!number || parsed.jobs < 1 || parsed.jobs > RatioOptions::mostJobs) {
            refuse(error, QStringLiteral("-j: \"%1\" is not a number of threads from 1 to %2")
                              .arg(text)
                              .arg(RatioOptions::mostJobs));
            return false;
        }
        // Kept beside the number because RatioCommand::run() treats the two cases differently: a
        // single run is bound to jobs only when the user gave it and otherwise gets 0, while a
        // batch takes jobs as its count of pairs at once, given or not.
        parsed.jobsGiven = true;
    }
    if (!parser.isSet(pairsOption)) {
        for (const QCommandLineOption *option : {&nullOption, &outputOption, &chunkOption, &resumeOption,
                                                 &pairsStatusOption, &pairTimeoutOption}) {
            // Asked with isSet() because --output and --pairs-status have default values, which
            // would look as if they had been given. An option that would do nothing is refused
            // instead of being ignored.
            if (parser.isSet(*option)) {
                refuse(error, QStringLiteral("%1 needs --pairs FILE")
                                  .arg(option->names().constFirst().size() == 1
                                           ? QStringLiteral("-") + option->names().constFirst()
                                           : QStringLiteral("--") + option->names().constFirst()));
                return false;
            }
        }
        return true;
    }
    parsed.pairsFile = parser.value(pairsOption);
    // parse() and readPicture() take an empty pairsFile for a single run, so an empty name must
    // not get past this point.
    if (parsed.pairsFile.isEmpty()) {
        refuse(error, QStringLiteral("--pairs: the file name is empty"));
        return false;
    }
    parsed.nullSeparated = parser.isSet(nullOption);
    return true;
}

// Reads what concerns the batch's lines and its course: their format, the chunk, the file to
// resume, the exit status and the time per pair. Called only once parse() knows that it has a
// batch.
bool RatioCommandLine::readBatchLines(QString *error)
{
    const QString lines = parser.value(outputOption);
    // Only tsv is stored. json, which is also the default text, leaves lines at its initial value.
    if (lines == QLatin1String("tsv")) {
        parsed.lines = RatioOptions::Lines::Table;
    } else if (lines != QLatin1String("json")) {
        refuse(error, QStringLiteral("--output: \"%1\" is neither json nor tsv").arg(lines));
        return false;
    }
    if (parser.isSet(chunkOption)) {
        const QString text = parser.value(chunkOption);
        // At most nine digits a side, so the largest number, 999999999, fits an int and toInt()
        // cannot overflow. Signs and spaces do not match.
        static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,9})/([0-9]{1,9})$"));
        const QRegularExpressionMatch match = pattern.match(text);
        // A text that does not match gives 0 for both numbers, which the range test refuses, so
        // one message covers a wrong form and a wrong range. "2/3" gives chunk 2 of 3, while "0/3"
        // and "4/3" are refused.
        parsed.chunk = match.hasMatch() ? match.captured(1).toInt() : 0;
        parsed.chunks = match.hasMatch() ? match.captured(2).toInt() : 0;
        if (parsed.chunks < 1 || parsed.chunks > RatioOptions::mostChunks || parsed.chunk < 1
            || parsed.chunk > parsed.chunks) {
            refuse(error, QStringLiteral("--chunk: \"%1\" is not K/N with N from 1 to %2 and K from 1 to N")
                              .arg(text)
                              .arg(RatioOptions::mostChunks));
            return false;
        }
    }
    if (parser.isSet(resumeOption)) {
        parsed.resumeFile = parser.value(resumeOption);
        // Only the name is checked here; the file is not opened, so one that is missing or cannot
        // be read is no usage error.
        if (parsed.resumeFile.isEmpty()) {
            refuse(error, QStringLiteral("--resume: the file name is empty"));
            return false;
        }
    }
    const QString status = parser.value(pairsStatusOption);
    // "highest" is the option's default, so an absent option passes the test below and leaves this
    // false. RatioBatch then returns the highest status of its pairs.
    parsed.statusRan = status == QLatin1String("ran");
    if (!parsed.statusRan && status != QLatin1String("highest")) {
        refuse(error, QStringLiteral("--pairs-status: \"%1\" is neither highest nor ran").arg(status));
        return false;
    }
    if (parser.isSet(pairTimeoutOption)) {
        const QString text = parser.value(pairTimeoutOption);
        bool number = false;
        parsed.pairTimeout = text.trimmed().toDouble(&number);
        if (!number || !(parsed.pairTimeout > 0 && parsed.pairTimeout <= RatioOptions::longestPairTimeout)) {
            refuse(error, QStringLiteral("--pair-timeout: \"%1\" is not a number of seconds above 0 and at most %2")
                              .arg(text)
                              .arg(RatioOptions::longestPairTimeout));
            return false;
        }
    }
    return true;
}

// Stores only what the user asked for. Whether a line is really shown also depends on the terminal
// and on --quiet, which progressShown() in RatioCommand weighs for each run.
bool RatioCommandLine::readProgress(QString *error)
{
    if (parser.isSet(progressOption) && parser.isSet(noProgressOption)) {
        refuse(error, QStringLiteral("--progress and --no-progress cannot both be given"));
        return false;
    }
    // Without either option, progress stays as it was initialized; no third value is written here.
    if (parser.isSet(progressOption))
        parsed.progress = RatioOptions::Progress::Shown;
    else if (parser.isSet(noProgressOption))
        parsed.progress = RatioOptions::Progress::Hidden;
    return true;
}

// Runs whether or not --size was given: the default 800x600 goes through the same pattern and
// bounds, so a new default has to satisfy both.
bool RatioCommandLine::readSize(QString *error)
{
    const QString text = parser.value(sizeOption);
    // The x has to be a small letter, with no spaces around it. Nine digits a side keep toInt()
    // within an int, as with --chunk.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,9})x([0-9]{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    // A side is 0 when the text does not match, and the bounds below refuse that together with a
    // typed 0, so "0x600", "800" and "800 x 600" all get the same message.
    const int w = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int h = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (w < 1 || h < 1 || w > FigureOptions::largestSide || h > FigureOptions::largestSide) {
        refuse(error, QStringLiteral("--size: \"%1\" is not WxH with each side from 1 to %2")
                   .arg(text, QString::number(FigureOptions::largestSide)));
        return false;
    }
    parsed.size = QSize(w, h);
    return true;
}

// Stores the reason and returns UsageError, so that parse() can refuse in one statement. The read
// functions that return bool ignore this result and return false themselves. The reason is brought
// onto one line because each failure is reported as one line on standard error, where a line feed
// in a quoted file name would break it in two.
RatioCommandLine::Request RatioCommandLine::refuse(QString *error, const QString &why)
{
    // The values quoted in it are the user's, and may hold any character.
    fail(error, MessageText::oneLine(why));
    return Request::UsageError;
}
