#pragma once

#include "ratio/RatioDiagnostics.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// What a scan panel has to say beyond its labels, for its window's status bar: how the last load
// went wrong, until the next load starts (every failure of loads asked for together, such as the
// files named at start), and the maximum on show with its ratio and the doubts about it, by the
// command line's rules (RatioDiagnostics); what a reload read again; the files followed as they
// grow and why one is no longer followed; the columns a scan is read with where they are given by
// name or by an expression. It holds facts only; the window words them.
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
        NotText,       // loaded as any file, but its first block holds NUL bytes, as no text file does
        Columns        // the columns chosen by name or expression do not fit its header: nothing changed
    };

    struct Failure
    {
        Problem problem = Problem::CannotOpen;
        QString fileName; // as it was asked for
        QString reason;   // the system's words, or the reader's ("out of memory"); may be empty
        PointIndex pointLimit = 0; // TooManyPoints: the most points a scan held then
    };

    // What a reload read again: the files of each scan, in the order read, and the points each
    // scan holds since.
    struct Reload
    {
        QStringList files[2];
        PointIndex points[2] = {0, 0};
    };

    // Why a file that grew is no longer followed.
    enum class FollowEnd {
        Shrunk,        // it is shorter than what was read of it
        Replaced,      // its name leads to another file now
        Vanished,      // its name leads to nothing
        ReadFailed,    // reading what it gained failed: reason says why
        OutOfMemory,   // no memory for what it gained
        TooManyPoints, // what it gained would not fit the scan
    };

    struct FollowStop
    {
        QString fileName;
        FollowEnd end = FollowEnd::Shrunk;
        QString reason; // ReadFailed: the system's words
    };

    explicit PanelStatus(QObject *parent = nullptr);

    // The last failure, and every failure of the loads asked for with it.
    std::optional<Failure> failure() const;
    const QVector<Failure> &failures() const { return failed; }
    // The doubts about the maximum the panel shows, once a painting found one.
    const std::optional<RatioDiagnostics> &diagnostics() const { return diagnosed; }
    // That maximum itself, with its ratio.
    const std::optional<RatioMaximum> &maximum() const { return shownMaximum; }
    const std::optional<Reload> &reload() const { return reloaded; }
    // Whether files are followed as they grow, and which.
    bool following() const { return followOn; }
    const QStringList &followedFiles() const { return followed; }
    const QVector<FollowStop> &followStops() const { return stops; }
    // The text of scan fno's axis (0 X, 1 Y) where it is given by name or by an expression, else
    // empty.
    QString columnText(int fno, int axis) const { return columns[fno][axis]; }

    // A load starts: what was said of the loads before goes, unless this one was asked for with
    // them, in group (not 0), whose failures add up.
    void startLoad(unsigned group = 0);
    // A failure of a load asked for in group (0: alone) adds to those of its group, and takes the
    // place of any other.
    void setFailure(const Failure &failure, unsigned group = 0);
    void clearFailure();
    void setDiagnostics(const RatioDiagnostics &diagnostics, const RatioMaximum &maximum);
    void clearDiagnostics();
    void setReload(const Reload &reload);
    void setFollowing(bool on, const QStringList &files);
    void addFollowStop(const FollowStop &stop);
    void setColumnText(int fno, int axis, const QString &text);

signals:
    // Something above changed.
    void changed();
    // The panel's loads have all ended; none runs now.
    void loadsEnded();

private:
    QVector<Failure> failed;
    unsigned failureGroup = 0;
    std::optional<RatioDiagnostics> diagnosed;
    std::optional<RatioMaximum> shownMaximum;
    std::optional<Reload> reloaded;
    bool followOn = false;
    QStringList followed;
    QVector<FollowStop> stops;
    QString columns[2][2];
};
