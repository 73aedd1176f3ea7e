#include "scan/panel/CloseRequestFilter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#ifdef MARLOVEX_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

std::optional<CloseRequestFilter::XAtoms> knownAtoms;

// The X protocol's ClientMessage event code; the top bit of the code marks an event another
// client sent, as window managers send this one.
constexpr quint8 clientMessage = 33;
constexpr quint8 sentByAClient = 0x80;

#ifdef MARLOVEX_HAVE_XCB
// Asks the X server of the display for both atoms over a connection of our own: atoms are the
// server's, the same for every client, and asking only for existing ones creates none.
CloseRequestFilter::XAtoms atomsOfTheDisplay()
{
    CloseRequestFilter::XAtoms atoms;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const auto ask = [connection](const char *name) {
            return xcb_intern_atom(connection, 1, quint16(std::strlen(name)), name);
        };
        const auto answer = [connection](xcb_intern_atom_cookie_t cookie) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
            const quint32 atom = reply ? reply->atom : 0;
            std::free(reply);
            return atom;
        };
        const xcb_intern_atom_cookie_t protocols = ask("WM_PROTOCOLS");
        const xcb_intern_atom_cookie_t deleteWindow = ask("WM_DELETE_WINDOW");
        atoms.protocols = answer(protocols);
        atoms.deleteWindow = answer(deleteWindow);
    }
    xcb_disconnect(connection);
    return atoms;
}
#endif

// The window an xcb event (32 bytes as the X protocol lays them out) asks to close; 0 for every
// other event.
quint32 xcbCloseTarget(const void *event, const CloseRequestFilter::XAtoms &atoms)
{
    // response_type, format, sequence (2 bytes), window, type, then the data's 32-bit words.
    const auto *bytes = static_cast<const quint8 *>(event);
    if (atoms.protocols == 0 || atoms.deleteWindow == 0 || (bytes[0] & ~sentByAClient) != clientMessage
        || bytes[1] != 32)
        return 0;
    quint32 window = 0, type = 0, protocol = 0;
    std::memcpy(&window, bytes + 4, 4);
    std::memcpy(&type, bytes + 8, 4);
    std::memcpy(&protocol, bytes + 12, 4);
    return type == atoms.protocols && protocol == atoms.deleteWindow ? window : 0;
}

} // namespace

CloseRequestFilter::CloseRequestFilter(quintptr window, std::function<void()> requested)
    : window(window)
    , requested(std::move(requested))
{
    // Asked of the X server now, not while an event is handled.
    xAtoms();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseRequestFilter::~CloseRequestFilter()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
bool CloseRequestFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
#else
bool CloseRequestFilter::nativeEventFilter(const QByteArray &eventType, void *message, long *)
#endif
{
    if (window == 0 || eventType != "xcb_generic_event_t" || xcbCloseTarget(message, xAtoms()) != window)
        return false;
    requested();
    return true;
}

CloseRequestFilter::XAtoms CloseRequestFilter::xAtoms()
{
    if (!knownAtoms) {
        knownAtoms = XAtoms();
#ifdef MARLOVEX_HAVE_XCB
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            knownAtoms = atomsOfTheDisplay();
#endif
    }
    return *knownAtoms;
}

void CloseRequestFilter::setXAtoms(const XAtoms &atoms)
{
    knownAtoms = atoms;
}
