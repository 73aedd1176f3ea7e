#pragma once

#include <QString>
#include <QVector>

#include <optional>

class ColumnNames;

// One step of a compiled column expression, which runs on a stack of values: a number or a
// field pushes one, an operator or a function replaces the values it takes by its result.
struct ColumnStep
{
    enum class Op : quint8 { Number, Field, Negate, Add, Subtract, Multiply, Divide, Power,
                             Ln, Log10, Exp, Sqrt, Abs, Min, Max };
    Op op = Op::Number;
    // Field: the column's number, or while a name is not yet looked up -1 - the name's index
    // among names().
    int field = 0;
    double number = 0.0; // Number
};

// A column given as an expression of a line's fields, parsed once into postfix steps:
//   expression := term (("+" | "-") term)*
//   term       := unary (("*" | "/") unary)*
//   unary      := "-" unary | power
//   power      := primary ("^" unary)?          right-associative: 2^3^2 is 2^9, -2^2 is -4
//   primary    := number | column | function "(" expression ("," expression)* ")" | "(" expression ")"
//   column     := "$" digits | "${" any text but "}" "}" | name
// A number is a plain decimal one (1.5, .5, 2e-3); a name starts with a letter or "_" and goes on
// with letters, digits, "_" and "."; white space may stand between the parts. The functions are
// ln, log10, exp, sqrt and abs of one argument and min and max of two or more. The arithmetic is
// IEEE double arithmetic, as a numerical array library does it: a division by zero gives an
// infinity or NaN, and min and max give NaN when any argument is NaN.
class ColumnExpression
{
public:
    // A column the expression names, not yet looked up.
    struct NameReference
    {
        QString name;
        int position = 0; // 1-based, of its first character ("$" for "${...}")
        bool whole = false; // the name is the whole text as given
    };

    static constexpr int lastColumn = 99; // "$N" counts from 0 to this, as the column options do
    // Parentheses, operands waiting for their operator and function calls nest at most this deep,
    // and so the stack a step program runs on holds at most this many values.
    static constexpr int deepest = 64;

    // Parses text; nothing, with the reason in error, when it is no expression: a syntax error, an
    // unknown function, a wrong number of arguments, "$N" beyond lastColumn, a number beyond a
    // double's range, nesting deeper than deepest, or no column at all. Every reason says where,
    // in one phrase: "at N" for the Nth character, counting from 1, or "at the end".
    static std::optional<ColumnExpression> parse(const QString &text, QString *error = nullptr);
    // The expression that is just the column, whatever its number.
    static ColumnExpression column(int number);

    QString text() const { return source; }
    const QVector<ColumnStep> &steps() const { return program; }
    // The names among its columns, in the order they appear.
    const QVector<NameReference> &names() const { return named; }

    // Looks every name up among the header's columns (ColumnNames::find); false, with the reason
    // in error, at the first name that is unknown or ambiguous.
    bool resolve(const ColumnNames &header, QString *error = nullptr);
    // Gives name i its column.
    void resolve(int name, int column);

    // The column when the whole expression is one column reference, else -1.
    int soleColumn() const;
    // The columns it refers to (once every name is resolved), each once, lowest first.
    QVector<int> columns() const;

    // "at 4", or "at the end" for a position past the text.
    static QString where(int position, const QString &text);

private:
    friend class ColumnExpressionParser;

    QString source;
    QVector<ColumnStep> program;
    QVector<NameReference> named;
};
