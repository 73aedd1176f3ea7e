#pragma once

class QStringList;
class QTextStream;

// marlovex-ratio from its arguments (the program first) to its exit status: help, version, a
// usage error or a run. The result and the help go to out, one line per failure to err.
int runRatioCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
