// Fuzz target: marlovex-ratio's whole command, in-process, with its output in memory.
//
// The bytes give the arguments and the two scan files. The first byte is the number of
// arguments and, above that, a file size limit for the run (none in the seeds written before it
// came), so that a write to any file, an output or standard input's temporary copy, fails at a
// byte the fuzzer picks, as on a full disk; each argument is one byte that picks an option, a value or one of the files of the
// scratch folder, or, from 224 on, a length and that many bytes of free text. The rest of the
// input is split by its next byte between the low and the high scan; the low scan's bytes are
// also what "-" reads as standard input. So option handling, column names, the scan reading,
// the pairing by index and by X within a window, the diagnostics, the plain and the decorated
// picture in every format, the JSON writer, the table and the output files all meet hostile
// input together.
//
// Free text is a file name relative to the scratch folder, never a path: '/' and NUL become '_',
// so nothing outside it is ever written. It is decoded as the program decodes its arguments
// (FileNames), whose round trip back to the bytes is checked too. Pictures larger than the
// default are not run, for speed; the parser still sees every size.
//
// What must hold: no crash or sanitizer report; exit status 0, 1 or 2; a failure is one line on
// the error stream and nothing on the output, and leaves the old picture as it was, whatever byte
// a write failed at; a success
// prints nothing on the error stream but warnings (none with --json or --quiet), one line (or one
// JSON object) as its result, or the table for "--table -", or the column listing, and a picture
// that reads back in its format at the asked size. A batch (--pairs, its list a file of the
// scratch folder or standard input's hostile bytes) prints one JSON line per pair, a result or a
// failure, and ends with the highest status of its pairs unless one failure line says why not,
// with the status of a batch that failed itself.

#include "FuzzApplication.h"
#include "FuzzInput.h"
#include "cli/RatioCommand.h"
#include "cli/RatioCommandLine.h"
#include "cli/RatioOptions.h"
#include "files/FileNames.h"
#include "support/ScanFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

constexpr int mostArguments = 14;
constexpr int largestArea = 800 * 600;
const QByteArray oldPicture("old picture");

const char *const tokens[] = {
    "--low-x", "--low-y", "--high-x", "--high-y", "--json", "--png", "--size", "--decorate",
    "--help", "--version", "--", "-h", "-reverse", "-platform", "0", "1", "2", "7", "99", "100", "-1",
    "280x120", "320x240", "1x1", "16384x16384", "0x5", "low.dat", "high.dat", "out.png", "missing.dat",
    ".", "folder", "--png=out.png", "--size=300x200", "--low-y=2", "--json=1", "x", "",
    // Added later, at the end, so that the seeds keep their meaning.
    "--quiet", "--x-range", "8980:9000", ":8960", "5:1", "--columns", "--table", "-", "--pair-by", "index",
    "--plot", "out.svg", "out.pdf", "out.tsv", "--format", "svg", "pdf", "--dpi", "72", "300", "--title",
    "--x-label", "--y-label", "--ratio-label", "counts", "error", "--table=-", "--plot=out.svg", "334x229",
    "--help-all", "--legend", "inside", "top", "none", "--x-limits", "--y-limits", "--ratio-limits", "0:",
    "-1e308:1e308", "--low-name", "--marker-label", "{x} {ratio} {index}", "--style", "grey", "--line-width",
    "--font-size", "0.1", "36",
    "--help-all",
    "--pairs", "pairs.tsv", "--null", "-j", "--name-warnings", "{}.png", "{}", "--table={}.tsv",
};
constexpr int tokenCount = int(sizeof tokens / sizeof tokens[0]);

// Removed when the fuzzer exits.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A file size limit while it lives: a write past it fails with EFBIG ("File too large"), as a
// write to a full disk fails, with SIGXFSZ ignored (libFuzzer's own handler would take it for a
// finding); the limit and the handler are restored with the object.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        active = bytes > 0 && ::getrlimit(RLIMIT_FSIZE, &previous) == 0;
        if (!active)
            return;
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        if (!active)
            return;
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit previous = {};
    void (*previousHandler)(int) = SIG_DFL;
    bool active = false;
};

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, qPrintable(detail));
    std::abort();
}

// Names are relative to the scratch folder during a run; the fuzzer's own relative paths (its
// inputs and corpus) to the folder it was started in.
class InScratchFolder
{
public:
    InScratchFolder()
        : previous(QDir::currentPath())
    {
        if (!QDir::setCurrent(scratch().path()))
            fail("cannot enter the scratch folder", scratch().path());
    }
    ~InScratchFolder() { QDir::setCurrent(previous); }

private:
    const QString previous;
};

QString freeText(FuzzInput &in)
{
    QByteArray bytes;
    const int length = in.byte() % 24;
    for (int i = 0; i < length; ++i) {
        const char c = char(in.byte());
        bytes += (c == '/' || c == '\0') ? '_' : c;
    }
    const QString text = FileNames::decode(bytes);
    if (FileNames::encode(text) != bytes)
        fail("a name does not turn back into its bytes", QString::fromLatin1(bytes.toHex()));
    return text;
}

void writeInput(const char *name, const QByteArray &bytes)
{
    if (!writeScanFile(scratch().filePath(QLatin1String(name)), bytes))
        fail("cannot write a scratch file", QLatin1String(name));
}

// The scratch folder as every run starts: the scans, an old picture, a folder, nothing else.
void resetScratch(const QByteArray &low, const QByteArray &high)
{
    QDir folder(scratch().path());
    for (const QString &name : folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name != QLatin1String("folder") && !folder.remove(name))
            fail("cannot clean the scratch folder", name);
    }
    folder.mkdir(QStringLiteral("folder"));
    writeInput("low.dat", low);
    writeInput("high.dat", high);
    writeInput("out.png", oldPicture);
    writeInput("pairs.tsv", "low.dat\thigh.dat\tfirst\nhigh.dat\tlow.dat\tsecond.svg\nmissing.dat\thigh.dat\n"
                            "low.dat\n");
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Nothing, or lines that each warn about the maximum.
bool onlyWarnings(const QString &err)
{
    const QStringList lines = err.split(QLatin1Char('\n'));
    if (!lines.constLast().isEmpty())
        return false;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith(QLatin1String("marlovex-ratio: warning: ")))
            return false;
    }
    return true;
}

// Lines of "NUMBER<TAB>NAME" with an optional "<TAB>UNIT", numbers rising.
bool isColumnListing(const QString &out)
{
    static const QRegularExpression line(QStringLiteral("^([0-9]+)\t[^\t\n]+(\t[^\n]*)?$"));
    // A regular expression refuses the lone surrogates that stand for a name's bytes that are not
    // text: it reads them as U+FFFD.
    const QStringList lines = FileNames::readable(out).split(QLatin1Char('\n'));
    if (lines.size() < 2 || !lines.constLast().isEmpty())
        return false;
    int previous = -1;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QRegularExpressionMatch match = line.match(lines[i]);
        if (!match.hasMatch() || match.captured(1).toInt() <= previous)
            return false;
        previous = match.captured(1).toInt();
    }
    return true;
}

// The table's header, then lines of six tab-separated fields.
bool isTable(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() < 2 || lines.constFirst() != QLatin1String("# index\tlowX\tlowY\thighX\thighY\tratio")
        || !lines.constLast().isEmpty())
        return false;
    for (int i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i].count(QLatin1Char('\t')) != 5)
            return false;
    }
    return true;
}

// A PNG that decodes at the size, an SVG that parses with that view box, or a PDF file.
bool isPicture(const QByteArray &bytes, FigureFormat::Id format, QSize size)
{
    switch (format) {
    case FigureFormat::Id::Png:
        return QImage::fromData(bytes, "png").size() == size;
    case FigureFormat::Id::Svg: {
        QXmlStreamReader xml(bytes);
        bool viewBox = false;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("svg"))
                viewBox = xml.attributes().value(QLatin1String("viewBox"))
                    == QStringLiteral("0 0 %1 %2").arg(size.width()).arg(size.height());
        }
        return !xml.hasError() && viewBox;
    }
    case FigureFormat::Id::Pdf:
        return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
    }
    return false;
}

// A batch (--pairs): one JSON object per line, each naming its pair with a status and a result
// or an error; on the error stream, warning lines that start with the pair's names and at most one
// failure line, last, which alone lets the status rise above the highest of the pairs'.
void checkBatch(const QString &out, const QString &err, int status, const QString &context)
{
    if ((!out.isEmpty() && !out.endsWith(QLatin1Char('\n'))) || (!err.isEmpty() && !err.endsWith(QLatin1Char('\n'))))
        fail("a batch's output that does not end with a whole line", context);
    int highest = 0;
    const QStringList lines = out.split(QLatin1Char('\n'));
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QJsonObject line = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        const int pairStatus = line.value(QLatin1String("status")).toInt(-1);
        if (!line.value(QLatin1String("low")).isString() || !line.value(QLatin1String("high")).isString()
            || pairStatus < 0 || pairStatus > 2 || line.contains(QLatin1String("error")) == (pairStatus == 0)
            || line.contains(QLatin1String("index")) != (pairStatus == 0))
            fail("a batch line that is neither a pair's result nor its failure", context);
        highest = std::max(highest, pairStatus);
    }
    static const QRegularExpression warning(QStringLiteral("^[^\t]*\t[^\t]*\tmarlovex-ratio: warning: "));
    QStringList errLines = err.split(QLatin1Char('\n'));
    errLines.removeLast();
    const bool failed = !errLines.isEmpty() && errLines.constLast().startsWith(QLatin1String("marlovex-ratio: "))
        && !errLines.constLast().contains(QLatin1Char('\t'));
    if (failed)
        errLines.removeLast();
    // A batch that fails itself (its list cannot be read, memory runs out) has a status of its own.
    if (failed ? status != BatchFailure : status != highest)
        fail("a batch's status that is neither its pairs' highest nor, with a line that says why, its own", context);
    for (const QString &line : errLines) {
        if (!warning.match(FileNames::readable(line)).hasMatch())
            fail("a batch's error stream holds more than its warnings and one failure", context);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Decoded as the program decodes its arguments, under UTF-8 whatever the environment says.
    qputenv("LC_ALL", "C.UTF-8");
    FileNames::keepBytes();
    startRatioApplication();
    if (!scratch().isValid())
        fail("no scratch folder", scratch().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    QStringList arguments{QStringLiteral("marlovex-ratio")};
    const uint8_t first = in.byte();
    const int count = first % (mostArguments + 1);
    // 0: no limit; else 61 bytes and then a KiB more for each step, so that pictures, tables and
    // the copy of standard input fail at all kinds of places, a block's middle among them.
    const int fault = first / (mostArguments + 1);
    const rlim_t fileSizeLimit = fault == 0 ? 0 : rlim_t(fault - 1) * 1024 + 61;
    for (int i = 0; i < count; ++i) {
        const uint8_t pick = in.byte();
        arguments << (pick >= 224 ? freeText(in) : QString::fromLatin1(tokens[pick % tokenCount]));
    }
    const uint8_t split = in.byte();
    const QByteArray rest(reinterpret_cast<const char *>(data) + (size - in.remaining()), int(in.remaining()));
    const int lowSize = int(rest.size() * split / 255);
    const InScratchFolder inScratch;
    resetScratch(rest.left(lowSize), rest.mid(lowSize));

    RatioCommandLine parsed;
    const RatioCommandLine::Request request = parsed.parse(arguments);
    const RatioOptions &options = parsed.options();
    const bool paints = (request == RatioCommandLine::Request::Run || request == RatioCommandLine::Request::Batch)
        && !options.picture.isEmpty();
    if (paints && qint64(options.size.width()) * options.size.height() > largestArea)
        return 0;

    QString out;
    QString err;
    int status = -1;
    {
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QByteArray inputBytes = rest.left(lowSize);
        QBuffer input(&inputBytes);
        input.open(QIODevice::ReadOnly);
        RatioCommand command(arguments);
        command.setStandardInput(&input);
        const FileSizeLimit limit(fileSizeLimit);
        status = command.exec(outStream, errStream);
    }
    const QString context = arguments.join(QLatin1Char(' ')) + QStringLiteral("\nout: ") + out
        + QStringLiteral("\nerr: ") + err;
    if (request == RatioCommandLine::Request::Batch) {
        checkBatch(out, err, status, context);
        return 0;
    }
    if (status < 0 || status > 2)
        fail("an exit status other than 0, 1 or 2", context);
    const bool oneLineErr = err.startsWith(QLatin1String("marlovex-ratio: ")) && err.endsWith(QLatin1Char('\n'))
        && err.count(QLatin1Char('\n')) == 1;
    if (status != 0) {
        if (!oneLineErr || !out.isEmpty())
            fail("a failure that is not one line on the error stream alone", context);
        // A table is written before the picture: a run that then fails on its picture keeps it.
        // Names hold no '/', so the table is there only under that very name.
        const bool tableThere = options.table == QLatin1String("out.png");
        if (!tableThere && readAll(scratch().filePath(QStringLiteral("out.png"))) != oldPicture)
            fail("a failure changed the old picture", context);
        return 0;
    }
    const bool warns = request == RatioCommandLine::Request::Run && !options.json && !options.quiet;
    if (!onlyWarnings(err) || (!warns && !err.isEmpty()))
        fail("a success with something on the error stream", context);
    if (request == RatioCommandLine::Request::Columns) {
        if (!isColumnListing(out))
            fail("--columns printed no listing", context);
        return 0;
    }
    if (request != RatioCommandLine::Request::Run)
        return 0; // help or version
    if (options.table == QLatin1String("-")) {
        if (!isTable(out))
            fail("--table - printed no table", context);
    } else if (!out.endsWith(QLatin1Char('\n')) || out.count(QLatin1Char('\n')) != 1) {
        fail("a result that is not one line", context);
    }
    if (options.json && !QJsonDocument::fromJson(out.toUtf8()).isObject())
        fail("--json printed no JSON object", context);
    if (!options.table.isEmpty() && options.table != QLatin1String("-") && options.table != options.picture
        && !isTable(QString::fromLatin1(readAll(options.table))))
        fail("the table file holds no table", context);
    if (paints && !isPicture(readAll(options.picture), options.format, options.size))
        fail("the picture does not read back in its format at its size", context);
    return 0;
}
