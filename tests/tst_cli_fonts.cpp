#include "support/ProgramRun.h"
#include "support/ScanFiles.h"
#include "support/TestMain.h"

#include <QFont>
#include <QGlyphRun>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

namespace {

const QString testFonts = QStringLiteral(MARLOVEX_TEST_FONTS);
const QString otherFontFirst = QStringLiteral(MARLOVEX_OTHER_FONT_FIRST);
const QString data = QStringLiteral(MARLOVEX_TEST_DATA "/");

// A figure with Latin and Japanese text: the Cu pair with a Japanese title and axis title.
QStringList figureArguments(const QString &path)
{
    return {"--quiet", "--plot", path, "--decorate", "--title", "銅の K 吸収端スペクトル (Cu K edge)", "--y-label",
            "吸光度 mutrans", "--high-y", "mutrans", data + "cu_metal_10K.xdi", data + "cu_metal_rt.xdi"};
}

// The figure marlovex-ratio writes to path under a font configuration; empty when the run fails.
QByteArray figure(const QString &path, const QString &fontConfiguration)
{
    QProcess process;
    QProcessEnvironment environment = scriptEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), fontConfiguration);
    process.setProcessEnvironment(environment);
    const ProgramRun run = runProgram(process, QStringLiteral(MARLOVEX_RATIO_PROGRAM), figureArguments(path));
    if (run.status != 0 || !run.err.isEmpty()) {
        qWarning("marlovex-ratio: status %d, %s", run.status, qPrintable(run.err));
        return QByteArray();
    }
    return readWholeFile(path);
}

// Latin-1 text of a file's bytes, NUL bytes included.
QString text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

// Every distinct match of a pattern's first group in a file, sorted.
QStringList captured(const QByteArray &bytes, const QString &pattern)
{
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text(bytes));
    while (it.hasNext())
        found << it.next().captured(1);
    found.removeDuplicates();
    found.sort();
    return found;
}

} // namespace

// A figure's text comes from DejaVu Sans, and its Japanese from IPAGothic, whatever font the
// machine puts first: the same command gives the same file under the tests' own fonts and under
// a configuration in which IPAPGothic comes before every family asked for, as another installed
// font can on a user's machine. This process itself runs under that configuration.
class TestCliFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameFigureWhicheverFontComesFirst_data();
    void sameFigureWhicheverFontComesFirst();
    void filesNameTheFigureFonts();

private:
    QTemporaryDir dir;
};

// What the figures are kept from: text in a font that names DejaVu Sans alone takes its Japanese
// from the font put first.
void TestCliFonts::initTestCase()
{
    QVERIFY(dir.isValid());
    QTextLayout layout(QStringLiteral("energy エネルギー"), QFont(QStringLiteral("DejaVu Sans")));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families << run.rawFont().familyName();
    if (!families.contains(QLatin1String("IPAPGothic")))
        QSKIP(qPrintable(QStringLiteral("no other font comes first here (IPAPGothic missing?): ")
                         + families.join(QLatin1String(", "))));
}

void TestCliFonts::sameFigureWhicheverFontComesFirst_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG") << "figure.png";
    QTest::newRow("SVG") << "figure.svg";
}

void TestCliFonts::sameFigureWhicheverFontComesFirst()
{
    QFETCH(QString, name);
    const QByteArray usual = figure(dir.filePath(QStringLiteral("usual-") + name), testFonts);
    const QByteArray other = figure(dir.filePath(QStringLiteral("other-") + name), otherFontFirst);
    QVERIFY(!usual.isEmpty() && !other.isEmpty());
    QVERIFY2(usual == other, "the figure changes with the font put first");
}

// The PDF embeds the two fonts and nothing else (its bytes differ from run to run, in the order of
// its objects); the SVG names both for its viewer, in order.
void TestCliFonts::filesNameTheFigureFonts()
{
    const QByteArray pdf = figure(dir.filePath(QStringLiteral("named.pdf")), otherFontFirst);
    QCOMPARE(captured(pdf, QStringLiteral("/BaseFont */([^\\s/]+)")),
             (QStringList{"DejaVuSans", "DejaVuSans-Bold", "IPAGothic"}));
    const QByteArray svg = figure(dir.filePath(QStringLiteral("named.svg")), otherFontFirst);
    QCOMPARE(captured(svg, QStringLiteral("font-family=\"([^\"]*)\"")), QStringList{"DejaVu Sans, IPAGothic"});
}

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    // This process sees the other font first (initTestCase shows what that does to text); the
    // programs it starts get the configuration each run names.
    qputenv("FONTCONFIG_FILE", MARLOVEX_OTHER_FONT_FIRST);
    MARLOVEX_TEST_RUN(TestCliFonts)
}

#include "tst_cli_fonts.moc"
