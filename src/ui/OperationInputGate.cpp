#include "ui/OperationInputGate.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

OperationInputGate::OperationInputGate(QWidget& window) : m_window(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

OperationInputGate::~OperationInputGate() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool OperationInputGate::eventFilter(QObject* watched, QEvent* event) {
    return IsUserInput(event->type()) && InWindow(watched);
}

// Input reaches the window's platform window first and then the widget under it; either is
// enough to stop it. A key shortcut arrives at its action, which belongs to the window when its
// nearest widget does; a menu is a window of its own, so the widget it hangs from counts.
bool OperationInputGate::InWindow(QObject* object) const {
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->window() == &m_window;
    if (qobject_cast<QAction*>(object)) {
        for (QObject* owner = object->parent(); owner; owner = owner->parent()) {
            if (auto* widget = qobject_cast<QWidget*>(owner);
                widget && !qobject_cast<QMenu*>(widget))
                return widget->window() == &m_window;
        }
        return false;
    }
    return object->isWindowType() && static_cast<QWindow*>(object) == m_window.windowHandle();
}
