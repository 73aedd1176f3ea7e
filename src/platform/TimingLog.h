#pragma once

#include <QLoggingCategory>

// Time marks of the window's work (a load read, a painting done, the labels set), for the
// benchmark that drives the window from outside. Off unless the logging rules switch it on:
// QT_LOGGING_RULES="marlovex.timing.debug=true".
Q_DECLARE_LOGGING_CATEGORY(timingLog)

// Logs "<event> <wall-clock milliseconds>" in that category, so that a driver can set it against
// its own clock.
void timingMark(const char *event);
