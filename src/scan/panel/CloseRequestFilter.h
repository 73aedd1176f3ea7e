#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>

#include <functional>

// Watches the application's native events for the window manager's request to close one
// top-level window (its close button, Alt+F4), and hands each such request on, consumed. The
// toolkit drops the request while a modal dialog blocks the window, so without this a load's
// progress dialog would leave the window's close button without effect. The requests are seen on
// X11 (the xcb platform), where each is a WM_DELETE_WINDOW client message; elsewhere none is seen
// and the toolkit's own handling stays as it is.
class CloseRequestFilter : public QAbstractNativeEventFilter
{
public:
    // Installed on the application for its lifetime: requested runs for every close request the
    // window manager sends to the native window window.
    CloseRequestFilter(quintptr window, std::function<void()> requested);
    ~CloseRequestFilter() override;
    CloseRequestFilter(const CloseRequestFilter &) = delete;
    CloseRequestFilter &operator=(const CloseRequestFilter &) = delete;

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
#else
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;
#endif

    // The X atoms a close request carries: WM_PROTOCOLS as its type, WM_DELETE_WINDOW as its
    // protocol. Zero where they are not known.
    struct XAtoms
    {
        quint32 protocols = 0;
        quint32 deleteWindow = 0;
    };
    // The display's atoms on the xcb platform, asked of the X server once; zero elsewhere, which
    // matches no request.
    static XAtoms xAtoms();
    // Stands in for the display's atoms from now on, for tests on a platform without them.
    static void setXAtoms(const XAtoms &atoms);

private:
    const quintptr window;
    const std::function<void()> requested;
};
