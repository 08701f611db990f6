#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusMessage;

// Listens on the accessibility bus as a screen reader does: registers for the object, window and
// focus events, so that the program's accessibility bridge sends them, and counts those heard.
class ScreenReaderListener : public QObject {
    Q_OBJECT
public:
    ScreenReaderListener();
    ~ScreenReaderListener() override;
    ScreenReaderListener(const ScreenReaderListener&) = delete;
    ScreenReaderListener& operator=(const ScreenReaderListener&) = delete;

    // Why it cannot listen; empty when it listens.
    QString Listen();
    int EventsHeard() const { return m_events; }

private Q_SLOTS:
    void Heard(const QDBusMessage& message);

private:
    QDBusConnection m_bus;
    int m_events = 0;
};
