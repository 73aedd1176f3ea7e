#pragma once

#include "scan/ColumnExpression.h"

#include <QPointF>
#include <QVector>

// How a data line's fields make its point: X and Y each one column, as the window reads them, or
// an expression of columns (ColumnExpression) whose every name has been looked up. A reader takes
// the fields of columns() from each line, in that order, converts each as it converts any field
// (one that is no number reads as 0), and hands their values to point(). A line without a field
// at largerColumn() gives no point.
class PointFormula
{
public:
    PointFormula(int xColumn = 0, int yColumn = 1);
    // An expression that is one column makes that axis a plain column.
    PointFormula(const ColumnExpression &x, const ColumnExpression &y);

    // Both X and Y are single columns: the reader's direct path.
    bool isPlain() const { return x.sole >= 0 && y.sole >= 0; }
    // The columns of a plain formula.
    int xColumn() const { return columnList.value(x.sole, -1); }
    int yColumn() const { return columnList.value(y.sole, -1); }

    // The columns the point needs, each once, lowest first, and the largest of them (0 when there
    // are none).
    const QVector<int> &columns() const { return columnList; }
    int largerColumn() const { return columnList.isEmpty() ? 0 : columnList.constLast(); }

    // The point from the values of columns(), in their order. No allocation: readers call it for
    // every line.
    QPointF point(const double *values) const { return QPointF(x.value(values), y.value(values)); }

private:
    // One axis: the value at slot sole, or the steps run with fields as slots of columns().
    struct Axis
    {
        int sole = -1;
        QVector<ColumnStep> steps;

        double value(const double *values) const { return sole >= 0 ? values[sole] : run(values); }
        double run(const double *values) const;
    };

    Axis axis(const ColumnExpression &expression) const;

    QVector<int> columnList;
    Axis x;
    Axis y;
};
