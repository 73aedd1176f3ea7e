#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cstring>

// Readers must agree on every bit of every double, so -0.0, NaN payloads and infinities count.
inline bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Empty when both hold the same points, bit for bit; otherwise where they first differ.
inline QString pointDifference(const QVector<QPointF> &expected, const QVector<QPointF> &actual)
{
    for (int i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        if (!sameBits(expected[i].x(), actual[i].x()) || !sameBits(expected[i].y(), actual[i].y()))
            return QStringLiteral("point %1: expected (%2, %3), got (%4, %5)")
                .arg(i)
                .arg(expected[i].x(), 0, 'g', 17)
                .arg(expected[i].y(), 0, 'g', 17)
                .arg(actual[i].x(), 0, 'g', 17)
                .arg(actual[i].y(), 0, 'g', 17);
    }
    if (expected.size() != actual.size())
        return QStringLiteral("expected %1 points, got %2").arg(expected.size()).arg(actual.size());
    return QString();
}
