#include "scan/LineFields.h"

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

// QChar::isSpace, with the ASCII answer first.
inline bool isSpace(ushort c)
{
    if (c < 0x80)
        return c == ' ' || (c >= '\t' && c <= '\r');
    return QChar::isSpace(uint(c));
}

} // namespace

LineFields::LineFields(int xColumn, int yColumn)
    : xColumn(xColumn)
    , yColumn(yColumn)
    , largerColumn(std::max(xColumn, yColumn))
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
        if (isSpace(c)) {
            inField = false;
            continue;
        }
        if (!inField && !startField(c))
            return;
        if (length <= largerColumn)
            ++length;
        if (toX)
            x.add(QChar(c));
        if (toY)
            y.add(QChar(c));
    }
}

bool LineFields::startField(ushort first)
{
    // Every chosen field has ended and the line is long enough, or it is a comment: decided.
    if (fields > largerColumn && length > largerColumn) {
        done = true;
        return false;
    }
    if (fields == 0 && first == '#') {
        comment = true;
        done = true;
        return false;
    }
    if (fields > 0 && length <= largerColumn)
        ++length; // the one space the simplified line has between fields
    toX = fields == xColumn;
    toY = fields == yColumn && yColumn != xColumn;
    if (toX)
        x.clear();
    if (toY)
        y.clear();
    ++fields;
    inField = true;
    return true;
}

std::optional<QPointF> LineFields::finish()
{
    std::optional<QPointF> point;
    if (!comment && length > largerColumn && fields > largerColumn) {
        bool xNumber = true;
        bool yNumber = true;
        const double xValue = x.value(counts ? &xNumber : nullptr);
        const double yValue = yColumn == xColumn ? xValue : y.value(counts ? &yNumber : nullptr);
        point = QPointF(xValue, yValue);
        if (counts) {
            counts->countField(xNumber, xValue);
            if (yColumn != xColumn)
                counts->countField(yNumber, yValue);
        }
    } else if (counts && !comment && fields > 0) {
        ++counts->shortLines; // neither empty nor a comment, and still no point
    }
    fields = 0;
    length = 0;
    inField = comment = done = toX = toY = false;
    return point;
}
