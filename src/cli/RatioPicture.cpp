#include "cli/RatioPicture.h"

#include "cli/MessageText.h"
#include "platform/Failure.h"
#include "plot/figure/PlotPicture.h"
#include "ratio/Comparison.h"

RatioPicture::RatioPicture(const RatioOptions &options)
    : options(options)
{
}

QByteArray RatioPicture::render(const Comparison &comparison, QString *error) const
{
    // Drawn in memory first, so that a failing file is reported once, in the system's words.
    QString why;
    const QByteArray bytes = options.pictureOf(comparison).render(options.format, comparison.curves(), &why);
    if (bytes.isEmpty()) {
        // Memory in the words the program uses for it everywhere; any other reason as given.
        const QString reason = why == PlotPicture::noMemoryFor(options.size)
            ? QStringLiteral("out of memory for a picture of %1 pixels").arg(PlotPicture::sizeText(options.size))
            : why;
        fail(error, QStringLiteral("%1; %2 is left as it was").arg(reason, MessageText::quoted(options.picture)));
    }
    return bytes;
}
