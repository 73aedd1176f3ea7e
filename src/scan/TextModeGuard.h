#pragma once

#include <QIODevice>

// Sets a device's text mode for the guard's life and restores it however the work ends.
class TextModeGuard
{
public:
    TextModeGuard(QIODevice &device, bool textMode)
        : device(device)
        , textMode(device.isTextModeEnabled())
    {
        device.setTextModeEnabled(textMode);
    }
    ~TextModeGuard() { device.setTextModeEnabled(textMode); }
    TextModeGuard(const TextModeGuard &) = delete;
    TextModeGuard &operator=(const TextModeGuard &) = delete;

private:
    QIODevice &device;
    const bool textMode;
};
