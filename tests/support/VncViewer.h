#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <QtGlobal>

// A viewer at the screen of a program run on Qt's VNC platform, the one headless platform whose
// screen takes input from outside the process: a test presses keys there as a user at that
// screen would. Linux only, on Qt Network.
class VncViewer {
public:
    // X's names for the keys the tests press.
    static constexpr quint32 ReturnKey = 0xff0d;
    static constexpr quint32 AltKey = 0xffe9;

    // The platform argument for a 640 x 480 screen that waits for a viewer on the port.
    static QString Platform(quint16 port);
    // A port that nothing listens on now; 0 when there is none.
    static quint16 FreePort();

    // Connects and greets the screen (protocol 3.3, no security, a shared screen); false when it
    // does not answer as one.
    bool Open(quint16 port);
    // Presses and releases the key, with Alt held down around it when asked.
    bool Press(quint32 key, bool withAlt = false);

private:
    QByteArray Read(qint64 size);
    void Send(quint32 key, bool down);

    QTcpSocket m_socket;
};
