#pragma once

#include <QJsonObject>

// The device a working folder starts with, in the state file's layout.
QJsonObject DefaultDeviceJson();

// What resettofactory leaves behind.
QJsonObject FactoryItPolicy();
