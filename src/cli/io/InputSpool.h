#pragma once

#include "files/SignalCleanup.h"

#include <QFile>
#include <QString>

class QIODevice;

// An input that can be read only once (standard input, a FIFO), kept whole in a temporary file,
// so that its header and its data are both read from the same bytes, by the same reader as any
// scan file. The file has no name in any folder where the system allows that (it is read as
// /proc/self/fd/N), so nothing is left behind however the run ends; elsewhere it is removed with
// the object, or by the signal that ends the run.
//
// At most limit() bytes are kept: a stream that goes on past them is refused rather than left to
// fill the disk. A scan larger than that can be given as a file.
class InputSpool
{
public:
    static constexpr qint64 defaultLimit = qint64(1) << 30;

    InputSpool() = default;
    ~InputSpool();
    InputSpool(const InputSpool &) = delete;
    InputSpool &operator=(const InputSpool &) = delete;

    // The limit in force: defaultLimit, or a smaller one a test sets (0 restores the default).
    static qint64 limit();
    static void setLimit(qint64 bytes);

    // Copies source, open for reading, to its end. False when the source cannot be read, when it
    // holds more than limit() bytes, or when the temporary file cannot be written; error then
    // says why in one clause ("it holds more than 1024 MiB; give it as a file").
    bool take(QIODevice &source, QString *error);

    // The name the kept bytes are read by, once taken.
    QString path() const { return name; }

private:
    QFile file;
    QString name;
    SignalCleanup::TemporaryName kept; // the file's name where it has one
};
