/*
 * Turns column choices or parsed expressions into what a reader needs for each line: a sorted list
 * of columns without repeats, and for X and Y either one slot in it or a list of steps. The
 * constructors translate column numbers into slots once; run() then works through the steps on a
 * small stack, indexing the line's values directly.
 */
#include "scan/PointFormula.h"

#include <algorithm>
#include <cmath>

namespace {

// A numerical array library's minimum and maximum: NaN when either is NaN, else the smaller
// (larger), the first of two equal ones.
inline double minimum(double a, double b)
{
    // With b NaN the comparison is false and b is returned: minimum(1, NaN) gives NaN. The test on
    // a covers the other side.
    return (a <= b || std::isnan(a)) ? a : b;
}

inline double maximum(double a, double b)
{
    return (a >= b || std::isnan(a)) ? a : b;
}

} // namespace

PointFormula::PointFormula(int xColumn, int yColumn)
{
    // For xColumn 3 and yColumn 1 the list is {1, 3}, so x.sole is 1 and y.sole is 0.
    columnList = xColumn == yColumn ? QVector<int>{xColumn} : QVector<int>{std::min(xColumn, yColumn),
                                                                          std::max(xColumn, yColumn)};
    x.sole = columnList.indexOf(xColumn);
    y.sole = columnList.indexOf(yColumn);
}

PointFormula::PointFormula(const ColumnExpression &xExpression, const ColumnExpression &yExpression)
{
    columnList = xExpression.columns() + yExpression.columns();
    std::sort(columnList.begin(), columnList.end());
    // unique drops only neighbouring repeats, so the sort comes first. The list must be final
    // before axis() looks up slots in it.
    columnList.erase(std::unique(columnList.begin(), columnList.end()), columnList.end());
    x = axis(xExpression);
    y = axis(yExpression);
}

PointFormula::Axis PointFormula::axis(const ColumnExpression &expression) const
{
    Axis made;
    const int sole = expression.soleColumn();
    if (sole >= 0) {
        made.sole = columnList.indexOf(sole);
        return made;
    }
    made.steps = expression.steps();
    for (ColumnStep &step : made.steps) {
        // A name left unresolved reads as 0, as a field that is no number would.
        if (step.op == ColumnStep::Op::Field && step.field < 0)
            step = {ColumnStep::Op::Number, 0, 0.0};
        else if (step.op == ColumnStep::Op::Field)
            step.field = columnList.indexOf(step.field);
    }
    return made;
}

double PointFormula::Axis::run(const double *values) const
{
    // The parser keeps the stack within ColumnExpression::deepest values.
    double stack[ColumnExpression::deepest];
    int top = -1;
    for (const ColumnStep &step : steps) {
        switch (step.op) {
        case ColumnStep::Op::Number:
            stack[++top] = step.number;
            break;
        case ColumnStep::Op::Field:
            stack[++top] = values[step.field];
            break;
        case ColumnStep::Op::Negate:
            stack[top] = -stack[top];
            break;
        case ColumnStep::Op::Add:
            // Two-operand steps drop the top and leave the result in the left operand's place: for
            // 7, 2, Subtract, top goes from 1 to 0 and 7 - 2 = 5 is stored there.
            --top;
            stack[top] = stack[top] + stack[top + 1];
            break;
        case ColumnStep::Op::Subtract:
            --top;
            stack[top] = stack[top] - stack[top + 1];
            break;
        case ColumnStep::Op::Multiply:
            --top;
            stack[top] = stack[top] * stack[top + 1];
            break;
        case ColumnStep::Op::Divide:
            --top;
            stack[top] = stack[top] / stack[top + 1];
            break;
        case ColumnStep::Op::Power:
            --top;
            stack[top] = std::pow(stack[top], stack[top + 1]);
            break;
        case ColumnStep::Op::Ln:
            // The logarithm of a negative number is NaN, and the steps go on with it.
            stack[top] = std::log(stack[top]);
            break;
        case ColumnStep::Op::Log10:
            stack[top] = std::log10(stack[top]);
            break;
        case ColumnStep::Op::Exp:
            stack[top] = std::exp(stack[top]);
            break;
        case ColumnStep::Op::Sqrt:
            stack[top] = std::sqrt(stack[top]);
            break;
        case ColumnStep::Op::Abs:
            stack[top] = std::fabs(stack[top]);
            break;
        case ColumnStep::Op::Min:
            --top;
            stack[top] = minimum(stack[top], stack[top + 1]);
            break;
        case ColumnStep::Op::Max:
            --top;
            stack[top] = maximum(stack[top], stack[top + 1]);
            break;
        }
    }
    // Exactly one value must remain; an empty step list leaves top at -1 and gives 0.
    return top == 0 ? stack[0] : 0.0;
}
