#include "ratio/MaxLabels.h"

MaxLabels MaxLabels::of(int p, double x1, double x2)
{
    return {QString::number(p, 10), QString::number(x1, 'g', 6), QString::number(x2, 'g', 6)};
}
