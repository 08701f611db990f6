/*
 * Starts Xvfb on the first Name() call and stops it in the destructor; m_tried makes the first
 * attempt the only one, so later calls return the cached name, empty if that attempt failed.
 */
#include "XvfbDisplay.h"

#include <QStandardPaths>

XvfbDisplay::~XvfbDisplay() {
    // Waiting after terminate lets the server exit before the QProcess member is destroyed.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        m_server.waitForFinished();
    }
}

QString XvfbDisplay::Name() {
    if (m_tried)
        return m_name;
    m_tried = true;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return {};
    // Xvfb writes the number of the display it chose once it accepts clients.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(xvfb,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
    QByteArray number;
    // Reads until a newline ends the display number, or until ten seconds pass with no output.
    while (!number.endsWith('\n') && m_server.waitForReadyRead(10000))
        number += m_server.readAllStandardOutput();
    if (number.trimmed().isEmpty())
        return {};
    m_name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return m_name;
}
