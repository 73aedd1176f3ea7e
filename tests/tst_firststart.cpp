/*
 * Checks what a user meets in a newly built panel: tooltips and starting values, the button texts
 * of its file dialog, and the application's icon. The two text tests are driven by rows of
 * expected strings, and each row builds its own panel, so no widget state passes from one row to
 * the next. Where Japanese is expected, the catalogue object is created before the panel and
 * outlives it.
 */
#include "support/TestMain.h"
#include "app/ApplicationIcon.h"
#include "app/QtCatalogue.h"
#include "scan/panel/ScanBase.h"
#include "support/JapaneseCatalogue.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

// The button of the panel's low-energy dialog for the given role, once the dialog has built its
// own widgets (on the offscreen platform it is Qt's widget dialog, never a native one).
QString dialogButton(ScanBase &panel, QDialogButtonBox::StandardButton which)
{
    QFileDialog *dialog = panel.fileDialog(0);
    dialog->show();
    // The search goes by type, so it relies on no object name inside Qt's dialog. A missing box or
    // button gives the placeholder text, and the caller's comparison then fails with a readable
    // value instead of a null dereference.
    auto *box = dialog->findChild<QDialogButtonBox *>();
    QPushButton *button = box ? box->button(which) : nullptr;
    const QString text = button ? button->text() : QStringLiteral("(no button)");
    dialog->hide();
    return text;
}

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolTips_data();
    void toolTips();
    void dialogButtons_data();
    void dialogButtons();
    void windowIcon();
};

// QtTest calls this once before the first test function, so the attribute is set before any panel
// here makes a dialog.
void TestFirstStart::initTestCase()
{
    // A dialog shown on the offscreen platform must not pick up a native one from the desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void TestFirstStart::toolTips_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("japanese");

    // The leading line feed puts this sentence on a second line of the tooltip. Only the four
    // column choosers carry it; the three result rows expect a single line.
    const QString readAtLoad = QStringLiteral("\nRead when the file is loaded: choose it before Load.");
    const QString readAtLoadJa = QStringLiteral("\nファイルを読み込むときに使われます。読込の前に選んでください。");
    QTest::newRow("Col11") << "Col11" << "X column of the low-energy scan, counted from 0." + readAtLoad
                           << "低エネルギースキャンの X の列（0 から数えます）。" + readAtLoadJa;
    QTest::newRow("Col12") << "Col12" << "Y column of the low-energy scan, counted from 0." + readAtLoad
                           << "低エネルギースキャンの Y の列（0 から数えます）。" + readAtLoadJa;
    QTest::newRow("Col21") << "Col21" << "X column of the high-energy scan, counted from 0." + readAtLoad
                           << "高エネルギースキャンの X の列（0 から数えます）。" + readAtLoadJa;
    QTest::newRow("Col22") << "Col22" << "Y column of the high-energy scan, counted from 0." + readAtLoad
                           << "高エネルギースキャンの Y の列（0 から数えます）。" + readAtLoadJa;
    QTest::newRow("MaxP") << "MaxP"
                          << "Index of the point where low-energy Y / high-energy Y is largest, counted from 0"
                          << "低エネルギーの Y ÷ 高エネルギーの Y が最大になる点の番号（0 から数えます）";
    QTest::newRow("MaxX1") << "MaxX1" << "X of the low-energy scan at the point of the largest ratio"
                           << "比が最大になる点での低エネルギースキャンの X";
    QTest::newRow("MaxX2") << "MaxX2" << "X of the high-energy scan at the point of the largest ratio"
                           << "比が最大になる点での高エネルギースキャンの X";
}

// Each chooser and result label explains itself in the window's language, and the texts the form
// specifies are the same as without tooltips.
void TestFirstStart::toolTips()
{
    QFETCH(QString, widget);
    QFETCH(QString, english);
    QFETCH(QString, japanese);

    {
        ScanBase panel(nullptr);
        QWidget *w = panel.findChild<QWidget *>(widget);
        QVERIFY(w);
        QCOMPARE(w->toolTip(), english);
        // qobject_cast gives null for another type, so the starting text is checked on labels
        // alone and the range 0 to 99 on spin boxes alone.
        if (auto *label = qobject_cast<QLabel *>(w))
            QCOMPARE(label->text(), QStringLiteral("0"));
        if (auto *box = qobject_cast<QSpinBox *>(w)) {
            QCOMPARE(box->minimum(), 0);
            QCOMPARE(box->maximum(), 99);
        }
    }
    // The English panel's scope has closed by now, and the second panel is built only once the
    // catalogue exists. Being declared first, the catalogue is also destroyed last.
    JapaneseCatalogue catalogue(false);
    ScanBase panel(nullptr);
    QCOMPARE(panel.findChild<QWidget *>(widget)->toolTip(), japanese);
}

void TestFirstStart::dialogButtons_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("cancel");

    // The ampersand marks the shortcut letter and is part of what text() returns, so it belongs in
    // the expected string.
    QTest::newRow("English") << false << "&Open" << "Cancel";
    QTest::newRow("Japanese") << true << "開く(&O)" << "キャンセル";
}

// With the Japanese switch on, Qt's own texts in the file dialogs are Japanese too.
void TestFirstStart::dialogButtons()
{
    QFETCH(bool, japanese);
    QFETCH(QString, open);
    QFETCH(QString, cancel);

    const QString qtFile = qtTranslationsFolder() + QLatin1Char('/')
                           + QLatin1String(qtCatalogueName) + QLatin1String(".qm");
    // Only the Japanese row depends on this file. Skipping ends that row alone, and the English
    // one is still compared.
    if (japanese && !QFile::exists(qtFile))
        QSKIP(qPrintable(qtFile + QStringLiteral(" is not installed (Debian: qttranslations5-l10n or qt6-translations-l10n)")));

    // Held outside the condition so that the catalogue lasts until both buttons have been read; it
    // stays null for the English row.
    std::unique_ptr<JapaneseCatalogue> catalogue;
    if (japanese)
        catalogue = std::make_unique<JapaneseCatalogue>(true);
    ScanBase panel(nullptr);
    QCOMPARE(dialogButton(panel, QDialogButtonBox::Open), open);
    QCOMPARE(dialogButton(panel, QDialogButtonBox::Cancel), cancel);
}

void TestFirstStart::windowIcon()
{
    const QIcon icon = applicationIcon();
    QVERIFY(!icon.isNull());
    // The comparison covers order as well as content, so a size added, dropped or moved fails. The
    // outer parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(icon.availableSizes(),
             (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    // QIcon may return a smaller pixmap than the one asked for, so equality shows that 48 by 48 is
    // really supplied.
    QCOMPARE(icon.pixmap(48, 48).size(), QSize(48, 48));
}

MARLOVEX_TEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
