#include "support/TestMain.h"
#include "plot/ChCoord.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int FitFlags = Qt::AlignLeft | Qt::AlignVCenter; // 129
const QString Label = QStringLiteral("Fitted label");

QFont tenPointFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

QImage blankImage()
{
    QImage image(320, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The text's extent as a painter holding font lays it out for the fit rule; its size does not
// depend on where the probe lies.
QSizeF measuredExtent(const QFont &font, const QString &text)
{
    QImage image = blankImage();
    QPainter painter(&image);
    painter.setFont(font);
    return painter.boundingRect(QRectF(0, 0, 1000, 1000), FitFlags, text).size();
}

// What drawing each text at font into rect, moved by step after each, looks like.
QImage reference(const QFont &font, QRectF rect, int flags, const QStringList &texts,
                 QPointF step = QPointF())
{
    QImage image = blankImage();
    QPainter painter(&image);
    painter.setFont(font);
    for (const QString &text : texts) {
        painter.drawText(rect, flags, text);
        rect.translate(step);
    }
    return image;
}

} // namespace

class TestDrawingAids : public QObject
{
    Q_OBJECT

private slots:
    void tickStep_data();
    void tickStep();
    void fitRule_data();
    void fitRule();
    void fitMeasuresWithPaintersFont();
    void labelRow_data();
    void labelRow();
    void legendBox_data();
    void legendBox();
    void legendBoxAtIntLimits_data();
    void legendBoxAtIntLimits();
    void labelCollisions_data();
    void labelCollisions();
};

// NaN in both expected columns marks a refused call.
void TestDrawingAids::tickStep_data()
{
    QTest::addColumn<double>("count");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("step");

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double big = std::numeric_limits<double>::max();

    QTest::newRow("equal ends") << 3.0 << 5.0 << 5.0 << 5.0 << 1.0;
    QTest::newRow("equal ends, count 0") << 0.0 << 5.0 << 5.0 << 5.0 << 1.0;
    QTest::newRow("0..100") << 10.0 << 0.0 << 100.0 << 10.0 << 10.0;
    QTest::newRow("100..0") << 10.0 << 100.0 << 0.0 << 10.0 << 10.0;
    QTest::newRow("raw 2.5 takes 1") << 4.0 << 0.0 << 10.0 << 1.0 << 1.0;
    QTest::newRow("raw 7.5 takes 5") << 4.0 << 0.0 << 30.0 << 5.0 << 5.0;
    QTest::newRow("raw 7.6 takes 10") << 4.0 << 0.0 << 30.4 << 10.0 << 10.0;
    QTest::newRow("raw 10 scales down") << 10.0 << 0.0 << 100.0 << 10.0 << 10.0;
    QTest::newRow("0..1000") << 5.0 << 0.0 << 1000.0 << 100.0 << 100.0;
    QTest::newRow("0..1") << 10.0 << 0.0 << 1.0 << 0.1 << 0.1;
    QTest::newRow("raw 0.375") << 8.0 << 0.0 << 3.0 << 0.5 << 0.5;
    QTest::newRow("-25..25") << 10.0 << -25.0 << 25.0 << -20.0 << 5.0;
    QTest::newRow("-23..27 passes -20 over") << 10.0 << -23.0 << 27.0 << -15.0 << 5.0;
    QTest::newRow("-1.5..8.5 passes -1 over") << 10.0 << -1.5 << 8.5 << 0.0 << 1.0;
    QTest::newRow("-0.5..9.5") << 10.0 << -0.5 << 9.5 << 0.0 << 1.0;
    QTest::newRow("largest index") << 1.0 << 2147483646.0 << 2147483647.0 << 2147483647.0 << 1.0;
    QTest::newRow("smallest index") << 1.0 << -2147483649.0 << -2147483648.0 << -2147483648.0 << 1.0;

    QTest::newRow("count 0") << 0.0 << 0.0 << 10.0 << nan << nan;
    QTest::newRow("count negative") << -10.0 << 0.0 << 10.0 << nan << nan;
    QTest::newRow("count NaN") << nan << 0.0 << 10.0 << nan << nan;
    QTest::newRow("count infinite") << inf << 0.0 << 10.0 << nan << nan;
    QTest::newRow("end infinite") << 10.0 << 0.0 << inf << nan << nan;
    QTest::newRow("end NaN") << 10.0 << nan << 10.0 << nan << nan;
    QTest::newRow("equal infinite ends") << 10.0 << inf << inf << nan << nan;
    QTest::newRow("difference overflows") << 10.0 << -big << big << nan << nan;
    QTest::newRow("raw step overflows") << 1e-10 << 0.0 << 1e300 << nan << nan;
    QTest::newRow("raw step vanishes") << 1e300 << 0.0 << 1e-300 << nan << nan;
    QTest::newRow("index above 32 bits") << 1.0 << 2147483647.0 << 2147483648.0 << nan << nan;
    QTest::newRow("index below 32 bits") << 1.0 << -2147483650.0 << -2147483649.0 << nan << nan;
    // Step 1e308 and index 2: the first tick, 2e308, is beyond the largest real.
    QTest::newRow("first tick overflows") << 1.0 << 1e308 << big << nan << nan;
}

void TestDrawingAids::tickStep()
{
    QFETCH(double, count);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, first);
    QFETCH(double, step);

    const ChCoord c;
    double gotFirst = -7;
    double gotStep = -7;
    c.tickStep(count, a, b, gotFirst, gotStep);
    if (std::isnan(step)) {
        QVERIFY2(std::isnan(gotFirst), qPrintable(QString::number(gotFirst)));
        QVERIFY2(std::isnan(gotStep), qPrintable(QString::number(gotStep)));
    } else {
        QCOMPARE(gotStep, step);
        QCOMPARE(gotFirst, first);
    }
}

// The rectangle is given in multiples of the label's measured extent, so the expected scale does
// not depend on the fonts installed. fit other than 1 draws at the font's own 10 points.
void TestDrawingAids::fitRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fit");
    QTest::addColumn<double>("wFactor");
    QTest::addColumn<double>("hFactor");
    QTest::addColumn<double>("scale");

    QTest::newRow("too wide: 5 pt") << Label << 1 << 0.5 << 1.0 << 2.0;
    QTest::newRow("small text enlarged: 20 pt") << Label << 1 << 2.0 << 4.0 << 0.5;
    QTest::newRow("6.67 pt drawn at 6") << Label << 1 << 4.0 << 2.0 / 3 << 1.5;
    QTest::newRow("fit 0 keeps size") << Label << 0 << 0.5 << 1.0 << 2.0;
    QTest::newRow("fit 2 keeps size") << Label << 2 << 2.0 << 4.0 << 0.5;
    QTest::newRow("width 0 never enlarges") << Label << 1 << 0.0 << 2.0 << 1.0;
    QTest::newRow("width 0, too high") << Label << 1 << 0.0 << 0.5 << 2.0;
    QTest::newRow("height 0 never enlarges") << Label << 1 << 2.0 << 0.0 << 1.0;
    QTest::newRow("height 0, too wide") << Label << 1 << 0.5 << 0.0 << 2.0;
    QTest::newRow("0 x 0") << Label << 1 << 0.0 << 0.0 << 1.0;
    QTest::newRow("empty extent") << QString() << 1 << 1.0 << 1.0 << 1.0;
}

void TestDrawingAids::fitRule()
{
    QFETCH(QString, text);
    QFETCH(int, fit);
    QFETCH(double, wFactor);
    QFETCH(double, hFactor);
    QFETCH(double, scale);

    const QFont font = tenPointFont();
    const QSizeF extent = measuredExtent(font, Label);
    const QRectF rect(20, 30, extent.width() * wFactor, extent.height() * hFactor);
    QFont drawnFont = font;
    drawnFont.setPointSize(fit == 1 ? int(10 / scale) : 10);

    const ChCoord c;
    QImage image = blankImage();
    QPainter painter(&image);
    painter.setFont(font);

    QCOMPARE(c.fittedPointSize(&painter, rect, font, FitFlags, text), 10 / scale);
    // Fonts are compared by their description: the copy a painter keeps of a font with a family
    // never compares equal to the original.
    QCOMPARE(painter.font().toString(), font.toString());

    painter.setFont(drawnFont);
    const QRectF expectedTaken = painter.boundingRect(rect, FitFlags, text);
    painter.setFont(font);
    QCOMPARE(c.fittedTextRect(&painter, rect, font, FitFlags, fit, text), expectedTaken);
    QCOMPARE(painter.font().toString(), font.toString());

    // The returned extent is the one measured in the probe below rect.
    const QRectF probe(rect.x(), rect.y() + rect.height(), 1000, 1000);
    QCOMPARE(c.drawFittedText(&painter, rect, font, FitFlags, fit, text),
             painter.boundingRect(probe, FitFlags, text));
    QCOMPARE(painter.font().toString(), font.toString());
    painter.end();
    QCOMPARE(image, reference(drawnFont, rect, FitFlags, {text}));
}

// The measurement uses whatever font the painter holds on entry; afterwards the painter holds
// the given font at its exact entry size, here a fractional one.
void TestDrawingAids::fitMeasuresWithPaintersFont()
{
    QFont font = tenPointFont();
    font.setPointSizeF(10.5);
    QFont held = font;
    held.setPointSize(20);
    held.setBold(true);
    const QSizeF heldExtent = measuredExtent(held, Label);
    // Fits the label exactly as the held font lays it out: scale 1, drawn at 10 points.
    const QRectF rect(10, 20, heldExtent.width(), heldExtent.height());
    QFont drawnFont = font;
    drawnFont.setPointSize(10);

    const ChCoord c;
    QImage image = blankImage();
    QPainter painter(&image);

    painter.setFont(held);
    QCOMPARE(c.fittedPointSize(&painter, rect, font, FitFlags, Label), 10.5);
    QCOMPARE(painter.font().toString(), held.toString());

    QCOMPARE(c.fittedTextRect(&painter, rect, font, FitFlags, 1, Label).size(),
             measuredExtent(drawnFont, Label));
    QCOMPARE(painter.font().toString(), font.toString());

    painter.setFont(held);
    QCOMPARE(c.drawFittedText(&painter, rect, font, FitFlags, 1, Label).size(), heldExtent);
    QCOMPARE(painter.font().toString(), font.toString());
    painter.end();
    QCOMPARE(image, reference(drawnFont, rect, FitFlags, {Label}));
}

void TestDrawingAids::labelRow_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("flags");

    QTest::newRow("no text") << QStringList() << FitFlags;
    QTest::newRow("two texts of different sizes")
        << QStringList{QStringLiteral("A rather long label"), QStringLiteral("Short")} << FitFlags;
    // Wider than the 1000-pixel probe: wrapped, it would fit at a smaller size than on one line.
    const QString wide = QStringLiteral("word ").repeated(80).trimmed();
    QTest::newRow("word wrap flag") << QStringList{wide, QStringLiteral("Short")}
                                    << (FitFlags | Qt::TextWordWrap);
}

void TestDrawingAids::labelRow()
{
    QFETCH(QStringList, texts);
    QFETCH(int, flags);

    const QFont entryFont = tenPointFont();
    // Sized so that the first text fits at 10 / 1.03 = 9.7 points and the second, limited by
    // the height, at 10 / 0.5 = 20 points, both measured on one line.
    const QSizeF firstExtent = measuredExtent(entryFont, texts.value(0, Label));
    const QRectF start(10, 20, firstExtent.width() / 1.03, firstExtent.height() * 2);
    const QPointF step(30, 25);

    double common = 100000;
    for (const QString &text : texts) {
        const QSizeF e = measuredExtent(entryFont, text);
        common = std::min(common, 10 / std::max(e.width() / start.width(), e.height() / start.height()));
    }
    QFont drawnFont = entryFont;
    drawnFont.setPointSize(int(common));
    if (!texts.isEmpty())
        QCOMPARE(drawnFont.pointSize(), 9);

    const ChCoord c;
    QImage image = blankImage();
    QPainter painter(&image);
    painter.setFont(entryFont);
    QRectF rect = start;
    QFont font = entryFont;
    c.drawLabelRow(&painter, rect, step.x(), step.y(), font, flags, texts);

    QCOMPARE(font.pointSize(), int(common));
    QCOMPARE(rect, start.translated(step * texts.size()));
    QCOMPARE(painter.font().toString(), (texts.isEmpty() ? entryFont : drawnFont).toString());
    painter.end();
    QCOMPARE(image, reference(drawnFont, start, flags, texts, step));
}

void TestDrawingAids::legendBox_data()
{
    QTest::addColumn<bool>("on");

    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

// Anchor (100, 50): the box fills columns 105..118 and rows 31..44; the aliased outline lies on
// columns 105 and 119 and rows 31 and 45; the label goes into (124, 33, 80, 11).
void TestDrawingAids::legendBox()
{
    QFETCH(bool, on);

    ChCoord c;
    c.textColor = QColor(200, 0, 0);
    const QString text = QStringLiteral("Legend entry");

    QImage image = blankImage();
    QPainter painter(&image);
    painter.setFont(tenPointFont());
    c.drawLegendBox(&painter, on, text, 100, 80, 50);
    QCOMPARE(painter.pen(), QPen(c.textColor));
    QCOMPARE(painter.font().toString(), QFont().toString());
    painter.end();

    const QRgb fill = (on ? c.boxOnColor : c.boxOffColor).rgb();
    const QRgb line = c.boxLineColor.rgb();
    const QRgb white = QColor(Qt::white).rgb();
    for (int y = 30; y <= 46; ++y) {
        for (int x = 104; x <= 120; ++x) {
            const bool outside = x == 104 || x == 120 || y == 30 || y == 46;
            const bool outline = x == 105 || x == 119 || y == 31 || y == 45;
            const QRgb expected = outside ? white : outline ? line : fill;
            QVERIFY2(image.pixel(x, y) == expected, qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }

    // The label as drawFittedText draws it from a painter holding the same font, with the
    // default font, in the text colour.
    QImage label = blankImage();
    QPainter labelPainter(&label);
    labelPainter.setFont(tenPointFont());
    labelPainter.setPen(c.textColor);
    c.drawFittedText(&labelPainter, QRectF(124, 33, 80, 11), QFont(), FitFlags, 1, text);
    labelPainter.end();
    const QRect labelArea(121, 0, image.width() - 121, image.height());
    QVERIFY(label.copy(labelArea) != blankImage().copy(labelArea));
    QCOMPARE(image.copy(labelArea), label.copy(labelArea));
}

void TestDrawingAids::legendBoxAtIntLimits_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    QTest::newRow("largest anchor") << most << most;
    QTest::newRow("smallest anchor") << least << least;
    QTest::newRow("box just fits") << most - 19 << least + 19;
    QTest::newRow("box one past") << most - 18 << least + 18;
}

// Anchors whose box corners lie at or beyond the ends of int: nothing overflows (the sanitizer
// build checks), nothing lands on the image, and the painter ends as after any legend box.
void TestDrawingAids::legendBoxAtIntLimits()
{
    QFETCH(int, x);
    QFETCH(int, y);

    ChCoord c;
    QImage image = blankImage();
    QPainter painter(&image);
    c.drawLegendBox(&painter, true, QStringLiteral("Legend entry"), x, 80, y);
    QCOMPARE(painter.pen(), QPen(c.textColor));
    QCOMPARE(painter.font().toString(), QFont().toString());
    painter.end();
    QCOMPARE(image, blankImage());
}

void TestDrawingAids::labelCollisions_data()
{
    QTest::addColumn<QVector<QRectF>>("taken");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("overlaps");

    const QVector<QRectF> two{QRectF(0, 0, 10, 10), QRectF(100, 100, 10, 10)};
    QTest::newRow("empty list") << QVector<QRectF>() << QRectF(0, 0, 10, 10) << false;
    QTest::newRow("overlaps first") << two << QRectF(5, 5, 10, 10) << true;
    QTest::newRow("overlaps last") << two << QRectF(105, 95, 10, 10) << true;
    QTest::newRow("touches") << two << QRectF(10, 0, 10, 10) << false;
    QTest::newRow("no width") << two << QRectF(2, 2, 0, 5) << false;
    QTest::newRow("apart") << two << QRectF(50, 50, 10, 10) << false;
}

void TestDrawingAids::labelCollisions()
{
    QFETCH(QVector<QRectF>, taken);
    QFETCH(QRectF, rect);
    QFETCH(bool, overlaps);

    ChCoord c;
    for (const QRectF &r : taken)
        c.addLabelRect(r);
    QCOMPARE(c.overlapsLabel(rect), overlaps);

    // Adding never checks: the same rectangle twice gives two entries.
    c.addLabelRect(rect);
    c.addLabelRect(rect);
    QCOMPARE(c.labelRects, taken + QVector<QRectF>({rect, rect}));
}

MARLOVEX_TEST_MAIN(TestDrawingAids)
#include "tst_drawingaids.moc"
