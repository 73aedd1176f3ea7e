#include "app/StatusTexts.h"

#include "plot/CursorReadout.h"
#include "ratio/Comparison.h"
#include "ratio/DoubtWords.h"
#include "ratio/MaxLabels.h"
#include "ratio/RatioTable.h"
#include "scan/ScanFile.h"
#include "scan/panel/PanelStatus.h"

#include <QFileInfo>
#include <QStringList>

#include <cmath>

namespace {

// A failure's short words and its sentence.
void word(const PanelStatus::Failure &failure, QString *brief, QString *sentence)
{
    const QString name = QFileInfo(failure.fileName).fileName();
    const QString &path = failure.fileName;
    switch (failure.problem) {
    case PanelStatus::Problem::CannotOpen:
        *brief = StatusTexts::tr("Cannot open %1").arg(name);
        *sentence = StatusTexts::tr("Cannot open scan file \"%1\": %2. The scans are as they were.").arg(path, failure.reason);
        break;
    case PanelStatus::Problem::ReadFailed:
        *brief = StatusTexts::tr("Error reading %1").arg(name);
        *sentence = StatusTexts::tr("Error reading scan file \"%1\": %2. The points before the error were loaded.")
                         .arg(path, failure.reason);
        break;
    case PanelStatus::Problem::OutOfMemory:
        *brief = StatusTexts::tr("Out of memory loading %1").arg(name);
        *sentence = StatusTexts::tr("Cannot load scan file \"%1\": out of memory. Nothing of it was loaded; the scans are "
                        "as they were.")
                         .arg(path);
        break;
    case PanelStatus::Problem::TooManyPoints:
        *brief = StatusTexts::tr("Too many points in %1").arg(name);
        *sentence = StatusTexts::tr("Cannot load scan file \"%1\": a scan holds at most %2 points. Nothing of it was "
                        "loaded; the scans are as they were.")
                         .arg(path)
                         .arg(failure.pointLimit);
        break;
    case PanelStatus::Problem::Canceled:
        *brief = StatusTexts::tr("Loading %1 canceled").arg(name);
        *sentence = StatusTexts::tr("Loading scan file \"%1\" was canceled. The scans are as they were.").arg(path);
        break;
    case PanelStatus::Problem::NotTaken:
        *brief = StatusTexts::tr("%1 not loaded").arg(name);
        *sentence = StatusTexts::tr("\"%1\" was not loaded, nor any file named after it: the window compares two scans, the "
                        "low-energy and the high-energy one.")
                         .arg(path);
        break;
    case PanelStatus::Problem::UnknownOption:
        *brief = StatusTexts::tr("Unknown option %1").arg(path);
        *sentence = StatusTexts::tr("Unknown option %1 on the command line: nothing was loaded for it. A file of that name "
                        "loads when \"--\" comes before it.")
                         .arg(path);
        break;
    case PanelStatus::Problem::Columns:
        *brief = StatusTexts::tr("Cannot load %1 with the columns chosen").arg(name);
        *sentence = StatusTexts::tr("Cannot load scan file \"%1\" with the columns chosen: %2. The scans are as they were.")
                        .arg(path, failure.reason);
        break;
    case PanelStatus::Problem::NotText:
        *brief = StatusTexts::tr("%1 is not a text file").arg(name);
        *sentence = StatusTexts::tr("Scan file \"%1\" is not a text file: its first %2 KiB hold NUL bytes. It was loaded as "
                        "any file is, and its points are hardly scan data.")
                         .arg(path)
                         .arg(ScanFile::textCheckBytes >> 10);
        break;
    }
}

} // namespace

StatusText StatusTexts::of(const PanelStatus &status)
{
    QStringList briefs;
    QStringList sentences;
    StatusText text;

    // Every failure of the loads asked for together, the last one in the short line.
    const QVector<PanelStatus::Failure> &failures = status.failures();
    for (int i = 0; i < failures.size(); ++i) {
        QString brief;
        QString sentence;
        word(failures[i], &brief, &sentence);
        sentences << sentence;
        if (i + 1 < failures.size())
            continue;
        text.level = StatusText::Level::Failure;
        briefs << (failures.size() > 1 ? tr("%1 (and %2 more)").arg(brief).arg(failures.size() - 1) : brief);
    }

    if (const std::optional<PanelStatus::Reload> &reload = status.reload()) {
        QStringList names;
        for (int fno = 0; fno < 2; ++fno) {
            if (reload->files[fno].isEmpty())
                continue;
            QStringList files;
            for (const QString &file : reload->files[fno]) {
                const QString name = QFileInfo(file).fileName();
                if (!names.contains(name))
                    names << name;
                if (!files.contains(file))
                    files << file;
            }
            const QString from = files.join(tr(", "));
            sentences << (fno == 0 ? tr("The low-energy scan was read again from %1: %2 points.")
                                   : tr("The high-energy scan was read again from %1: %2 points."))
                             .arg(from)
                             .arg(reload->points[fno]);
        }
        if (!names.isEmpty())
            briefs << tr("Reloaded %1").arg(names.join(tr(", ")));
    }

    for (const PanelStatus::FollowStop &stop : status.followStops()) {
        const QString name = QFileInfo(stop.fileName).fileName();
        switch (stop.end) {
        case PanelStatus::FollowEnd::Shrunk:
            briefs << tr("Not following %1: it shrank").arg(name);
            sentences << tr("\"%1\" is no longer followed: it is shorter than what was read of it. Reload scans reads "
                            "it as it is now.")
                             .arg(stop.fileName);
            break;
        case PanelStatus::FollowEnd::Replaced:
            briefs << tr("Not following %1: it was replaced").arg(name);
            sentences << tr("\"%1\" is no longer followed: another file, or one rewritten, is under its name now. "
                            "Reload scans reads it as it is now.")
                             .arg(stop.fileName);
            break;
        case PanelStatus::FollowEnd::Vanished:
            briefs << tr("Not following %1: it is gone").arg(name);
            sentences << tr("\"%1\" is no longer followed: there is no file of that name any more. Its points stay.")
                             .arg(stop.fileName);
            break;
        case PanelStatus::FollowEnd::ReadFailed:
            briefs << tr("Not following %1: error reading it").arg(name);
            sentences << tr("\"%1\" is no longer followed: %2.").arg(stop.fileName, stop.reason);
            break;
        case PanelStatus::FollowEnd::OutOfMemory:
        case PanelStatus::FollowEnd::TooManyPoints:
            briefs << tr("Not following %1: no room for its points").arg(name);
            sentences << tr("\"%1\" is no longer followed: what it gained does not fit the scan (%2). The points "
                            "before stay.")
                             .arg(stop.fileName, stop.reason);
            break;
        }
        if (text.level == StatusText::Level::None)
            text.level = StatusText::Level::Doubt;
    }

    if (const std::optional<RatioDiagnostics> &d = status.diagnostics()) {
        QStringList doubts;
        for (const RatioDoubt &doubt : d->doubts()) {
            doubts << DoubtWords::brief(doubt);
            sentences << DoubtWords::sentence(doubt);
        }
        if (!doubts.isEmpty()) {
            briefs << tr("Doubts: %1").arg(doubts.join(tr(", ")));
            if (text.level == StatusText::Level::None)
                text.level = StatusText::Level::Doubt;
        }
    }

    text.brief = briefs.join(tr(" | "));
    text.full = sentences.join(QLatin1Char('\n'));
    return text;
}

QString StatusTexts::readout(const CursorReadout &r)
{
    QString text = tr("X %1, Y %2").arg(MaxLabels::number(r.x), MaxLabels::number(r.y));
    if (r.index < 0)
        return text;
    if (r.ratio)
        return text + tr(" | point %1: %2 / %3 = %4")
                          .arg(QString::number(r.index), MaxLabels::number(r.lowY), MaxLabels::number(*r.highY),
                               MaxLabels::number(*r.ratio));
    return text + tr(" | point %1: low Y %2, no pair").arg(QString::number(r.index), MaxLabels::number(r.lowY));
}

StatusText StatusTexts::maximum(const RatioMaximum &maximum)
{
    const MaxLabels labels = MaxLabels::of(maximum.pair.index, maximum.pair.lowX, maximum.pair.highX);
    StatusText text;
    text.brief = tr("ratio %1 at point %2").arg(fourDigits(maximum.ratio), labels.index);
    text.full = tr("The largest ratio, %1, is at point %2: low-energy X %3, high-energy X %4. Edit > Copy result "
                   "copies them.")
                    .arg(QString::fromLatin1(RatioTable::number(maximum.ratio)), labels.index, labels.lowX,
                         labels.highX);
    return text;
}

QString StatusTexts::fourDigits(double value)
{
    // Six significant digits would say more than a glance needs; four, trailing zeros kept, say
    // how exact the value is.
    const QString text = QString::number(value, 'g', 4);
    if (!std::isfinite(value) || value == 0.0)
        return text;
    const int exponent = int(text.indexOf(QLatin1Char('e')));
    QString mantissa = exponent < 0 ? text : text.left(exponent);
    const QString rest = exponent < 0 ? QString() : text.mid(exponent);
    int digits = 0;
    bool leading = true;
    for (const QChar c : qAsConst(mantissa)) {
        if (!c.isDigit() || (leading && c == QLatin1Char('0')))
            continue;
        leading = false;
        ++digits;
    }
    if (digits < 4) {
        if (!mantissa.contains(QLatin1Char('.')))
            mantissa += QLatin1Char('.');
        mantissa += QString(4 - digits, QLatin1Char('0'));
    }
    return mantissa + rest;
}

StatusText StatusTexts::scanSources(const PanelStatus &status)
{
    StatusText text;
    QStringList briefs;
    QStringList sentences;
    if (status.following()) {
        QStringList names;
        for (const QString &file : status.followedFiles())
            names << QFileInfo(file).fileName();
        if (names.isEmpty()) {
            briefs << tr("Following growing files");
            sentences << tr("Each loaded file that grows will have its new complete lines added to its scan (File > "
                            "Follow growing files).");
        } else {
            briefs << tr("Following %1").arg(names.join(tr(", ")));
            sentences << tr("Each loaded file that grows has its new complete lines added to its scan (File > Follow "
                            "growing files): %1.")
                             .arg(status.followedFiles().join(tr(", ")));
        }
    }
    const char *const axes[2][2] = {
        {QT_TR_NOOP("Low-energy X: %1"), QT_TR_NOOP("Low-energy Y: %1")},
        {QT_TR_NOOP("High-energy X: %1"), QT_TR_NOOP("High-energy Y: %1")},
    };
    const char *const axesRead[2][2] = {
        {QT_TR_NOOP("The low-energy scan's X is read as %1."), QT_TR_NOOP("The low-energy scan's Y is read as %1.")},
        {QT_TR_NOOP("The high-energy scan's X is read as %1."), QT_TR_NOOP("The high-energy scan's Y is read as %1.")},
    };
    for (int fno = 0; fno < 2; ++fno) {
        for (int axis = 0; axis < 2; ++axis) {
            const QString column = status.columnText(fno, axis);
            if (column.isEmpty())
                continue;
            briefs << tr(axes[fno][axis]).arg(column);
            sentences << tr(axesRead[fno][axis]).arg(column);
        }
    }
    text.brief = briefs.join(tr(" | "));
    text.full = sentences.join(QLatin1Char('\n'));
    return text;
}

StatusText StatusTexts::shownRatio(const Comparison &ratio)
{
    StatusText text;
    const bool pairByX = ratio.request().pairing == RatioPairs::Pairing::ByX;
    const bool searchVisible = !ratio.request().window.isUnlimited();
    const bool bounded = ratio.request().minDenominator.has_value();
    // Nothing to say of the plain ratio, and nothing worked out for it.
    if ((!pairByX && !searchVisible && !bounded) || !ratio.paired())
        return text;
    QStringList briefs;
    QStringList sentences;
    if (pairByX && ratio.byXRefused() == Comparison::ByXRefused::No) {
        briefs << tr("Paired by X");
        sentences << tr("Each low-energy Y is divided by the high-energy Y interpolated at its X, as marlovex-ratio "
                        "--pair-by x does.");
    } else if (pairByX) {
        briefs << tr("Paired by index, not by X");
        switch (ratio.byXRefused()) {
        case Comparison::ByXRefused::No:
            break;
        case Comparison::ByXRefused::XOrder:
            sentences << tr("Cannot pair by X: the high-energy scan's X is not finite and monotonic at index %1. The "
                            "ratio, its maximum and the doubts are those of the points paired by index.")
                             .arg(ratio.orderError().index);
            break;
        case Comparison::ByXRefused::NoOverlap:
            sentences << tr("Cannot pair by X: no low-energy point lies within the high-energy scan's X range. The "
                            "ratio, its maximum and the doubts are those of the points paired by index.");
            break;
        case Comparison::ByXRefused::NoMemory:
            sentences << tr("Cannot pair by X: out of memory for the pairs. The ratio, its maximum and the doubts are "
                            "those of the points paired by index.");
            break;
        }
    }
    if (searchVisible && ratio.windowEmpty()) {
        briefs << tr("Searched the whole scans");
        sentences << tr("No pair lies within the X range shown: the maximum is that of the whole scans.");
    } else if (searchVisible && !ratio.window().isUnlimited()) {
        const QString from = MaxLabels::number(ratio.window().from());
        const QString to = MaxLabels::number(ratio.window().to());
        briefs << tr("Searched X %1 to %2").arg(from, to);
        sentences << tr("The maximum is searched among the pairs whose low-energy X lies from %1 to %2, the X range "
                        "shown, as marlovex-ratio --x-range does.")
                         .arg(from, to);
    }
    if (bounded) {
        const RatioMaximum &maximum = ratio.maximum();
        const Comparison::Request &asked = ratio.request();
        // As the command line takes it, and as the value it stands for.
        const QString given = QString::fromLatin1(RatioTable::number(*asked.minDenominator))
            + (asked.minDenominatorPercent ? QStringLiteral("%") : QString());
        const QString bound = MaxLabels::number(*ratio.minDenominator());
        const QString named = asked.minDenominatorPercent
            ? tr("the minimum denominator %1 (%2 of the high-energy Y range)").arg(bound, given)
            : tr("the minimum denominator %1").arg(bound);
        if (!maximum.found && maximum.leftOut > 0) {
            briefs << tr("No pair above %1").arg(bound);
            sentences << tr("The high-energy Y of all %1 pairs is below %2 in magnitude: no pair is left to find a "
                            "maximum among, and the labels keep the last one found.")
                             .arg(maximum.leftOut)
                             .arg(named);
        } else {
            briefs << tr("Left out: %1 below %2").arg(maximum.leftOut).arg(bound);
            sentences << tr("Pairs whose high-energy Y is below %1 in magnitude are left out of the maximum and the "
                            "ratio curve, as marlovex-ratio --min-denominator %2 leaves them out: %3 of them.")
                             .arg(named, given)
                             .arg(maximum.leftOut);
        }
    }
    text.brief = briefs.join(tr(" | "));
    text.full = sentences.join(QLatin1Char('\n'));
    return text;
}
