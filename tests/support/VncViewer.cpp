/*
 * Speaks just enough of the RFB protocol to a Qt VNC screen to send key presses over the one
 * socket. Open performs the handshake and must succeed before Press is used. Read and Send frame
 * the bytes.
 */
#include "support/VncViewer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QtEndian>

QString VncViewer::Platform(quint16 port) {
    return QStringLiteral("vnc:size=640x480:port=%1").arg(port);
}

quint16 VncViewer::FreePort() {
    QTcpServer server;
    // Port 0 lets the system pick a free port. The server closes when it goes out of scope, so the
    // port is known free only at that moment.
    return server.listen(QHostAddress::Any, 0) ? server.serverPort() : 0;
}

bool VncViewer::Open(quint16 port) {
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    if (!m_socket.waitForConnected())
        return false;
    const QByteArray version = Read(12);
    // The server's version string is echoed back, agreeing to version 3.3.
    if (version != QByteArray("RFB 003.003\n"))
        return false;
    m_socket.write(version);
    // Under 3.3 the server names the security type as a four-byte big-endian number, and only type
    // 1, no security, is accepted.
    if (Read(4) != QByteArray("\0\0\0\1", 4))
        return false;
    // A nonzero byte asks for a shared screen.
    m_socket.write("\1");
    // The screen's size and pixel format, then its name.
    const QByteArray screen = Read(24);
    if (screen.size() != 24)
        return false;
    // Bytes 20 to 23 of the server's greeting hold the name's length, big-endian. The name is read
    // and dropped.
    const auto nameSize = qint64(qFromBigEndian<quint32>(screen.constData() + 20));
    return Read(nameSize).size() == nameSize;
}

bool VncViewer::Press(quint32 key, bool withAlt) {
    if (withAlt)
        Send(AltKey, true);
    Send(key, true);
    Send(key, false);
    if (withAlt)
        Send(AltKey, false);
    return m_socket.waitForBytesWritten();
}

QByteArray VncViewer::Read(qint64 size) {
    QByteArray bytes;
    // Reads until size bytes arrive or waitForReadyRead times out, so a short result means the
    // server stopped answering.
    while (bytes.size() < size && (m_socket.bytesAvailable() > 0 || m_socket.waitForReadyRead()))
        bytes += m_socket.read(size - bytes.size());
    return bytes;
}

// A key event: its type, whether the key goes down, two bytes of padding and the key.
void VncViewer::Send(quint32 key, bool down) {
    QByteArray event(8, '\0');
    event[0] = '\4';
    event[1] = down ? '\1' : '\0';
    qToBigEndian(key, event.data() + 4);
    m_socket.write(event);
}
