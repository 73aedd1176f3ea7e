/*
 * Turns a maximum's numbers into label text: X 1234567.0 reads "1.23457e+06".
 */
#include "ratio/MaxLabels.h"

MaxLabels MaxLabels::of(PointIndex p, double x1, double x2)
{
    return {QString::number(p, 10), number(x1), number(x2)};
}

QString MaxLabels::number(double value)
{
    return QString::number(value, 'g', 6);
}
