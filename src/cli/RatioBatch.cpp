/*
 * Runs a batch of pairs on several threads and writes one line for each pair run. exec opens the
 * list, reads it ahead where that is needed and starts the threads; each loops in work, which
 * takes a record through next, runs it without a lock and hands the result to deliver. Runs may
 * finish in any order, but deliver writes them in the list's order. listLock guards the taking of
 * records, outputLock the results, counts and streams, and work never holds both at once. Setting
 * stop makes all threads leave.
 */
#include "cli/RatioBatch.h"

#include "cli/MessageText.h"
#include "cli/PairDeadlines.h"
#include "cli/RatioCommandLine.h"
#include "cli/RatioRun.h"
#include "cli/io/ProgressLine.h"
#include "files/FileNames.h"
#include "files/FileSystem.h"
#include "platform/Failure.h"
#include "plot/figure/FigureFormat.h"
#include "ratio/JsonText.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

const QLatin1String standardInputName("-");
const QLatin1String placeholder("{}");
// Records taken per thread and not yet written: enough that a slow pair does not hold the others
// up at once, few enough that their results take no memory to speak of.
constexpr int recordsPerThread = 4;

QString programLead()
{
    return QCoreApplication::applicationName() + QStringLiteral(": ");
}

// A single run's failure line as a pair's error: without the program's name and the line feed.
QString failureText(const QString &line)
{
    QString text = line.trimmed();
    if (text.startsWith(programLead()))
        text.remove(0, programLead().size());
    return text.isEmpty() ? QStringLiteral("the run failed") : text;
}

// A failure that one of the options a pair's line gave caused names that line, as a failure to
// read the line does.
QString lineOfOption(const PairList::Entry &entry, const QString &failure)
{
    // The character after the name is looked at so that a longer option's failure is not taken for
    // this one's: for the option NAME, "--NAME: bad" matches, while "--NAMES: bad" and "--NAME-X:
    // bad" do not.
    for (const auto &option : entry.options) {
        const QString name = QStringLiteral("--") + option.first;
        if (failure.startsWith(name) && failure.size() > name.size() && !failure[name.size()].isLetter()
            && failure[name.size()] != QLatin1Char('-'))
            return QStringLiteral("line %1: ").arg(entry.line) + failure;
    }
    return failure;
}

} // namespace

RatioBatch::RatioBatch(const RatioOptions &options, QIODevice *standardInput)
    : options(options)
    , standardInput(standardInput)
    , lines(options.lines)
    , outputs(options.pictureOption)
{
}

RatioBatch::~RatioBatch() = default;

int RatioBatch::exec(QTextStream &out, QTextStream &err)
{
    const bool fromStandardInput = options.pairsFile == standardInputName;
    const QString listName = fromStandardInput ? QStringLiteral("the pair list on standard input")
                                               : QStringLiteral("the pair list ") + MessageText::quoted(options.pairsFile);
    QFile named(options.pairsFile);
    QIODevice *device = standardInput;
    if (!fromStandardInput) {
        QString reason;
        if (!FileNames::open(named, QIODevice::ReadOnly, &reason)) {
            err << programLead() << "cannot read " << listName << ": " << reason << '\n';
            return BatchFailure;
        }
        device = &named;
    } else if (!device) {
        err << programLead() << "cannot read " << listName << ": there is none\n";
        return BatchFailure;
    }
    // Read before the threads start, since next asks resumed about the records it takes.
    if (!options.resumeFile.isEmpty()) {
        QString why;
        if (!resumed.read(options.resumeFile, &why)) {
            err << programLead() << "cannot read the --resume file " << MessageText::quoted(options.resumeFile) << ": "
                << why << '\n';
            return BatchFailure;
        }
        outputs.addResumed(FileSystem::idOf(options.resumeFile));
    }
    outputs.addList(fromStandardInput ? FileSystem::idOfStandardInput() : FileSystem::idOf(options.pairsFile));
    const bool chunked = options.chunks > 1;
    if (writesFiles() || chunked || progress) {
        // Three things need the list ahead of the run: the scans of all pairs when files are
        // written, the number of records for chunks, and the total for the progress line. A stream
        // gives none of them, and of the three only chunks cannot do without.
        if (!readFirst(*device, writesFiles()) && chunked) {
            err << programLead() << "--chunk needs the pair list in a file: " << listName
                << " is a stream, which can be read only once\n";
            return BatchFailure;
        }
    }
    // Balanced parts by record: the first chunks take none more than the last.
    if (chunked) {
        // With 10 records in 3 chunks, the chunks are records 0 to 2, 3 to 5 and 6 to 9. One
        // chunk's end is the next one's first by the same formula, so no record is left out or run
        // twice.
        first = records * (options.chunk - 1) / options.chunks;
        end = records * options.chunk / options.chunks;
    }
    if (progress) {
        // A total of -1 stands for a stream, whose length is not known. A negative end means no
        // limit, so the whole list counts; the third chunk above has 10 - 6 = 4 records.
        progress->setTotal(records < 0 ? -1 : (end >= 0 ? end : records) - first);
        progress->start();
    }
    if (options.pairTimeout > 0)
        deadlines = std::make_unique<PairDeadlines>(options.pairTimeout);
    // Made only after readFirst has moved the device back, so that it starts with an empty buffer
    // at the list's first record.
    PairList list = listOn(*device);

    this->out = &out;
    this->err = &err;
    // The table's header heads the whole output: that of its first chunk, or of the first run.
    // Appended to the output it resumes, whose last line was cut short, the lines start on a
    // line of their own.
    QString lead;
    if (!options.resumeFile.isEmpty() && resumed.endsCut()) {
        const FileSystem::FileId resumedId = FileSystem::idOf(options.resumeFile);
        // Only when standard output is the resumed file itself does the cut line stand right
        // before the new ones.
        if (resumedId.exists && resumedId == FileSystem::idOfStandardOutput())
            lead = QStringLiteral("\n");
    }
    if (first == 0 && !resumed.holdsHeader())
        lead += lines.header();
    if (!lead.isEmpty()) {
        out << lead;
        out.flush();
        // Checked before any pair runs: with stop set, the threads leave before they take a
        // record, and lost makes the batch fail below.
        if (out.status() != QTextStream::Ok) {
            lost = out.device() ? out.device()->errorString() : QStringLiteral("the output was not written");
            stop.store(true);
        }
    }
    // With 8 jobs, at most 8 * 4 = 32 records are taken and not yet written.
    window = options.jobs * recordsPerThread;
    std::vector<std::thread> threads;
    try {
        for (int i = 0; i < options.jobs; ++i)
            threads.emplace_back([this, &list] { work(list); });
    } catch (const std::system_error &) {
        // As many threads as the system gives; with none, the batch runs on this one.
    }
    if (threads.empty())
        work(list);
    // Once all are joined, the fields the threads shared can be read below without their locks.
    for (std::thread &thread : threads)
        thread.join();
    if (progress)
        progress->finish();
    // Each watch lives within a call of run, so none is left to refer to the deadlines by now.
    deadlines.reset();

    bool failed = false;
    if (!listError.isEmpty()) {
        err << programLead() << "cannot read " << listName << " to its end: " << listError << '\n';
        failed = true;
    }
    if (outOfMemory) {
        err << programLead() << "out of memory\n";
        failed = true;
    } else if (!lost.isEmpty()) {
        err << programLead() << "cannot write to standard output: " << lost << '\n';
        failed = true;
    }
    if (failed)
        return BatchFailure;
    // A higher status is a worse one. The statuses of pairs taken over from the resumed output
    // count as if they had run now.
    return options.statusRan ? RatioFound : std::max(worst, resumedWorst);
}

PairList RatioBatch::listOn(QIODevice &device) const
{
    // Both readings of the list are set up here, so that they cut it into the same records and a
    // record has the same number in both.
    return PairList(device, options.nullSeparated,
                    options.picture.contains(placeholder) || options.table.contains(placeholder),
                    RatioCommandLine::pairOptionNames());
}

bool RatioBatch::readFirst(QIODevice &device, bool scans)
{
    // A stream (a pipe, a terminal) is read once, as its pairs come.
    const std::optional<qint64> start = PairList::rereadableFrom(device);
    if (!start)
        return false;
    PairList list = listOn(device);
    const std::atomic<bool> never{false};
    QString unused; // a list that cannot be read is reported by the batch's own reading
    qint64 number = 0;
    for (;; ++number) {
        const std::optional<PairList::Entry> entry = list.next(never, &unused);
        if (!entry)
            break;
        // Records with an error add no scans but are counted, as next counts them too.
        if (scans && entry->error.isEmpty())
            outputs.addScans(number, entry->low, entry->high);
    }
    records = number;
    PairList::rewind(device, *start);
    return true;
}

// Turns pair, which comes in as a copy of the batch's options, into the options of one run. False
// leaves the reason in error, and pair may then be half changed.
bool RatioBatch::pairOptions(const PairList::Entry &entry, RatioOptions &pair, QString *error) const
{
    if (!entry.error.isEmpty())
        return fail(error, entry.error);
    if (entry.low == standardInputName || entry.high == standardInputName)
        return fail(error, QStringLiteral("a scan of a batch cannot be - (standard input)"));
    // The line's options are set first, so that the checks on the outputs and the format below see
    // what they changed.
    for (const auto &[name, value] : entry.options) {
        QString why;
        if (!RatioCommandLine::setPairOption(pair, name, value, &why))
            return fail(error, QStringLiteral("line %1: ").arg(entry.line) + why);
    }
    pair.lowFile = entry.low;
    pair.highFile = entry.high;
    // With the name "s1", a picture "out/{}.png" becomes "out/s1.png"; a text without {} stays as
    // it is.
    pair.picture.replace(placeholder, entry.name);
    pair.table.replace(placeholder, entry.name);
    // Standard output takes the batch's lines, and nothing else.
    const std::pair<QString, QString> outputs[] = {{pair.pictureOption, pair.picture},
                                                   {QStringLiteral("--table"), pair.table}};
    for (const auto &[option, name] : outputs) {
        // Comparing the descriptor too catches standard output under a path such as /dev/stdout,
        // not only as "-".
        if (!name.isEmpty() && (name == standardInputName || FileSystem::descriptorNamed(name) == 1))
            return fail(error, QStringLiteral("%1 %2 is standard output, which takes the batch's lines")
                                   .arg(option, MessageText::quoted(name)));
    }
    // A --plot name without a format of its own takes it from each pair's name.
    if (!pair.picture.isEmpty() && pair.pictureOption == QLatin1String("--plot") && !pair.formatGiven) {
        const FigureFormat *format = FigureFormat::ofFile(pair.picture);
        if (!format)
            return fail(error, QStringLiteral("--plot: %1 does not end in %2; name the format with --format")
                                   .arg(MessageText::quoted(pair.picture),
                                        FigureFormat::suffixNames(QStringLiteral(", "), QStringLiteral(" or "))));
        pair.format = format->id;
    }
    return true;
}

// Called under listLock, so that output files are claimed in the list's order, whichever thread
// runs the pair. A record that fails here is still returned, with its failure, and gets its line
// like the others.
RatioBatch::Taken RatioBatch::take(qint64 number, const PairList::Entry &entry)
{
    Taken record{entry, options, QString(), std::nullopt, std::nullopt};
    // Returns before the claim: a record without valid options claims no files.
    if (!pairOptions(entry, record.options, &record.failure))
        return record;
    BatchOutputs::Claim claim =
        outputs.claim(number, entry.low, entry.high, record.options.picture, record.options.table);
    record.failure = claim.refusal;
    record.picture = std::move(claim.picture);
    record.table = std::move(claim.table);
    return record;
}

// Needs listLock held. Two counts run here: number covers every record of the list and is what
// chunks and claims go by, while place covers only the records returned for a run. Places have no
// gaps, because deliver waits for each in turn.
std::optional<RatioBatch::Taken> RatioBatch::next(PairList &list, qint64 *place)
{
    while (!listEnded) {
        std::optional<PairList::Entry> entry;
        // At the chunk's end the list is not read any further: a chunk of records 3 to 5 ends once
        // taken is 6.
        if (end < 0 || taken < end)
            entry = list.next(stop, &listError);
        if (!entry) {
            listEnded = true;
            break;
        }
        const qint64 number = taken++;
        // A record before the chunk counts only for the files it writes.
        if (number < first) {
            if (writesFiles())
                take(number, *entry);
            continue;
        }
        // Comes before the look at the resumed output, so that a record done earlier still claims
        // its files ahead of later ones.
        Taken record = take(number, *entry);
        if (!options.resumeFile.isEmpty()) {
            if (const std::optional<int> status = resumed.take(BatchLines::key(*entry))) {
                // Such a record gets no place: a place that is never delivered would hold back all
                // lines after it.
                resumedWorst = std::max(resumedWorst, *status);
                if (progress)
                    progress->add(1);
                continue;
            }
        }
        *place = placed++;
        return record;
    }
    return std::nullopt;
}

// Changes nothing in the batch and writes into strings of its own, so that several threads can be
// in it at once.
RatioBatch::Result RatioBatch::run(const Taken &taken) const
{
    Result result;
    QString failure = taken.failure;
    std::optional<RatioReport> report;
    try {
        if (failure.isEmpty()) {
            // The single run's own output: its table on standard output is refused above.
            QString unused;
            QString errors;
            QTextStream outStream(&unused);
            QTextStream errStream(&errors);
            RatioRun single(taken.options, nullptr);
            single.useOutputs(taken.picture, taken.table);
            std::optional<PairDeadlines::Watch> watch;
            if (deadlines) {
                // The pair's time starts here, so a wait for the list or for room in the window
                // does not use it up.
                watch.emplace(*deadlines);
                single.setWatch(&*watch);
            }
            const RatioRun::Outcome outcome = single.run(outStream, errStream);
            errStream.flush();
            result.status = outcome.status;
            report = outcome.report;
            // Without a report the run has failed, and the text it wrote to errors becomes the
            // reason in the pair's line.
            if (!report)
                failure = lineOfOption(taken.entry, failureText(errors));
            else if (!options.quiet)
                result.warnings = single.warnings(*report);
        }
    } catch (const std::bad_alloc &) {
        // Lack of memory within a run is that pair's failure only: what was half made is dropped
        // and the batch goes on. If making the line below runs out too, work catches it and ends
        // the batch.
        result = Result();
        report.reset();
        failure = QStringLiteral("out of memory");
    }
    // A record refused before its run gets its line here as well, with the status a new Result
    // has.
    result.line = lines.line(taken.entry, result.status, report ? &*report : nullptr, failure);
    return result;
}

void RatioBatch::work(PairList &list)
{
    try {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(outputLock);
                room.wait(lock, [this] { return stop.load() || inFlight < window; });
                if (stop.load())
                    return;
                // Room is taken before the record is, so that the window limits what is read from
                // the list. deliver gives it back once the line is written, release when there was
                // no record.
                ++inFlight;
            }
            std::optional<Taken> record;
            qint64 place = 0;
            {
                const std::lock_guard<std::mutex> lock(listLock);
                record = next(list, &place);
            }
            if (!record) {
                release();
                return;
            }
            deliver(place, run(*record));
        }
    } catch (const std::bad_alloc &) {
        // inFlight is not given back here; the threads waiting for room wake up and leave because
        // stop is set.
        const std::lock_guard<std::mutex> lock(outputLock);
        outOfMemory = true;
        stop.store(true);
        room.notify_all();
    }
}

void RatioBatch::deliver(qint64 place, Result result)
{
    const std::lock_guard<std::mutex> lock(outputLock);
    // If places 1 and 2 finish before 0, they wait in done. When 0 arrives, the loop writes all
    // three in order and frees room for three more records.
    done.emplace(place, std::move(result));
    qint64 delivered = 0;
    for (auto ready = done.find(written); ready != done.end() && !stop.load(); ready = done.find(written)) {
        if (!ready->second.warnings.isEmpty()) {
            const ProgressLine::Hold away(progress);
            *err << ready->second.warnings;
            err->flush(); // before the line, where both streams meet
        }
        *out << ready->second.line;
        worst = std::max(worst, ready->second.status);
        done.erase(ready);
        ++written;
        --inFlight;
        ++delivered;
    }
    if (delivered > 0) {
        // Flushed after each run of lines, so that a reader gets them as they are ready and a
        // failed write shows in the status now.
        out->flush();
        if (out->status() != QTextStream::Ok) {
            lost = out->device() ? out->device()->errorString() : QStringLiteral("the output was not written");
            stop.store(true);
        }
        if (progress)
            progress->add(delivered);
    }
    // Wakes the threads that wait for room and, after a failed write, those that have to leave.
    room.notify_all();
}

void RatioBatch::release()
{
    const std::lock_guard<std::mutex> lock(outputLock);
    --inFlight;
    room.notify_all();
}
