/*
 * Carries one comparison from its options to its exit status: it settles the output files,
 * prepares both inputs, reads the scans, finds the maximum and writes table and picture, and only
 * then prints the result. The steps share arrays indexed by scan, 0 for low and 1 for high, and
 * each relies on what earlier ones stored there, above all the resolved axes. A step that fails
 * writes its own message to err and returns false, so its caller just passes the failure on.
 */
#include "cli/RatioRun.h"

#include "cli/MessageText.h"
#include "cli/RatioPicture.h"
#include "cli/RunWatch.h"
#include "files/FileSystem.h"
#include "files/OutputFile.h"
#include "cli/io/TextStreamDevice.h"
#include "cli/picture/PictureModule.h"
#include "ratio/Comparison.h"
#include "ratio/RatioTable.h"
#include "scan/ColumnNames.h"
#include "scan/ScanFile.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <tuple>

namespace {

// Starts a message with the program's name and hands the stream back; the caller finishes the
// line, line feed included.
QTextStream &failure(QTextStream &err)
{
    return err << QCoreApplication::applicationName() << ": ";
}

} // namespace

RatioRun::RatioRun(const RatioOptions &options, QIODevice *standardInput)
    : options(options)
    , inputs{ScanInput(options.lowFile, standardInput), ScanInput(options.highFile, standardInput)}
{
}

int RatioRun::exec(QTextStream &out, QTextStream &err)
{
    const Outcome outcome = run(out, err);
    // Told on failure as well as on success, and before any warning or result is printed here.
    if (watch)
        watch->runEnds();
    // Without a report, run() has already written the reason to err, so only the status is left to
    // pass on.
    if (!outcome.report)
        return outcome.status;
    // With --json the warnings are not printed, since the object carries the doubts' fields
    // itself.
    if (!options.json && !options.quiet) {
        err << warnings(*outcome.report);
        err.flush(); // before the result, where both streams meet
    }
    // With --table - standard output belongs to the table, and a result line after it would read
    // as one more row. The warnings above are still printed.
    if (options.table != QLatin1String("-"))
        out << (options.json ? outcome.report->json() : outcome.report->line());
    return outcome.status;
}

RatioRun::Outcome RatioRun::run(QTextStream &out, QTextStream &err)
{
    // An output handed over by useOutputs() is kept. "-" gets no OutputFile, so tableFile stays
    // empty for standard output, and the checks and the writing below treat that case apart.
    if (!tableFile && !options.table.isEmpty() && options.table != QLatin1String("-"))
        tableFile.emplace(options.table);
    if (!pictureFile && !options.picture.isEmpty())
        pictureFile.emplace(options.picture);
    // Runs after both files are set, so that outputs handed over and outputs made here get the
    // same stop flag.
    if (watch && watch->stopFlag()) {
        for (std::optional<OutputFile> *file : {&tableFile, &pictureFile}) {
            if (*file)
                (*file)->waitUntil(watch->stopFlag());
        }
    }
    // Checked before any input is opened, so a refused output costs no reading.
    if (!refuseOutputs(err) || !refuseTableOverPicture(err))
        return {RatioFailure, std::nullopt};
    // Both scans' headers and columns are settled before either scan's points are loaded: a wrong
    // column name for the high scan is reported without first reading a long low scan.
    for (int fno = 0; fno < 2; ++fno) {
        if (!prepareInput(fno, err))
            return {RatioFailure, std::nullopt};
    }
    // Needs the axes that prepareInput() stored, as the reader is built from them.
    if (!readScan(0, err) || !readScan(1, err))
        return {RatioFailure, std::nullopt};

    Comparison comparison(scans[0], scans[1]);
    Comparison::Request request;
    request.pairing = options.pairing;
    request.window = options.window;
    request.minDenominator = options.minDenominator;
    request.minDenominatorPercent = options.minDenominatorPercent;
    // The picture shows what was compared.
    request.curvesWithinWindow = true;
    // The request and the origins are set before anything is asked of the comparison, since its
    // answers depend on the pairing and the window.
    comparison.setRequest(request);
    comparison.setOrigin(0, origin(0));
    comparison.setOrigin(1, origin(1));
    if (comparison.byXRefused() == Comparison::ByXRefused::XOrder) {
        failure(err) << "--pair-by x: the high-energy scan " << inputs[1].described()
                     << " cannot be paired by X: " << comparison.orderError().message << '\n';
        return {RatioFailure, std::nullopt};
    }
    // Both references are used only while the local comparison lives; the report returned at the
    // end copies what they refer to.
    const RatioMaximum &maximum = comparison.maximum();
    if (const std::optional<int> status = refuseNoMaximum(comparison.pairs(), maximum, err))
        return {*status, std::nullopt};
    const RatioDiagnostics &diagnostics = comparison.doubts();

    // The files come first, so a run that cannot write them prints nothing. A run given up
    // writes none.
    if (stoppedWhile(QStringLiteral("computing"), err) || !writeFiles(comparison, out, err))
        return {RatioFailure, std::nullopt};
    return {RatioFound, RatioReport(maximum, diagnostics)};
}

// Has to come before exec(), which makes an OutputFile from the options only where none is set. An
// empty argument therefore leaves that output to the options.
void RatioRun::useOutputs(const std::optional<OutputFile> &picture, const std::optional<OutputFile> &table)
{
    pictureFile = picture;
    tableFile = table;
}

QString RatioRun::warnings(const RatioReport &report) const
{
    // Names as messages show them: a tab or a line feed in one cannot split the line.
    QString lead;
    if (options.nameWarnings)
        lead = MessageText::oneLine(options.lowFile) + QLatin1Char('\t') + MessageText::oneLine(options.highFile)
            + QLatin1Char('\t');
    return report.warnings(QCoreApplication::applicationName(), lead);
}

RatioRun::Source RatioRun::source(int fno) const
{
    // 0 is the low scan and any other number the high one. The role goes into messages as it
    // stands here.
    if (fno == 0)
        return {QStringLiteral("low-energy"), options.lowX, options.lowY};
    return {QStringLiteral("high-energy"), options.highX, options.highY};
}

bool RatioRun::needsHeader(int fno) const
{
    const Source from = source(fno);
    if (from.x.needsNames() || from.y.needsNames())
        return true;
    // Plain curves have no titles to fill. In a decorated figure with numbered columns, giving the
    // Y and ratio labels but no X label makes the low scan's header necessary and not the high
    // scan's; giving all three makes neither necessary.
    if (!options.decorate)
        return false;
    // The low scan names the X axis; both name the Y and the ratio axes.
    return (fno == 0 && !options.xLabel) || !options.yLabel || !options.ratioLabel;
}

bool RatioRun::refuseOutputs(QTextStream &err) const
{
    // The third member is a reference, so the checks see the run's own OutputFile objects and not
    // copies.
    const std::tuple<QString, QString, const std::optional<OutputFile> &> outputs[] = {
        {options.pictureOption, options.picture, pictureFile}, {QStringLiteral("--table"), options.table, tableFile}};
    for (const auto &[option, path, file] : outputs) {
        if (!file)
            continue;
        // A target that cannot be resolved ends the run here, before the comparison below relies
        // on it.
        if (QString why; !file->resolved(&why)) {
            failure(err) << "cannot write " << MessageText::quoted(path) << ": " << why << '\n';
            return false;
        }
        // Each output is held against both scans, since writing over either would destroy the data
        // the result comes from.
        for (int fno = 0; fno < 2; ++fno) {
            if (inputs[fno].isOverwrittenBy(*file)) {
                failure(err) << option << ' ' << MessageText::quoted(path) << " is the " << source(fno).role << " scan "
                             << inputs[fno].described() << "; an input is never overwritten\n";
                return false;
            }
        }
    }
    return true;
}

bool RatioRun::refuseTableOverPicture(QTextStream &err) const
{
    // Past this line both options are set. Unless the table is "-", both OutputFile objects then
    // exist, which the dereferences below rely on.
    if (options.table.isEmpty() || options.picture.isEmpty())
        return true;
    // "-" is standard output, which the picture reaches through a name of descriptor 1.
    const bool same = options.table == QLatin1String("-")
        ? FileSystem::descriptorNamed(options.picture) == 1
        : tableFile->sameTarget(*pictureFile);
    if (same)
        failure(err) << "--table and " << options.pictureOption << " name the same file\n";
    return !same;
}

bool RatioRun::prepareInput(int fno, QTextStream &err)
{
    const Source from = source(fno);
    ScanInput &input = inputs[fno];
    const bool header = needsHeader(fno);
    QString why;
    // A stop also makes prepare() fail. stoppedWhile() then writes its own line, and returning at
    // once keeps a second message from following it.
    if (!input.prepare(header, &why, watch)) {
        if (stoppedWhile(QStringLiteral("reading the %1 scan %2").arg(from.role, input.described()), err))
            return false;
        failure(err) << "cannot read the " << from.role << " scan " << input.described() << ": " << why << '\n';
        return false;
    }
    // The larger column given as a number decides, as for the reader, which lines are data.
    const int larger = std::max({1, from.x.largerNumber(), from.y.largerNumber()});
    // The bound never falls below 1, so a line needs two columns to count as data even where
    // column 0 is the only one chosen. The names are read only when something uses them.
    if (header && !input.readNames(larger, &why)) {
        failure(err) << "cannot read the header of the " << from.role << " scan " << input.described() << ": "
                     << why << '\n';
        return false;
    }
    // The X axis is resolved first, and a failure there ends the step, so one wrong scan gives one
    // message.
    return resolveAxis(fno, 0, err) && resolveAxis(fno, 1, err);
}

bool RatioRun::resolveAxis(int fno, int axis, QTextStream &err)
{
    const Source from = source(fno);
    const ColumnChoice &choice = axis == 0 ? from.x : from.y;
    const char *const option[2][2] = {{"--low-x", "--low-y"}, {"--high-x", "--high-y"}};
    QString problem;
    // The names are empty when the header was not needed, which is enough for a choice that does
    // not refer to one.
    if (const std::optional<ColumnExpression> resolved = choice.resolve(inputs[fno].names(), &problem)) {
        axes[fno][axis] = *resolved;
        return true;
    }
    failure(err) << option[fno][axis] << ": " << MessageText::oneLine(problem) << " (the " << from.role << " scan "
                 << inputs[fno].described() << ")\n";
    return false;
}

PointFormula RatioRun::formula(int fno) const
{
    // Valid only after resolveAxis() has stored both axes of this scan.
    return PointFormula(axes[fno][0], axes[fno][1]);
}

QString RatioRun::columnsText(int fno) const
{
    const PointFormula made = formula(fno);
    // Two plain columns as they were chosen, also when they are one.
    if (made.isPlain())
        return QStringLiteral("columns %1 and %2").arg(made.xColumn()).arg(made.yColumn());
    QStringList numbers;
    for (const int column : made.columns())
        numbers.append(QString::number(column));
    // Reached only by expressions: one that uses column 3 for both axes gives "column 3", while
    // plain columns 3 and 3 have already given "columns 3 and 3".
    if (numbers.size() == 1)
        return QStringLiteral("column ") + numbers.constFirst();
    return QStringLiteral("columns ") + ColumnNames::listedAndCounted(numbers, QStringLiteral(" and "), int(numbers.size()));
}

QString RatioRun::missingColumn(int fno) const
{
    const ScanInput &input = inputs[fno];
    // A copy, so that names read just for a message do not change what the input itself reports.
    ColumnNames names = input.names();
    // Names read only for this message come from a file that can be read again, never a pipe.
    if (names.columns().isEmpty() && FileSystem::kindOf(input.path()) == FileSystem::Kind::Regular) {
        const PointFormula made = formula(fno);
        ColumnNames::readFile(input.path(), names, nullptr, std::max(1, made.largerColumn()));
    }
    // An empty answer means there is nothing to add, and the caller then ends its message without
    // it.
    return names.missingColumn(formula(fno).columns());
}

bool RatioRun::readScan(int fno, QTextStream &err)
{
    const QString role = source(fno).role;
    const ScanInput &input = inputs[fno];
    ScanFile file(formula(fno));
    // The reader fills this scan's counts, which origin() later passes on to the comparison.
    file.setCounts(&counts[fno]);
    // An executable or an image would give a "result" of zeros and text read as 0.
    file.setRefuseNotText(true);
    const char *problem = nullptr;
    QString why;
    if (watch)
        watch->scanStarts(fno);
    // Success and a stop return from within the switch. The other outcomes only choose the verb
    // and share the message below it, which adds the reader's reason.
    switch (file.read(input.path(), scans[fno].points, watch, &why)) {
    case ScanFile::Status::Read:
        // Set only after a complete read; after any other outcome the run ends without using the
        // points.
        scans[fno].loaded = true;
        return true;
    case ScanFile::Status::CannotOpen:
        problem = "cannot open";
        break;
    case ScanFile::Status::ReadFailed:
    case ScanFile::Status::NotText:
        problem = "cannot read";
        break;
    case ScanFile::Status::OutOfMemory:
    case ScanFile::Status::TooManyPoints:
        problem = "cannot load";
        break;
    case ScanFile::Status::Canceled: // only the watch cancels
        stoppedWhile(QStringLiteral("reading the %1 scan %2").arg(role, input.described()), err);
        return false;
    }
    failure(err) << problem << " the " << role << " scan " << input.described() << ": " << why << '\n';
    return false;
}

ScanOrigin RatioRun::origin(int fno) const
{
    ScanOrigin origin;
    origin.files = QStringList{inputs[fno].argument()};
    origin.name = inputs[fno].shortName();
    // Names that were not read are none, and the titles say "column N".
    ScanOrigin::Reading reading;
    reading.names = inputs[fno].names();
    // A column where an expression is one column alone.
    reading.xColumn = axes[fno][0].soleColumn();
    reading.yColumn = axes[fno][1].soleColumn();
    // A negative column marks an expression that is not one column alone, so its text stands in
    // for the number. For plain column 2 the number is 2 and the expression stays empty.
    if (reading.xColumn < 0)
        reading.xExpression = axes[fno][0].text().trimmed();
    if (reading.yColumn < 0)
        reading.yExpression = axes[fno][1].text().trimmed();
    origin.readings = {reading};
    origin.counts = counts[fno];
    return origin;
}

std::optional<int> RatioRun::refuseNoMaximum(const RatioPairs &pairs, const RatioMaximum &maximum,
                                             QTextStream &err) const
{
    // Empty for an unlimited window, so the messages below can insert it without a condition.
    const QString window = options.window.isUnlimited()
        ? QString()
        : QStringLiteral(" whose low-energy X lies in --x-range %1").arg(options.window.text());
    // The causes are tried from the most basic on, and the first that fits is reported. An empty
    // scan comes first because it explains the lack of pairs too; when both are empty, only the
    // low one is named.
    for (int fno = 0; fno < 2 && !maximum.found; ++fno) {
        if (!scans[fno].points.isEmpty())
            continue;
        const Source empty = source(fno);
        failure(err) << "no ratio: the " << empty.role << " scan " << inputs[fno].described()
                     << " has no points (no data line with " << columnsText(fno) << ")";
        if (const QString missing = missingColumn(fno); !missing.isEmpty())
            err << ": " << MessageText::oneLine(missing);
        err << '\n';
        return NoRatio;
    }
    // Both scans have points here, yet they formed no pair at all, whatever the window.
    if (!maximum.found && pairs.size() == 0) {
        failure(err) << "no ratio: no low-energy point lies within the high-energy scan's X range\n";
        return NoRatio;
    }
    // Pairs were formed, but the smallest denominator left out those in the window. The bound is
    // shown as it was given and, for a percentage, also as the value used: 5 percent of a Y range
    // of 200 adds "(10)".
    if (!maximum.found && maximum.leftOut > 0) {
        failure(err) << "no ratio: the high-energy Y of all " << maximum.leftOut << " pairs" << window
                     << " is below --min-denominator " << options.minDenominatorText;
        if (options.minDenominatorPercent)
            err << " (" << QString::number(*maximum.minDenominator, 'g', 6) << ')';
        err << " in magnitude\n";
        return NoRatio;
    }
    // What remains is a window that holds none of the pairs.
    if (!maximum.found) {
        failure(err) << "no ratio: no pair" << window << '\n';
        return NoRatio;
    }
    // Pairs took part, but none gave a number, as when 0 is divided by 0. With 120 pairs in the
    // window and 20 left out, the message speaks of 100.
    if (!maximum.numeric) {
        failure(err) << "no ratio is a number: the " << maximum.inWindow - maximum.leftOut << " pairs" << window;
        if (maximum.leftOut > 0)
            err << " left by --min-denominator";
        err << " all divide to NaN\n";
        return NoRatio;
    }
    return std::nullopt;
}

bool RatioRun::writeFiles(const Comparison &comparison, QTextStream &out, QTextStream &err)
{
    QString why;
    QByteArray bytes;
    // The picture is made in memory before the table is written, so a picture that cannot be drawn
    // leaves both files untouched.
    if (!options.picture.isEmpty()) {
        const PictureModule *painter = pictureModule(&why);
        if (painter)
            bytes = painter->render(options, comparison, &why);
        // One test for two failures: no module to paint with, or a module that returned nothing.
        // Either way the reason is in why.
        if (bytes.isEmpty()) {
            failure(err) << why << '\n';
            return false;
        }
    }
    // The table goes first, so a table that fails keeps the picture from being written.
    if (!options.table.isEmpty() && !writeTable(comparison.pairs(), out, err))
        return false;
    if (pictureFile && !pictureFile->write(bytes, &why)) {
        writeFailed(options.picture, why, err);
        return false;
    }
    return true;
}

bool RatioRun::stoppedWhile(const QString &doing, QTextStream &err) const
{
    // False also without a watch, so callers can ask in any case and go on to their own message.
    if (!watch || !watch->stopped())
        return false;
    failure(err) << watch->stopReason() << " while " << doing << '\n';
    return true;
}

void RatioRun::writeFailed(const QString &name, const QString &why, QTextStream &err) const
{
    // A stop can make a write fail. It is then named as the cause, in place of the file's error.
    if (!stoppedWhile(QStringLiteral("writing ") + MessageText::quoted(name), err))
        failure(err) << "cannot write " << MessageText::quoted(name) << ": " << why << '\n';
}

bool RatioRun::writeTable(const RatioPairs &pairs, QTextStream &out, QTextStream &err)
{
    // One writer for both targets, so standard output and a file get the same table.
    const auto table = [&pairs](QIODevice &device) { return RatioTable::write(device, pairs); };
    if (options.table == QLatin1String("-")) {
        // Wraps the caller's stream instead of opening standard output anew, so the table goes
        // wherever out leads.
        TextStreamDevice device(out);
        if (!table(device)) {
            failure(err) << "cannot write the table to standard output: " << device.errorString() << '\n';
            return false;
        }
        return true;
    }
    // tableFile is set here: run() makes it for every table that is neither empty nor "-".
    if (QString why; !tableFile->write(table, &why)) {
        writeFailed(options.table, why, err);
        return false;
    }
    return true;
}
