#pragma once

#include "plot/figure/FigureOptions.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class ScanBase;
class ScanView;

// File > Export figure...: the figure marlovex-ratio --plot FILE --decorate makes of the panel's
// comparison, with its options in fields (FigureOptions, the one value both fill): the size in
// pixels or in inches at a resolution, with presets for one or two journal columns, a slide and
// the view's size; the title, the axis titles and the legend's place and names (empty: from the
// headers, as the command line's are); colour or grey, the font size and the line width; the
// maximum's label; how the tick labels are written; the axes' ranges and a logarithmic ratio axis,
// which start as the view shows them; and a preview of the very pixels a PNG would hold, drawn again a moment after each change.
// Export... asks for the file, whose name chooses the format. What was chosen, but for the ranges
// and the ratio axis, holds for every later export until the program ends, or until Restore
// Defaults.
class ExportDialog : public QDialog
{
    Q_OBJECT

public:
    ExportDialog(QWidget *parent, const ScanBase &panel);
    ~ExportDialog() override;

    // The options the fields give, and why they give no figure (empty when they do).
    FigureOptions options() const;
    QString problem() const;
    // The options a dialog starts with: the last chosen, with the ranges and the ratio axis the
    // view shows.
    static FigureOptions startingOptions(const ScanView &view);

    // The preview as last drawn: null when there is none.
    const QImage &preview() const { return previewImage; }
    // Draws the preview now, as it is drawn a moment after a change.
    void drawPreview();
    // Asks for the file to export to.
    void chooseFile();
    // The fields as marlovex-ratio's defaults have them, but for the ranges and the ratio axis,
    // which stay as the view shows them.
    void restoreDefaults();

    // The presets of the size, in the order the list offers them after "Custom".
    enum class Preset { Custom, OneColumn, TwoColumns, Slide, ViewSize };

signals:
    // A file was chosen: the figure goes there as the options give it.
    void exportTo(const QString &path, const FigureOptions &options);

protected:
    void done(int result) override;

private:
    void buildSize(QFormLayout *form);
    void buildTexts(QFormLayout *form);
    void buildLook(QFormLayout *form);
    // Shows the options in the fields.
    void fill(const FigureOptions &shown);
    // A field changed: the preview is drawn again soon, and a change of the size leaves the preset.
    void changed();
    void applyPreset(int index);
    void applyUnit();
    QSize pixelSize() const;
    bool inches() const;

    const ScanBase &panel;
    QComboBox *preset = nullptr;
    QComboBox *unit = nullptr;
    QDoubleSpinBox *width = nullptr;
    QDoubleSpinBox *height = nullptr;
    QSpinBox *dpi = nullptr;
    QLabel *sizeText = nullptr;
    QLineEdit *title = nullptr;
    QLineEdit *xLabel = nullptr;
    QLineEdit *yLabel = nullptr;
    QLineEdit *ratioLabel = nullptr;
    QComboBox *legend = nullptr;
    QLineEdit *lowName = nullptr;
    QLineEdit *highName = nullptr;
    QLineEdit *ratioName = nullptr;
    QLineEdit *markerLabel = nullptr;
    QComboBox *style = nullptr;
    QDoubleSpinBox *fontSize = nullptr;
    QDoubleSpinBox *lineWidth = nullptr;
    QComboBox *tickFormat = nullptr;
    QLineEdit *xLimits = nullptr;
    QLineEdit *yLimits = nullptr;
    QLineEdit *ratioLimits = nullptr;
    QCheckBox *logRatio = nullptr;
    QLabel *previewLabel = nullptr;
    QLabel *problemLabel = nullptr;
    QPushButton *exportButton = nullptr;
    QTimer *previewTimer = nullptr;
    QImage previewImage;
    bool presetting = false; // the fields change by a preset or a unit, not by the user
    bool shownInches = false;
};
