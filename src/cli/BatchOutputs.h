#pragma once

#include "files/FileSystem.h"
#include "files/OutputFile.h"

#include <QString>

#include <optional>
#include <unordered_map>

// What the output files of a batch may not be, so that no pair writes over what another pair
// reads or writes: a scan of the batch, the pair list, the output it resumes, or a file that an
// earlier pair of the list writes (the first pair that names a file keeps it). Names are resolved
// as a single run resolves them (OutputFile, FileSystem::resolveOutput: device and inode, or the
// canonical path where there are no inodes, symlinks followed; where nothing exists yet, the place
// it would be made, compared as the file system compares names). A list that can be read twice
// has its scans added before the first pair runs, so that an output is checked against the scans
// of later pairs too; a list that comes as a stream has each pair's scans added as the pair is
// taken, and then a pair whose scan an earlier pair writes is refused instead. Each file is
// remembered by a key of 16 bytes, so that the memory a batch needs grows by some tens of bytes
// per pair.
class BatchOutputs
{
public:
    explicit BatchOutputs(const QString &pictureOption);

    // The pair list, and the earlier output a batch resumes, never written.
    void addList(const FileSystem::FileId &id);
    void addResumed(const FileSystem::FileId &id);
    // The scans of the pair numbered pair (from 0, in the list's order).
    void addScans(qint64 pair, const QString &low, const QString &high);

    // The pair's outputs (empty names for none), resolved; empty when the pair may write them,
    // which it then claims, else why not, naming the other file. Either way the pair's scans are
    // added. pair numbers must rise from call to call.
    struct Claim
    {
        QString refusal;
        std::optional<OutputFile> picture;
        std::optional<OutputFile> table;
    };
    Claim claim(qint64 pair, const QString &low, const QString &high, const QString &picture, const QString &table);

private:
    enum class Role : quint8 { LowScan, HighScan, Picture, Table, List, Resumed };
    struct Owner
    {
        qint64 pair = 0;
        Role role = Role::List;
    };
    struct Key
    {
        quint64 first = 0;
        quint64 second = 0;
        bool operator==(const Key &other) const { return first == other.first && second == other.second; }
    };
    struct KeyHash
    {
        size_t operator()(const Key &key) const { return size_t(key.first * 31 + key.second); }
    };
    // Where a name leads: its file's identity where it exists, and its place.
    struct Place
    {
        std::optional<Key> id;
        Key path;
        bool replaced = false; // written, it gets a new inode
    };
    using Owners = std::unordered_map<Key, Owner, KeyHash>;

    static Key digest(const QString &path);
    static Key keyOf(const FileSystem::FileId &id);
    static Place placeOf(const FileSystem::Target &target);
    // The owner of the place in owners, looked up by identity and by place.
    static std::optional<Owner> find(const Owners &ids, const Owners &paths, const Place &place);
    static void add(Owners &ids, Owners &paths, const Place &place, const Owner &owner, bool written);
    QString roleName(Role role) const;

    const QString pictureOption;
    // Scans and the list; outputs claimed (see add).
    Owners readIds;
    Owners readPaths;
    Owners writtenIds;
    Owners writtenPaths;
};
