#pragma once

#include <QProcess>
#include <QString>

// A virtual X display of the bench's own, started when first asked for and ended with this
// object.
class XvfbDisplay {
public:
    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay();

    // The display's name for DISPLAY (":N"); empty when Xvfb is not installed or did not start.
    QString Name();

private:
    QProcess m_server;
    QString m_name;
    bool m_tried = false;
};
