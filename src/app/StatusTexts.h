#pragma once

#include <QCoreApplication>
#include <QString>

class PanelStatus;

// What the status bar shows of a panel's status: a short line, the whole of it for the tooltip
// (one sentence per line), and how serious it is, which chooses the icon.
struct StatusText
{
    enum class Level { None, Doubt, Failure };

    QString brief;
    QString full;
    Level level = Level::None;
};

// Words the panel's facts in the window's language: how the last load failed, then each doubt
// about the maximum on show, with the numbers the command line gives for it. Nothing when the
// last load went well and there is no doubt.
class StatusTexts
{
    Q_DECLARE_TR_FUNCTIONS(StatusTexts)

public:
    static StatusText of(const PanelStatus &status);
};
