#pragma once

#include <QString>
#include <QStringList>
#include <optional>

enum class Command {
    DeviceInfo,
    Dir,
    SetTime,
    Screenshot,
    EventLog,
    ClearLog,
    Load,
    Save,
    Erase,
    WipeApplications,
    WipeFiles,
    ResetToFactory,
};

struct Request {
    QString password;
    Command command;
    QString word;
    // The NAME or PATH; empty for commands that take none.
    QString operand;
};

// Nothing unless the arguments are "-u", "-w<password>" and one complete command.
std::optional<Request> ParseRequest(const QStringList& arguments);

QString UsageText();
