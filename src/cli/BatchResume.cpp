/*
 * Loads an earlier output into a queue of statuses for each key, which take() then empties one
 * entry at a time, so read() has to come first.
 */
#include "cli/BatchResume.h"

#include "cli/BatchLines.h"
#include "files/FileNames.h"
#include "files/FileSystem.h"
#include "platform/Failure.h"

#include <QFile>

bool BatchResume::read(const QString &path, QString *error)
{
    QFile file(path);
    if (FileSystem::kindOf(path) == FileSystem::Kind::Missing)
        return true;
    if (!FileNames::open(file, QIODevice::ReadOnly, error))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(error, file.errorString());
    // A last line without its line feed was cut short, and is no pair's.
    const bool whole = bytes.isEmpty() || bytes.endsWith('\n');
    cut = !whole;
    QList<QByteArray> lines = bytes.split('\n');
    bytes.clear();
    // split() leaves an empty last element after a final line feed, and for an empty file;
    // otherwise the last element is the cut line. Either is dropped, so "a\nb" keeps only a.
    if (!lines.isEmpty() && (!whole || lines.constLast().isEmpty()))
        lines.removeLast();
    for (const QByteArray &line : lines) {
        if (BatchLines::isHeader(line)) {
            header = true;
            continue;
        }
        const std::optional<BatchLines::Read> pair = BatchLines::read(line);
        // Another status, such as 2, is not recorded, so take() finds nothing for that line.
        if (pair && (pair->status == 0 || pair->status == 1))
            done[pair->key].append(pair->status);
    }
    return true;
}

std::optional<int> BatchResume::take(const QString &key)
{
    const auto found = done.find(key);
    if (found == done.end() || found->isEmpty())
        return std::nullopt;
    // With statuses 0 and 1 stored for a key, successive calls give 0, then 1, then nothing.
    return found->takeFirst();
}
