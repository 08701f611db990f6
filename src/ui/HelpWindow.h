#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class UserDialogs;

// The help where no viewer for the compiled help exists: the same pages, read from the folder
// given, with their contents and index beside them and their links followed. A page, contents or
// index that cannot be read is told in a message that names the file; the page shown stays.
// Closing the window, or Escape, only hides it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(UserDialogs& dialogs, QString folder, QWidget* parent = nullptr);

    // Shows the window in front, on the contents page.
    void ShowContents();
    // Shows a page of the folder, "files.html#remove" for one of its anchors.
    void ShowPage(const QString& page);

    QTextBrowser* Page = nullptr;
    QTreeWidget* Contents = nullptr;
    QListWidget* Index = nullptr;
    QPushButton* Back = nullptr;
    QPushButton* Forward = nullptr;
    QPushButton* Home = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillContents();
    void FillIndex();

    UserDialogs& m_dialogs;
    QString m_folder;
};
