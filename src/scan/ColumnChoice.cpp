/*
 * Turns the text given for an axis into columns in two stages. Reading sorts it into a number, a
 * refusal, or a text kept with its parsed expression or the reason it has none. Resolving, once a
 * header is known, tries that text as a whole name before falling back on the expression.
 */
#include "scan/ColumnChoice.h"

#include "platform/Failure.h"
#include "scan/ColumnNames.h"

#include <algorithm>

namespace {

bool holdsSpace(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

ColumnChoice ColumnChoice::read(const QString &text, Refusal *refusal)
{
    *refusal = Refusal::None;
    bool number = false;
    const int value = text.toInt(&number, 10);
    if (number && value >= 0 && value <= lastColumn)
        return ofNumber(value);
    // A refused choice keeps number 0 and an empty name, which reads just like column 0, so
    // callers must look at the refusal first.
    ColumnChoice choice;
    if (number || text.trimmed().isEmpty()) {
        *refusal = Refusal::NotAColumn;
        choice.problem = QStringLiteral("\"%1\" is not a column number from 0 to %2, nor a column name")
                             .arg(text, QString::number(lastColumn));
        return choice;
    }
    QString problem;
    const std::optional<ColumnExpression> expression = ColumnExpression::parse(text, &problem);
    // A text with white space is no name, so one that is no expression either is refused now.
    if (!expression && holdsSpace(text)) {
        *refusal = Refusal::NoExpression;
        choice.problem = problem;
        return choice;
    }
    return {0, text, expression, problem};
}

bool ColumnChoice::mayBeName() const
{
    return isName() && !holdsSpace(name);
}

int ColumnChoice::largerNumber() const
{
    if (!isName())
        return number;
    // columns() is ascending, so its last is the largest; names not yet looked up are left out:
    // "$2/norm" gives 2.
    if (expression && !expression->columns().isEmpty())
        return expression->columns().constLast();
    return 0;
}

std::optional<ColumnExpression> ColumnChoice::resolve(const ColumnNames &names, QString *error) const
{
    if (!isName())
        return ColumnExpression::column(number);
    QString why;
    if (needsNames()) {
        // The text as a whole name first: it is that column whatever else it could be read as.
        const ColumnNames::Match match = names.find(name);
        if (match.result == ColumnNames::Match::Result::Found)
            return ColumnExpression::column(match.number);
        if (match.result == ColumnNames::Match::Result::Ambiguous)
            why = match.message;
        else if (!expression)
            why = QStringLiteral("\"%1\" is neither a column the header names nor an expression: %2").arg(name, problem);
    }
    // With no reason set, a choice that read() accepted holds an expression: a text without one
    // got its reason above.
    if (why.isEmpty()) {
        // Resolving writes columns into the steps, so a copy takes them and the choice can meet
        // another header.
        ColumnExpression resolved = *expression;
        if (resolved.resolve(names, &why))
            return resolved;
    }
    fail(error, why);
    return std::nullopt;
}
