/*
 * Puts Qt's standard message box, input dialog and file dialog behind the UserDialogs calls. Every
 * message box passes through ShowAsWritten, so device or user text is shown as plain text. Most
 * boxes are centred on the primary screen by CentreOnScreen. A message with no owner is left open
 * without waiting, while the rest block until answered. ShowBusy and AskToStopTool push and pop
 * the application's override cursor, so the pushes and pops must stay paired.
 */
#include "ui/WidgetDialogs.h"

#include "base/ApplicationTitle.h"
#include "base/LocalText.h"
#include "process/EndNotifier.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>

namespace {

// adjustSize comes first so that rect() holds the final size. For example, a 300x120 box has
// rect().center() (149,59), and on a 1920x1040 available area centred at (959,519) it moves to
// (810,460).
void CentreOnScreen(QWidget& dialog) {
    dialog.adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

// Texts may come from the device or the user: markup in them is shown, not followed, and a
// module name's byte that is no UTF-8 shows as the grid shows it.
void ShowAsWritten(QMessageBox& box) {
    // The format is set before the text is rewritten, so nothing in the text is taken as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ReadableText(box.text()));
}

} // namespace

void WidgetDialogs::ShowMessage(const QString& caption, const QString& text, MessageIcon icon,
                                MessageOwner owner) {
    // Only MessageIcon::Error gets the critical icon; any other value shows no icon.
    const QMessageBox::Icon boxIcon =
        icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    if (owner == MessageOwner::None) {
        // Not waited for: the caller's operation ends while the box stays open on its own.
        auto* box = new QMessageBox(boxIcon, caption, text, QMessageBox::Ok);
        // The box deletes itself when closed, because no caller keeps the pointer.
        box->setAttribute(Qt::WA_DeleteOnClose);
        ShowAsWritten(*box);
        box->setWindowModality(Qt::NonModal);
        box->show();
        return;
    }
    // Only ActiveWindow gets a parent; Screen and any other owner leave the box without one.
    QMessageBox box(boxIcon, caption, text, QMessageBox::Ok,
                    owner == MessageOwner::ActiveWindow ? QApplication::activeWindow() : nullptr);
    ShowAsWritten(box);
    // ApplicationModal blocks input to every window until exec returns.
    box.setWindowModality(Qt::ApplicationModal);
    if (owner == MessageOwner::Screen)
        CentreOnScreen(box);
    box.exec();
}

bool WidgetDialogs::AskYesNo(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
    ShowAsWritten(box);
    // Enter answers Yes and Escape answers No.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    CentreOnScreen(box);
    return box.exec() == QMessageBox::Yes;
}

bool WidgetDialogs::AskToStopTool(const QString& text, const EndNotifier& tool) {
    QMessageBox box(QMessageBox::Question, ApplicationTitle, text,
                    QMessageBox::Yes | QMessageBox::No);
    ShowAsWritten(box);
    // Here Enter answers No, so a stray key press does not stop the tool.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    CentreOnScreen(box);
    // If the tool ends while the question is open, the box closes itself with No, so the call
    // returns false. The connection uses the box as its context, so it ends with the box.
    QObject::connect(&tool, &EndNotifier::Ended, &box, [&box] { box.done(QMessageBox::No); });
    // The question wants an answer: the busy cursor is not for it.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    QApplication::restoreOverrideCursor();
    return answer == QMessageBox::Yes;
}

// Each true pushes a wait cursor and each false pops one, so unbalanced calls leave the cursor
// wrong.
void WidgetDialogs::ShowBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::optional<QString> WidgetDialogs::ChooseFile(const QString& filter) {
    QFileDialog dialog(QApplication::activeWindow(), QString(), QString(), QtNameFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The description is shown as written; the patterns already stand in it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Returns nothing on cancel or when no file was selected.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Returns the path with the platform's separators, for example backslashes on Windows.
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

// Converts a filter such as "Text |*.txt; *.log". The description is the text before the first '|'
// ("Text"). The patterns after it are split at ';', trimmed and joined with spaces, giving "Text
// (*.txt *.log)". A filter without '|' gives "description ()".
QString QtNameFilter(const QString& filter) {
    const QString description = filter.section(u'|', 0, 0).trimmed();
    QStringList patterns = filter.section(u'|', 1).split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
        pattern = pattern.trimmed();
    return description + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

std::optional<QString> WidgetDialogs::AskText(const QString& caption, const QString& prompt,
                                              TextEcho echo) {
    QInputDialog dialog;
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(echo == TextEcho::Password ? QLineEdit::Password : QLineEdit::Normal);
    // Caps the typed length at MaxEntryLength, found through the dialog's own QLineEdit child.
    if (auto* entry = dialog.findChild<QLineEdit*>())
        entry->setMaxLength(MaxEntryLength);
    // The prompt label wraps long prompts and shows any markup as plain text.
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
    }
    CentreOnScreen(dialog);
    // Returns nothing on cancel; an accepted empty entry returns an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
