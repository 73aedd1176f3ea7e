#include "cli/BatchOutputs.h"

#include "cli/MessageText.h"
#include "files/FileNames.h"

#include <QCryptographicHash>
#include <QFile>

#include <cstring>
#include <tuple>

namespace {

const QLatin1String standardInputName("-");

} // namespace

BatchOutputs::Key BatchOutputs::digest(const QString &path)
{
    // The name's bytes as names compare, digested: 16 bytes whatever the name's length.
    const QByteArray hash =
        QCryptographicHash::hash(FileNames::encode(FileNames::comparable(path)), QCryptographicHash::Md5);
    Key key;
    std::memcpy(&key.first, hash.constData(), sizeof key.first);
    std::memcpy(&key.second, hash.constData() + sizeof key.first, sizeof key.second);
    return key;
}

BatchOutputs::Key BatchOutputs::keyOf(const FileSystem::FileId &id)
{
    // Where the system has no inodes, a file is known by its canonical path.
    return id.canonicalPath.isEmpty() ? Key{id.device, id.inode} : digest(id.canonicalPath);
}

BatchOutputs::BatchOutputs(const QString &pictureOption)
    : pictureOption(pictureOption)
{
}

BatchOutputs::Place BatchOutputs::placeOf(const FileSystem::Target &target)
{
    Place place;
    if (target.id.exists)
        place.id = keyOf(target.id);
    // A file with one name that a run replaces gives its inode up for reuse by the next new file:
    // it is its place that stays.
    place.replaced = target.kind == FileSystem::Kind::Regular && target.links == 1;
    place.path = digest(target.path);
    return place;
}

std::optional<BatchOutputs::Owner> BatchOutputs::find(const Owners &ids, const Owners &paths, const Place &place)
{
    if (place.id) {
        const auto found = ids.find(*place.id);
        if (found != ids.end())
            return found->second;
    }
    // A file that did not exist yet when it was added is known by its place.
    const auto found = paths.find(place.path);
    if (found != paths.end())
        return found->second;
    return std::nullopt;
}

void BatchOutputs::add(Owners &ids, Owners &paths, const Place &place, const Owner &owner, bool written)
{
    // The first to add a file keeps it. A file read is known by its identity where it exists;
    // one written by its place, and also by its identity where writing it keeps that (more than
    // one name, a device).
    if (place.id && !(written && place.replaced))
        ids.emplace(*place.id, owner);
    if (!place.id || written)
        paths.emplace(place.path, owner);
}

QString BatchOutputs::roleName(Role role) const
{
    switch (role) {
    case Role::LowScan:
        return QStringLiteral("the low-energy scan");
    case Role::HighScan:
        return QStringLiteral("the high-energy scan");
    case Role::Picture:
        return QStringLiteral("the ") + pictureOption + QStringLiteral(" file");
    case Role::Table:
        return QStringLiteral("the --table file");
    case Role::Resumed:
        return QStringLiteral("the --resume file");
    case Role::List:
        break;
    }
    return QStringLiteral("the pair list");
}

void BatchOutputs::addList(const FileSystem::FileId &id)
{
    if (id.exists)
        readIds.emplace(keyOf(id), Owner{-1, Role::List});
}

void BatchOutputs::addResumed(const FileSystem::FileId &id)
{
    if (id.exists)
        readIds.emplace(keyOf(id), Owner{-1, Role::Resumed});
}

void BatchOutputs::addScans(qint64 pair, const QString &low, const QString &high)
{
    const std::pair<const QString &, Role> scans[] = {{low, Role::LowScan}, {high, Role::HighScan}};
    for (const auto &[name, role] : scans) {
        // Names that no run reads.
        if (name.isEmpty() || name == standardInputName)
            continue;
        const FileSystem::Target target = FileSystem::resolveOutput(name);
        if (target.error.isEmpty())
            add(readIds, readPaths, placeOf(target), Owner{pair, role}, false);
    }
}

BatchOutputs::Claim BatchOutputs::claim(qint64 pair, const QString &low, const QString &high, const QString &picture,
                                        const QString &table)
{
    Claim claim;
    const auto number = [](qint64 other) { return QStringLiteral("pair %1 of the list").arg(other + 1); };

    // A scan that an earlier pair writes: that pair may have written it already.
    std::optional<Place> scans[2];
    const std::pair<const QString &, Role> scanNames[] = {{low, Role::LowScan}, {high, Role::HighScan}};
    for (int fno = 0; fno < 2; ++fno) {
        const QString &name = scanNames[fno].first;
        if (name.isEmpty() || name == standardInputName)
            continue;
        const FileSystem::Target target = FileSystem::resolveOutput(name);
        if (!target.error.isEmpty())
            continue;
        scans[fno] = placeOf(target);
        const std::optional<Owner> writer = find(writtenIds, writtenPaths, *scans[fno]);
        if (writer && claim.refusal.isEmpty())
            claim.refusal = QStringLiteral("%1 %2 is %3 of %4, which writes it; a pair never reads what another pair "
                                           "of the batch writes")
                                .arg(roleName(scanNames[fno].second), MessageText::quoted(name),
                                     roleName(writer->role), number(writer->pair));
    }

    const std::tuple<const QString &, Role, std::optional<OutputFile> &> outputs[] = {
        {picture, Role::Picture, claim.picture}, {table, Role::Table, claim.table}};
    std::optional<Place> places[2];
    for (int i = 0; i < 2; ++i) {
        const auto &[name, role, file] = outputs[i];
        if (name.isEmpty())
            continue;
        file.emplace(name);
        // A name that leads nowhere is refused by the pair's run, with the system's reason.
        if (!file->resolved(nullptr) || !claim.refusal.isEmpty())
            continue;
        places[i] = placeOf(file->resolution());
        const QString option = role == Role::Picture ? pictureOption : QStringLiteral("--table");
        const QString given = option + QLatin1Char(' ') + MessageText::quoted(name);
        // One of the pair's own scans is refused by its run, as a single run refuses it.
        const bool ownScan = [&] {
            for (const std::optional<Place> &scan : scans) {
                if (scan && ((scan->id && scan->id == places[i]->id) || scan->path == places[i]->path))
                    return true;
            }
            return false;
        }();
        if (ownScan)
            continue;
        if (const std::optional<Owner> reader = find(readIds, readPaths, *places[i])) {
            claim.refusal = reader->pair < 0
                ? QStringLiteral("%1 is %2, which a batch never writes over").arg(given, roleName(reader->role))
                : QStringLiteral("%1 is %2 of %3, which a batch never writes over")
                      .arg(given, roleName(reader->role), number(reader->pair));
        } else if (const std::optional<Owner> writer = find(writtenIds, writtenPaths, *places[i])) {
            claim.refusal = QStringLiteral("%1 is also %2 of %3, which writes it; each file is written by the first "
                                           "pair that names it")
                                .arg(given, roleName(writer->role), number(writer->pair));
        }
    }

    if (claim.refusal.isEmpty()) {
        for (int i = 0; i < 2; ++i) {
            if (places[i])
                add(writtenIds, writtenPaths, *places[i], Owner{pair, std::get<1>(outputs[i])}, true);
        }
    }
    for (int fno = 0; fno < 2; ++fno) {
        if (scans[fno])
            add(readIds, readPaths, *scans[fno], Owner{pair, scanNames[fno].second}, false);
    }
    return claim;
}
