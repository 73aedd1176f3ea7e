#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QPaintDevice;

// The names of a legend set in the width their room leaves, whole wherever that can be done: on
// one line each at the figure's size, else at a smaller size down to leastScale of it; else
// wrapped at spaces onto two lines, at the largest of those sizes that takes them; else the same
// with each path shortened to its file name; else at the least size on as many lines as the words
// take, where only a word wider than the room is cut, in its middle.
struct LegendNames
{
    static constexpr double leastScale = 0.8;

    double points = 0.0;        // the size the names are set at
    QVector<QStringList> lines; // each name's lines, in the names' order
    double width = 0.0;         // that of the widest line

    int lineCount() const;

    // The names at points, measured at dpi on device, in lines at most room wide.
    static LegendNames fitted(const QStringList &names, double room, double points, int dpi,
                              const QPaintDevice *device);
    // The name with each word that is a path ("/data/cu.xdi", "runs/cu.xdi", "~/cu") written as
    // its file name alone.
    static QString withFileNames(const QString &name);
};
