// Fuzz target: column expressions, from their text to the points they make of hostile scans, and
// marlovex-ratio's answer to them.
//
// The first byte picks the column option the expression goes to (its low two bits), whether the
// run also asks for --min-denominator (the next two: none, 0.5, 5% or 100%) and whether the text
// is built of tokens or taken as raw bytes (bit 4). The second byte is the number of tokens
// (or bytes); each token is one byte that picks a piece of an expression (operators, parentheses,
// functions, columns by number and by name, numbers of every kind) or, from 224 on, a length and
// that many bytes of free text. The rest is split by its next byte between the low and the high
// scan, whose headers the names are looked up in.
//
// What must hold: no crash or sanitizer report; a refusal of the text by the parser says where,
// within the text or just past its end; marlovex-ratio, run in-process with --json, ends with 0
// (one JSON object), 1 ("no ratio") or 2, and a 2 is a usage error about that option, or a scan
// refused as no text file (a NUL byte near its start), one line;
// a text with white space that does not parse is refused as such. Where the expression parses and
// its names are found in the low scan's header, the fast reader gives the points and counts of
// the toolkit's line-by-line pipeline for it (files below the toolkit's 16 KiB read block, which
// decodes a broken UTF-8 sequence across its edge its own way), and the same with blocks and long
// lines of a few bytes.

#include "FuzzApplication.h"
#include "FuzzInput.h"
#include "cli/RatioCommand.h"
#include "files/FileNames.h"
#include "scan/ColumnExpression.h"
#include "scan/ColumnNames.h"
#include "scan/FastScanReader.h"
#include "support/PointDifference.h"
#include "support/ScanFiles.h"
#include "support/ScanReader.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const char *const pieces[] = {
    "$0", "$1", "$2", "$3", "$99", "$100", "$", "${", "}", "${i0}", "${it rans}", "i0", "itrans", "energy", "mu.t",
    "x", "(", ")", ",", "+", "-", "*", "/", "^", " ", "ln(", "log10(", "exp(", "sqrt(", "abs(", "min(", "max(",
    "lg(", "0", "1", "2.5", ".5", "1e308", "1e400", "1e-400", "4e-320", "2e", "-0", "nan", "#", "\t", "\xe2\x88\x92",
    "\xc3\xa9",
};
constexpr int pieceCount = int(sizeof pieces / sizeof pieces[0]);
const char *const options[] = {"--low-x", "--low-y", "--high-x", "--high-y"};
const char *const floors[] = {nullptr, "0.5", "5%", "100%"};

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, qPrintable(detail));
    std::abort();
}

QString expressionText(FuzzInput &in, bool raw)
{
    const int count = in.byte() % 40;
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        const uint8_t pick = in.byte();
        if (raw) {
            bytes += char(pick);
        } else if (pick >= 224) {
            const int length = in.byte() % 8;
            for (int k = 0; k < length; ++k)
                bytes += char(in.byte());
        } else {
            bytes += pieces[pick % pieceCount];
        }
    }
    return QString::fromUtf8(bytes);
}

QString path(const char *name)
{
    return scratch().filePath(QLatin1String(name));
}

QVector<QPointF> fastPoints(const PointFormula &formula, const FastScanReader::Limits &limits, ScanReadCounts &counts)
{
    QVector<QPointF> points;
    QFile file(path("low.dat"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail("cannot open the low scan", file.fileName());
    FastScanReader reader(formula, limits);
    reader.setCounts(&counts);
    reader.read(file, points);
    return points;
}

// The fast reader, with its own sizes and with tiny ones, against the reference.
void compareReaders(const ColumnExpression &expression, int axis, int fileSize, const QString &context)
{
    const ColumnExpression plain = ColumnExpression::column(0);
    const PointFormula formula = axis == 0 ? PointFormula(expression, plain) : PointFormula(plain, expression);
    ScanReadCounts whole;
    const QVector<QPointF> points = fastPoints(formula, FastScanReader::Limits(), whole);
    FastScanReader::Limits tiny;
    tiny.blockSize = 3;
    tiny.longLine = 7;
    ScanReadCounts pieces;
    const QString split = pointDifference(points, fastPoints(formula, tiny, pieces));
    if (!split.isEmpty() || pieces.nonNumeric != whole.nonNumeric || pieces.shortLines != whole.shortLines)
        fail("the fast reader differs in tiny blocks", context + QLatin1Char('\n') + split);
    if (fileSize >= 16384)
        return;
    ScanReadCounts counted;
    QVector<QPointF> reference;
    readScanFileReference(path("low.dat"), formula, reference, &counted);
    const QString differs = pointDifference(reference, points);
    if (!differs.isEmpty() || counted.nonNumeric != whole.nonNumeric || counted.shortLines != whole.shortLines)
        fail("the fast reader differs from the reference", context + QLatin1Char('\n') + differs);
}

// The parser's reason names a place within the text ("at N", N from 1 to its length, or "at the
// end"), but for an expression of no column, which has none.
bool saysWhere(const QString &problem, const QString &text)
{
    if (problem == QLatin1String("it refers to no column"))
        return true;
    static const QRegularExpression place(QStringLiteral(" at (\\d+|the end)\\b"));
    // A name's bytes that are not text are lone surrogates, which a regular expression refuses.
    const QRegularExpressionMatch match = place.match(FileNames::readable(problem));
    if (!match.hasMatch())
        return false;
    const int at = match.captured(1).toInt();
    return match.captured(1) == QLatin1String("the end") || (at >= 1 && at <= text.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startRatioApplication();
    if (!scratch().isValid())
        fail("no scratch folder", scratch().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t first = in.byte();
    const int axis = first & 3;
    const char *const floor = floors[(first >> 2) & 3];
    const QString text = expressionText(in, (first & 0x10) != 0);
    const uint8_t split = in.byte();
    const QByteArray rest(reinterpret_cast<const char *>(data) + (size - in.remaining()), int(in.remaining()));
    const int lowSize = int(rest.size() * split / 255);
    if (!writeScanFile(path("low.dat"), rest.left(lowSize)) || !writeScanFile(path("high.dat"), rest.mid(lowSize)))
        fail("cannot write the scans", scratch().path());

    QString problem;
    std::optional<ColumnExpression> expression = ColumnExpression::parse(text, &problem);
    const QString context = QStringLiteral("text: \"%1\"").arg(text);
    if (!expression && !saysWhere(problem, text))
        fail("a refusal that does not say where", context + QStringLiteral("\n") + problem);

    QStringList arguments{QStringLiteral("marlovex-ratio"), QStringLiteral("--json"), QLatin1String(options[axis]),
                          text};
    if (floor)
        arguments << QStringLiteral("--min-denominator") << QLatin1String(floor);
    arguments << QStringLiteral("--") << path("low.dat") << path("high.dat");
    QString out;
    QString err;
    int status = -1;
    {
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        RatioCommand command(arguments);
        status = command.exec(outStream, errStream);
    }
    const QString run = context + QStringLiteral("\nstatus %1\nout: %2\nerr: %3").arg(status).arg(out, err);
    const bool oneLine = err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1 && out.isEmpty();
    switch (status) {
    case 0:
        if (!err.isEmpty() || !QJsonDocument::fromJson(out.toUtf8()).isObject())
            fail("a success that is not one JSON object", run);
        break;
    case 1:
        if (!oneLine || !err.startsWith(QLatin1String("marlovex-ratio: no ratio")))
            fail("no ratio, but not said so in one line", run);
        break;
    case 2: {
        const bool notText = err.startsWith(QLatin1String("marlovex-ratio: cannot read the "))
            && err.contains(QLatin1String(": not a text file ("));
        if (!oneLine || !(err.startsWith(QStringLiteral("marlovex-ratio: ") + QLatin1String(options[axis])) || notText))
            fail("a refusal that is neither a usage error of the option nor a scan that is no text", run);
        break;
    }
    default:
        fail("an exit status other than 0, 1 or 2", run);
    }
    // A column number may stand between white space ("0 " is column 0, as toInt reads it); any
    // other text with white space is no name, so it is an expression or refused.
    bool columnNumber = false;
    text.toInt(&columnNumber, 10);
    const bool spaced = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    if (!expression && spaced && !columnNumber && status != 2)
        fail("a text with white space that is no expression was taken", run);

    if (!expression)
        return 0;
    QFile low(path("low.dat"));
    if (!low.open(QIODevice::ReadOnly | QIODevice::Text))
        fail("cannot open the low scan", low.fileName());
    if (!expression->resolve(ColumnNames::read(low, 1)))
        return 0;
    compareReaders(*expression, axis % 2, lowSize, run);
    return 0;
}
