#include "skHelp.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "uUtils.h"

#include <QUrl>

namespace {

// Pages are in code page 1251 unless they say they are UTF-8.
QString DecodePage(const QByteArray &bytes) {
    if (bytes.left(1024).toLower().contains("charset=utf-8")) {
        return QString::fromUtf8(bytes);
    }
    return FromCp1251(bytes);
}

} // namespace

TSkHelpViewer::TSkHelpViewer(QWidget *owner) : QTextBrowser(owner) {
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Справка"));
    setOpenLinks(false);
    resize(640, 480);
    connect(this, &QTextBrowser::anchorClicked, this, &TSkHelpViewer::FollowLink);
}

QString TSkHelpViewer::Resolve(const QString &link) const {
    QString name = link;
    name.replace(u'/', u'\\');
    const QString folder = ExtractFilePath(page);
    return folder.isEmpty() ? name : ExpandRelativePath(name, folder);
}

void TSkHelpViewer::ShowTopic(const QString &file, const QString &topic) {
    if (Cp1251Lower(file) != Cp1251Lower(page)) {
        page = file;
        setHtml(DecodePage(OpenMember(file)->data()));
    }
    if (topic.isEmpty()) {
        moveCursor(QTextCursor::Start);
    } else {
        scrollToAnchor(topic);
    }
}

void TSkHelpViewer::FollowLink(const QUrl &link) {
    if (link.scheme() == u"http" || link.scheme() == u"https" || link.scheme() == u"mailto") {
        ShellOpen(link.toString(), QString(), QStringLiteral("open"));
        return;
    }
    const QString path = link.path();
    ShowTopic(path.isEmpty() ? page : Resolve(path), link.fragment());
}

QVariant TSkHelpViewer::loadResource(int type, const QUrl &name) {
    const QByteArray bytes = OpenMember(Resolve(name.path()))->data();
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
        return DecodePage(bytes);
    }
    return bytes;
}

void ShowHelp(QWidget *window, const QString &file, const QString &topic) {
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
