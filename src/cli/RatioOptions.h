#pragma once

#include "plot/figure/FigureFormat.h"
#include "plot/figure/FigureOptions.h"
#include "ratio/RatioPairs.h"
#include "ratio/XWindow.h"
#include "scan/ColumnChoice.h"

#include <QString>

#include <algorithm>
#include <optional>

// What one run of marlovex-ratio is asked to do, as its command line gave it: the picture it asks
// for is the one the window's Export dialog asks for with the same choices (FigureOptions).
struct RatioOptions : FigureOptions
{
    // "-" stands for standard input.
    QString lowFile;
    QString highFile;
    // Columns as the panel's choosers take them, 0 to 99, or by name.
    ColumnChoice lowX = ColumnChoice::ofNumber(0);
    ColumnChoice lowY = ColumnChoice::ofNumber(1);
    ColumnChoice highX = ColumnChoice::ofNumber(0);
    ColumnChoice highY = ColumnChoice::ofNumber(1);
    bool json = false;
    bool quiet = false; // no warnings
    XWindow window;
    RatioPairs::Pairing pairing = RatioPairs::Pairing::ByIndex;
    // --columns: list the column names of this file instead of a run.
    QString columnsFile;
    // The ratio curve as a table; "-" for standard output. Empty: none.
    QString table;

    // The picture: empty: none. --png and --plot both set it.
    QString picture;
    QString pictureOption; // the option that named it, for messages
    FigureFormat::Id format = FigureFormat::Id::Png;

    // --min-denominator: pairs whose high Y is below this in magnitude take no part in the
    // maximum; with minDenominatorPercent, it is that percentage of the high scan's Y range.
    std::optional<double> minDenominator;
    bool minDenominatorPercent = false;
    QString minDenominatorText; // as given, for messages

    // Warnings start with the scans' names (LOW<TAB>HIGH<TAB>), as a batch's always do.
    bool nameWarnings = false;
    // A batch: the list of pairs ("-" for standard input), empty for a single run. Its output
    // options name each pair's file with "{}", which the pair's name replaces.
    QString pairsFile;
    bool nullSeparated = false; // the list's names end in NUL bytes, not tabs and line feeds
    // -j: a batch's pairs read and computed at once, or a single run's threads, 1 to mostJobs.
    int jobs = 1;
    bool jobsGiven = false; // a single run without -j runs on WorkThreads' bound
    static constexpr int mostJobs = 256;
    // --format was given: --plot's format is not its name's extension.
    bool formatGiven = false;

    // A batch's lines: one JSON object each, or a tab-separated table under a header.
    enum class Lines { Json, Table };
    Lines lines = Lines::Json;
    // --chunk K/N: the K-th (from 1) of N parts of the list; 1/1 is the whole list.
    int chunk = 1;
    int chunks = 1;
    static constexpr int mostChunks = 1000000;
    // --resume: the earlier output whose pairs with a result are not run again; empty: none.
    QString resumeFile;
    // --pairs-status ran: a batch whose every pair ran ends with 0, whatever their statuses.
    bool statusRan = false;
    // --pair-timeout: the seconds a batch's pair may take; 0 for no limit.
    double pairTimeout = 0;
    static constexpr double longestPairTimeout = 1e6;
    // --progress and --no-progress; by default a line on a terminal only, and never with --quiet.
    enum class Progress { Automatic, Shown, Hidden };
    Progress progress = Progress::Automatic;
};

// The exit statuses, which scripts tell apart.
enum RatioExit {
    RatioFound = 0,
    NoRatio = 1,     // a scan has no points, no pair is in the window or left, or no ratio is a number
    RatioFailure = 2, // a usage error, or a file that cannot be opened, read or written
    // A batch that failed itself: its list or the output it resumes cannot be read, standard
    // output cannot be written, or memory ran out.
    BatchFailure = 3
};
