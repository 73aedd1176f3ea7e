#pragma once

#include "cli/BatchOutputs.h"
#include "cli/PairList.h"
#include "cli/RatioOptions.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

class QIODevice;
class QTextStream;

// A batch of marlovex-ratio: the pairs of a list (PairList), each run as a single run of its two
// scans runs (RatioRun), with every option of the command line and the pair's name in place of
// {} in its output files. Pairs are read and computed on options.jobs threads; each pair's line,
// one JSON object with --json's fields, low, high, status and error, is written in the list's
// order as soon as the pairs before it are written too, and standard output is flushed and checked
// after each, so that a batch that is ended keeps every line it wrote. At most a few pairs per
// thread are read and not yet written; beyond them the batch keeps only what BatchOutputs needs to
// refuse a pair whose output is a scan of the batch, the list, or another pair's output. A pair
// that fails gives its reason in its line and the batch goes on.
class RatioBatch
{
public:
    // standardInput is what "--pairs -" reads; it may be nullptr when the list is a file.
    RatioBatch(const RatioOptions &options, QIODevice *standardInput);

    // Returns the highest status of the pairs, or 2 when the list cannot be read to its end or
    // standard output cannot be written (with one line on err). The lines go to out, each
    // pair's warnings to err before its line.
    int exec(QTextStream &out, QTextStream &err);

    // One pair as the batch prints it.
    struct Result
    {
        int status = RatioFailure;
        QString warnings; // lines that start with the pair's names
        QString line;     // the JSON object and its line feed
    };

private:
    // A record of the list as it was taken: the pair's options and its output files resolved and
    // claimed, or why it cannot run.
    struct Taken
    {
        PairList::Entry entry;
        RatioOptions options;
        QString failure;
        std::optional<OutputFile> picture;
        std::optional<OutputFile> table;
    };
    // Under the list's lock, in the list's order.
    Taken take(qint64 number, const PairList::Entry &entry);
    // Runs one record; safe on any number of threads at once.
    Result run(const Taken &taken) const;
    // The options of one pair's single run; false when it cannot run, with the reason in *error.
    bool pairOptions(const PairList::Entry &entry, RatioOptions &pair, QString *error) const;
    // Adds the scans of a list that can be read twice, all before the first pair runs.
    void addScansFirst(QIODevice &device);
    // Each thread's loop: take the next record, run it, deliver its result.
    void work(PairList &list);
    // Keeps the result until every one before it is written, then writes it.
    void deliver(qint64 number, Result result);
    // Gives back a place that was taken without a record (the list ended).
    void release();

    const RatioOptions options;
    QIODevice *const standardInput;
    QTextStream *out = nullptr;
    QTextStream *err = nullptr;
    // Set when the batch ends early: standard output failed or memory ran out.
    std::atomic<bool> stop{false};

    // Taking the next record.
    std::mutex listLock;
    BatchOutputs outputs;
    qint64 taken = 0;
    bool listEnded = false;
    QString listError; // why the list could not be read to its end

    // The results and their output, in the list's order.
    std::mutex outputLock;
    std::condition_variable room;
    int window = 1;   // the most records taken and not yet written
    int inFlight = 0; // records taken (or about to be) and not yet written
    std::map<qint64, Result> done;
    qint64 written = 0;
    int worst = RatioFound;
    QString lost; // why standard output failed
    bool outOfMemory = false;
};
