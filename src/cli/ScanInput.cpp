/*
 * Settles where one scan's bytes are read from. prepare leaves a named input alone or copies a
 * stream into a spool, and path() then gives the spool's file in place of the argument. readNames
 * reads the header through path(), or straight from standard input when nothing was spooled, so
 * prepare has to come before both wherever the data is wanted as well.
 */
#include "cli/ScanInput.h"

#include "cli/MessageText.h"
#include "files/FileNames.h"
#include "files/FileSystem.h"
#include "files/OutputFile.h"
#include "platform/Failure.h"
#include "scan/ScanSource.h"

#include <QFile>
#include <QFileInfo>

ScanInput::ScanInput(const QString &argument, QIODevice *standardInput)
    : given(argument)
    , standardInput(standardInput)
{
}

bool ScanInput::isOverwrittenBy(const OutputFile &output) const
{
    // Standard input redirected from a file is that file.
    return output.writesOnto(isStandardInput() ? FileSystem::idOfStandardInput() : FileSystem::idOf(given));
}

QString ScanInput::described() const
{
    return isStandardInput() ? QStringLiteral("on standard input") : MessageText::quoted(given);
}

QString ScanInput::shortName() const
{
    return isStandardInput() ? QStringLiteral("standard input") : QFileInfo(given).fileName();
}

bool ScanInput::prepare(bool headerNeeded, QString *error, ReadProgress *progress)
{
    // True here means only that nothing has to be copied: the input has not been opened, so one
    // that cannot be read shows up later.
    if (!isStandardInput() && !(headerNeeded && FileSystem::kindOf(given) == FileSystem::Kind::Other))
        return true;
    // Set before any step that can fail, so after a false return path() no longer gives the
    // argument.
    spool = std::make_unique<InputSpool>();
    if (isStandardInput()) {
        if (!standardInput)
            return fail(error, QStringLiteral("there is none"));
        return spool->take(*standardInput, error);
    }
    if (progress) {
        // Opened as a scan is, so that a FIFO without a writer is waited on under progress.
        ScanSource stream(given);
        if (!stream.openForReading(progress))
            return fail(error, stream.errorString());
        return spool->take(stream, error);
    }
    QFile stream(given);
    QString reason;
    if (!FileNames::open(stream, QIODevice::ReadOnly, &reason))
        return fail(error, reason);
    return spool->take(stream, error);
}

QString ScanInput::path() const
{
    return spool ? spool->path() : given;
}

bool ScanInput::readNames(int largerColumn, QString *error)
{
    // The first successful read settles the names: a later call with a higher largerColumn gets
    // the same ones.
    if (namesRead)
        return true;
    // Standard input read for its header alone is read only as far as the header goes.
    if (isStandardInput() && !spool) {
        if (!standardInput)
            return fail(error, QStringLiteral("there is none"));
        columnNames = ColumnNames::read(*standardInput, largerColumn);
        // The names alone do not tell a failed read from a short header, so the device's own error
        // state is asked.
        const auto *file = qobject_cast<const QFileDevice *>(standardInput);
        if (file && file->error() != QFileDevice::NoError)
            return fail(error, file->errorString());
        namesRead = true;
        return true;
    }
    // With no default label a compiler can warn of a status left out; such a value counts as a
    // failure below.
    switch (ColumnNames::readFile(path(), columnNames, error, largerColumn)) {
    case ColumnNames::FileStatus::Read:
        namesRead = true;
        return true;
    case ColumnNames::FileStatus::CannotOpen:
    case ColumnNames::FileStatus::ReadFailed:
        return false;
    }
    return false;
}
