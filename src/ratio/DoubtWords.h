#pragma once

#include "ratio/RatioDiagnostics.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVector>

// The doubts about a maximum in the words of each audience, all read from the same facts
// (RatioDoubt), with the numbers as the labels give them (six significant digits, counts whole):
// the command line's warnings in English, the window's short words and full sentences in its
// language (translated in the context "DoubtWords"), the JSON output's fields and the tables' short codes. A new doubt's
// words go here: a row of its texts, and its fields where it adds any.
class DoubtWords
{
    Q_DECLARE_TR_FUNCTIONS(DoubtWords)

public:
    // The command line's warning, without "warning: " and the end of line.
    static QString line(const RatioDoubt &doubt);
    // The same for each doubt, in order.
    static QStringList lines(const QVector<RatioDoubt> &doubts);
    // The short codes of the doubts, in order, for tables: x-gap, counts, small-denominator,
    // not-numbers, not-finite.
    static QStringList codes(const QVector<RatioDoubt> &doubts);
    // The window's words: a few for the status bar's short line, and a sentence for its tooltip.
    static QString brief(const RatioDoubt &doubt);
    static QString sentence(const RatioDoubt &doubt);
    // The JSON fields the facts give, whether they hold or not.
    static void addJson(QJsonObject &object, const QVector<RatioDoubt> &facts);

    // A number as the JSON output writes it: null where JSON has none (NaN, an infinity).
    static QJsonValue jsonNumber(double value);
};
