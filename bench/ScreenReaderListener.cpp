/*
 * Opens a second, named D-Bus connection to the accessibility bus whose address the session bus
 * reports. It subscribes Heard to a set of AT-SPI event signals, then asks the registry for those
 * event kinds. Listen must run before any counting, and its first failing step returns the reason.
 * The destructor drops the connection only when Listen got as far as connecting.
 */
#include "ScreenReaderListener.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <array>

namespace {

const QString ConnectionName = QStringLiteral("bench-screen-reader");
const QString Registry = QStringLiteral("org.a11y.atspi.Registry");

struct EventSignals {
    const char* interface;
    // Six slots fit the longest list, so shorter lists leave the rest null.
    std::array<const char*, 6> names;
};
// The events a screen reader follows in a list: focus, the selection, states, children.
const std::array Events{
    EventSignals{"org.a11y.atspi.Event.Object",
                 {"StateChanged", "ChildrenChanged", "SelectionChanged", "PropertyChange",
                  "ActiveDescendantChanged", "VisibleDataChanged"}},
    EventSignals{"org.a11y.atspi.Event.Focus", {"Focus"}},
    EventSignals{"org.a11y.atspi.Event.Window", {"Activate", "Deactivate", "Create"}},
};

} // namespace

// Starts with a connection that is not connected; Listen replaces it.
ScreenReaderListener::ScreenReaderListener() : m_bus(QString()) {}

ScreenReaderListener::~ScreenReaderListener() {
    if (m_bus.isConnected())
        QDBusConnection::disconnectFromBus(ConnectionName);
}

QString ScreenReaderListener::Listen() {
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return QStringLiteral("no D-Bus session");
    const QDBusReply<QString> address = session.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (!address.isValid())
        return QStringLiteral("no AT-SPI bus: ") + address.error().message();
    // The fixed connection name lets the destructor close this connection by name.
    m_bus = QDBusConnection::connectToBus(address.value(), ConnectionName);
    if (!m_bus.isConnected())
        return QStringLiteral("cannot connect to the AT-SPI bus: ") + m_bus.lastError().message();
    for (const EventSignals& events : Events) {
        const QString interface = QString::fromLatin1(events.interface);
        for (const char* name : events.names) {
            // Skips the null padding; the empty service and path match any sender and object.
            if (name)
                m_bus.connect(QString(), QString(), interface, QString::fromLatin1(name), this,
                              SLOT(Heard(QDBusMessage)));
        }
    }
    // Subscribing alone does not make bridges emit these events: the registry is told, with one
    // call per prefix, which kinds are wanted.
    for (const char* kind : {"object:", "window:", "focus:"}) {
        QDBusMessage registration =
            QDBusMessage::createMethodCall(Registry, QStringLiteral("/org/a11y/atspi/registry"),
                                           Registry, QStringLiteral("RegisterEvent"));
        registration << QString::fromLatin1(kind);
        const QDBusMessage reply = m_bus.call(registration);
        if (reply.type() == QDBusMessage::ErrorMessage)
            return QStringLiteral("the AT-SPI registry refused the events: ") +
                   reply.errorMessage();
    }
    return {};
}

void ScreenReaderListener::Heard(const QDBusMessage&) {
    // Counts every matched signal, whatever it carries.
    ++m_events;
}
