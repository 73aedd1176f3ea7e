#include "plot/figure/LegendNames.h"

#include "plot/figure/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The sizes tried, as parts of the figure's: from the whole down to the least.
constexpr double scales[] = {1.0, 0.95, 0.9, 0.85, LegendNames::leastScale};

// The name's words on lines of at most room, each line as many as fit: false where a word is wider
// than room (unless it is to be elided, then it is cut to room) or where that takes more than most
// lines.
bool wrapped(const QString &name, double room, const TextMeasure &text, int most, bool elide, QStringList &lines)
{
    lines.clear();
    QString line;
    bool started = false;
    for (QString word : name.split(QLatin1Char(' '))) {
        if (text.width(word) > room) {
            if (!elide)
                return false;
            word = text.elided(word, room);
        }
        if (!started) {
            line = word;
            started = true;
            continue;
        }
        const QString longer = line + QLatin1Char(' ') + word;
        if (text.width(longer) <= room) {
            line = longer;
        } else {
            lines << line;
            line = word;
        }
    }
    lines << line;
    return lines.size() <= most;
}

// The names set at one size in at most `most` lines each: false where one of them does not go.
bool setAt(const QStringList &names, double room, double points, int dpi, const QPaintDevice *device, int most,
           bool elide, LegendNames &set)
{
    const TextMeasure text(dpi, points, false, device);
    set = LegendNames();
    set.points = points;
    for (const QString &name : names) {
        QStringList lines;
        if (!wrapped(name, room, text, most, elide, lines))
            return false;
        for (const QString &line : qAsConst(lines))
            set.width = std::max(set.width, std::ceil(text.width(line)));
        set.lines.append(lines);
    }
    return true;
}

} // namespace

int LegendNames::lineCount() const
{
    int n = 0;
    for (const QStringList &name : lines)
        n += int(name.size());
    return n;
}

QString LegendNames::withFileNames(const QString &name)
{
    QStringList words = name.split(QLatin1Char(' '));
    for (QString &word : words) {
        const int slash = int(word.lastIndexOf(QLatin1Char('/')));
        if (slash < 0 || slash == word.size() - 1)
            continue;
        const QString file = word.mid(slash + 1);
        const bool path = word.startsWith(QLatin1Char('/')) || word.startsWith(QLatin1String("~/"))
            || file.contains(QLatin1Char('.'));
        if (path)
            word = file;
    }
    return words.join(QLatin1Char(' '));
}

LegendNames LegendNames::fitted(const QStringList &names, double room, double points, int dpi,
                                const QPaintDevice *device)
{
    QStringList paths;
    for (const QString &name : names)
        paths << withFileNames(name);
    const QStringList &shortened = paths;
    LegendNames set;
    for (const QStringList *tried : {&names, &shortened}) {
        if (tried == &shortened && shortened == names)
            break;
        for (const int most : {1, 2}) {
            for (const double scale : scales) {
                if (setAt(*tried, room, points * scale, dpi, device, most, false, set))
                    return set;
            }
        }
    }
    setAt(shortened, room, points * leastScale, dpi, device, int(std::numeric_limits<int>::max()), true, set);
    return set;
}
