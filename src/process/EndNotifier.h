#pragma once

#include <QObject>

// Something that ends on its own, such as a running tool: a question about it can close itself
// when it has ended.
class EndNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void Ended();
};
