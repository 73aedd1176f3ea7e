/*
 * Writes JSON values as compact UTF-8 text, without spaces or line breaks. One function branches
 * on a value's type and calls itself for array elements, and goes through the object writer, which
 * calls back, for members. They all append to the one byte array that the public functions create,
 * so nested values need no joining of partial results.
 */
#include "ratio/JsonText.h"

#include "ratio/RatioTable.h"

#include <QString>

#include <cmath>

namespace {

// For values 0 to 15 only: 11 gives 'a' + 1, which is 'b'.
char hexDigit(uint value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

void appendEscaped(QByteArray &json, uint unit)
{
    json += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        json += hexDigit((unit >> shift) & 0xF);
}

void appendString(QByteArray &json, const QString &text)
{
    json += '"';
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const ushort unit = text.at(i).unicode();
        if (unit < 0x80) {
            switch (unit) {
            case '"': json += "\\\""; break;
            case '\\': json += "\\\\"; break;
            case '\b': json += "\\b"; break;
            case '\f': json += "\\f"; break;
            case '\n': json += "\\n"; break;
            case '\r': json += "\\r"; break;
            case '\t': json += "\\t"; break;
            default:
                if (unit < 0x20) {
                    json += "\\u00";
                    json += hexDigit(unit >> 4);
                    json += hexDigit(unit & 0xF);
                } else {
                    json += char(unit);
                }
            }
        } else if (QChar::isHighSurrogate(unit) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            // Both halves are converted together, as neither has a UTF-8 form alone; the extra
            // step of i keeps the low half from being written again.
            json += QString(text.constData() + i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            // A half without its partner is kept as an escape, because toUtf8() would replace it
            // and lose its value.
            appendEscaped(json, unit);
        } else {
            json += QString(QChar(unit)).toUtf8();
        }
    }
    json += '"';
}

// Declared ahead because objects and values call each other.
void append(QByteArray &json, const QJsonValue &value);

void appendObject(QByteArray &json, const QJsonObject &object)
{
    json += '{';
    bool first = true;
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (!first)
            json += ',';
        first = false;
        appendString(json, member.key());
        json += ':';
        append(json, member.value());
    }
    json += '}';
}

void append(QByteArray &json, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        json += "null";
        break;
    case QJsonValue::Bool:
        json += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // JSON has no NaN or infinity, so these become null here, whatever the caller put in.
        json += std::isfinite(number) ? RatioTable::number(number) : QByteArrayLiteral("null");
        break;
    }
    case QJsonValue::String:
        appendString(json, value.toString());
        break;
    case QJsonValue::Array: {
        json += '[';
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                json += ',';
            append(json, array.at(i));
        }
        json += ']';
        break;
    }
    case QJsonValue::Object:
        appendObject(json, value.toObject());
        break;
    // Adds no bytes, so an undefined value on its own gives an empty result.
    case QJsonValue::Undefined:
        break;
    }
}

} // namespace

namespace JsonText {

QByteArray compact(const QJsonObject &object)
{
    QByteArray json;
    appendObject(json, object);
    return json;
}

// Takes any kind of value, so a bare string or number comes out as JSON text too.
QByteArray compact(const QJsonValue &value)
{
    QByteArray json;
    append(json, value);
    return json;
}

} // namespace JsonText
