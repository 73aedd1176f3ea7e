#include "cli/RatioBatch.h"

#include "cli/MessageText.h"
#include "cli/RatioRun.h"
#include "files/FileNames.h"
#include "files/FileSystem.h"
#include "platform/Failure.h"
#include "plot/figure/FigureFormat.h"
#include "ratio/JsonText.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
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

} // namespace

RatioBatch::RatioBatch(const RatioOptions &options, QIODevice *standardInput)
    : options(options)
    , standardInput(standardInput)
    , outputs(options.pictureOption)
{
}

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
            return RatioFailure;
        }
        device = &named;
    } else if (!device) {
        err << programLead() << "cannot read " << listName << ": there is none\n";
        return RatioFailure;
    }
    outputs.addList(fromStandardInput ? FileSystem::idOfStandardInput() : FileSystem::idOf(options.pairsFile));
    if (!options.picture.isEmpty() || !options.table.isEmpty())
        addScansFirst(*device);
    PairList list(*device, options.nullSeparated,
                  options.picture.contains(placeholder) || options.table.contains(placeholder));

    this->out = &out;
    this->err = &err;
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
    for (std::thread &thread : threads)
        thread.join();

    int status = worst;
    if (!listError.isEmpty()) {
        err << programLead() << "cannot read " << listName << " to its end: " << listError << '\n';
        status = RatioFailure;
    }
    if (outOfMemory) {
        err << programLead() << "out of memory\n";
        status = RatioFailure;
    } else if (!lost.isEmpty()) {
        err << programLead() << "cannot write to standard output: " << lost << '\n';
        status = RatioFailure;
    }
    return status;
}

void RatioBatch::addScansFirst(QIODevice &device)
{
    // A stream (a pipe, a terminal) is read once, as its pairs come.
    const std::optional<qint64> start = PairList::rereadableFrom(device);
    if (!start)
        return;
    PairList list(device, options.nullSeparated,
                  options.picture.contains(placeholder) || options.table.contains(placeholder));
    const std::atomic<bool> never{false};
    QString unused; // a list that cannot be read is reported by the batch's own reading
    for (qint64 number = 0;; ++number) {
        const std::optional<PairList::Entry> entry = list.next(never, &unused);
        if (!entry)
            break;
        if (entry->error.isEmpty())
            outputs.addScans(number, entry->low, entry->high);
    }
    PairList::rewind(device, *start);
}

bool RatioBatch::pairOptions(const PairList::Entry &entry, RatioOptions &pair, QString *error) const
{
    if (!entry.error.isEmpty())
        return fail(error, entry.error);
    if (entry.low == standardInputName || entry.high == standardInputName)
        return fail(error, QStringLiteral("a scan of a batch cannot be - (standard input)"));
    pair.lowFile = entry.low;
    pair.highFile = entry.high;
    pair.picture.replace(placeholder, entry.name);
    pair.table.replace(placeholder, entry.name);
    // Standard output takes the batch's lines, and nothing else.
    const std::pair<QString, QString> outputs[] = {{pair.pictureOption, pair.picture},
                                                   {QStringLiteral("--table"), pair.table}};
    for (const auto &[option, name] : outputs) {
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

RatioBatch::Taken RatioBatch::take(qint64 number, const PairList::Entry &entry)
{
    Taken record{entry, options, QString(), std::nullopt, std::nullopt};
    if (!pairOptions(entry, record.options, &record.failure))
        return record;
    BatchOutputs::Claim claim =
        outputs.claim(number, entry.low, entry.high, record.options.picture, record.options.table);
    record.failure = claim.refusal;
    record.picture = std::move(claim.picture);
    record.table = std::move(claim.table);
    return record;
}

RatioBatch::Result RatioBatch::run(const Taken &taken) const
{
    const PairList::Entry &entry = taken.entry;
    Result result;
    QJsonObject fields;
    QString failure = taken.failure;
    try {
        if (failure.isEmpty()) {
            // The single run's own output: its table on standard output is refused above.
            QString unused;
            QString errors;
            QTextStream outStream(&unused);
            QTextStream errStream(&errors);
            RatioRun single(taken.options, nullptr);
            single.useOutputs(taken.picture, taken.table);
            const RatioRun::Outcome outcome = single.run(outStream, errStream);
            errStream.flush();
            result.status = outcome.status;
            if (outcome.report) {
                fields = outcome.report->jsonObject();
                if (!options.quiet)
                    result.warnings = single.warnings(*outcome.report);
            } else {
                failure = failureText(errors);
            }
        }
    } catch (const std::bad_alloc &) {
        result = Result();
        fields = QJsonObject();
        failure = QStringLiteral("out of memory");
    }
    fields.insert(QStringLiteral("low"), entry.low);
    fields.insert(QStringLiteral("high"), entry.high);
    fields.insert(QStringLiteral("status"), result.status);
    if (!failure.isEmpty())
        fields.insert(QStringLiteral("error"), MessageText::oneLine(failure));
    result.line = QString::fromUtf8(JsonText::compact(fields)) + QLatin1Char('\n');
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
                ++inFlight;
            }
            std::optional<Taken> record;
            qint64 number = 0;
            {
                const std::lock_guard<std::mutex> lock(listLock);
                std::optional<PairList::Entry> entry;
                if (!listEnded)
                    entry = list.next(stop, &listError);
                listEnded = !entry;
                number = taken;
                if (entry) {
                    record = take(number, *entry);
                    ++taken;
                }
            }
            if (!record) {
                release();
                return;
            }
            deliver(number, run(*record));
        }
    } catch (const std::bad_alloc &) {
        const std::lock_guard<std::mutex> lock(outputLock);
        outOfMemory = true;
        stop.store(true);
        room.notify_all();
    }
}

void RatioBatch::deliver(qint64 number, Result result)
{
    const std::lock_guard<std::mutex> lock(outputLock);
    done.emplace(number, std::move(result));
    bool wrote = false;
    for (auto ready = done.find(written); ready != done.end() && !stop.load(); ready = done.find(written)) {
        if (!ready->second.warnings.isEmpty()) {
            *err << ready->second.warnings;
            err->flush(); // before the line, where both streams meet
        }
        *out << ready->second.line;
        worst = std::max(worst, ready->second.status);
        done.erase(ready);
        ++written;
        --inFlight;
        wrote = true;
    }
    if (wrote) {
        out->flush();
        if (out->status() != QTextStream::Ok) {
            lost = out->device() ? out->device()->errorString() : QStringLiteral("the output was not written");
            stop.store(true);
        }
    }
    room.notify_all();
}

void RatioBatch::release()
{
    const std::lock_guard<std::mutex> lock(outputLock);
    --inFlight;
    room.notify_all();
}
