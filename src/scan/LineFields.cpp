#include "scan/LineFields.h"

#include "scan/LineSyntax.h"

#include <QChar>

#include <algorithm>

namespace {

inline ushort code(char c)
{
    return static_cast<unsigned char>(c);
}

inline ushort code(QChar c)
{
    return c.unicode();
}

} // namespace

LineFields::LineFields(const PointFormula &formula)
    : formula(formula)
    , largerColumn(formula.largerColumn())
    , numbers(size_t(formula.columns().size()))
    , values(size_t(formula.columns().size()))
{
}

void LineFields::add(const char *begin, const char *end)
{
    addCharacters(begin, end);
}

void LineFields::add(const QChar *begin, const QChar *end)
{
    addCharacters(begin, end);
}

template <typename Char>
void LineFields::addCharacters(const Char *p, const Char *end)
{
    for (; p < end && !done; ++p) {
        const ushort c = code(*p);
        if (c == '\r')
            continue;
        if (isFieldSpace(c)) {
            inField = false;
            continue;
        }
        if (!inField && !startField(c))
            return;
        if (length <= largerColumn)
            ++length;
        if (current)
            current->add(QChar(c));
    }
}

bool LineFields::startField(ushort first)
{
    // Every chosen field has ended and the line is long enough, or it is a comment: decided.
    if (fields > largerColumn && length > largerColumn) {
        done = true;
        return false;
    }
    if (fields == 0 && first == commentMarker) {
        comment = true;
        done = true;
        return false;
    }
    if (fields > 0 && length <= largerColumn)
        ++length; // the one space the simplified line has between fields
    const QVector<int> &columns = formula.columns();
    current = nextSlot < columns.size() && columns.at(nextSlot) == fields ? &numbers[size_t(nextSlot++)] : nullptr;
    if (current)
        current->clear();
    ++fields;
    inField = true;
    return true;
}

std::optional<QPointF> LineFields::finish()
{
    std::optional<QPointF> point;
    // Every column's field has begun once the line has more fields than the largest column.
    if (!comment && length > largerColumn && fields > largerColumn && size_t(nextSlot) == values.size()) {
        for (size_t slot = 0; slot < values.size(); ++slot) {
            bool number = true;
            values[slot] = numbers[slot].value(counts ? &number : nullptr);
            if (counts)
                counts->countField(number, values[slot]);
        }
        point = formula.point(values.data());
    } else if (counts && !comment && fields > 0) {
        ++counts->shortLines; // neither empty nor a comment, and still no point
    }
    fields = 0;
    length = 0;
    inField = comment = done = false;
    nextSlot = 0;
    current = nullptr;
    return point;
}
