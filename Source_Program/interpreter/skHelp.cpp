/*
 * Shows help pages in a viewer owned by the window that asks, and keeps one help file name for the
 * whole program. ShowHelp finds or makes the viewer and hands it the request. ShowTopic then loads
 * the page if needed and scrolls to the topic.
 */
#include "skHelp.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "skUtils.h"

TSkHelpViewer::TSkHelpViewer(QWidget *owner) : THtmlEx(owner) {
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Справка"));
    resize(640, 480);
}

// A help file that is missing is the archive's to report; a pane would hand
// it to the shell.
void TSkHelpViewer::ShowTopic(const QString &file, const QString &topic) {
    if (!ResourceExists(file)) {
        OpenMember(file);
        return;
    }
    // Another topic of the page already shown only needs a scroll; names that differ just in
    // letter case count as the same page.
    if (Cp1251Lower(file) != Cp1251Lower(Page())) {
        LoadHtmlFile(file);
    }
    if (topic.isEmpty()) {
        moveCursor(QTextCursor::Start);
    } else {
        scrollToAnchor(topic);
    }
}

void TSkHelpViewer::HotSpotClick(const QString &link, bool &handled) {
    const QString lower = link.toLower();
    handled =
        lower.startsWith(u"http:") || lower.startsWith(u"https:") || lower.startsWith(u"mailto:");
    if (handled) {
        Shell(link, QString(), QStringLiteral("open"));
    }
}

void ShowHelp(QWidget *window, const QString &file, const QString &topic) {
    // Only direct children count, so a viewer belonging to a nested window is not taken over.
    auto *viewer = window->findChild<TSkHelpViewer *>(QString(), Qt::FindDirectChildrenOnly);
    if (viewer == nullptr) {
        viewer = new TSkHelpViewer(window);
    }
    viewer->ShowTopic(file, topic);
    viewer->show();
    viewer->raise();
}

namespace {

QString &HelpFileStore() {
    static QString file;
    return file;
}

} // namespace

QString ApplicationHelpFile() {
    return HelpFileStore();
}

void SetApplicationHelpFile(const QString &file) {
    HelpFileStore() = file;
}
