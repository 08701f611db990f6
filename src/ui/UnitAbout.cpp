#include "ui/UnitAbout.h"

#include "ui/Appearance.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace {

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, QPoint position) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(position);
    return label;
}

} // namespace

TFormAbout::TFormAbout(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("About Blumdrift"));
    setFixedSize(239, 131);
    // The window must never end the program, even when it is the last one open.
    setAttribute(Qt::WA_QuitOnClose, false);

    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setFont(DesignFont(QStringLiteral("Tahoma"), 11));

    QFont titleFont = DesignFont(QStringLiteral("Tahoma"), 48);
    titleFont.setBold(true);
    Label1 = AddLabel(this, QStringLiteral("Label1"), QStringLiteral("Blumdrift"), {8, 8});
    Label1->setFont(titleFont);
    Label2 = AddLabel(this, QStringLiteral("Label2"), QStringLiteral("Version: " BLUMDRIFT_VERSION),
                      {8, 72});
    Label3 = AddLabel(this, QStringLiteral("Label3"),
                      QStringLiteral("Written by the Blumdrift developers."), {8, 91});
    Label4 = AddLabel(this, QStringLiteral("Label4"),
                      QStringLiteral("Free to use under the MIT licence."), {8, 110});
    for (QLabel* label : {Label1, Label2, Label3, Label4})
        label->adjustSize();
}

void TFormAbout::ShowAndRaise() {
    if (!m_placed) {
        // With its native window made, the platform can tell the frame's size, where it knows it.
        create();
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

// Escape is the dialog's own; Enter, with no button to press, closes it too.
void TFormAbout::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
