#include "ui/WidgetDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>

namespace {

void CentreOnScreen(QWidget& dialog) {
    dialog.adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

} // namespace

void WidgetDialogs::ShowMessage(const QString& caption, const QString& text, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::optional<QString> WidgetDialogs::AskText(const QString& caption, const QString& prompt,
                                              TextEcho echo) {
    QInputDialog dialog;
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(echo == TextEcho::Password ? QLineEdit::Password : QLineEdit::Normal);
    if (auto* entry = dialog.findChild<QLineEdit*>())
        entry->setMaxLength(MaxEntryLength);
    if (auto* label = dialog.findChild<QLabel*>())
        label->setWordWrap(true);
    CentreOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
