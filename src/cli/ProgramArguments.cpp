#include "cli/ProgramArguments.h"

#include <QFile>

ProgramArguments::ProgramArguments(int argc, char **argv)
{
    for (int i = 0; i < argc && argv[i]; ++i) {
        const QByteArray bytes(argv[i]);
        const QString text = QFile::decodeName(bytes);
        if (refusal.isEmpty() && QFile::encodeName(text) != bytes)
            refusal = QStringLiteral("argument %1 (\"%2\") is not text in the locale's encoding; rename the file or "
                                     "run in a UTF-8 locale")
                          .arg(i)
                          .arg(text);
        arguments << text;
    }
}
