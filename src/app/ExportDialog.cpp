/*
 * Lets the user set up a figure of a panel's scans, previews it, and on export emits the chosen
 * path and options through exportTo. Edits in the fields lead to changed(), which updates the size
 * text, the problem text and the Export button, then starts a timer that ends in drawPreview().
 * options() turns the widgets into FigureOptions and fill() goes the other way; problem() checks
 * the result for the button, the preview and the file chooser alike. The flag presetting marks
 * changes the code makes itself, so that they don't count as the user leaving a preset. Settings
 * pass from one dialog to the next through kept(), which done() writes and startingOptions() and
 * fill() read.
 */
#include "app/ExportDialog.h"

#include "app/FigureExport.h"
#include "plot/figure/DecoratedPlot.h"
#include "plot/figure/FigureFormat.h"
#include "plot/view/ScanView.h"
#include "scan/panel/ScanBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// What the last dialog was left with, for every later one until the program ends.
struct Kept
{
    // Decoration is switched on in the initializer, so a fresh Kept() in restoreDefaults() has it
    // too.
    FigureOptions options = [] {
        FigureOptions o;
        o.decorate = true;
        return o;
    }();
    // An index into the preset combo box, where 0 is Custom. The unit is kept beside it because
    // FigureOptions holds its size in pixels only.
    int preset = 0;
    bool inches = false;
};

// Returns a reference to the one shared object, so callers change it by assigning to the result.
Kept &kept()
{
    static Kept last;
    return last;
}

// A preset's size: in inches at its resolution, or in pixels.
struct PresetSize
{
    bool inches;
    double width;
    double height;
    int dpi;
};

// A journal column is 3.5 in wide and two are 7 in, at 300 DPI; a slide is 16:9, whose 1920 x 1080
// pixels at 192 DPI keep the text readable across a room. Each figure is 4:3 but the slide's.
PresetSize presetSize(ExportDialog::Preset preset, QSize viewSize)
{
    // Sizes in inches become pixels only in pixelSize() and changed(): 3.5 x 2.625 in at 300 DPI
    // is 1050 x 787.5, which rounds to 1050 x 788.
    switch (preset) {
    case ExportDialog::Preset::OneColumn:
        return {true, 3.5, 2.625, 300};
    case ExportDialog::Preset::TwoColumns:
        return {true, 7.0, 5.25, 300};
    case ExportDialog::Preset::Slide:
        return {false, 1920, 1080, 192};
    case ExportDialog::Preset::ViewSize:
        return {false, double(viewSize.width()), double(viewSize.height()), FigureSettings::defaultDpi};
    case ExportDialog::Preset::Custom:
        break;
    }
    // Custom has no size of its own and gets the default figure's; the callers here ask only for
    // the other presets.
    return {false, 800, 600, FigureSettings::defaultDpi};
}

// The largest figure the preview is drawn of: beyond it the image alone would take much memory.
constexpr qint64 largestPreview = 16 * 1024 * 1024;
const QSize previewSize(420, 315);

// An empty field is no value: the figure takes its own.
std::optional<QString> given(const QLineEdit *field)
{
    // Only a field with no characters at all counts as empty: a single space is a value, and
    // replaces the figure's own text with a blank one.
    return field->text().isEmpty() ? std::nullopt : std::optional<QString>(field->text());
}

} // namespace

// Builds all widgets first, then fills them, since fill() sets fields on all three pages and the
// changes it causes need the Export button and the timer.
ExportDialog::ExportDialog(QWidget *parent, const ScanBase &panel)
    : QDialog(parent)
    , panel(panel)
{
    setObjectName(QStringLiteral("exportDialog"));
    setWindowTitle(tr("Export figure"));
    auto *columns = new QHBoxLayout;
    // A page each, so that the dialog fits a small screen beside its preview.
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // Adds an empty tab and returns its form, which the matching build method then fills with
    // rows.
    const auto page = [pages](const QString &name) {
        auto *widget = new QWidget(pages);
        auto *form = new QFormLayout(widget);
        pages->addTab(widget, name);
        return form;
    };
    buildSize(page(tr("Size")));
    buildTexts(page(tr("Texts")));
    buildLook(page(tr("Look and ranges")));
    columns->addWidget(pages, 1);

    auto *shown = new QVBoxLayout;
    previewLabel = new QLabel(this);
    previewLabel->setObjectName(QStringLiteral("preview"));
    // A fixed size keeps the dialog from resizing as the label goes from a picture to a message
    // and back.
    previewLabel->setFixedSize(previewSize);
    previewLabel->setAlignment(Qt::AlignCenter);
    previewLabel->setFrameShape(QFrame::StyledPanel);
    previewLabel->setToolTip(tr("The figure as the file will show it, scaled to fit"));
    shown->addWidget(previewLabel);
    problemLabel = new QLabel(this);
    problemLabel->setObjectName(QStringLiteral("problem"));
    // Wrapping within the preview's width keeps a long problem text from widening the dialog.
    problemLabel->setWordWrap(true);
    problemLabel->setMaximumWidth(previewSize.width());
    shown->addWidget(problemLabel);
    shown->addStretch(1);
    columns->addLayout(shown);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::RestoreDefaults | QDialogButtonBox::Cancel, this);
    QPushButton *defaults = buttons->button(QDialogButtonBox::RestoreDefaults);
    defaults->setObjectName(QStringLiteral("defaults"));
    defaults->setToolTip(tr("The figure marlovex-ratio --plot FILE --decorate makes: 800 x 600 pixels at 96 DPI, "
                            "the texts from the headers"));
    connect(defaults, &QPushButton::clicked, this, [this] { restoreDefaults(); });
    // The accept role places the button and makes the box emit accepted(), which is connected to
    // nothing here. A click therefore leaves the dialog open, and cancelling the file chooser
    // returns to it with the fields intact.
    exportButton = buttons->addButton(tr("Export..."), QDialogButtonBox::AcceptRole);
    exportButton->setObjectName(QStringLiteral("export"));
    exportButton->setToolTip(tr("Choose the file; its name's extension chooses the format, %1")
                                 .arg(FigureExport::formatNames()));
    // Export asks for the file first; the dialog closes once one is chosen.
    connect(exportButton, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    previewTimer = new QTimer(this);
    // Single shot with a restart on each change: a burst of edits less than 150 ms apart gives one
    // drawing, after the last of them.
    previewTimer->setSingleShot(true);
    previewTimer->setInterval(150);
    connect(previewTimer, &QTimer::timeout, this, [this] { drawPreview(); });

    // The texts the figure takes by itself, as hints in the empty fields.
    const FigureSettings own = FigureOptions().settings(panel.comparison());
    xLabel->setPlaceholderText(own.xTitle);
    yLabel->setPlaceholderText(own.yTitle);
    ratioLabel->setPlaceholderText(own.ratioTitle);
    lowName->setPlaceholderText(own.legend.low);
    highName->setPlaceholderText(own.legend.high);
    ratioName->setPlaceholderText(own.legend.ratio);

    // fill() emits change signals only for values that differ from what the widgets hold, so
    // changed() is called once more to bring the texts and the button up to date in any case. The
    // first preview is drawn at once instead of after the timer's delay.
    fill(startingOptions(*panel.view()));
    changed();
    drawPreview();
}

ExportDialog::~ExportDialog() = default;

void ExportDialog::buildSize(QFormLayout *form)
{
    preset = new QComboBox(this);
    preset->setObjectName(QStringLiteral("preset"));
    // The items must stand in the order of the Preset enumerators, because applyPreset() and
    // changed() cast the index to Preset.
    preset->addItems({tr("Custom"), tr("One journal column, 3.5 in at 300 DPI"),
                      tr("Two journal columns, 7 in at 300 DPI"), tr("Slide, 1920 x 1080 at 192 DPI"),
                      tr("The view's size")});
    form->addRow(tr("Preset:"), preset);
    unit = new QComboBox(this);
    unit->setObjectName(QStringLiteral("unit"));
    unit->addItems({tr("pixels"), tr("inches")});
    form->addRow(tr("Unit:"), unit);
    // Without keyboard tracking a typed number counts only when it is complete: typing 1200
    // doesn't pass through 1, 12 and 120, each of which would be taken as a size.
    for (QDoubleSpinBox **side : {&width, &height}) {
        *side = new QDoubleSpinBox(this);
        (*side)->setKeyboardTracking(false);
    }
    width->setObjectName(QStringLiteral("width"));
    height->setObjectName(QStringLiteral("height"));
    form->addRow(tr("Width:"), width);
    form->addRow(tr("Height:"), height);
    dpi = new QSpinBox(this);
    dpi->setObjectName(QStringLiteral("dpi"));
    dpi->setRange(FigureSettings::minimumDpi, FigureSettings::maximumDpi);
    dpi->setKeyboardTracking(false);
    dpi->setToolTip(tr("Text, ticks and lines keep their size in inches at any resolution"));
    form->addRow(tr("Resolution (DPI):"), dpi);
    sizeText = new QLabel(this);
    sizeText->setObjectName(QStringLiteral("sizeText"));
    form->addRow(QString(), sizeText);

    // activated comes only from the user's choice, not from setCurrentIndex(), so fill() and
    // changed() can move the combo box without applying a preset again.
    connect(preset, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { applyPreset(index); });
    connect(unit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyUnit(); });
    for (QDoubleSpinBox *side : {width, height})
        connect(side, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] { changed(); });
    // With pixels as the unit a new resolution keeps the pixel size and changes the inches; with
    // inches it is the other way round.
    connect(dpi, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { changed(); });
}

void ExportDialog::buildTexts(QFormLayout *form)
{
    // Takes the member pointer by reference, since it creates the widget as well as the row.
    const auto line = [this, form](QLineEdit *&field, const char *name, const QString &label) {
        field = new QLineEdit(this);
        field->setObjectName(QLatin1String(name));
        form->addRow(label, field);
        connect(field, &QLineEdit::textChanged, this, [this] { changed(); });
    };
    line(title, "title", tr("Title:"));
    line(xLabel, "xLabel", tr("X axis title:"));
    line(yLabel, "yLabel", tr("Y axis title:"));
    line(ratioLabel, "ratioLabel", tr("Ratio axis title:"));
    legend = new QComboBox(this);
    legend->setObjectName(QStringLiteral("legend"));
    // The index is cast straight to FigureSettings::LegendPlace in options() and back in fill(),
    // so the items must follow that enumeration's order.
    legend->addItems({tr("Above the plot where one row fits, else inside"), tr("Above the plot"),
                      tr("Inside the plot, where it hides the least"), tr("None")});
    form->addRow(tr("Legend:"), legend);
    connect(legend, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { changed(); });
    line(lowName, "lowName", tr("Low-energy scan's name:"));
    line(highName, "highName", tr("High-energy scan's name:"));
    line(ratioName, "ratioName", tr("Ratio's name:"));
    line(markerLabel, "markerLabel", tr("Maximum's label:"));
    markerLabel->setToolTip(tr("{x} stands for its X, {ratio} for the ratio, {index} for its index; empty: the "
                               "marker alone"));
    for (QLineEdit *field : {xLabel, yLabel, ratioLabel, lowName, highName, ratioName})
        field->setToolTip(tr("Empty: the text shown in grey, from the files and their headers"));
}

void ExportDialog::buildLook(QFormLayout *form)
{
    style = new QComboBox(this);
    style->setObjectName(QStringLiteral("style"));
    // Index 1 is grey and any other colour, in fill() and options() alike; a third style would
    // need both changed.
    style->addItems({tr("Colour: black, blue and red"), tr("Grey: solid, dashed and dotted")});
    form->addRow(tr("Curves:"), style);
    connect(style, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { changed(); });
    const auto points = [this, form](QDoubleSpinBox *&field, const char *name, const QString &label, double least,
                                     double most, double step) {
        field = new QDoubleSpinBox(this);
        field->setObjectName(QLatin1String(name));
        field->setRange(least, most);
        field->setDecimals(2);
        field->setSingleStep(step);
        field->setSuffix(tr(" pt"));
        field->setKeyboardTracking(false);
        form->addRow(label, field);
        connect(field, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] { changed(); });
    };
    points(fontSize, "fontSize", tr("Font size:"), FigureSettings::minimumFontSize, FigureSettings::maximumFontSize,
           0.5);
    points(lineWidth, "lineWidth", tr("Line width:"), FigureSettings::minimumLineWidth,
           FigureSettings::maximumLineWidth, 0.25);
    // In --tick-format's order: auto, then plain.
    tickFormat = new QComboBox(this);
    tickFormat->setObjectName(QStringLiteral("tickFormat"));
    tickFormat->addItems({tr("With a common factor where labels in full are long"), tr("Every value in full")});
    tickFormat->setToolTip(tr("A factor common to an axis's labels, a power of ten or an offset, is stated once at "
                              "the axis's end, as marlovex-ratio --tick-format auto writes it"));
    form->addRow(tr("Tick labels:"), tickFormat);
    connect(tickFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { changed(); });
    // The range fields take any text; nothing is rejected while typing. problem() judges the text
    // after each change, so a half-typed range only disables the export for the moment.
    const auto range = [this, form](QLineEdit *&field, const char *name, const QString &label) {
        field = new QLineEdit(this);
        field->setObjectName(QLatin1String(name));
        field->setPlaceholderText(tr("the data's"));
        field->setToolTip(tr("From:to, either end may be left out; empty: the data's range"));
        form->addRow(label, field);
        connect(field, &QLineEdit::textChanged, this, [this] { changed(); });
    };
    range(xLimits, "xLimits", tr("X range:"));
    range(yLimits, "yLimits", tr("Y range:"));
    range(ratioLimits, "ratioLimits", tr("Ratio range:"));
    logRatio = new QCheckBox(tr("Logarithmic ratio axis"), this);
    logRatio->setObjectName(QStringLiteral("logRatio"));
    form->addRow(QString(), logRatio);
    connect(logRatio, &QCheckBox::toggled, this, [this] { changed(); });
}

// The kept settings are reset before fill(), which takes the preset and the unit from them and not
// from its argument. The ranges and the ratio axis return to what the view shows, not to the
// data's full range.
void ExportDialog::restoreDefaults()
{
    kept() = Kept();
    fill(startingOptions(*panel.view()));
    changed();
}

// The kept options supply looks and texts, while the ranges and the logarithmic axis are
// overwritten from the view, so the figure starts with the part of the data now on screen.
FigureOptions ExportDialog::startingOptions(const ScanView &view)
{
    FigureOptions options = kept().options;
    const FigureOptions shown = view.figureOptions();
    options.xLimits = shown.xLimits;
    options.yLimits = shown.yLimits;
    options.ratioLimits = shown.ratioLimits;
    options.logRatio = shown.logRatio;
    return options;
}

// Writes options into the widgets, the size first and under presetting, since the preset,
// resolution, unit and sides agree only once all are set. If the view's size is the kept preset
// and the view has been resized since, the next changed() turns the preset to Custom.
void ExportDialog::fill(const FigureOptions &shown)
{
    presetting = true;
    preset->setCurrentIndex(kept().preset);
    dpi->setValue(shown.dpi);
    unit->setCurrentIndex(kept().inches ? 1 : 0);
    // Called even if the unit's index did not change and so sent no signal. Otherwise, on the
    // first fill, the sides would still have the spin box's default maximum of 99.99 and cut a
    // width of 800 down to it.
    applyUnit();
    // Sizes are kept in pixels, so inches are worked out again: 788 pixels at 300 DPI show as
    // 2.627 in, which pixelSize() rounds back to 788.
    const double scale = inches() ? 1.0 / shown.dpi : 1.0;
    width->setValue(shown.size.width() * scale);
    height->setValue(shown.size.height() * scale);
    presetting = false;
    title->setText(shown.title);
    xLabel->setText(shown.xLabel.value_or(QString()));
    yLabel->setText(shown.yLabel.value_or(QString()));
    ratioLabel->setText(shown.ratioLabel.value_or(QString()));
    legend->setCurrentIndex(int(shown.legend));
    lowName->setText(shown.lowName.value_or(QString()));
    highName->setText(shown.highName.value_or(QString()));
    ratioName->setText(shown.ratioName.value_or(QString()));
    markerLabel->setText(shown.markerLabel);
    style->setCurrentIndex(shown.style == FigureSettings::Style::Grey ? 1 : 0);
    fontSize->setValue(shown.fontSize);
    lineWidth->setValue(shown.lineWidth);
    tickFormat->setCurrentIndex(shown.tickFormat == AxisTicks::Format::Plain ? 1 : 0);
    xLimits->setText(FigureOptions::limitsText(shown.xLimits));
    yLimits->setText(FigureOptions::limitsText(shown.yLimits));
    ratioLimits->setText(FigureOptions::limitsText(shown.ratioLimits));
    logRatio->setChecked(shown.logRatio);
}

bool ExportDialog::inches() const
{
    return unit->currentIndex() == 1;
}

// The size in whole pixels, whatever the unit. Both the export and the preset comparison use it,
// so they round alike.
QSize ExportDialog::pixelSize() const
{
    const double scale = inches() ? dpi->value() : 1.0;
    return {int(std::lround(width->value() * scale)), int(std::lround(height->value() * scale))};
}

// Converts both sides to the unit now chosen. shownInches tells which unit the numbers in the
// boxes are still in; when it matches the new one, the numbers stay and only decimals, range, step
// and suffix are set. For example, 800 px at 96 DPI becomes 8.333 in, and back again 799.968,
// rounded to 800.
void ExportDialog::applyUnit()
{
    const bool wasInches = shownInches;
    shownInches = inches();
    // The old flag is saved because fill() and applyPreset() call this with it already set and
    // have more to change afterwards. While it is set, a width already converted beside a height
    // that is not can't drop the preset.
    const bool before = presetting;
    presetting = true;
    for (QDoubleSpinBox *side : {width, height}) {
        // Read before the new unit's decimals and range round it.
        const double value = side->value();
        if (shownInches) {
            side->setDecimals(3);
            side->setRange(0.01, double(FigureOptions::largestSide) / FigureSettings::minimumDpi);
            side->setSingleStep(0.125);
            side->setSuffix(tr(" in"));
            side->setValue(wasInches ? value : value / dpi->value());
        } else {
            side->setDecimals(0);
            side->setRange(1, FigureOptions::largestSide);
            side->setSingleStep(10);
            side->setSuffix(tr(" px"));
            side->setValue(wasInches ? std::round(value * dpi->value()) : value);
        }
    }
    presetting = before;
    changed();
}

void ExportDialog::applyPreset(int index)
{
    // Choosing Custom changes nothing: the current numbers stay as the starting point.
    const auto chosen = Preset(index);
    if (chosen == Preset::Custom)
        return;
    const PresetSize size = presetSize(chosen, panel.view()->size());
    presetting = true;
    dpi->setValue(size.dpi);
    // The unit goes before the sides, for in pixels the boxes have no decimals and 3.5 would be
    // rounded to a whole number.
    unit->setCurrentIndex(size.inches ? 1 : 0);
    applyUnit();
    presetting = true;
    width->setValue(size.width);
    height->setValue(size.height);
    preset->setCurrentIndex(index);
    presetting = false;
    changed();
}

// Runs after every edit, and after changes made by the code. It may itself set the preset to
// Custom, which causes no second run, since only the preset's activated signal is connected.
void ExportDialog::changed()
{
    if (!presetting && preset->currentIndex() != int(Preset::Custom)) {
        // A size of one's own is no longer the preset's.
        const PresetSize size = presetSize(Preset(preset->currentIndex()), panel.view()->size());
        // The comparison is in whole pixels, not in the numbers shown, so 2.627 in still counts as
        // the 2.625 in of the one-column preset: both give 788 pixels at 300 DPI.
        const double scale = size.inches ? size.dpi : 1.0;
        const QSize expected(int(std::lround(size.width * scale)), int(std::lround(size.height * scale)));
        if (pixelSize() != expected || dpi->value() != size.dpi || inches() != size.inches)
            preset->setCurrentIndex(int(Preset::Custom));
    }
    if (!sizeText || !exportButton)
        return; // still being built
    const QSize pixels = pixelSize();
    sizeText->setText(tr("%1 x %2 pixels, %3 x %4 in")
                          .arg(pixels.width())
                          .arg(pixels.height())
                          .arg(QString::number(double(pixels.width()) / dpi->value(), 'g', 4),
                               QString::number(double(pixels.height()) / dpi->value(), 'g', 4)));
    const QString why = problem();
    problemLabel->setText(why);
    exportButton->setEnabled(why.isEmpty());
    // Started even when there is a problem, so that drawPreview() takes down the old picture.
    previewTimer->start();
}

// Reads the figure's options from the widgets as they stand, without judging them; callers that
// make a figure ask problem() first. The title and the marker's label are passed on as typed, even
// when empty, while the other texts become no value.
FigureOptions ExportDialog::options() const
{
    FigureOptions o;
    o.decorate = true;
    o.size = pixelSize();
    o.dpi = dpi->value();
    o.title = title->text();
    o.xLabel = given(xLabel);
    o.yLabel = given(yLabel);
    o.ratioLabel = given(ratioLabel);
    o.legend = FigureSettings::LegendPlace(legend->currentIndex());
    o.lowName = given(lowName);
    o.highName = given(highName);
    o.ratioName = given(ratioName);
    o.markerLabel = markerLabel->text();
    o.style = style->currentIndex() == 1 ? FigureSettings::Style::Grey : FigureSettings::Style::Color;
    o.fontSize = fontSize->value();
    o.lineWidth = lineWidth->value();
    o.tickFormat = tickFormat->currentIndex() == 1 ? AxisTicks::Format::Plain : AxisTicks::Format::Auto;
    for (const auto &[field, limits] : {std::pair(xLimits, &o.xLimits), std::pair(yLimits, &o.yLimits),
                                        std::pair(ratioLimits, &o.ratioLimits)}) {
        // A range that can't be read leaves the default limits in place without a word, which is
        // why problem() looks at the texts themselves.
        if (const std::optional<FigureAxis::Limits> read = FigureOptions::parseLimits(field->text(), nullptr))
            *limits = *read;
    }
    o.logRatio = logRatio->isChecked();
    return o;
}

// Returns the first reason the figure can't be made, or an empty string if there is none. The
// ranges come first, because options() drops an unreadable one and the later checks would then
// judge other limits than those typed.
QString ExportDialog::problem() const
{
    const std::pair<const QLineEdit *, QString> ranges[] = {
        {xLimits, tr("X range")}, {yLimits, tr("Y range")}, {ratioLimits, tr("ratio range")}};
    for (const auto &[field, name] : ranges) {
        if (!field->text().trimmed().isEmpty() && !FigureOptions::parseLimits(field->text(), nullptr))
            return tr("The %1 \"%2\" is no range from:to with the start below the end; either end may be left out.")
                .arg(name, field->text());
    }
    const FigureOptions o = options();
    if (o.logRatio) {
        for (const double end : {o.ratioLimits.low, o.ratioLimits.high}) {
            // Ends that are not finite are passed over; 0 and negative ones are refused, so a low
            // end of 0 is reported even if the high end is 2.
            if (std::isfinite(end) && !(end > 0.0))
                return tr("A logarithmic ratio axis has no place for %1: its range needs ends above 0.")
                    .arg(QString::number(end));
        }
    }
    // Only the resolution, font size and legend place are handed over, so the smallest size named
    // in the message depends on these and not on the texts or the line width.
    FigureSettings figure;
    figure.dpi = o.dpi;
    figure.fontSize = o.fontSize;
    figure.legendPlace = o.legend;
    if (!DecoratedPlot(o.size, figure).fits()) {
        const QSize least = DecoratedPlot::minimumSize(figure);
        return tr("%1 x %2 pixels is too small for the figure at %3 DPI with this font size, which needs at least "
                  "%4 x %5.")
            .arg(o.size.width())
            .arg(o.size.height())
            .arg(o.dpi)
            .arg(least.width())
            .arg(least.height());
    }
    return QString();
}

void ExportDialog::drawPreview()
{
    // The constructor calls this directly after changed() has started the timer; stopping it
    // avoids drawing the same figure twice.
    previewTimer->stop();
    previewImage = QImage();
    previewLabel->setPixmap(QPixmap());
    if (!problem().isEmpty()) {
        previewLabel->setText(tr("No figure"));
        return;
    }
    const FigureOptions o = options();
    // Widened to 64 bits before multiplying, so that large sides can't overflow an int. A figure
    // of 4096 x 4096 pixels is exactly at the limit and still drawn.
    if (qint64(o.size.width()) * o.size.height() > largestPreview) {
        previewLabel->setText(tr("No preview of a figure this large; the file is made all the same."));
        return;
    }
    QString why;
    previewImage = FigureExport::image(panel, o, &why);
    if (previewImage.isNull()) {
        previewLabel->setText(tr("No preview: %1").arg(why));
        return;
    }
    previewLabel->setText(QString());
    // The 4 pixels taken off each way leave room for the label's frame. The figure is drawn at its
    // full size and then scaled, so its text and lines shrink in proportion; previewImage stays
    // unscaled.
    previewLabel->setPixmap(QPixmap::fromImage(
        previewImage.scaled(previewSize - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ExportDialog::chooseFile()
{
    if (!problem().isEmpty())
        return;
    // The chooser opens in the folder of the first scan's first file; with no file there, the
    // folder is empty and Qt picks one.
    const QStringList files = panel.scanOrigin(0).files;
    const QString folder = files.isEmpty() ? QString() : QFileInfo(files.first()).absolutePath();
    auto *dialog = new QFileDialog(this, tr("Export figure"), folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const FigureFormat &format : FigureFormat::all())
        filters << format.translatedFilter();
    dialog->setNameFilters(filters);
    // Matches the first filter, which is selected at the start without a filterSelected signal.
    dialog->setDefaultSuffix(FigureFormat::all().constFirst().suffixes.constFirst());
    // A name typed without an extension gets the chosen format's.
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, filters](const QString &filter) {
        const int index = int(filters.indexOf(filter));
        if (index >= 0)
            dialog->setDefaultSuffix(FigureFormat::all().at(index).suffixes.constFirst());
    });
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        // The options are read before accept(), whose call of done() keeps them for the next
        // dialog, and exportTo is emitted last, when this dialog has already finished.
        const FigureOptions chosen = options();
        accept();
        emit exportTo(path, chosen);
    });
    // Window-modal without an event loop of its own, so that nothing waits for it.
    dialog->open();
}

// QDialog comes here from accept() and reject() alike, so a cancelled dialog also leaves its
// settings to the next one.
void ExportDialog::done(int result)
{
    // Kept for the next export, the ranges and the ratio axis aside: those follow the view.
    kept().options = options();
    kept().preset = preset->currentIndex();
    kept().inches = inches();
    QDialog::done(result);
}
