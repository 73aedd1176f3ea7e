#pragma once

#include <QString>

// How an operation of ours reports a failure: it returns what it made, or whether it worked (an
// empty optional or an empty value, false, or a status where callers must tell failures apart),
// and says why through its last parameter, QString *error, in words a message can quote ("No
// space left on device"); a caller that needs no reason passes nullptr. The reason travels with
// the call that failed, so no object keeps one from an earlier call, a const operation can fail
// as any other, and free functions report as members do. Only devices (QIODevice and its kin)
// keep Qt's errorString(), which every reader and writer of a device looks at.
//
// fail(error, why) is the usual last line: it gives the reason where asked for and returns false.
inline bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
