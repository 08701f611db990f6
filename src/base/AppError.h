#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A failure that abandons the running handler and every handler that called it; the event-loop
// guard shows its message in the application's error report.
class AppError : public std::exception {
public:
    explicit AppError(QString message);

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The system's text for an error as the program quotes it inside its own sentences: without its
// trailing full stop, blanks and line breaks.
QString TrimmedSystemText(QString text);
