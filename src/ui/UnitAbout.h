#pragma once

#include <QDialog>

class QLabel;

// The About window: the program's name, its version and two credit lines. Created once and kept
// for the whole run; closing it through its frame, Escape or Enter only hides it. A dialog, not
// a modal one, so that assistive tools present it as one.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    // Centres the window on the screen the first time, then shows it where it was last, in front.
    void ShowAndRaise();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_placed = false;
};
