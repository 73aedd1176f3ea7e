/*
 * Compiles a column expression in one pass over its text. Each grammar rule is a method that
 * consumes its part and appends an operator's step once the operands have theirs, so "$1-$2*3"
 * becomes $1, $2, 3, Multiply, Subtract. The rules share the position, the growing result, the
 * first failure and two depth counts, and a false return from one of them ends the parse. Names
 * enter the program as negative placeholders, which a later resolve against a header replaces by
 * column numbers.
 */
#include "scan/ColumnExpression.h"

#include "platform/Failure.h"
#include "scan/ColumnNames.h"
#include "scan/DecimalField.h"

#include <QByteArray>

#include <algorithm>

namespace {

using Op = ColumnStep::Op;

struct Function
{
    const char *name;
    Op op;
    int fewest; // arguments
    int most;   // -1: no limit
};

// Both the lookup and the argument check read this table, but the "unknown function" message in
// nameOrCall spells the names out itself, so a new entry has to be added there too.
constexpr Function functions[] = {
    {"ln", Op::Ln, 1, 1},       {"log10", Op::Log10, 1, 1}, {"exp", Op::Exp, 1, 1}, {"sqrt", Op::Sqrt, 1, 1},
    {"abs", Op::Abs, 1, 1},     {"min", Op::Min, 2, -1},    {"max", Op::Max, 2, -1},
};

// The match is exact and case-sensitive: "Ln(" is an unknown function.
const Function *functionNamed(const QString &name)
{
    for (const Function &f : functions) {
        if (name == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// ASCII digits alone, unlike isNamePart, which takes the digits of other scripts too; numbers and
// "$N" are read from these.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The character that starts at pos, whole: both halves of one beyond the 16-bit range, so that a
// message never holds half a character.
QString characterAt(const QString &text, int pos)
{
    const bool pair = text.at(pos).isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate();
    return text.mid(pos, pair ? 2 : 1);
}

} // namespace

// Recursive descent over the text, writing the steps in postfix order as it goes.
class ColumnExpressionParser
{
public:
    // The text is held by reference and must outlive the parser. One object serves one parse, as
    // nothing resets the position or the result.
    explicit ColumnExpressionParser(const QString &text)
        : text(text)
    {
        result.source = text;
    }

    std::optional<ColumnExpression> parse(QString *error)
    {
        // A complete expression may still leave text behind: "$1 $2" stops after $1, and atEnd
        // refuses the rest at 4.
        const bool parsed = expression() && atEnd();
        // A number alone would be mistaken for a column number; nothing reads a constant column.
        if (parsed && result.columns().isEmpty() && result.named.isEmpty() && !failure)
            failure = QStringLiteral("it refers to no column");
        if (!parsed || failure) {
            ::fail(error, failure.value_or(QString()));
            return std::nullopt;
        }
        return result;
    }

private:
    // Fails at the character at (0-based); the message follows its place: "what at N".
    bool refuse(int at, const QString &what)
    {
        // The first reason stands, being the one nearest the cause. Positions are 0-based in the
        // parser and 1-based in messages, hence the + 1.
        if (!failure)
            failure = what + QLatin1Char(' ') + ColumnExpression::where(at + 1, text);
        return false;
    }

    // Fails with the place inside the message: "what at N" and then rest, which brings its own
    // separator.
    bool refuseAround(int at, const QString &what, const QString &rest)
    {
        if (!failure)
            failure = what + QLatin1Char(' ') + ColumnExpression::where(at + 1, text) + rest;
        return false;
    }

    void skipSpace()
    {
        while (pos < text.size() && text.at(pos).isSpace())
            ++pos;
    }

    // The next character after white space, or a null character at the end.
    QChar peek()
    {
        skipSpace();
        return pos < text.size() ? text.at(pos) : QChar();
    }

    bool atEnd()
    {
        if (peek().isNull())
            return true;
        return refuse(pos, QStringLiteral("unexpected ") + quoted(characterAt(text, pos)));
    }

    // Steps change the depth of the value stack by their kind; it must stay within deepest.
    bool addStep(const ColumnStep &step, int at)
    {
        // Counts the values the program will hold when run. The default case covers the steps that
        // take two values and push one, min and max among them; "$1-$2*3" goes through 1, 2, 3, 2,
        // 1.
        switch (step.op) {
        case Op::Number:
        case Op::Field:
            ++stack;
            break;
        case Op::Negate:
        case Op::Ln:
        case Op::Log10:
        case Op::Exp:
        case Op::Sqrt:
        case Op::Abs:
            break;
        default:
            --stack;
            break;
        }
        result.program.append(step);
        if (stack > ColumnExpression::deepest)
            return tooDeep(at);
        return true;
    }

    bool tooDeep(int at)
    {
        return refuseAround(at, QStringLiteral("too deeply nested"),
                          QStringLiteral(" (at most %1 levels)").arg(ColumnExpression::deepest));
    }

    // One level deeper in the recursion, for as long as the object lives.
    struct Level
    {
        // In the initializer the parameter hides the member, so this raises the parser's own count
        // and binds the member to it. The destructor then lowers it on every way out of the rule.
        explicit Level(int &depth)
            : depth(++depth)
        {
        }
        ~Level() { --depth; }
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;
        int &depth;
    };

    bool expression()
    {
        const Level level(depth);
        // The value stack does not see this nesting, since "((((" adds no step. This second count
        // is what bounds the recursion for such text.
        if (depth > ColumnExpression::deepest)
            return tooDeep(pos);
        return chain(&ColumnExpressionParser::term, QLatin1Char('+'), Op::Add, QLatin1Char('-'), Op::Subtract);
    }

    bool term()
    {
        return chain(&ColumnExpressionParser::unary, QLatin1Char('*'), Op::Multiply, QLatin1Char('/'), Op::Divide);
    }

    // operand ((one | other) operand)*, each operator taken from the left.
    bool chain(bool (ColumnExpressionParser::*operand)(), QChar one, Op oneOp, QChar other, Op otherOp)
    {
        if (!(this->*operand)())
            return false;
        for (;;) {
            const QChar c = peek();
            if (c != one && c != other)
                return true;
            const int at = pos++;
            // The right operand's steps go in before the operator's, and looping instead of
            // recursing groups from the left: $1-$2-$3 becomes $1, $2, Subtract, $3, Subtract.
            if (!(this->*operand)() || !addStep({c == one ? oneOp : otherOp, 0, 0.0}, at))
                return false;
        }
    }

    bool unary()
    {
        if (peek() != QLatin1Char('-'))
            return power();
        const Level level(depth);
        // Checked before the "-" is consumed, so that the message points at it.
        if (depth > ColumnExpression::deepest)
            return tooDeep(pos);
        const int at = pos++;
        // The operand takes in a whole power before the negation is added: "-$1^2" becomes $1, 2,
        // Power, Negate.
        return unary() && addStep({Op::Negate, 0, 0.0}, at);
    }

    bool power()
    {
        if (!primary())
            return false;
        if (peek() != QLatin1Char('^'))
            return true;
        const Level level(depth);
        if (depth > ColumnExpression::deepest)
            return tooDeep(pos);
        const int at = pos++;
        // Reading the exponent as a unary admits a sign, as in "$1^-2", and lets a further "^"
        // bind to the exponent first.
        return unary() && addStep({Op::Power, 0, 0.0}, at);
    }

    bool primary()
    {
        const QChar c = peek();
        // Taken after peek(), which moves pos past white space; the other way round, messages
        // would point at the space.
        const int at = pos;
        if (c.isNull())
            return refuse(at, QStringLiteral("expected a number, a column or \"(\""));
        if (c == QLatin1Char('(')) {
            ++pos;
            if (!expression())
                return false;
            // Both places are reported: "($1+2" fails with the missing ")" at the end and the "("
            // at 1.
            if (peek() != QLatin1Char(')'))
                return refuseAround(pos, QStringLiteral("expected \")\""),
                                  QStringLiteral(", to close the \"(\" at %1").arg(at + 1));
            ++pos;
            return true;
        }
        if (isDigit(c) || c == QLatin1Char('.'))
            return number();
        if (c == QLatin1Char('$'))
            return dollarColumn();
        if (isNameStart(c))
            return nameOrCall();
        return refuse(at, QStringLiteral("expected a number, a column or \"(\", not ") + quoted(characterAt(text, at)));
    }

    bool number()
    {
        const int at = pos;
        DecimalTokens<0> tokens;
        const QChar *const begin = text.constData() + pos;
        const QChar *const stop = tokens.take(begin, text.constData() + text.size());
        pos += int(stop - begin);
        const QString literal = text.mid(at, pos - at);
        if (!tokens.complete())
            return refuse(at, QStringLiteral("malformed number ") + quoted(literal));
        double value = 0.0;
        if (!DecimalField::fastValue(tokens, value)) {
            // The literal is ASCII but for a minus sign of the exponent that may be U+2212.
            QByteArray bytes = literal.toLatin1();
            // toLatin1 gives one byte per 16-bit character here, so index i means the same place
            // in both. U+2212 has no Latin-1 byte and must be put back as an ASCII "-" before the
            // conversion.
            for (int i = 0; i < literal.size(); ++i) {
                if (literal.at(i).unicode() == 0x2212)
                    bytes[i] = '-';
            }
            if (!DecimalField::fromCharsValue(bytes.constData(), bytes.constData() + bytes.size(), tokens, value))
                return refuseAround(at, QStringLiteral("the number ") + quoted(literal),
                                  QStringLiteral(" is beyond the range of a double"));
        }
        return addStep({Op::Number, 0, value}, at);
    }

    bool dollarColumn()
    {
        const int at = pos++;
        if (pos < text.size() && text.at(pos) == QLatin1Char('{')) {
            // The name runs to the first "}" and is taken as it stands, so spaces and operators
            // belong to it: "${a - b}" is one name, not a difference.
            const int close = text.indexOf(QLatin1Char('}'), pos + 1);
            if (close < 0)
                return refuseAround(at, QStringLiteral("the \"${\""), QStringLiteral(" has no closing \"}\""));
            const QString name = text.mid(pos + 1, close - pos - 1);
            if (name.isEmpty())
                return refuse(at, QStringLiteral("empty column name \"${}\""));
            pos = close + 1;
            return nameReference(name, at);
        }
        const int digits = pos;
        while (pos < text.size() && isDigit(text.at(pos)))
            ++pos;
        if (pos == digits)
            return refuseAround(at, QStringLiteral("\"$\""), QStringLiteral(" is followed by neither a column number nor \"{\""));
        const QString number = text.mid(digits, pos - digits);
        // Leading zeros are allowed; more digits than a column number has are beyond it anyway.
        const int column = number.size() > 3 ? ColumnExpression::lastColumn + 1 : number.toInt();
        if (column > ColumnExpression::lastColumn)
            return refuseAround(at, QStringLiteral("the column $") + number,
                              QStringLiteral(" is beyond %1").arg(ColumnExpression::lastColumn));
        return addStep({Op::Field, column, 0.0}, at);
    }

    bool nameOrCall()
    {
        const int at = pos;
        while (pos < text.size() && isNamePart(text.at(pos)))
            ++pos;
        const QString name = text.mid(at, pos - at);
        // Only a "(" makes a name a function: "ln+1" refers to a column called ln, while "ln ($1)"
        // is a call, as peek() skips the space.
        if (peek() != QLatin1Char('('))
            return nameReference(name, at);
        const Function *const function = functionNamed(name);
        if (!function)
            return refuseAround(at, QStringLiteral("unknown function ") + quoted(name),
                              QStringLiteral("; the functions are ln, log10, exp, sqrt, abs, min and max"));
        const Level level(depth);
        if (depth > ColumnExpression::deepest)
            return tooDeep(at);
        ++pos; // the "("
        int arguments = 0;
        for (;;) {
            if (!expression())
                return false;
            ++arguments;
            // Two or more arguments are folded from the left as they come: min(a, b, c) is
            // min(min(a, b), c), so the stack never holds more than two of them.
            if (arguments > 1 && function->most != 1 && !addStep({function->op, 0, 0.0}, at))
                return false;
            const QChar c = peek();
            if (c == QLatin1Char(','))
                ++pos;
            else if (c == QLatin1Char(')'))
                break;
            else
                return refuseAround(pos, QStringLiteral("expected \",\" or \")\""),
                                  QStringLiteral(", to close the \"%1(\" at %2").arg(name).arg(at + 1));
        }
        ++pos;
        // Counting waits for the ")" so that the message can give the full number: ln($1, $2)
        // "takes 1 argument, not 2".
        if (arguments < function->fewest || (function->most >= 0 && arguments > function->most)) {
            const QString takes = function->most < 0 ? QStringLiteral("%1 or more arguments").arg(function->fewest)
                                                     : function->most == 1 ? QStringLiteral("1 argument")
                                                                           : QStringLiteral("%1 arguments").arg(function->most);
            return refuseAround(at, quoted(name), QStringLiteral(" takes %1, not %2").arg(takes).arg(arguments));
        }
        // A one-argument function gets its step here, after its operand. The others got theirs in
        // the loop: min($1, $2, $3) is already $1, $2, Min, $3, Min.
        return function->most == 1 ? addStep({function->op, 0, 0.0}, at) : true;
    }

    bool nameReference(const QString &name, int at)
    {
        // The size before the append is the new entry's index. The first name becomes field -1 and
        // the second -2, so no placeholder can be taken for column 0. A name used twice gets two
        // entries.
        const int index = result.named.size();
        // "${x}" is not whole, because its text also holds the "${" and the "}".
        const bool whole = name == text;
        result.named.append({name, at + 1, whole});
        return addStep({Op::Field, -1 - index, 0.0}, at);
    }

    const QString &text;
    int pos = 0;
    int depth = 0;
    int stack = 0;
    ColumnExpression result;
    std::optional<QString> failure;
};

std::optional<ColumnExpression> ColumnExpression::parse(const QString &text, QString *error)
{
    return ColumnExpressionParser(text).parse(error);
}

ColumnExpression ColumnExpression::column(int number)
{
    ColumnExpression made;
    made.source = QStringLiteral("$%1").arg(number);
    made.program.append({ColumnStep::Op::Field, number, 0.0});
    return made;
}

QString ColumnExpression::where(int position, const QString &text)
{
    // The position is 1-based, so one equal to the size is still the last character. For "$1+" the
    // missing operand is at 4, past the size of 3.
    return position > text.size() ? QStringLiteral("at the end") : QStringLiteral("at %1").arg(position);
}

bool ColumnExpression::resolve(const ColumnNames &header, QString *error)
{
    // Stopping at a bad name leaves the earlier ones already replaced in the program, so a caller
    // that needs the expression unchanged on failure must resolve a copy.
    for (int i = 0; i < named.size(); ++i) {
        const NameReference &reference = named.at(i);
        // A name that is the whole text is looked up as the column options always looked names up,
        // and its message says so without a place.
        const QString place = reference.whole ? QString() : where(reference.position, source);
        const ColumnNames::Match match = header.find(reference.name, place);
        if (match.result != ColumnNames::Match::Result::Found)
            return ::fail(error, match.message);
        resolve(i, match.number);
    }
    return true;
}

void ColumnExpression::resolve(int name, int column)
{
    // Once replaced, a placeholder is gone, so giving the same name another column later changes
    // nothing.
    for (ColumnStep &step : program) {
        if (step.op == ColumnStep::Op::Field && step.field == -1 - name)
            step.field = column;
    }
}

int ColumnExpression::soleColumn() const
{
    // Parentheses leave no step, so "($3)" gives 3 as well. A lone name gives -1 until it is
    // resolved.
    return program.size() == 1 && program.constFirst().op == ColumnStep::Op::Field && program.constFirst().field >= 0
        ? program.constFirst().field
        : -1;
}

QVector<int> ColumnExpression::columns() const
{
    QVector<int> found;
    for (const ColumnStep &step : program) {
        if (step.op == ColumnStep::Op::Field && step.field >= 0)
            found.append(step.field);
    }
    // unique drops only neighbouring duplicates, so the sort must come first: "$3/$1-$3" collects
    // 3, 1, 3 and returns 1, 3. ColumnChoice::largerNumber relies on the order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
