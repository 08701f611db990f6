#include "ui/controls/WidgetAnchors.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <optional>

namespace {

// The distances are taken once the parent has grown to hold the widget (pages are sized only
// when their tab widget lays them out), and kept from then on.
class AllSidesAnchor : public QObject {
public:
    explicit AllSidesAnchor(QWidget* widget) : QObject(widget), m_widget(widget) {
        widget->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Resize)
            return false;
        const QRect parent = m_widget->parentWidget()->rect();
        if (!m_margins) {
            const QRect own = m_widget->geometry();
            if (!parent.contains(own))
                return false;
            m_margins = QMargins(own.left(), own.top(), parent.width() - own.left() - own.width(),
                                 parent.height() - own.top() - own.height());
        }
        m_widget->setGeometry(parent.marginsRemoved(*m_margins));
        return false;
    }

private:
    QWidget* m_widget;
    std::optional<QMargins> m_margins;
};

} // namespace

void AnchorToAllSides(QWidget* widget) {
    new AllSidesAnchor(widget);
}
