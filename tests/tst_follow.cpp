#include "support/TestMain.h"
#include "app/StatusTexts.h"
#include "scan/GrowingFile.h"
#include "scan/GrowthWatch.h"
#include "scan/PointMessages.h"
#include "scan/ScanFile.h"
#include "scan/panel/PanelStatus.h"
#include "scan/panel/ScanBase.h"
#include "scan/panel/ScanFollower.h"
#include "support/MessageCapture.h"
#include "support/PanelDriver.h"
#include "support/PointDifference.h"
#include "support/ScanFiles.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

// Files followed as they grow: what a file gains after its load is read alone, complete lines
// only, with the points a load of the whole file gives; a line the load cut takes its whole
// line's point once finished; a file that shrinks, is replaced, rewritten or gone is no longer
// followed, and the status says why; a writer at a line a millisecond or in blocks is kept up
// with; nothing is looked at while nothing changes, and a file the system cannot watch is looked
// at by the clock.

namespace {

using Points = QVector<QPointF>;

bool append(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
}

QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The points and counts a load of the whole file gives now.
Points wholeFile(const QString &path, const PointFormula &formula, ScanReadCounts *counts)
{
    ScanFile file(formula);
    file.setCounts(counts);
    Points points;
    file.read(path, points);
    return points;
}

} // namespace

class TestFollow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gains_data();
    void gains();
    void stops_data();
    void stops();
    void writers_data();
    void writers();
    void idle();
    void polled();

private:
    ScanFixtures dir;
};

void TestFollow::init()
{
    QVERIFY(dir.isValid());
}

void TestFollow::cleanup()
{
    GrowthWatch::setWatcherRefused(false);
}

void TestFollow::gains_data()
{
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QList<QByteArray>>("gains"); // each appended, then looked at and taken
    QTest::addColumn<QString>("y");               // the Y column: a number or an expression
    QTest::addColumn<int>("replaced");            // takes that replaced the cut line's point

    QTest::newRow("whole lines") << QByteArray("1 2\n3 4\n") << QList<QByteArray>{"5 6\n7 8\n", "9 10\n"} << "1" << 0;
    QTest::newRow("a line still written waits")
        << QByteArray("1 2\n") << QList<QByteArray>{"5 6\n7", " 8", "\n", "9 1"} << "1" << 0;
    QTest::newRow("a line the load cut gets its whole point")
        << QByteArray("1 2\n3 4") << QList<QByteArray>{"5 6\n7 8\n"} << "1" << 1;
    QTest::newRow("a cut line that gave no point yet") << QByteArray("1 2\n3") << QList<QByteArray>{" 4\n"} << "1" << 0;
    QTest::newRow("a cut comment") << QByteArray("1 2\n# x") << QList<QByteArray>{" 4\n5 6\n"} << "1" << 0;
    QTest::newRow("CR LF") << QByteArray("1 2\r\n") << QList<QByteArray>{"3 4\r", "\n5 6\r\n"} << "1" << 0;
    QTest::newRow("fields that are no number")
        << QByteArray("1 2\n3 x") << QList<QByteArray>{"y\n5 z\n"} << "1" << 1;
    QTest::newRow("an expression") << QByteArray("1 2 3\n") << QList<QByteArray>{"4 5 6\n7 8", " 9\n"} << "$1/$2" << 0;
    // Megabytes, so that the load samples the file and reads it in chunks on threads.
    QByteArray large;
    for (int i = 0; i < 300000; ++i)
        large += QByteArray::number(i) + ' ' + QByteArray::number(2 * i) + '\n';
    QTest::newRow("a file read in chunks") << large + "7 8" << QList<QByteArray>{" 9\n10 11\n", "12 13\n"} << "1" << 1;
    QTest::newRow("UTF-16 with its mark")
        << (QByteArray("\xFF\xFE") + utf16(QStringLiteral("1 2\n3 4")))
        << QList<QByteArray>{utf16(QStringLiteral("5\n6 7\n8"))} << "1" << 1;
}

// Whatever the pieces, the scan ends with the points of a load of the whole file as far as its last
// complete line, and the same counts, after each take.
void TestFollow::gains()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QList<QByteArray>, gains);
    QFETCH(QString, y);
    QFETCH(int, replaced);

    const QString path = dir.write(QStringLiteral("growing.dat"), loaded);
    ColumnChoice::Refusal refusal = ColumnChoice::Refusal::None;
    const std::optional<ColumnExpression> yColumn = ColumnChoice::read(y, &refusal).resolve(ColumnNames(), nullptr);
    QVERIFY(yColumn);
    const PointFormula formula(ColumnExpression::column(0), *yColumn);
    ScanFile load(formula);
    ScanReadCounts counts;
    load.setCounts(&counts);
    Points points;
    QCOMPARE(load.read(path, points), ScanFile::Status::Read);
    GrowingFile growing(path, formula, load.end(), points.isEmpty() ? -1 : points.size() - 1);

    QByteArray whole = loaded;
    int replacements = 0;
    for (const QByteArray &gain : gains) {
        QVERIFY(append(path, gain));
        whole += gain;
        QString why;
        const GrowingFile::Look look = growing.look(&why);
        // What the file holds up to its last line feed, as a load reads it.
        const int end = whole.lastIndexOf(loaded.startsWith("\xFF\xFE") ? QByteArray("\n\0", 2) : QByteArray("\n"));
        const QByteArray complete = whole.left(end + (loaded.startsWith("\xFF\xFE") ? 2 : 1));
        if (look == GrowingFile::Look::Grew) {
            PointIndex at = -1;
            QCOMPARE(growing.take(points, counts, &at, &why), ScanFile::Status::Read);
            replacements += at >= 0;
        } else {
            QCOMPARE(look, GrowingFile::Look::Same);
        }
        ScanReadCounts expectedCounts;
        const Points expected = wholeFile(dir.write(QStringLiteral("complete.dat"), complete), formula, &expectedCounts);
        if (complete.size() >= loaded.size()) {
            const QString diff = pointDifference(points, expected);
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
            QCOMPARE(counts.nonNumeric, expectedCounts.nonNumeric);
            QCOMPARE(counts.shortLines, expectedCounts.shortLines);
        }
    }
    QCOMPARE(replacements, replaced);
}

void TestFollow::stops_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("end"); // PanelStatus::FollowEnd
    QTest::addColumn<QString>("brief");

    using End = PanelStatus::FollowEnd;
    QTest::newRow("shrunk") << "shrink" << int(End::Shrunk) << "Not following low.dat: it shrank";
    QTest::newRow("replaced") << "replace" << int(End::Replaced) << "Not following low.dat: it was replaced";
    QTest::newRow("rewritten in place") << "rewrite" << int(End::Replaced) << "Not following low.dat: it was replaced";
    QTest::newRow("vanished") << "remove" << int(End::Vanished) << "Not following low.dat: it is gone";
}

// A file that is no longer the one loaded stops being followed, keeping its points, and says why;
// the other scan's file goes on being followed.
void TestFollow::stops()
{
    QFETCH(QString, change);
    QFETCH(int, end);
    QFETCH(QString, brief);

    const QString low = dir.write(QStringLiteral("low.dat"), "1 10\n2 20\n3 30\n");
    const QString high = dir.write(QStringLiteral("high.dat"), "1 5\n2 4\n3 5\n");
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    ScanBase panel(nullptr);
    PanelDriver(panel).loadBoth(low, high);
    panel.setFollowing(true);
    QTRY_COMPARE(panel.status()->followedFiles(), (QStringList{low, high}));
    const Points before = panel.scanSet(0).points;

    if (change == QLatin1String("shrink")) {
        QVERIFY(writeScanFile(low, "1 10\n"));
    } else if (change == QLatin1String("replace")) {
        // Another file, whose bytes differ too where there are no inodes to tell them apart.
        const QString other = dir.write(QStringLiteral("other.dat"), "1 11\n2 21\n3 31\n4 40\n");
        QVERIFY(QFile::remove(low) && QFile::rename(other, low));
    } else if (change == QLatin1String("rewrite")) {
        QVERIFY(writeScanFile(low, "1 10\n2 20\n3 99\n4 40\n"));
    } else {
        QVERIFY(QFile::remove(low));
    }
    QVERIFY(append(high, "4 6\n"));
    QTRY_COMPARE(panel.status()->followStops().size(), 1);
    QCOMPARE(int(panel.status()->followStops().constFirst().end), end);
    QCOMPARE(panel.status()->followedFiles(), QStringList{high});
    QTRY_COMPARE(panel.scanSet(1).points.size(), 4);
    QCOMPARE(panel.scanSet(0).points, before);
    QVERIFY(append(high, "5 7\n"));
    QTRY_COMPARE(panel.scanSet(1).points.size(), 5);
    QCOMPARE(StatusTexts::of(*panel.status()).brief, brief);
    QCOMPARE(StatusTexts::of(*panel.status()).level, StatusText::Level::Doubt);
    QLoggingCategory::setFilterRules(QString());
}

void TestFollow::writers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pause"); // microseconds after each write

    QTest::newRow("a line a millisecond") << "lines" << 1500 << 1000;
    QTest::newRow("large blocks, cut within lines") << "blocks" << 60000 << 20000;
}

// Another process writes while the panel follows: the scan ends with exactly the file's points,
// each new point has its message, and the labels are those of the whole file loaded afresh.
void TestFollow::writers()
{
#ifndef MARLOVEX_SCAN_WRITER
    QSKIP("no scan writer on this platform");
#else
    QFETCH(QString, mode);
    QFETCH(int, lines);
    QFETCH(int, pause);

    const QString low = dir.write(QStringLiteral("low.dat"), "# energy mu\n");
    const QString high = dir.write(QStringLiteral("high.dat"), "");
    const auto writer = [](const QString &path, int count, const QString &how, int wait) {
        auto *process = new QProcess;
        process->start(QStringLiteral(MARLOVEX_SCAN_WRITER),
                       {path, QString::number(count), how, QString::number(wait), QStringLiteral("1")});
        return process;
    };
    // The high-energy scan's lines first, whole.
    std::unique_ptr<QProcess> highWriter(writer(high, lines, QStringLiteral("lines"), 0));
    QVERIFY(highWriter->waitForFinished(60000));
    QCOMPARE(highWriter->exitCode(), 0);

    MessageCapture log;
    ScanBase panel(nullptr);
    PanelDriver(panel).loadBoth(low, high);
    panel.setFollowing(true);
    const int loadMessages = int(log.texts(QtDebugMsg).size());
    std::unique_ptr<QProcess> lowWriter(writer(low, lines, mode, pause));
    QVERIFY(lowWriter->waitForStarted());
    while (lowWriter->state() != QProcess::NotRunning)
        QTest::qWait(20);
    QCOMPARE(lowWriter->exitCode(), 0);

    const Points expected = readScanFilePoints(low, 0, 1);
    QCOMPARE(expected.size(), lines);
    QTRY_COMPARE_WITH_TIMEOUT(panel.scanSet(0).points.size(), expected.size(), 10000);
    const QString diff = pointDifference(panel.scanSet(0).points, expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // The last point's message is the file's last line; every new point had one, and a point a
    // block cut had its whole line's once finished.
    const QStringList messages = log.texts(QtDebugMsg).mid(loadMessages);
    QVERIFY(messages.size() >= lines);
    QCOMPARE(messages.constLast(), QStringLiteral("%1 %2").arg(lines).arg(qint64(lines) * 7 % 1000));
    QCOMPARE(messages.mid(messages.size() - 10), messagesOf(expected.mid(expected.size() - 10)));

    ScanBase fresh(nullptr);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    PanelDriver(fresh).loadBoth(low, high);
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(PanelDriver(panel).repaintedLabels(), PanelDriver(fresh).repaintedLabels());
#endif
}

// Nothing is looked at while nothing changes, and a change is looked at once.
void TestFollow::idle()
{
    const QString low = dir.write(QStringLiteral("low.dat"), "1 10\n2 20\n");
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    ScanBase panel(nullptr);
    PanelDriver(panel).load(0, low);
    panel.setFollowing(true);
    QTRY_VERIFY(panel.follower()->looks() > 0);
    QTest::qWait(GrowthWatch::settleInterval * 2);
    const int settled = panel.follower()->looks();
    QTest::qWait(GrowthWatch::pollInterval * 3);
    QCOMPARE(panel.follower()->looks(), settled);
    QVERIFY(append(low, "3 30\n"));
    QTRY_COMPARE(panel.scanSet(0).points.size(), 3);
    panel.setFollowing(false);
    QVERIFY(append(low, "4 40\n"));
    QTest::qWait(GrowthWatch::pollInterval * 2);
    QCOMPARE(panel.scanSet(0).points.size(), 3);
    // Switched on again, it reads on from where it stopped.
    panel.setFollowing(true);
    QTRY_COMPARE(panel.scanSet(0).points.size(), 4);
    QCOMPARE(panel.scanSet(0).points, readScanFilePoints(low, 0, 1));
    QLoggingCategory::setFilterRules(QString());
}

// A file the system's watcher cannot take is looked at by the clock.
void TestFollow::polled()
{
    GrowthWatch::setWatcherRefused(true);
    const QString low = dir.write(QStringLiteral("low.dat"), "1 10\n");
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    ScanBase panel(nullptr);
    PanelDriver(panel).load(0, low);
    panel.setFollowing(true);
    QVERIFY(append(low, "2 20\n"));
    QTRY_COMPARE(panel.scanSet(0).points.size(), 2);
    const int looks = panel.follower()->looks();
    QTRY_VERIFY(panel.follower()->looks() > looks);
    QLoggingCategory::setFilterRules(QString());
}

MARLOVEX_TEST_MAIN(TestFollow)
#include "tst_follow.moc"
