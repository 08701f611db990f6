#include "ui/Unit1.h"

#include "ui/Appearance.h"
#include "ui/ExceptionGuard.h"
#include "ui/OperationInputGate.h"
#include "ui/controls/PanelStatusBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>

namespace {

constexpr QSize DesignClientSize(465, 454);
// The outer frame may grow by 8 pixels in width and 2 in height beyond the design size.
constexpr QSize ClientSizeSlack(8, 2);

} // namespace

TForm1::TForm1(UserDialogs& dialogs, ShellLauncher& shell, const FolderGate& folder,
               std::chrono::milliseconds toolWaitLimit)
    : m_dialogs(dialogs), m_shell(shell), m_folder(folder),
      m_runner(dialogs, folder, toolWaitLimit) {
    // The password prompt is the first thing the user sees and needs nothing of this window, which
    // is not shown before it is answered: the window is built once the prompt has been answered.
    AskDevicePassword(m_dialogs, m_runner.Session());
    BuildFrame();
    BuildPages();
    BuildButtons();
    BuildFileGrid();
    BuildMenu();
    ApplyClientSizeLimits();
    move(screen()->availableGeometry().center() - rect().center());
    FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::BuildFrame() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Blumdrift"));
    // The application's icon where the program set one, so that the windows share its pictures
    // and each is read once.
    setWindowIcon(QApplication::windowIcon().isNull() ? ProgramIcon() : QApplication::windowIcon());
    setFont(WindowFont());
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);

    setCentralWidget(new QWidget(this));
    StatusBar1 = new PanelStatusBar({150, 200, 15}, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFont(QApplication::font());
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(true);
    StatusBar1->Panel(0)->setText(QStringLiteral("Retrieving OS Version..."));
    StatusBar1->Panel(1)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setStatusBar(StatusBar1);

    ProgressBar = new QProgressBar(centralWidget());
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(295, 367, 150, 17);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
}

void TForm1::ApplyClientSizeLimits() {
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    const QSize smallest = DesignClientSize + QSize(0, menuHeight);
    setMinimumSize(smallest);
    setMaximumSize(smallest + ClientSizeSlack);
    resize(smallest);
}

void TForm1::FormCreate(QObject*) {
    SetRunTimeLabelTexts();
    SetUpStatusBar();
    FirstActivation = true;
}

void TForm1::SetUpStatusBar() {
    StatusBar1->Panel(2)->SetOwnerDrawn(true);
    connect(StatusBar1->Panel(2), &StatusPanel::DrawPanel, this,
            [this](StatusPanel* panel, const QRect& rect) {
                RunGuarded(m_dialogs, [&] { StatusBar1DrawPanel(StatusBar1, panel, rect); });
            });
    ProgressBar->setParent(StatusBar1);
    ProgressBar->hide();
}

void TForm1::StatusBar1DrawPanel(QStatusBar* statusBar, StatusPanel* panel, const QRect& rect) {
    if (statusBar != StatusBar1 || panel != StatusBar1->Panel(2))
        return;
    ProgressBar->setGeometry(rect.left(), rect.top(), rect.width() - 15, rect.height());
}

void TForm1::FormActivate(QObject*) {
    if (FirstActivation && QueryDevice(*this, m_runner, m_dialogs, m_folder))
        FirstActivation = false;
}

void TForm1::SetWindowEnabled(bool enabled) {
    setEnabled(enabled);
}

void TForm1::ProcessPendingMessages() {
    QCoreApplication::processEvents();
}

void TForm1::SetOsVersionPanel(const QString& text) {
    StatusBar1->Panel(0)->setText(text);
}

// A failure already asked for is not overridden by a later plain end, such as the close that a
// failed start-up was waiting for.
void TForm1::RequestEnd(int exitStatus) {
    if (!m_exitStatus || exitStatus != 0)
        m_exitStatus = exitStatus;
    // Queued, so that a request made before the event loop runs still ends it.
    QMetaObject::invokeMethod(
        this, [this] { QCoreApplication::exit(ExitStatus()); }, Qt::QueuedConnection);
}

QString TForm1::PanelText(int panel) const {
    return StatusBar1->Panel(panel)->text();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Some platforms never activate a window (offscreen, a bare X server): the first show
    // triggers the device query too.
    QMetaObject::invokeMethod(this, &TForm1::OnActivation, Qt::QueuedConnection);
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnActivation();
}

// A disabled window takes no activation: the query in progress, or one that failed and is
// ending the program, is never started again.
void TForm1::OnActivation() {
    if (isEnabled())
        Guarded(&TForm1::FormActivate, this);
}

// One operation at a time, whatever brought its handler here: a click, a key, a menu item, an
// accessibility action or a timer that arrives while one runs is dropped, not kept for later,
// since it would act on whatever the running operation had changed by then. The operation's own
// listing at its end calls its handler directly. The input gate keeps clicks and keys off the
// rest of the window too, such as the grid whose selection the operation may be about to change.
// An operation abandoned by an error leaves no stale status behind: after the report the status
// text is cleared and the progress bar hidden. A close asked for meanwhile waits for the
// operation, and its messages, to end.
void TForm1::Guarded(Handler handler, QObject* sender) {
    if (m_operationRunning)
        return;
    m_operationRunning = true;
    {
        const OperationInputGate gate(*this);
        if (!RunGuarded(m_dialogs, [&] { (this->*handler)(sender); })) {
            StatusBar1->Panel(1)->clear();
            ProgressBar->hide();
        }
    }
    m_operationRunning = false;
    if (m_closeWhenIdle)
        close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (m_operationRunning) {
        m_closeWhenIdle = true;
        event->ignore();
        return;
    }
    event->accept();
    RequestEnd(0);
}
