#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

// Compact JSON text of a JSON object, byte for byte as Qt 5's QJsonDocument writes it, on Qt 5
// and Qt 6 alike: members in the object's order, strings as UTF-8 with ", \ and control
// characters escaped (and as \uXXXX any UTF-16 unit that is no valid character, such as a kept
// byte of a file name), numbers as RatioTable::number writes them, null for a number JSON has not.
// Qt 6's own writer prints a whole number above 2^53 in exponent form, which would change results.
namespace JsonText {

QByteArray compact(const QJsonObject &object);
QByteArray compact(const QJsonValue &value);

} // namespace JsonText
