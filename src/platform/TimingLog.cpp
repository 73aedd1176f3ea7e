/*
 * Writes marks at debug level, which the category's default threshold of warnings keeps silent.
 */
#include "platform/TimingLog.h"

#include <QDateTime>

Q_LOGGING_CATEGORY(timingLog, "marlovex.timing", QtWarningMsg)

void timingMark(const char *event)
{
    if (timingLog().isDebugEnabled())
        qCDebug(timingLog, "%s %lld", event, QDateTime::currentMSecsSinceEpoch());
}
