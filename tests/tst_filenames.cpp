#include "support/TestMain.h"
#include "files/FileNames.h"
#include "support/ProgramRun.h"
#include "support/ScanFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// File names compared as the file system compares them: exactly on Linux, regardless of case on
// Windows and macOS, so that two outputs that would be one file there are refused.
class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void sameName_data();
    void sameName();
    void outputsByCase();
};

void TestFileNames::sameName_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("exactly");    // one name where case counts
    QTest::addColumn<bool>("withoutCase"); // one name where it does not

    QTest::newRow("the same name") << "out.png" << "out.png" << true << true;
    QTest::newRow("ASCII letters of other case") << "OUT.png" << "out.png" << false << true;
    QTest::newRow("a folder of other case") << "Scans/out.png" << "scans/out.png" << false << true;
    QTest::newRow("letters beyond ASCII") << QStringLiteral("Ärger.tsv") << QStringLiteral("ärger.tsv") << false << true;
    // One letter for one, as NTFS's table of capitals folds them: ß is no "ss".
    QTest::newRow("no folding of one letter into two") << QStringLiteral("straße") << "STRASSE" << false << false;
    // A byte of no encoding, kept as a lone surrogate, stays what it is; the letters around fold.
    QTest::newRow("kept bytes") << QStringLiteral("high") + QChar(0xDCFF) << QStringLiteral("HIGH") + QChar(0xDCFF)
                                << false << true;
    QTest::newRow("two different kept bytes after letters of other case")
        << QStringLiteral("A") + QChar(0xDCFE) << QStringLiteral("a") + QChar(0xDCFF) << false << false;
    QTest::newRow("different names") << "low.png" << "high.png" << false << false;
}

void TestFileNames::sameName()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, exactly);
    QFETCH(bool, withoutCase);

    QCOMPARE(FileNames::sameName(a, b, Qt::CaseSensitive), exactly);
    QCOMPARE(FileNames::sameName(a, b, Qt::CaseInsensitive), withoutCase);
    // The comparable forms, which a batch keeps as its keys, agree.
    QCOMPARE(FileNames::comparable(a, Qt::CaseInsensitive) == FileNames::comparable(b, Qt::CaseInsensitive),
             withoutCase);
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    QCOMPARE(FileNames::sameName(a, b), withoutCase);
#else
    QCOMPARE(FileNames::sameName(a, b), exactly);
#endif
}

// A table and a picture whose names differ in case alone: one file where case does not count,
// which is refused before anything is written; two files elsewhere, both written.
void TestFileNames::outputsByCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString low = dir.filePath(QStringLiteral("low.dat"));
    const QString high = dir.filePath(QStringLiteral("high.dat"));
    QVERIFY(writeScanFile(low, "1 2\n2 3\n"));
    QVERIFY(writeScanFile(high, "1 1\n2 2\n"));
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    process.setWorkingDirectory(dir.path());
    const ProgramRun run = runProgram(process, QStringLiteral(MARLOVEX_RATIO_PROGRAM),
                                      {"--quiet", "--png", "OUT.png", "--table", "out.png", low, high});
    if (FileNames::nameCase() == Qt::CaseInsensitive) {
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QLatin1String("--table and --png name the same file")), qPrintable(run.err));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.png"))));
    } else {
        QCOMPARE(run.status, 0);
        QVERIFY(readWholeFile(dir.filePath(QStringLiteral("OUT.png"))).startsWith("\x89PNG"));
        QVERIFY(readWholeFile(dir.filePath(QStringLiteral("out.png"))).startsWith("# index"));
    }
}

MARLOVEX_TEST_MAIN(TestFileNames)
#include "tst_filenames.moc"
