#include "scan/panel/PanelStatus.h"

PanelStatus::PanelStatus(QObject *parent)
    : QObject(parent)
{
}

void PanelStatus::setFailure(const Failure &failure)
{
    lastFailure = failure;
    emit changed();
}

void PanelStatus::clearFailure()
{
    if (!lastFailure)
        return;
    lastFailure.reset();
    emit changed();
}

void PanelStatus::setDiagnostics(const RatioDiagnostics &diagnostics, const RatioMaximum &maximum)
{
    diagnosed = diagnostics;
    shownMaximum = maximum;
    emit changed();
}
