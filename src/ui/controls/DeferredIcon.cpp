/*
 * Wraps a function in a QIcon that calls it only when the icon is first painted, sized or queried,
 * and then keeps the result. The engine forwards every query to that made icon. Copies of the
 * engine share one holder, so all QIcon copies made from the same call build the icon at most
 * once.
 */
#include "ui/controls/DeferredIcon.h"

#include <QIconEngine>
#include <memory>
#include <optional>

namespace {

class DeferredIconEngine : public QIconEngine {
public:
    // The holder starts with the function and no icon.
    explicit DeferredIconEngine(std::function<QIcon()> make)
        : m_made(std::make_shared<Made>(Made{std::move(make), {}})) {}

    // A copy shares what was made, so that it is made once.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    // Reports a non-null icon without calling make, so a null check never builds the icon.
    bool isNull() override { return false; }

private:
    struct Made {
        std::function<QIcon()> make;
        std::optional<QIcon> icon;
    };

    // On the first call, runs make and stores its result in the shared holder; every later call,
    // from this engine or any clone, returns the stored icon. A null result is stored too.
    const QIcon& Icon() {
        if (!m_made->icon)
            m_made->icon = m_made->make();
        return *m_made->icon;
    }

    std::shared_ptr<Made> m_made;
};

} // namespace

QIcon DeferredIcon(std::function<QIcon()> make) {
    return QIcon(new DeferredIconEngine(std::move(make)));
}
