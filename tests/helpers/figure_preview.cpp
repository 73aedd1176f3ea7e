// Writes the decorated and plain pictures of a scan pair in every format and at the sizes worth
// looking at, so that a person can judge them: figure_preview FOLDER [LOW HIGH].
// Without scan files it takes the example pair. Each file's name says what it shows.
#include "plot/figure/DecoratedPlot.h"
#include "plot/figure/PlotPicture.h"
#include "scan/ScanFile.h"
#include "scan/ScanSet.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// One picture to render. The name becomes the file name before the dot. Setting titles turns on
// the axis titles, the heading and the mark at the maximum together; the legend does not depend on
// it.
struct Preview
{
    const char *name;
    QSize size;
    int dpi;
    bool decorate;
    bool titles;
};

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before QGuiApplication is constructed, since the platform plugin is picked
    // there. It replaces whatever the environment names, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The program's own name counts as an argument: 2 means the folder alone, 4 the folder and
    // both scans. With 3, one scan would lack its partner, so that is refused.
    if (args.size() != 2 && args.size() != 4) {
        err << "usage: figure_preview FOLDER [LOW HIGH]\n";
        return 2;
    }
    const QString examples = QStringLiteral(MARLOVEX_SOURCE_DIR "/examples/");
    const QString files[2] = {args.size() == 4 ? args[2] : examples + QStringLiteral("low_energy.dat"),
                              args.size() == 4 ? args[3] : examples + QStringLiteral("high_energy.dat")};
    ScanSet scans[2];
    for (int i = 0; i < 2; ++i) {
        // X comes from column 0 and Y from column 1 in both files. Either scan failing ends the
        // run before the folder is made.
        if (ScanFile(0, 1).read(files[i], scans[i].points) != ScanFile::Status::Read) {
            err << "cannot read " << files[i] << '\n';
            return 2;
        }
        scans[i].loaded = true;
    }
    QDir folder(args[1]);
    // Making "." creates the folder itself along with missing parents, and succeeds when it
    // already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        err << "cannot make " << args[1] << '\n';
        return 2;
    }

    const QSize least96 = DecoratedPlot::minimumSize(96);
    const QSize least300 = DecoratedPlot::minimumSize(300);
    // Pixels and dpi together set the printed size: 1050x750 at 300 dpi is 3.5 by 2.5 inches, a
    // small figure at high resolution. The least size is asked for per dpi, hence two smallest
    // entries.
    const Preview previews[] = {
        {"decorated-800x600-96dpi", {800, 600}, 96, true, true},
        {"decorated-legend-only-800x600-96dpi", {800, 600}, 96, true, false},
        {"decorated-4000x3000-300dpi", {4000, 3000}, 300, true, true},
        {"decorated-1050x750-300dpi", {1050, 750}, 300, true, true},
        {"decorated-smallest-96dpi", least96, 96, true, true},
        {"decorated-smallest-300dpi", least300, 300, true, true},
        {"plain-800x600-96dpi", {800, 600}, 96, false, false},
    };
    int status = 0;
    for (const Preview &p : previews) {
        PlotPicture picture;
        picture.size = p.size;
        picture.decorate = p.decorate;
        picture.figure.dpi = p.dpi;
        picture.figure.markMaximum = p.titles;
        picture.figure.legend = {QStringLiteral("low: ") + QFileInfo(files[0]).fileName(),
                                 QStringLiteral("high: ") + QFileInfo(files[1]).fileName(),
                                 QStringLiteral("ratio low / high")};
        if (p.titles) {
            picture.figure.xTitle = QStringLiteral("energy (eV)");
            picture.figure.yTitle = QStringLiteral("counts");
            picture.figure.ratioTitle = QStringLiteral("ratio low / high");
            picture.figure.title = QStringLiteral("Example pair: low and high energy");
        }
        for (auto format : {FigureFormat::Id::Png, FigureFormat::Id::Svg, FigureFormat::Id::Pdf}) {
            const QString path = folder.filePath(QString::fromLatin1(p.name) + QLatin1Char('.')
                                                 + FigureFormat::of(format).name);
            QString error;
            const QByteArray bytes = picture.render(format, scans[0], scans[1], &error);
            QFile file(path);
            // The tests run in this order so that an empty rendering never creates a file. A write
            // shorter than the rendering counts as a failure too.
            if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                err << path << ": " << (error.isEmpty() ? file.errorString() : error) << '\n';
                // A failure is remembered but does not stop the loop, so the rest of the 7 x 3 =
                // 21 pictures are still tried.
                status = 1;
            }
        }
    }
    return status;
}
