/*
 * Drives real windows over small scan files and compares the text, level, tooltip and geometry of
 * their status lines with tables of expected values. The fixtures are written once into one shared
 * folder before the tests run; a test then builds its window, sets the columns, loads, repaints
 * the plot and reads the lines. The repaint belongs to that path, because the maximum is found
 * while painting and the doubts follow from it. Settings that reach beyond one window, such as the
 * point limit, are put back before a row's checks, so that a failed check leaves nothing behind
 * for the next row.
 */
#include "support/TestMain.h"
#include "app/MainWindow.h"
#include "app/MinDenominatorDialog.h"
#include "app/StartupOptions.h"
#include "app/StatusLine.h"
#include "plot/figure/ZoomRange.h"
#include "plot/view/ScanView.h"
#include "scan/ScanFile.h"
#include "scan/panel/LoadProgress.h"
#include "scan/panel/PanelStatus.h"
#include "scan/panel/ScanBase.h"
#include "support/ImageDifference.h"
#include "support/JapaneseCatalogue.h"
#include "support/LoadDriver.h"
#include "support/MessageCapture.h"
#include "support/PanelDriver.h"
#include "support/ScanFiles.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPushButton>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStatusBar>
#include <QtTest>

#include <memory>

// What the window's status bar says: a load that failed, was cut short or refused, naming the
// file, and the doubts about the maximum on show by the command line's rules, in English and in
// Japanese; and that none of it changes the panel: its labels and its plot are those of a panel
// without a window around it.

namespace {

// Both end in a slash, so a file name is appended directly. The two macros must be string
// literals, since each is joined to "/" at compile time.
const QString data = QStringLiteral(MARLOVEX_TEST_DATA "/");
const QString examples = QStringLiteral(MARLOVEX_SOURCE_DIR "/examples/");

// The level the status line shows, as a number for the table.
int levelOf(const StatusLine *line)
{
    return int(line->text().level);
}

// Looked up by object name because the window holds several StatusLine widgets ("maximum",
// "shownRatio" and "readout" among them); a search by type alone could return another of them. The
// result is null if no child has the name.
StatusLine *statusLineOf(const MainWindow &window)
{
    return window.findChild<StatusLine *>(QStringLiteral("statusLine"));
}

// Hands the event straight to the widget, so its handlers have run when this returns and the real
// pointer stays where it is. With no button down it counts as a hover, not a drag.
void moveMouse(QWidget *widget, const QPoint &at)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// A slot with a _data partner runs once for each row of that table; linesInTurn has none and runs
// once. Each test builds its own widgets, so what the tests share is the fixture folder and the
// process-wide settings.
class TestWindowStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statusTexts_data();
    void statusTexts();
    void sameAsBarePanel_data();
    void sameAsBarePanel();
    void linesFit_data();
    void linesFit();
    void linesInTurn();
    void wordElided_data();
    void wordElided();
    void maximum_data();
    void maximum();
    void fourDigits_data();
    void fourDigits();
    void minDenominatorDialog_data();
    void minDenominatorDialog();

private:
    // Builds the path without asking whether the file exists. The rows for failed loads rely on
    // this: missing.dat, gone.dat and absent.dat are not written by any test.
    QString path(const QString &name) const { return dir.filePath(name); }

    ScanFixtures dir;
};

// Qt Test calls this once before the other slots, and a failure here keeps them from running.
// low.dat is the usual numerator; most of the other small files differ from high.dat in one
// respect, so that a row raises just the doubt or failure it is about.
void TestWindowStatus::initTestCase()
{
    QVERIFY(dir.isValid());
    // Against high.dat the ratios are 10/5, 20/5, 30/5 and 40/5, that is 2, 4, 6 and 8: the
    // maximum is at the last point, index 3. The X step is 1 throughout, which makes half the
    // median step 0.5.
    dir.write(QStringLiteral("low.dat"), "1 10\n2 20\n3 30\n4 40\n");
    dir.write(QStringLiteral("high.dat"), "1 5\n2 5\n3 5\n4 5\n");
    dir.write(QStringLiteral("shifted.dat"), "11 5\n12 5\n13 5\n14 5\n");
    dir.write(QStringLiteral("short.dat"), "1 5\n2 5\n3 5\n");
    // Puts the small denominator where the maximum falls: low.dat over this gives 0.1, 0.2, 0.3
    // and 40/1 = 40, so the largest ratio is the one with Y = 1 below it.
    dir.write(QStringLiteral("small.dat"), "1 100\n2 100\n3 100\n4 1\n");
    dir.write(QStringLiteral("zero.dat"), "1 5\n2 5\n3 5\n4 0\n");
    // Two fields fail to read as numbers, "abc" and "4,5" with its decimal comma; both lie in the
    // Y column, so X still runs from 1 to 4.
    dir.write(QStringLiteral("text.dat"), "1 10\n2 abc\n3 30\n4 4,5\n");
    // One bad point has an infinite Y and the other a NaN for X, so a count of 2 shows that both
    // columns are looked at.
    dir.write(QStringLiteral("infinite.dat"), "1 10\n2 inf\n3 30\nnan 40\n");
    // The points of high.dat, then NUL bytes, which no text file holds: a line too short, read past.
    dir.write(QStringLiteral("binary.dat"), QByteArray("1 5\n2 5\n3 5\n4 5\n\0\0\0\n", 20));
    // UTF-16 with its byte-order mark: NUL bytes in every character, and a text file.
    QByteArray utf16("\xff\xfe", 2);
    // Appends the two bytes of each character as they lie in memory. That order agrees with the FF
    // FE mark on a little-endian machine.
    for (const QChar c : QStringLiteral("1 5\n2 5\n3 5\n4 5\n"))
        utf16 += QByteArray(reinterpret_cast<const char *>(&c), 2);
    dir.write(QStringLiteral("utf16.dat"), utf16);
    QByteArray lines;
    for (int i = 0; i < 100000; ++i)
        lines += QByteArray::number(i) + ' ' + QByteArray::number(i % 7) + '\n';
    // 100000 points with Y running through 0 to 6, for the rows that press Cancel while the file
    // loads.
    dir.write(QStringLiteral("long.dat"), lines);
    LoadProgress::setTimes(0, 0);
    // The per-point messages are another test's; here they would only fill the log.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}

// The values of a row must follow the order and types of the columns. The rows with a %REASON%
// leave the system's wording open, since it differs between systems; the rest of each text has to
// match exactly.
void TestWindowStatus::statusTexts_data()
{
    QTest::addColumn<QStringList>("files"); // loaded as from the command line; see statusTexts
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("brief");
    QTest::addColumn<QStringList>("full"); // %DIR% the fixtures' folder, %REASON% the system's words

    // The levels go into the table as plain integers, the form levelOf() gives, so the column
    // needs no enum type of its own.
    const int none = int(StatusText::Level::None);
    const int doubt = int(StatusText::Level::Doubt);
    const int failure = int(StatusText::Level::Failure);

    // high.dat has a constant Y, so its range is 0 and 5% of that is 0 as well: the denominator 5
    // is not below it and raises no doubt.
    QTest::newRow("no doubt") << QStringList{"low.dat", "high.dat"} << false << none << QString() << QStringList();
    // X is 1 to 4 against 11 to 14, so each pair lies 10 apart. The widest gap is reported at the
    // first index that has it, 0, and the gap at the maximum is the same 10.
    QTest::newRow("points paired at different X")
        << QStringList{"low.dat", "shifted.dat"} << false << doubt
        << "Doubts: X gap"
        << QStringList{"Points paired by index lie up to 10 apart in X (at index 0), 10 at the maximum: more than "
                       "0.5, half the low-energy scan's median X step."};
    // Three pairs remain, with ratios 2, 4 and 6. The fourth low-energy point has no partner and
    // takes no part.
    QTest::newRow("unequal point counts")
        << QStringList{"low.dat", "short.dat"} << false << doubt << "Doubts: point counts"
        << QStringList{"The scans have unequal point counts, 4 low-energy and 3 high-energy: only the first 3 points "
                       "are paired by index."};
    // 5% of the range 100 - 1 = 99 is 4.95, and the denominator 1 is below it.
    QTest::newRow("small denominator")
        << QStringList{"low.dat", "small.dat"} << false << doubt << "Doubts: small denominator"
        << QStringList{"Small denominator at the maximum: the high-energy Y there is 1, below 5% of the high-energy "
                       "scan's Y range 99."};
    // The Y of 0 is also below 5% of the range 5, which is 0.25, yet one line is expected: the
    // text about the 1e-10 floor takes the place of the one about the range.
    QTest::newRow("denominator below the floor")
        << QStringList{"low.dat", "zero.dat"} << false << doubt << "Doubts: small denominator"
        << QStringList{"Small denominator at the maximum: the high-energy Y there is 0, below 1e-10 in magnitude, so "
                       "the ratio divides by 1e-10."};
    // The fields read as 0 give ratios of 0, so the maximum moves to the third point, 30/5 = 6,
    // and its denominator raises no doubt.
    QTest::newRow("fields that are not numbers")
        << QStringList{"text.dat", "high.dat"} << false << doubt << "Doubts: fields not numbers"
        << QStringList{"Fields that are not numbers were read as 0: 2 in the low-energy scan, 0 in the high-energy "
                       "scan."};
    QTest::newRow("points that are not finite")
        << QStringList{"infinite.dat", "high.dat"} << false << doubt << "Doubts: points not finite"
        << QStringList{"Points whose X or Y is not a finite number (NaN or infinity): 2 in the low-energy scan, 0 in "
                       "the high-energy scan. The curves break there; the axes (View > Axes and legend) and the "
                       "exported figure are scaled to the finite values."};
    // Fixes the order of several doubts, which is the same in the short text and in the lines of
    // the full one. The half step 1.999 means a median step of 3.998, and 5% of 2.85115 is about
    // 0.143, far above the denominator 0.00249459.
    QTest::newRow("the real Cu pair: three doubts")
        << QStringList{"!mutrans", "@cu_metal_10K.xdi", "@cu_metal_rt.xdi"} << false << doubt
        << "Doubts: X gap, point counts, small denominator"
        << QStringList{"Points paired by index lie up to 330.606 apart in X (at index 407), 21.932 at the maximum: "
                       "more than 1.999, half the low-energy scan's median X step.",
                       "The scans have unequal point counts, 612 low-energy and 408 high-energy: only the first 408 "
                       "points are paired by index.",
                       "Small denominator at the maximum: the high-energy Y there is 0.00249459, below 5% of the "
                       "high-energy scan's Y range 2.85115."};
    QTest::newRow("cannot open")
        << QStringList{"missing.dat"} << false << failure << "Cannot open missing.dat"
        << QStringList{"Cannot open scan file \"%DIR%/missing.dat\": %REASON%. The scans are as they were."};
#if defined(Q_OS_LINUX)
    // On Linux this file opens, but reading from its start fails because nothing is mapped at
    // address 0. That gives an error during the read rather than at the opening. The short text
    // keeps just the file name, "mem".
    QTest::newRow("read error") << QStringList{"/proc/self/mem"} << false << failure << "Error reading mem"
                                << QStringList{"Error reading scan file \"/proc/self/mem\": %REASON%. The points "
                                               "before the error were loaded."};
#endif
    // low.dat has 4 points, one more than the limit of 3, so this is the smallest file that must
    // be refused.
    QTest::newRow("too many points")
        << QStringList{"!limit", "low.dat"} << false << failure << "Too many points in low.dat"
        << QStringList{"Cannot load scan file \"%DIR%/low.dat\": a scan holds at most 3 points. Nothing of it was "
                       "loaded; the scans are as they were."};
    // No file is named, so the batch that follows is empty. The failure set on the panel must
    // still be on show after it.
    QTest::newRow("out of memory")
        << QStringList{"!memory"} << false << failure << "Out of memory loading low.dat"
        << QStringList{"Cannot load scan file \"%DIR%/low.dat\": out of memory. Nothing of it was loaded; the scans "
                       "are as they were."};
    QTest::newRow("canceled") << QStringList{"!cancel", "long.dat"} << false << failure << "Loading long.dat canceled"
                              << QStringList{"Loading scan file \"%DIR%/long.dat\" was canceled. The scans are as "
                                             "they were."};
    // extra.dat does not exist, and the expected text says nothing of failing to open it: the
    // third name is turned down without a try at reading it.
    QTest::newRow("a third file named")
        << QStringList{"low.dat", "high.dat", "extra.dat"} << false << failure << "extra.dat not loaded"
        << QStringList{"\"%DIR%/extra.dat\" was not loaded, nor any file named after it: the window compares two "
                       "scans, the low-energy and the high-energy one."};
    // The two scans still load and are compared without a doubt; the one thing on show is the
    // option.
    QTest::newRow("an unknown option")
        << QStringList{"-E", "low.dat", "high.dat"} << false << failure << "Unknown option -E"
        << QStringList{"Unknown option -E on the command line: nothing was loaded for it. A file of that name loads "
                       "when \"--\" comes before it."};
    // Counts as a failure although the points were loaded, so the text says both. The four points
    // before the NUL bytes equal those of high.dat and raise no doubt beside it.
    QTest::newRow("not a text file")
        << QStringList{"low.dat", "binary.dat"} << false << failure << "binary.dat is not a text file"
        << QStringList{"Scan file \"%DIR%/binary.dat\" is not a text file: its first 64 KiB hold NUL bytes. It was "
                       "loaded as any file is, and its points are hardly scan data."};
    QTest::newRow("UTF-16 with its byte-order mark is text")
        << QStringList{"low.dat", "utf16.dat"} << false << none << QString() << QStringList();
    // The failed load leaves the earlier pair in place, so its doubt stays. The failure comes
    // first in both texts, " | " parts the two in the short one, and the level is that of the
    // failure.
    QTest::newRow("a failure, then doubts")
        << QStringList{"low.dat", "short.dat", "!again", "missing.dat"} << false << failure
        << "Cannot open missing.dat | Doubts: point counts"
        << QStringList{"Cannot open scan file \"%DIR%/missing.dat\": %REASON%. The scans are as they were.",
                       "The scans have unequal point counts, 4 low-energy and 3 high-energy: only the first 3 points "
                       "are paired by index."};

    // The short text names the latest failure and counts the earlier ones, while the full text
    // lists them in the order they happened.
    QTest::newRow("every failure of a start")
        << QStringList{"missing.dat", "gone.dat"} << false << failure << "Cannot open gone.dat (and 1 more)"
        << QStringList{"Cannot open scan file \"%DIR%/missing.dat\": %REASON%. The scans are as they were.",
                       "Cannot open scan file \"%DIR%/gone.dat\": %REASON%. The scans are as they were."};
    // The file comes first in the full text although -E stands first on the command line, because
    // loadBatch loads the files before it refuses the options. The option is thus the latest
    // failure and the one named in the short text.
    QTest::newRow("a failure of a start and an unknown option")
        << QStringList{"-E", "missing.dat"} << false << failure << "Unknown option -E (and 1 more)"
        << QStringList{"Cannot open scan file \"%DIR%/missing.dat\": %REASON%. The scans are as they were.",
                       "Unknown option -E on the command line: nothing was loaded for it. A file of that name loads "
                       "when \"--\" comes before it."};
    // The two failures of the first batch are gone once a second load begins, so there is no "(and
    // 2 more)".
    QTest::newRow("a later load says its own failure only")
        << QStringList{"missing.dat", "gone.dat", "!again", "absent.dat"} << false << failure << "Cannot open absent.dat"
        << QStringList{"Cannot open scan file \"%DIR%/absent.dat\": %REASON%. The scans are as they were."};
    QTest::newRow("Japanese: every failure of a start")
        << QStringList{"missing.dat", "gone.dat"} << true << failure << "gone.dat を開けません（ほか 1 件）"
        << QStringList{"スキャンファイル「%DIR%/missing.dat」を開けません: %REASON%。スキャンは元のままです。",
                       "スキャンファイル「%DIR%/gone.dat」を開けません: %REASON%。スキャンは元のままです。"};

    // The short text joins the doubts with the Japanese comma, where the English rows have ", ".
    QTest::newRow("Japanese: two doubts")
        << QStringList{"text.dat", "shifted.dat"} << true << doubt << "疑問: X のずれ、数値でない欄"
        << QStringList{"番号で組にした点の X は最大 10 離れています（番号 0）。最大値の位置では 10 で、低エネルギースキャンの X "
                       "の刻みの中央値の半分 0.5 を超えています。",
                       "数値でない欄を 0 として読みました。低エネルギースキャンで 2 個、高エネルギースキャンで 0 個です。"};
    // The high scan is the longer one here, 5 points against 4, so the pairing ends with the low
    // scan. The Y of 0 sits at index 3, inside the paired part and under the largest Y of low.dat.
    QTest::newRow("Japanese: unequal counts, small denominator")
        << QStringList{"low.dat", "@zero-short"} << true << doubt << "疑問: 点の数、小さな分母"
        << QStringList{"スキャンの点の数が違います（低エネルギー 4、高エネルギー 5）。番号で組になるのは最初の 4 点だけです。",
                       "最大値の位置の分母が小さすぎます。そこでの高エネルギーの Y は 0 で、絶対値が 1e-10 "
                       "未満のため、比は 1e-10 で割っています。"};
    QTest::newRow("Japanese: points that are not finite")
        << QStringList{"infinite.dat", "high.dat"} << true << doubt << "疑問: 有限でない点"
        << QStringList{"X または Y が有限の数でない点（NaN または無限大）があります。低エネルギースキャンで 2 個、高エネルギースキャンで 0 "
                       "個です。曲線はそこで途切れます。軸（表示 > 軸と凡例）と書き出した図は有限の値に合わせて目盛られます。"};
    QTest::newRow("Japanese: an unknown option")
        << QStringList{"-E", "low.dat", "high.dat"} << true << failure << "不明なオプション -E"
        << QStringList{"コマンドラインの -E は不明なオプションです。これについては何も読み込んでいません。この名前のファイルは、前に「--」を置くと読み込めます。"};
    QTest::newRow("Japanese: not a text file")
        << QStringList{"low.dat", "binary.dat"} << true << failure << "binary.dat はテキストファイルではありません"
        << QStringList{"スキャンファイル「%DIR%/binary.dat」はテキストファイルではありません。先頭の 64 KiB に NUL バイトがあります。ほかのファイルと同じように読み込みましたが、その点はスキャンのデータとは考えにくいものです。"};
    QTest::newRow("Japanese: cannot open")
        << QStringList{"missing.dat"} << true << failure << "missing.dat を開けません"
        << QStringList{"スキャンファイル「%DIR%/missing.dat」を開けません: %REASON%。スキャンは元のままです。"};
    QTest::newRow("Japanese: too many points")
        << QStringList{"!limit", "low.dat"} << true << failure << "low.dat は点が多すぎます"
        << QStringList{"スキャンファイル「%DIR%/low.dat」を読み込めません: 一つのスキャンに入る点は 3 個までです。何も読み込まれず、"
                       "スキャンは元のままです。"};
    QTest::newRow("Japanese: out of memory")
        << QStringList{"!memory"} << true << failure << "low.dat の読み込みでメモリ不足"
        << QStringList{"スキャンファイル「%DIR%/low.dat」を読み込めません: メモリが足りません。何も読み込まれず、スキャンは元のままです。"};
    QTest::newRow("Japanese: canceled")
        << QStringList{"!cancel", "long.dat"} << true << failure << "long.dat の読み込みを取り消しました"
        << QStringList{"スキャンファイル「%DIR%/long.dat」の読み込みは取り消されました。スキャンは元のままです。"};
    QTest::newRow("Japanese: a third file named")
        << QStringList{"low.dat", "high.dat", "extra.dat"} << true << failure << "extra.dat は読み込んでいません"
        << QStringList{"「%DIR%/extra.dat」とその後に指定したファイルは読み込んでいません。このウィンドウが比べるのは低エネルギーと"
                       "高エネルギーの二つのスキャンです。"};
#if defined(Q_OS_LINUX)
    QTest::newRow("Japanese: read error")
        << QStringList{"/proc/self/mem"} << true << failure << "mem の読み込みでエラー"
        << QStringList{"スキャンファイル「/proc/self/mem」の読み込み中にエラー: %REASON%。エラーの前までの点は読み込まれました。"};
#endif
}

// Each row loads its files into a shown window as the command line does: a name in the fixtures'
// folder, "@NAME" a file of tests/data ("@zero-short": five points whose last Y is 0), an
// absolute path as it stands. "!limit" makes a scan hold at most 3 points, "!memory" reports an
// out-of-memory load of low.dat as the panel does, "!mutrans" reads the high scan's Y from column 3,
// "!cancel" presses Cancel as soon as the load's
// dialog shows, and "!again" loads what follows after the files before have loaded and painted.
void TestWindowStatus::statusTexts()
{
    QFETCH(QStringList, files);
    QFETCH(bool, japanese);
    QFETCH(int, level);
    QFETCH(QString, brief);
    QFETCH(QStringList, full);

    // Declared before the window and so destroyed after it: the catalogue is there while the
    // window makes its texts and for as long as the window lives.
    std::unique_ptr<JapaneseCatalogue> catalogue;
    if (japanese)
        catalogue = std::make_unique<JapaneseCatalogue>();
    if (files.contains(QStringLiteral("@zero-short")))
        dir.write(QStringLiteral("zero-short.dat"), "1 5\n2 5\n3 5\n4 0\n5 5\n");

    // The failures' warnings on standard error are another test's.
    MessageCapture log;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StatusLine *line = statusLineOf(window);
    QVERIFY(line);
    // Nothing is loaded yet, so the line must start with no message; whatever is read later comes
    // from this row's files.
    QCOMPARE(levelOf(line), int(StatusText::Level::None));

    // Kept outside the loop because it has to stay alive until loadBatch() has run, which is after
    // the step that creates it.
    std::unique_ptr<DuringLoad> canceling;
    QStringList batch;
    // Loads the names collected so far and empties the list, so "!again" and the end of the loop
    // each hand over a batch of their own. Everything is captured by reference, including the
    // window.
    const auto loadBatch = [&] {
        // As the command line hands them over: options loaded as no file, and said to be unknown.
        const StartupArguments given = startupArguments(QStringList{QStringLiteral("marlovex")} + batch);
        window.loadFiles(given.files);
        // Comes after the files, as the expected texts require: the option is then the latest
        // failure, and the short text names it.
        window.refuseOptions(given.unknownOptions);
        batch.clear();
        // The painting finds the maximum, and the doubts follow it.
        window.panel()->findChild<ScanView *>()->repaint();
        // Delivers what the load and the painting have queued, so that a following batch starts
        // from a settled window.
        QCoreApplication::processEvents();
    };
    // The control words, apart from "!again", act as soon as they are met, while names and options
    // are only collected. A limit, a column choice or a Cancel must therefore stand in the row
    // before the "!again" that loads its files, or anywhere if there is none.
    for (const QString &file : files) {
        if (file == QLatin1String("!limit")) {
            ScanFile::setPointLimit(3);
        } else if (file == QLatin1String("!mutrans")) {
            // The four numbers are the X and Y columns of the low scan, then of the high scan,
            // counted from 0.
            PanelDriver(*window.panel()).setColumns({0, 1, 0, 3});
        } else if (file == QLatin1String("!memory")) {
            window.panel()->status()->setFailure({PanelStatus::Problem::OutOfMemory, path("low.dat"),
                                                  QStringLiteral("out of memory")});
        } else if (file == QLatin1String("!cancel")) {
            canceling = std::make_unique<DuringLoad>(&window, [](int, QProgressDialog *dialog) { pressCancel(dialog); });
        } else if (file == QLatin1String("!again")) {
            loadBatch();
        } else if (file.startsWith(QLatin1Char('-'))) {
            // An option keeps its place among the names; startupArguments() tells the two apart
            // later.
            batch << file;
        } else if (file == QLatin1String("@zero-short")) {
            batch << path(QStringLiteral("zero-short.dat"));
        } else if (file.startsWith(QLatin1Char('@'))) {
            // Drops the "@" and appends the rest to the test data folder. "@zero-short" must be
            // caught before this, since that file is written into the fixtures' folder.
            batch << data + file.mid(1);
        } else {
            batch << (file.startsWith(QLatin1Char('/')) ? file : path(file));
        }
    }
    // Runs even if nothing was collected since the last batch, as in the "!memory" rows.
    loadBatch();
    // Lifts the limit before the first check after the load. A failed QCOMPARE returns at once,
    // and the limit belongs to the class, not to this window, so the following rows would
    // otherwise load at most 3 points.
    ScanFile::setPointLimit(0);
    canceling.reset();

    // Waits for the short text to arrive. The checks after it need no waiting, since they read the
    // same settled text.
    QTRY_COMPARE(line->text().brief, brief);
    QCOMPARE(levelOf(line), level);
    QStringList lines = full;
    for (QString &expected : lines)
        expected.replace(QLatin1String("%DIR%"), dir.path());
    // Splitting an empty string gives a list with one empty entry, so an empty text is turned into
    // an empty list by hand, to match the rows that expect no lines.
    const QStringList got = line->text().full.isEmpty() ? QStringList() : line->text().full.split(QLatin1Char('\n'));
    // Must come before the loop, which uses the index of the expected lines for the lines on show
    // as well.
    QCOMPARE(got.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        // Builds a pattern from the expected line: the text around %REASON% is escaped, because it
        // holds dots and parentheses, and the reason becomes one or more characters other than a
        // full stop. "No such file or directory" matches; an empty reason or one running into the
        // next sentence does not. A line without %REASON% stays in one piece and must match
        // exactly.
        const QStringList parts = lines[i].split(QLatin1String("%REASON%"));
        QStringList escaped;
        for (const QString &part : parts)
            escaped << QRegularExpression::escape(part);
        const QRegularExpression pattern(QLatin1Char('^') + escaped.join(QLatin1String("[^.。]+")) + QLatin1Char('$'));
        QVERIFY2(pattern.match(got[i]).hasMatch(), qPrintable(got[i] + QStringLiteral("\n  expected ") + lines[i]));
    }
    QCOMPARE(line->toolTip(), line->text().full);
}

// One row leaves the status bar empty and the other fills it with doubts and a failure, so the
// comparison covers a quiet bar and a busy one.
void TestWindowStatus::sameAsBarePanel_data()
{
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<bool>("doubts");

    QTest::newRow("the example pair") << examples + "low_energy.dat" << examples + "high_energy.dat"
                                      << QList<int>{0, 1, 0, 1} << false;
    QTest::newRow("the Cu pair, with doubts and a failed load")
        << data + "cu_metal_10K.xdi" << data + "cu_metal_rt.xdi" << QList<int>{0, 1, 0, 3} << true;
}

// The window with its status bar and menus: the panel's labels and the plot's pixels are those of
// a bare panel of the same size loaded the same way, whatever the status bar shows; and the status
// bar keeps the height it has in the form alone.
void TestWindowStatus::sameAsBarePanel()
{
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QList<int>, columns);
    QFETCH(bool, doubts);

    MainWindow window;
    PanelDriver driver(*window.panel());
    driver.setColumns(columns);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.loadFiles({low, high});
    if (doubts) {
        // Must be set up before the load that warns. Qt Test also fails the row if the announced
        // warning does not come, so this checks that the load did fail.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot open scan file")));
        // The failed load leaves the pair as it was. That is why the bare panel below can load the
        // pair alone and still be expected to look the same.
        window.panel()->requestLoad(dir.filePath(QStringLiteral("missing.dat")), 0);
    }
    driver.view()->repaint();
    QTRY_COMPARE(statusLineOf(window)->text().level,
                 doubts ? StatusText::Level::Failure : StatusText::Level::None);

    // The window as the form alone makes it, with a bare panel, grown by what the menu bar
    // takes so that the panels have one size.
    QMainWindow form;
    Ui::MainWindow ui;
    ui.setupUi(&form);
    // addTab() takes the panel over as a page, so the form destroys it along with itself.
    auto *bare = new ScanBase(nullptr);
    ui.ViewTab->addTab(bare, QStringLiteral("page 0"));
    PanelDriver bareDriver(*bare);
    bareDriver.setColumns(columns);
    bareDriver.loadBoth(low, high);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Compared while the form still has its own size, before it is resized to make the panels
    // match.
    QCOMPARE(form.statusBar()->height(), window.statusBar()->height());
    form.resize(form.size() + (window.panel()->size() - bare->size()));
    // The new size may reach the panel only after events are handled, so this waits for it. The
    // pixels can be compared only between plots of one size, which the next check makes sure of.
    QTRY_COMPARE(bare->size(), window.panel()->size());
    QCOMPARE(bareDriver.view()->size(), driver.view()->size());
    bareDriver.view()->repaint();
    QCOMPARE(bareDriver.labels(), driver.labels());
    // grab() renders the widget itself, so other windows lying over it do not show in the image.
    // An empty result means the two images agree.
    const QString difference = firstDifference(driver.view()->grab().toImage(), bareDriver.view()->grab().toImage());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestWindowStatus::linesFit_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::newRow("English") << false;
    QTest::newRow("Japanese") << true;
}

// At 800 x 600 every line of the status bar shows its whole text with them all on show: the
// doubts of the real Cu pair, its maximum and the X range searched side by side, and the readout
// on a bar of its own while the mouse is over the plot; no line covers another.
void TestWindowStatus::linesFit()
{
    QFETCH(bool, japanese);

    std::unique_ptr<JapaneseCatalogue> catalogue;
    if (japanese)
        catalogue = std::make_unique<JapaneseCatalogue>();
    // The window is made after the catalogue, so its lines have the length of the language under
    // test.
    MainWindow window;
    PanelDriver(*window.panel()).setColumns({0, 1, 0, 3});
    window.loadFiles({data + QStringLiteral("cu_metal_10K.xdi"), data + QStringLiteral("cu_metal_rt.xdi")});
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Switches on the options that add to the bar, so that the lines compete for the same 800
    // pixels. An action that is missing would give a null pointer here.
    for (const char *name : {"actionAxes", "actionReadout", "actionSearchVisible"})
        window.findChild<QAction *>(QLatin1String(name))->setChecked(true);
    ScanView *view = window.panel()->view();
    view->repaint();
    // Zooms to a part of the X axis given in pixels, so that the range searched differs from the
    // whole scan and has something to report. A plot from 100 to 699, 600 wide, is zoomed to 160
    // through 499.
    QVERIFY(view->zoomAxisTo(ZoomRange::Axis::X, view->plotRect().left() + view->plotRect().width() / 10,
                             view->plotRect().right() - view->plotRect().width() / 3));
    view->repaint();
    QCoreApplication::processEvents();

    const auto lineOf = [&window](const QString &name) { return window.statusBar()->findChild<StatusLine *>(name); };
    // Expects the names from left to right. Starting at -1 lets the first line begin at 0, and
    // since right() is the last pixel inside, a line ending at 99 demands that the next begin at
    // 100 or later. A failed check leaves this lambda alone; the test goes on, marked as failed.
    const auto check = [&](const QStringList &names) {
        int right = -1;
        for (const QString &name : names) {
            const StatusLine *line = lineOf(name);
            QVERIFY2(line && line->isVisible() && !line->text().brief.isEmpty(), qPrintable(name));
            // The text drawn equals the whole short text, so nothing was cut to make it fit.
            QCOMPARE(line->shownText(), line->text().brief);
            QVERIFY2(line->geometry().left() > right, qPrintable(name));
            right = line->geometry().right();
        }
        QVERIFY(right < window.statusBar()->width());
    };
    check({"statusLine", "maximum", "shownRatio"});
    QVERIFY(lineOf(QStringLiteral("readout"))->isHidden());

    moveMouse(view, view->plotRect().center());
    check({"readout"});
    // The line is squeezed to no width while the readout has the bar, rather than being hidden.
    QCOMPARE(lineOf(QStringLiteral("statusLine"))->width(), 0);
    // The mouse move was sent by hand, so the pointer does not really leave the plot; the leave
    // event has to be sent by hand too before the other lines come back.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    check({"statusLine", "maximum", "shownRatio"});
}

// Short of room, the lines are served in turn: those before whole, the one the room runs out in
// cut after a whole word, those after it with no room; a line of its own has the bar alone.
void TestWindowStatus::linesInTurn()
{
    // Tested apart from a window, so that the width can be set to the pixel from the font's own
    // measures.
    StatusLines lines;
    StatusLine *parts[3] = {new StatusLine, new StatusLine, new StatusLine};
    const QString texts[3] = {QStringLiteral("Doubts: X gap, point counts"), QStringLiteral("ratio 375.7 at point 72"),
                              QStringLiteral("Paired by X")};
    for (int i = 0; i < 3; ++i) {
        // The order of adding is the order in which the lines are given room.
        lines.add(parts[i]);
        parts[i]->setText({texts[i], texts[i], StatusText::Level::None});
    }
    auto *own = new StatusLine;
    lines.add(own, true);
    // Hidden before the first layout, since a line of its own would take the whole width from the
    // three others.
    own->hide();
    const QFontMetrics metrics(parts[0]->font());
    // Half the font's height, the same space the layout leaves between two lines. With a height of
    // 16 it is 8; if the layout left more, the second line would lose another word.
    const int gap = metrics.height() / 2;
    // Room for the first, its gap and the second's "ratio 375.7 at" and an ellipsis.
    const int cut = metrics.horizontalAdvance(QStringLiteral("ratio 375.7 at\u2026"));
    lines.resize(metrics.horizontalAdvance(texts[0]) + gap + cut, metrics.height());
    lines.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lines));
    QCOMPARE(parts[0]->shownText(), texts[0]);
    QCOMPARE(parts[1]->shownText(), QStringLiteral("ratio 375.7 at\u2026"));
    // The first two lines use up the width exactly, so nothing remains for the third.
    QCOMPARE(parts[2]->width(), 0);
    QVERIFY(parts[1]->geometry().left() > parts[0]->geometry().right());

    own->setText({QStringLiteral("X 1, Y 2"), QString(), StatusText::Level::None});
    own->show();
    // Checked straight after show(), with no wait for events, so the lines have to be laid out
    // within the call. The same holds for hide() below, after which the first line must have its
    // whole text back.
    QCOMPARE(own->geometry(), QRect(0, 0, lines.width(), lines.height()));
    for (StatusLine *part : parts)
        QCOMPARE(part->width(), 0);
    own->hide();
    QCOMPARE(parts[0]->shownText(), texts[0]);
}

void TestWindowStatus::wordElided_data()
{
    QTest::addColumn<QString>("text");
    // Giving the room as text rather than in pixels keeps the rows independent of the font the
    // test runs with.
    QTest::addColumn<QString>("room"); // the width of this text with an ellipsis, one pixel less where it ends in "-"
    QTest::addColumn<QString>("shown");

    const QString doubts = QStringLiteral("Doubts: X gap, point counts, small denominator");
    QTest::newRow("fits") << doubts << doubts << doubts;
    // The room ends exactly after "point" and its ellipsis, so the word stays. The next row takes
    // one pixel away, and the cut falls back to "gap,".
    QTest::newRow("after a whole word") << doubts << "Doubts: X gap, point" << "Doubts: X gap, point\u2026";
    QTest::newRow("short of a word by a pixel") << doubts << "Doubts: X gap, point-" << "Doubts: X gap,\u2026";
    // Not even "Doubts:" fits, and a word is not cut inside, so the ellipsis stands alone.
    QTest::newRow("no word fits") << doubts << "Dou" << "\u2026";
    // Japanese has no spaces between words, so the cut may fall between two characters, here after
    // 数値 in the middle of 数値でない欄.
    QTest::newRow("Japanese, between characters") << QStringLiteral("疑問: X のずれ、数値でない欄") << "疑問: X のずれ、数値"
                                                  << "疑問: X のずれ、数値\u2026";
}

// A line short of room keeps the words that fit whole, up to a place where a line may break, and
// an ellipsis after them.
void TestWindowStatus::wordElided()
{
    QFETCH(QString, text);
    QFETCH(QString, room);
    QFETCH(QString, shown);
    const QFontMetrics metrics(QApplication::font());
    // A "-" at the end is a mark and not part of the text: it is dropped before measuring and one
    // pixel is taken off. Where the room equals the whole text no ellipsis is added, because none
    // will be drawn.
    const bool less = room.endsWith(QLatin1Char('-'));
    const QString measured = (less ? room.chopped(1) : room) + (room == text ? QString() : QStringLiteral("\u2026"));
    const int width = metrics.horizontalAdvance(measured) - (less ? 1 : 0);
    QCOMPARE(StatusLine::wordElided(text, metrics, width), shown);
}

void TestWindowStatus::maximum_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QString>("brief");
    QTest::addColumn<QString>("ratio"); // in full, as MaxP's tooltip gives it

    // 40/5 = 8 at the fourth point, which the text calls point 3 because it counts from 0. The
    // short text pads the ratio to four digits, and the full one gives it as plain 8.
    QTest::newRow("a whole ratio") << QStringList{"low.dat", "high.dat"} << QList<int>{0, 1, 0, 1}
                                   << "ratio 8.000 at point 3" << "8";
    // The same ratio in both forms: 375.6810198984144 in full, rounded to 375.7 in the status bar.
    QTest::newRow("the real Cu pair") << QStringList{data + "cu_metal_10K.xdi", data + "cu_metal_rt.xdi"}
                                      << QList<int>{0, 1, 0, 3} << "ratio 375.7 at point 72" << "375.6810198984144";
}

// Once both scans are loaded the status bar gives the largest ratio, and MaxP's tooltip the ratio
// to its last digit, as marlovex-ratio --json does; before, neither says anything.
void TestWindowStatus::maximum()
{
    QFETCH(QStringList, files);
    QFETCH(QList<int>, columns);
    QFETCH(QString, brief);
    QFETCH(QString, ratio);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto *line = window.statusBar()->findChild<StatusLine *>(QStringLiteral("maximum"));
    auto *maxP = window.panel()->findChild<QLabel *>(QStringLiteral("MaxP"));
    // Kept from before the load, so that the last check can show that the ratio is added below the
    // original tooltip and replaces none of it.
    const QString tip = maxP->toolTip();
    QVERIFY(!line->isVisible());
    PanelDriver(*window.panel()).setColumns(columns);
    QStringList paths;
    for (const QString &file : files)
        paths << (file.startsWith(QLatin1Char('/')) ? file : path(file));
    window.loadFiles(paths);
    // No repaint is forced here; the waiting handles events, and the window's own painting finds
    // the maximum.
    QTRY_VERIFY(line->isVisible());
    QCOMPARE(line->text().brief, brief);
    QVERIFY2(line->text().full.contains(ratio), qPrintable(line->text().full));
    QCOMPARE(maxP->toolTip(), tip + QStringLiteral("\nThe largest ratio: ") + ratio);
}

// The rows meet the edges of the format. 1234.6 still fits four digits and gives 1235 without a
// trailing point, while 12345.6 and 1e-5 go over to an exponent. Zero is a case of its own,
// written "0" and not "0.000".
void TestWindowStatus::fourDigits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("trailing zero kept") << 67.70056908461959 << "67.70";
    QTest::newRow("near a whole number") << 2.0001696303498635 << "2.000";
    QTest::newRow("hundreds") << 375.6810198984144 << "375.7";
    QTest::newRow("thousands") << 1234.6 << "1235";
    QTest::newRow("large") << 12345.6 << "1.235e+04";
    QTest::newRow("a half") << 0.5 << "0.5000";
    QTest::newRow("negative") << -3.0 << "-3.000";
    QTest::newRow("small") << 1e-5 << "1.000e-05";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("no number") << qQNaN() << "nan";
}

// The status bar's ratio: four significant digits, trailing zeros kept.
void TestWindowStatus::fourDigits()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(StatusTexts::fourDigits(value), text);
}

// NaN in the value column stands for no bound. Empty text and refused text both give none, so the
// taken column tells them apart: empty input is accepted and means that no minimum is set.
void TestWindowStatus::minDenominatorDialog_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<double>("value"); // NaN: none
    QTest::addColumn<bool>("percent");
    QTest::newRow("a percentage") << "5%" << true << 5.0 << true;
    QTest::newRow("a value") << "0.5" << true << 0.5 << false;
    QTest::newRow("empty: none") << "" << true << qQNaN() << false;
    QTest::newRow("negative") << "-1" << false << qQNaN() << false;
    QTest::newRow("no number") << "five" << false << qQNaN() << false;
}

// View > Minimum denominator takes what --min-denominator takes, and OK waits for it.
void TestWindowStatus::minDenominatorDialog()
{
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QFETCH(double, value);
    QFETCH(bool, percent);
    // Starts with a bound already set, to see that the field shows it the way it is typed, percent
    // sign included.
    MinDenominatorDialog dialog(nullptr, MinDenominator::parse(QStringLiteral("1%")));
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("minDenominator"));
    QCOMPARE(field->text(), QStringLiteral("1%"));
    field->setText(text);
    // The OK button and the problem text are checked against one flag: text that is taken enables
    // OK and leaves the problem empty, and refused text does the opposite.
    QCOMPARE(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled(), taken);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("problem"))->text().isEmpty(), taken);
    const std::optional<MinDenominator> bound = dialog.bound();
    // Asked of the open dialog, without pressing OK, so the bound follows the text in the field.
    QCOMPARE(bound.has_value(), !std::isnan(value));
    if (bound) {
        // The number is kept as typed: "5%" gives 5 with the percent flag set, not 0.05.
        QCOMPARE(bound->value, value);
        QCOMPARE(bound->percent, percent);
    }
}

MARLOVEX_TEST_MAIN(TestWindowStatus)
#include "tst_windowstatus.moc"
