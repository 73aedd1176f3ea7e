#pragma once

#include "scan/ColumnExpression.h"

#include <QString>

#include <optional>

class ColumnNames;

// One axis's column as the programs take it from a user: a number from 0 to lastColumn, a name
// the file's header gives a column, or an expression of columns (ColumnExpression). A text that the
// header gives as a name is that column, whatever else it could be read as. marlovex-ratio's
// column options and the window's Columns dialog read and resolve it here alike, with the same
// words for what is wrong.
struct ColumnChoice
{
    static constexpr int lastColumn = ColumnExpression::lastColumn;

    int number = 0; // 0 to lastColumn; the column once a name is found
    QString name;   // empty: the number as given; else the text as given, a name or an expression
    // The text as an expression, where it is one; else why it is none.
    std::optional<ColumnExpression> expression;
    QString problem;

    // Why a text is no choice at all, before any header is looked at.
    enum class Refusal {
        None,
        NotAColumn,  // a number beyond the columns, or nothing but white space
        NoExpression // it holds white space, so it is no name, and it is no expression either
    };

    static ColumnChoice ofNumber(int number) { return {number, {}, {}, {}}; }
    // The text as a column option gives it. A refusal comes with the phrase that says why in
    // problem: for NotAColumn the text and the range, for NoExpression the parser's reason with
    // where it lies.
    static ColumnChoice read(const QString &text, Refusal *refusal);

    bool isName() const { return !name.isEmpty(); }
    // Whether the text could be a name the header gives, whole: names hold no white space. "$1"
    // and "a-b" could, and are that column where the header names one so.
    bool mayBeName() const;
    // Whether the header decides what the text is: it may be a name, or it is an expression that
    // names columns.
    bool needsNames() const { return mayBeName() || (expression && !expression->names().isEmpty()); }
    // The largest column it gives as a number, which decides, as for the reader, which lines are
    // data before any name is looked up; 0 when it gives none.
    int largerNumber() const;

    // The columns it stands for in a file whose header gives names: one column, or the
    // expression with every name looked up. Nothing, with the reason in error, where a name is
    // unknown or ambiguous or the text is neither a name the header gives nor an expression.
    std::optional<ColumnExpression> resolve(const ColumnNames &names, QString *error) const;
    // The text as the user gave it, a number or otherwise.
    QString text() const { return isName() ? name : QString::number(number); }
};
