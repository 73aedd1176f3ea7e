/*
 * Turns argv into text and gives up at the first argument whose text does not encode back to the
 * same bytes.
 */
#include "cli/ProgramArguments.h"

#include "files/FileNames.h"
#include "platform/Failure.h"
#include "platform/WideArguments.h"

#include <QFile>

std::optional<QStringList> ProgramArguments::read(int argc, char **argv, QString *error)
{
    if (std::optional<QStringList> wide = wideArguments())
        return wide;
    QStringList arguments;
    for (int i = 0; i < argc && argv[i]; ++i) {
        const QByteArray bytes(argv[i]);
        const QString text = FileNames::decode(bytes);
        // The way back shows what decoding may have lost. The number in the message is argv's own,
        // so 1 is the first argument after the program.
        if (FileNames::encode(text) != bytes) {
            fail(error, QStringLiteral("argument %1 (\"%2\") is not text in the locale's encoding; rename the file "
                                       "or run in a UTF-8 locale")
                            .arg(i)
                            .arg(text));
            return std::nullopt;
        }
        arguments << text;
    }
    return arguments;
}
