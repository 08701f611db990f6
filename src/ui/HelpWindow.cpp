/*
 * Builds the help window and fills it from the folder's contents and index sitemaps, each entry
 * keeping its page under PageRole. Clicking or activating an entry, or pressing Home, calls
 * ShowPage, which turns the page name into a local file URL and hands it to HelpBrowser.
 * HelpBrowser reads that file before Qt loads it and hands the bytes over only during that load,
 * so a failed read leaves the current page. The Back and Forward buttons follow the browser's
 * history signals.
 */
#include "ui/HelpWindow.h"

#include "base/AppError.h"
#include "base/ApplicationTitle.h"
#include "base/UserDialogs.h"
#include "help/HelpFolder.h"
#include "help/HelpSitemap.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

// The first role free for the program's own data, so each entry's text stays on the display role
// while its page rides alongside.
constexpr int PageRole = Qt::UserRole;

// The file's bytes, or no value once the user was told that it could not be read and what was
// therefore not done.
std::optional<QByteArray> ReadHelpFile(UserDialogs& dialogs, const QString& path,
                                       const QString& notDone) {
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The check is on the device's error, not the bytes, so an empty file still counts as read and
    // returns an empty array; only a failed open or read leads to the message.
    if (file.error() == QFileDevice::NoError)
        return bytes;
    dialogs.ShowMessage(
        ApplicationTitle,
        QStringLiteral("Could not read %1 - %2. %3")
            .arg(QDir::toNativeSeparators(path), TrimmedSystemText(file.errorString()), notDone),
        MessageIcon::Error);
    return std::nullopt;
}

// Reads every page itself, so that one that cannot be read is told and the page shown stays,
// where the text browser would show an empty page in its place.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(UserDialogs& dialogs, QWidget* parent) : QTextBrowser(parent), m_dialogs(dialogs) {}

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
        QUrl page = source().resolved(name);
        page.setFragment({});
        std::optional<QByteArray> text =
            ReadHelpFile(m_dialogs, page.toLocalFile(), QStringLiteral("The page was not shown."));
        if (!text)
            return;
        // Set only around the base call, which fetches the page through loadResource; resetting
        // afterwards sends every later resource, such as images, to the default loader.
        m_read = {page, std::move(*text)};
        QTextBrowser::doSetSource(name, type);
        m_read.reset();
    }

    QVariant loadResource(int type, const QUrl& name) override {
        // Only the HTML page just read is answered here, compared without its fragment as
        // doSetSource stored it; any other resource goes to the base loader.
        if (type == QTextDocument::HtmlResource && m_read &&
            m_read->first == name.adjusted(QUrl::RemoveFragment))
            return m_read->second;
        return QTextBrowser::loadResource(type, name);
    }

private:
    UserDialogs& m_dialogs;
    // The page being shown, as read.
    std::optional<std::pair<QUrl, QByteArray>> m_read;
};

// Returns the widget with its own type, so each child is made, named and stored in one expression.
template <typename W> W* Named(W* widget, const QString& name, const QString& accessibleName) {
    widget->setObjectName(name);
    widget->setAccessibleName(accessibleName);
    return widget;
}

} // namespace

HelpWindow::HelpWindow(UserDialogs& dialogs, QString folder, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_folder(std::move(folder)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Blumdrift Help"));
    // The help never ends the program, even when it is the last window open.
    setAttribute(Qt::WA_QuitOnClose, false);

    Back = Named(new QPushButton(QStringLiteral("&Back")), QStringLiteral("Back"), {});
    Forward = Named(new QPushButton(QStringLiteral("&Forward")), QStringLiteral("Forward"), {});
    Home = Named(new QPushButton(QStringLiteral("&Home")), QStringLiteral("Home"), {});
    Page = Named(new HelpBrowser(m_dialogs, nullptr), QStringLiteral("Page"),
                 QStringLiteral("Help page"));
    Contents = Named(new QTreeWidget, QStringLiteral("Contents"), QStringLiteral("Contents"));
    Contents->setHeaderHidden(true);
    Index = Named(new QListWidget, QStringLiteral("Index"), QStringLiteral("Index"));

    auto* lists =
        Named(new QTabWidget, QStringLiteral("Lists"), QStringLiteral("Contents and index"));
    lists->addTab(Contents, QStringLiteral("&Contents"));
    lists->addTab(Index, QStringLiteral("&Index"));
    auto* splitter = new QSplitter;
    splitter->addWidget(lists);
    splitter->addWidget(Page);
    // Index 1 is the page, so extra width on resize goes to it rather than to the lists.
    splitter->setStretchFactor(1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {Back, Forward, Home}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);
    splitter->setSizes({220, 540});
    resize(780, 540);

    // History starts empty; the browser's availability signals enable the buttons as pages are
    // visited.
    Back->setEnabled(false);
    Forward->setEnabled(false);
    connect(Page, &QTextBrowser::backwardAvailable, Back, &QWidget::setEnabled);
    connect(Page, &QTextBrowser::forwardAvailable, Forward, &QWidget::setEnabled);
    connect(Back, &QPushButton::clicked, Page, &QTextBrowser::backward);
    connect(Forward, &QPushButton::clicked, Page, &QTextBrowser::forward);
    connect(Home, &QPushButton::clicked, this, [this] { ShowPage(HelpContentsPage); });
    // An entry opens its page when clicked or activated (Enter, or a double click where the style
    // wants one).
    const auto showEntry = [this](const QModelIndex& entry) {
        ShowPage(entry.data(PageRole).toString());
    };
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(Contents), static_cast<QAbstractItemView*>(Index)}) {
        connect(view, &QAbstractItemView::activated, this, showEntry);
        connect(view, &QAbstractItemView::clicked, this, showEntry);
    }
    // Filled at construction, so an unreadable sitemap is reported when the window is made, not
    // when it is shown.
    FillContents();
    FillIndex();
}

void HelpWindow::FillContents() {
    const std::optional<QByteArray> sitemap =
        ReadHelpFile(m_dialogs, QDir(m_folder).filePath(HelpContentsFile),
                     QStringLiteral("The help's contents are not listed."));
    if (!sitemap)
        return;
    // The last entry made at each depth, under which the next deeper one goes.
    QList<QTreeWidgetItem*> parents;
    for (const HelpTopic& topic : ReadHelpSitemap(*sitemap)) {
        // Clamped so a topic never goes more than one level below the last entry: with entries at
        // depths 0 and 1, a topic at depth 5 gets depth 2 and goes under the depth-1 entry, while
        // depth 0 empties the list and makes a top-level item.
        const int depth = std::min<int>(topic.depth, int(parents.size()));
        parents.resize(depth);
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(Contents)
                                       : new QTreeWidgetItem(parents.constLast());
        item->setText(0, topic.name);
        item->setData(0, PageRole, topic.page);
        parents << item;
    }
    // Every level is expanded, so the whole tree shows at once.
    Contents->expandAll();
}

void HelpWindow::FillIndex() {
    const std::optional<QByteArray> sitemap =
        ReadHelpFile(m_dialogs, QDir(m_folder).filePath(HelpIndexFile),
                     QStringLiteral("The help's index is not listed."));
    if (!sitemap)
        return;
    for (const HelpTopic& topic : ReadHelpSitemap(*sitemap)) {
        // Entries keep the sitemap's order; the list is not sorted.
        auto* item = new QListWidgetItem(topic.name, Index);
        item->setData(PageRole, topic.page);
    }
}

void HelpWindow::ShowContents() {
    // The page is set before showing, so a window brought back shows the contents page again;
    // raise and activateWindow bring it forward when already open behind others.
    ShowPage(HelpContentsPage);
    show();
    raise();
    activateWindow();
}

void HelpWindow::ShowPage(const QString& page) {
    // Without '#', indexOf gives -1, and left(-1) keeps the whole name. For "files.html#remove",
    // anchor is 10: the file is "files.html" and the fragment "remove".
    const qsizetype anchor = page.indexOf(u'#');
    QUrl url = QUrl::fromLocalFile(QDir(m_folder).filePath(page.left(anchor)));
    if (anchor >= 0)
        url.setFragment(page.mid(anchor + 1));
    Page->setSource(url);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes; with modifiers, or any other key, the event goes to the base
    // class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
