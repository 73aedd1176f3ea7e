#pragma once

#include "ratio/RatioDiagnostics.h"
#include "ratio/RatioMaximum.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What a run that found its maximum prints: the result line as the window's labels show it, or
// one JSON object with the maximum and what it rests on, and the warnings.
class RatioReport
{
public:
    RatioReport(const RatioMaximum &maximum, const RatioDiagnostics &diagnostics);

    // "index<TAB>lowX<TAB>highX" and a line feed.
    QString line() const;
    // One JSON object on one line, keys in alphabetical order, and a line feed. A value that is
    // not a finite number is null. With a smallest denominator, it also gives it and how many
    // pairs it left out.
    QString json() const;
    // The same object, for a caller that adds fields of its own.
    QJsonObject jsonObject() const;
    // One line per warning of the diagnostics, each after lead and "PROGRAM: warning: " and with
    // its line feed.
    QString warnings(const QString &program, const QString &lead = QString()) const;
    // The maximum, and the warnings' conditions as short codes (DoubtWords::codes).
    const RatioMaximum &found() const { return maximum; }
    QStringList doubts() const;

private:
    RatioMaximum maximum;
    RatioDiagnostics diagnostics;
};
