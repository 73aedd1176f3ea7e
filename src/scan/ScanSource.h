#pragma once

class QFile;
class ReadProgress;

enum class SourceOpening { Opened, Failed, Canceled };

// Opens file (its name already set) as the panel reads scan files, ReadOnly | Text, without ever
// blocking on a pipe that no program writes to yet: such a pipe is opened without waiting and
// then waited on in steps of a tenth of a second, asking progress->waiting() after each (with no
// progress it waits as long as it takes) until data or its end arrives. On systems without
// named pipes of that kind it is a plain QFile::open. Failed leaves the reason in the file's
// errorString().
SourceOpening openScanSource(QFile &file, ReadProgress *progress);
