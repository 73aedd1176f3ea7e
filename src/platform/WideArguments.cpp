/*
 * Copies the system's split of the command line into Qt strings, or reports none.
 */
#include "platform/WideArguments.h"

#include "platform/Platform.h"

#if MARLOVEX_PLATFORM(WINDOWS)
#include <windows.h>

#include <shellapi.h>

std::optional<QStringList> wideArguments()
{
    int count = 0;
    LPWSTR *words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < count; ++i)
        arguments << QString::fromWCharArray(words[i]);
    // The pointers and their strings share one block, so this frees both, after the copying.
    LocalFree(words);
    return arguments;
}

#else

std::optional<QStringList> wideArguments()
{
    return std::nullopt;
}

#endif
