#pragma once

#include <QObject>

class QWidget;

// While an operation runs, its window repaints but takes no input: clicks, keys and wheel turns
// that arrive then are dropped, not kept for later, so that none of them acts on a selection
// the operation is about to change. Windows of their own, such as the operation's dialogs and
// message boxes, keep working.
class OperationInputGate : public QObject {
public:
    explicit OperationInputGate(QWidget& window);
    ~OperationInputGate() override;
    OperationInputGate(const OperationInputGate&) = delete;
    OperationInputGate& operator=(const OperationInputGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InWindow(QObject* object) const;

    QWidget& m_window;
};
