#pragma once

#include "ratio/RatioDiagnostics.h"

#include <QObject>
#include <QString>

#include <optional>

// What a scan panel has to say beyond its labels, for its window's status bar: how the last load
// went wrong, until the next load starts, and the maximum on show with its ratio and the doubts
// about it, by the command line's rules (RatioDiagnostics). It holds facts only; the window words
// them.
class PanelStatus : public QObject
{
    Q_OBJECT

public:
    // How a load failed, was cut short or was refused.
    enum class Problem {
        CannotOpen,    // missing, a folder, no permission: nothing changed
        ReadFailed,    // failed part-way: the points before the failure were loaded
        OutOfMemory,   // nothing of the file was loaded
        TooManyPoints, // refused: the scan would hold more points than it can
        Canceled,      // canceled in the progress dialog: nothing of the file was loaded
        NotTaken,      // named beyond the two scans the window compares: not loaded at all
        UnknownOption, // fileName holds options of the command line that are unknown: no file loaded for them
        NotText        // loaded as any file, but its first block holds NUL bytes, as no text file does
    };

    struct Failure
    {
        Problem problem = Problem::CannotOpen;
        QString fileName; // as it was asked for
        QString reason;   // the system's words, or the reader's ("out of memory"); may be empty
        PointIndex pointLimit = 0; // TooManyPoints: the most points a scan held then
    };

    explicit PanelStatus(QObject *parent = nullptr);

    const std::optional<Failure> &failure() const { return lastFailure; }
    // The doubts about the maximum the panel shows, once a painting found one.
    const std::optional<RatioDiagnostics> &diagnostics() const { return diagnosed; }
    // That maximum itself, with its ratio.
    const std::optional<RatioMaximum> &maximum() const { return shownMaximum; }

    void setFailure(const Failure &failure);
    void clearFailure();
    void setDiagnostics(const RatioDiagnostics &diagnostics, const RatioMaximum &maximum);

signals:
    // Something above changed.
    void changed();
    // The panel's loads have all ended; none runs now.
    void loadsEnded();

private:
    std::optional<Failure> lastFailure;
    std::optional<RatioDiagnostics> diagnosed;
    std::optional<RatioMaximum> shownMaximum;
};
