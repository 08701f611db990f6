#pragma once

#include <QWidget>

class QLabel;

// The About window: the program's name, its version and two credit lines. Created once and kept
// for the whole run; closing it through its frame only hides it.
class TFormAbout : public QWidget {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    // Centres the window on the screen the first time, then shows it where it was last, in front.
    void ShowAndRaise();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;

private:
    bool m_placed = false;
};
