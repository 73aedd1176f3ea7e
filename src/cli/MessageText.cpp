#include "cli/MessageText.h"

#include "files/FileNames.h"

namespace MessageText {

QString oneLine(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A byte of an invalid sequence that a file name or a header kept stands for itself: a
        // C1 control among them is escaped as that byte.
        const int kept = FileNames::keptByte(text, i);
        const ushort code = kept >= 0 ? ushort(kept) : c.unicode();
        if (kept >= 0 && code >= 0xa0) {
            shown += c;
            continue;
        }
        // C0, DEL and C1: the C1 controls include a one-character CSI that some terminals obey.
        if (code >= 0x20 && code != 0x7f && !(code >= 0x80 && code < 0xa0)) {
            shown += c;
            continue;
        }
        switch (code) {
        case '\n':
            shown += QStringLiteral("\\n");
            break;
        case '\t':
            shown += QStringLiteral("\\t");
            break;
        case '\r':
            shown += QStringLiteral("\\r");
            break;
        default:
            shown += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
            break;
        }
    }
    return shown;
}

QString quoted(const QString &text)
{
    // Quotes and backslashes within the text stay as they are, so the result is for reading, not
    // for parsing back.
    return QLatin1Char('"') + oneLine(text) + QLatin1Char('"');
}

} // namespace MessageText
