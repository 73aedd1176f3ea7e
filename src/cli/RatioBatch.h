#pragma once

#include "cli/BatchLines.h"
#include "cli/BatchOutputs.h"
#include "cli/BatchResume.h"
#include "cli/PairList.h"
#include "cli/RatioOptions.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

class PairDeadlines;
class ProgressLine;
class QIODevice;
class QTextStream;

// A batch of marlovex-ratio: the pairs of a list (PairList), each run as a single run of its two
// scans runs (RatioRun), with every option of the command line, those its line gives, and the
// pair's name in place of {} in its output files. Pairs are read and computed on options.jobs
// threads; each pair's line (BatchLines: a JSON object, or a row of the table) is written in the
// list's order as soon as the pairs before it are written too, and standard output is flushed and
// checked after each, so that a batch that is ended keeps every line it wrote. At most a few pairs
// per thread are read and not yet written; beyond them the batch keeps only what BatchOutputs
// needs to refuse a pair whose output is a scan of the batch, the list, or another pair's output.
// A pair that fails gives its reason in its line and the batch goes on.
//
// A chunk of the list (--chunk) runs its own pairs only, but reads the others too for what they
// write, and a batch that resumes (--resume) skips the pairs done, whose files count as written:
// so the lines of all the chunks, or of a stopped batch and the one that resumed it, are those of
// one batch. With --pair-timeout every pair has its time (PairDeadlines).
class RatioBatch
{
public:
    // standardInput is what "--pairs -" reads; it may be nullptr when the list is a file.
    RatioBatch(const RatioOptions &options, QIODevice *standardInput);
    ~RatioBatch();

    // Where the batch says how many pairs it has done; nullptr (the default) for nowhere.
    void setProgress(ProgressLine *progress) { this->progress = progress; }

    // Returns the highest status of the pairs (0 with --pairs-status ran), or BatchFailure when
    // the list or the output it resumes cannot be read or standard output cannot be written
    // (with one line on err). The lines go to out, each pair's warnings to err before its line.
    int exec(QTextStream &out, QTextStream &err);

    // One pair as the batch prints it.
    struct Result
    {
        int status = RatioFailure;
        QString warnings; // lines that start with the pair's names
        QString line;     // the pair's line and its line feed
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
    // Under the list's lock: the next record to run and its place in the output, none at the end
    // of the list or of the chunk. The records before the chunk and those done are taken for
    // their files and passed over.
    std::optional<Taken> next(PairList &list, qint64 *place);
    // Runs one record; safe on any number of threads at once.
    Result run(const Taken &taken) const;
    // The options of one pair's single run; false when it cannot run, with the reason in *error.
    bool pairOptions(const PairList::Entry &entry, RatioOptions &pair, QString *error) const;
    // Reads a list that can be read twice through before the first pair runs: its scans, kept
    // apart from the outputs, and how many records it has. False for a stream.
    bool readFirst(QIODevice &device, bool scans);
    PairList listOn(QIODevice &device) const;
    // Each thread's loop: take the next record, run it, deliver its result.
    void work(PairList &list);
    // Keeps the result until every one before it is written, then writes it.
    void deliver(qint64 place, Result result);
    // Gives back a place that was taken without a record (the list ended).
    void release();
    bool writesFiles() const { return !options.picture.isEmpty() || !options.table.isEmpty(); }

    const RatioOptions options;
    QIODevice *const standardInput;
    const BatchLines lines;
    QTextStream *out = nullptr;
    QTextStream *err = nullptr;
    ProgressLine *progress = nullptr;
    std::unique_ptr<PairDeadlines> deadlines;
    // Set when the batch ends early: standard output failed or memory ran out.
    std::atomic<bool> stop{false};

    // Taking the next record.
    std::mutex listLock;
    BatchOutputs outputs;
    BatchResume resumed;
    qint64 records = -1; // in the whole list, where it was read through first
    qint64 first = 0;    // the chunk's records, [first, end)
    qint64 end = -1;     // -1: to the list's end
    qint64 taken = 0;    // records taken
    qint64 placed = 0;   // records given a place in the output
    bool listEnded = false;
    int resumedWorst = RatioFound; // the highest status of the pairs passed over as done
    QString listError;             // why the list could not be read to its end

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
