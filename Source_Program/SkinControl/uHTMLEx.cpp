/*
 * Shows pages, pictures and style sheets from the archive in a Qt text browser. LoadHtmlFile finds
 * a page, ShowPage reads and decodes it, and ShowHtml prepares the text, gives it to the browser
 * and ends in FixDocument; meanwhile the browser calls back into loadResource for what the page
 * refers to. Of these steps only LoadHtmlFile adds to the history, so going back through
 * SetHistoryIndex leaves the list as it is. The browser's hidden bars hold the real scroll state;
 * SyncScrollBars copies it to the visible ones, and the flag syncing keeps the changes it causes
 * from starting it again.
 */
#include "uHTMLEx.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "platform.h"
#include "skUtils.h"
#include "uHtmlDocument.h"
#include "uHtmlPage.h"
#include "uUtils.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextFrame>
#include <QUrl>

namespace {

const QString kEditorKey = QStringLiteral("\\Software\\Norvik\\Pelmara");

// What stands for a picture that is missing or does not decode: the
// browser's own broken-picture mark. A null picture instead would send the
// browser to the disk for a file of that name (under every picture
// extension, at every load), which could show a loose file in place of the
// archive's and costs a look-up per extension.
QImage BrokenPicture() {
    // Built at the first call and shared afterwards. The grey square stands in when the icon
    // resource is absent, so the result is never null.
    static const QImage mark = [] {
        QImage image(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (image.isNull()) {
            image = QImage(16, 16, QImage::Format_ARGB32);
            image.fill(Qt::lightGray);
        }
        return image;
    }();
    return mark;
}

void CopyRange(const QScrollBar &from, QScrollBar &to) {
    // The own bars drive the browser's bars through valueChanged. Unblocked, a value clamped by
    // the new range would be sent back and move the page.
    const QSignalBlocker block(&to);
    to.setRange(from.minimum(), from.maximum());
    to.setPageStep(from.pageStep());
    to.setSingleStep(from.singleStep());
    // The value comes after the range because setValue clamps: 250 set while the range still ends
    // at 100 would become 100.
    to.setValue(from.value());
}

} // namespace

THtmlEx::THtmlEx(QWidget *parent)
    : QTextBrowser(parent), horzBar(new QScrollBar(Qt::Horizontal, this)),
      vertBar(new QScrollBar(Qt::Vertical, this)),
      shell([](const QString &file, const QString &params, const QString &verb) {
          ShellOpen(file, params, verb);
      }) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The browser then only reports a click through anchorClicked, and FollowLink decides what
    // happens.
    setOpenLinks(false);
    // Moves must arrive with no button held, since ShowHovered relies on the last mouse point.
    setMouseTracking(true);
    horzBar->hide();
    vertBar->hide();
    SetDefaultBackground(Qt::white);
    connect(this, &QTextBrowser::anchorClicked, this, &THtmlEx::FollowLink);
    connect(this, qOverload<const QUrl &>(&QTextBrowser::highlighted), this, &THtmlEx::ShowHovered);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &THtmlEx::SyncScrollBars);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &THtmlEx::SyncScrollBars);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &THtmlEx::SyncScrollBars);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &THtmlEx::SyncScrollBars);
    // Dragging an own bar moves the browser's bar, whose valueChanged runs SyncScrollBars; the
    // copy back is made with signals blocked, so the round ends there.
    connect(horzBar, &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    connect(vertBar, &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
}

QString JoinResourceName(const QString &name, const QString &folder) {
    // With no folder, "pages/a.htm" becomes "pages\a.htm"; a full path still goes through
    // ExpandRelativePath.
    if (folder.isEmpty() && !IsFullPath(name)) {
        return QString(name).replace(u'/', u'\\');
    }
    return ExpandRelativePath(name, folder);
}

// ---- loading ----

QString THtmlEx::ResolvePage(const QString &name) const {
    // After a text or lines currentFile is empty, so both attempts then look for the same name.
    const QString here = JoinResourceName(name, ExtractFilePath(currentFile));
    if (ResourceExists(here)) {
        return here;
    }
    const QString fromProgram = JoinResourceName(name, QString());
    return ResourceExists(fromProgram) ? fromProgram : QString();
}

void THtmlEx::LoadHtmlFile(const QString &name) {
    // The first "#" splits the name: "a.htm#top" gives the file "a.htm" and the anchor "top". A
    // bare "#top" leaves the file empty, so the page shown is only scrolled and the history is not
    // touched.
    const qsizetype hash = name.indexOf(u'#');
    const QString file = hash < 0 ? name : name.left(hash);
    const QString anchor = hash < 0 ? QString() : name.mid(hash + 1);
    if (file.isEmpty()) {
        scrollToAnchor(anchor);
        SyncScrollBars();
        return;
    }
    const QString fullName = ResolvePage(file);
    if (fullName.isEmpty()) {
        // The shell gets the name as asked for, without its anchor; the page shown and the history
        // stay as they were.
        Shell(file, QString(), QStringLiteral("open"));
        return;
    }
    // The page is shown first because AddToHistory takes the title from the loaded document.
    ShowPage(fullName, anchor);
    AddToHistory(fullName);
}

void THtmlEx::ShowPage(const QString &fullName, const QString &anchor) {
    // Cleared before ShowHtml, whose FixDocument would otherwise apply the centring margin of an
    // earlier fragment.
    centred = false;
    currentFile = fullName;
    ShowHtml(DecodeHtmlPage(OpenMember(fullName)->data()), ExtractFilePath(fullName));
    if (!anchor.isEmpty()) {
        scrollToAnchor(anchor);
    }
    SyncScrollBars();
}

void THtmlEx::LoadHtmlText(const QString &text) {
    centred = false;
    currentFile.clear();
    ShowHtml(text, QString());
    SyncScrollBars();
}

void THtmlEx::LoadHtmlLines(const QStringList &lines) {
    currentFile.clear();
    ShowHtml(lines.join(QStringLiteral("\r\n")), QString());
    SyncScrollBars();
}

void THtmlEx::LoadCentered(const QString &fragment, const QString &align) {
    // Set before the load because FixDocument reads it during the load; LoadHtmlLines does not
    // reset it.
    centred = true;
    const QString word = align.isEmpty() ? QStringLiteral("center") : align;
    // The table and the div align the fragment across the pane; its vertical place comes from the
    // top margin FixDocument computes.
    LoadHtmlLines({QStringLiteral("<table width=\"100%\" height=\"100%\" border=\"0\"><tr><td>"
                                  "<div align=\"") +
                       word + QStringLiteral("\">"),
                   fragment, QStringLiteral("</div></td></tr></table>")});
}

void THtmlEx::ShowHtml(const QString &text, const QString &folder) {
    const RHtmlPage page = PrepareHtmlPage(text);
    // Must be set before setHtml, because loadResource resolves the page's references against it.
    baseFolder = folder;
    percentWidths = page.PercentWidths;
    // A default style sheet affects only HTML set after it, so it has to precede setHtml.
    document()->setDefaultStyleSheet(BodyStyleSheet(page));
    ReserveVertBar();
    {
        // The emptied document on the way would take the reserved bar away.
        const QScopedValueRollback keepBars(syncing, true);
        // Range changes during the load are ignored by SyncScrollBars, so the callers run it once
        // the page is complete.
        setHtml(page.Html);
    }
    // Changing the root frame lays the whole page out again: only when the
    // body asks for margins.
    if (page.LeftMargin >= 0 || page.TopMargin >= 0) {
        // A negative margin means none was asked for. With a left margin of 0 and a top margin of
        // -1, the left becomes 0 and the top keeps the frame's own value.
        QTextFrameFormat root = document()->rootFrame()->frameFormat();
        root.setLeftMargin(page.LeftMargin >= 0 ? page.LeftMargin : root.leftMargin());
        root.setTopMargin(page.TopMargin >= 0 ? page.TopMargin : root.topMargin());
        document()->rootFrame()->setFrameFormat(root);
    }
    FixDocument();
}

// The fixes that depend on the pane's size run again at every resize. Table
// heights went with the page's preparation.
void THtmlEx::FixDocument() {
    ApplyPercentWidths(*document(), percentWidths, viewport()->width());
    if (centred) {
        QTextFrameFormat root = document()->rootFrame()->frameFormat();
        // The document's height includes the root margins. Without this reset, the margin set at
        // the previous resize would be counted as content and the centring would be off.
        root.setTopMargin(0);
        document()->rootFrame()->setFrameFormat(root);
        const int height = qRound(document()->documentLayout()->documentSize().height());
        root.setTopMargin(CentringMargin(viewport()->height(), height));
        document()->rootFrame()->setFrameFormat(root);
    }
}

QVariant THtmlEx::loadResource(int type, const QUrl &name) {
    if (name.scheme() == u"data") {
        return QTextBrowser::loadResource(type, name);
    }
    const QString fullName = JoinResourceName(LinkTextOfUrl(name), baseFolder);
    const bool found = ResourceExists(fullName);
    if (type == QTextDocument::ImageResource) {
        QImage picture;
        if (found) {
            picture.loadFromData(OpenMember(fullName)->data());
        }
        // A member that is found but does not decode gets the same mark as a missing one.
        return picture.isNull() ? BrokenPicture() : picture;
    }
    if (!found) {
        // A missing style sheet becomes empty text, so the page is shown without it.
        return QString();
    }
    return DecodeHtmlPage(OpenMember(fullName)->data());
}

// ---- history ----

void THtmlEx::AddToHistory(const QString &fullName) {
    // Entries newer than the current one are dropped. With C, B, A and B current, showing D gives
    // D, B, A, while showing B again gives B, A with no double.
    history.erase(history.begin(), history.begin() + historyIndex);
    historyIndex = 0;
    if (history.isEmpty() || history.first().name != fullName) {
        history.prepend({fullName, documentTitle()});
    }
    // A twenty-first entry pushes out the oldest.
    while (history.size() > kMaxHistory) {
        history.removeLast();
    }
    emit HistoryChanged();
}

QString THtmlEx::HistoryName(int index) const {
    return index >= 0 && index < history.size() ? history[index].name : QString();
}

QString THtmlEx::HistoryTitle(int index) const {
    return index >= 0 && index < history.size() ? history[index].title : QString();
}

void THtmlEx::SetHistoryIndex(int index) {
    if (index < 0 || index >= history.size()) {
        return;
    }
    historyIndex = index;
    // The stored name is already resolved, so ShowPage is called directly. Newer entries stay,
    // which allows going forward again; anchors are not stored, so none is scrolled to.
    ShowPage(history[index].name, QString());
    emit HistoryChanged();
}

// ---- links ----

void THtmlEx::HotSpotClick(const QString &, bool &) {}

void THtmlEx::Shell(const QString &file, const QString &params, const QString &verb) const {
    // An empty std::function throws when called; with no opener set the request is dropped.
    if (shell) {
        shell(file, params, verb);
    }
}

void THtmlEx::mouseReleaseEvent(QMouseEvent *event) {
    // The base handler emits anchorClicked before it returns, so FollowLink finds the written link
    // here. It is cleared afterwards, so a link followed by keyboard falls back to its URL.
    releasedAnchor = anchorAt(event->position().toPoint());
    QTextBrowser::mouseReleaseEvent(event);
    releasedAnchor.clear();
}

// The link text is taken as the page wrote it: the URL the browser hands on
// has lost backslashes and drive letters.
void THtmlEx::FollowLink(const QUrl &url) {
    const QString link = releasedAnchor.isEmpty() ? LinkTextOfUrl(url) : releasedAnchor;
    bool handled = false;
    HotSpotClick(link, handled);
    if (!handled) {
        FollowUnhandled(link);
    }
}

// Pages and anchors are followed, pictures shown as a page of their own;
// other links are ignored.
void THtmlEx::FollowUnhandled(const QString &link) {
    const QString file = TextBefore(link, QStringLiteral("#"));
    // "Pages/Index.HTM#top" gives the extension "htm". With no dot, lastIndexOf returns -1 and the
    // whole name is compared.
    const QString extension = Cp1251Lower(file.mid(file.lastIndexOf(u'.') + 1));
    if (file.isEmpty() || extension == u"htm" || extension == u"html") {
        LoadHtmlFile(link);
    } else if (QStringList{"jpg", "gif", "bmp", "png"}.contains(extension)) {
        // The name is joined here because LoadHtmlLines empties baseFolder, after which a name
        // relative to the current page could no longer be resolved.
        LoadHtmlLines({QStringLiteral("<img src=\"") + JoinResourceName(file, baseFolder) +
                       QStringLiteral("\">")});
    }
}

void THtmlEx::mouseMoveEvent(QMouseEvent *event) {
    // Stored before the base call, which may emit highlighted and so run ShowHovered with this
    // point.
    lastMouse = event->position().toPoint();
    QTextBrowser::mouseMoveEvent(event);
}

void THtmlEx::ShowHovered(const QUrl &url) {
    if (url.isEmpty()) {
        emit LinkHovered(QString());
        return;
    }
    const QString written = anchorAt(lastMouse);
    emit LinkHovered(written.isEmpty() ? LinkTextOfUrl(url) : written);
}

// ---- scroll bars ----

void THtmlEx::SetHorzAllowed(bool allowed) {
    horzAllowed = allowed;
    SyncScrollBars();
}

void THtmlEx::SetVertAllowed(bool allowed) {
    vertAllowed = allowed;
    SyncScrollBars();
}

void THtmlEx::SyncScrollBars() {
    if (syncing) {
        return;
    }
    syncing = true;
    const bool horz = horzAllowed && horizontalScrollBar()->maximum() > 0;
    const bool vert = vertAllowed && verticalScrollBar()->maximum() > 0;
    // Visibility is asked relative to the pane, so the answer holds even while the pane itself is
    // not shown yet. Bars are placed again only when one appears or goes.
    if (horz != horzBar->isVisibleTo(this) || vert != vertBar->isVisibleTo(this)) {
        horzBar->setVisible(horz);
        vertBar->setVisible(vert);
        PlaceBars();
    }
    // Copied after the placing, since a changed viewport alters the ranges and page steps.
    CopyRange(*horizontalScrollBar(), *horzBar);
    CopyRange(*verticalScrollBar(), *vertBar);
    syncing = false;
}

// A long page is laid out once at the width the vertical bar leaves; when
// the page turns out to fit, the bar goes and only a short page is laid out
// again.
void THtmlEx::ReserveVertBar() {
    if (vertAllowed && !vertBar->isVisibleTo(this)) {
        vertBar->setVisible(true);
        PlaceBars();
    }
}

void THtmlEx::PlaceBars() {
    // One thickness serves both bars, and a hidden bar takes none. In a 400 by 300 pane with
    // thickness 16 and both shown, the horizontal bar is 384 wide at y 284, the vertical one 284
    // high at x 384, and the corner stays free.
    const int thickness = horzBar->sizeHint().height();
    const int right = vertBar->isVisibleTo(this) ? thickness : 0;
    const int bottom = horzBar->isVisibleTo(this) ? thickness : 0;
    setViewportMargins(0, 0, right, bottom);
    horzBar->setGeometry(0, height() - bottom, width() - right, bottom);
    vertBar->setGeometry(width() - right, 0, right, height() - bottom);
}

int THtmlEx::GetHorzPos() const {
    return horizontalScrollBar()->value();
}

void THtmlEx::SetHorzPos(int pos) {
    horizontalScrollBar()->setValue(pos);
    SyncScrollBars();
}

int THtmlEx::GetVertPos() const {
    return verticalScrollBar()->value();
}

void THtmlEx::SetVertPos(int pos) {
    verticalScrollBar()->setValue(pos);
    SyncScrollBars();
}

void THtmlEx::resizeEvent(QResizeEvent *event) {
    QTextBrowser::resizeEvent(event);
    // The viewport margins must be right before FixDocument measures the viewport.
    PlaceBars();
    if (centred || !percentWidths.isEmpty()) {
        FixDocument();
    }
    SyncScrollBars();
}

void THtmlEx::wheelEvent(QWheelEvent *event) {
    QTextBrowser::wheelEvent(event);
    SyncScrollBars();
}

// ---- keys ----

// Alt+E acts on the press only: the release would match it a second time.
void THtmlEx::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_E && event->modifiers() == Qt::AltModifier &&
        QGuiApplication::mouseButtons() == Qt::NoButton) {
        // This key goes neither to the browser nor out through KeyDown.
        OpenInEditor();
        return;
    }
    QTextBrowser::keyPressEvent(event);
    SyncScrollBars();
    emit KeyDown(event->key());
}

void THtmlEx::keyReleaseEvent(QKeyEvent *event) {
    QTextBrowser::keyReleaseEvent(event);
    SyncScrollBars();
}

void THtmlEx::OpenInEditor() {
    if (GetExeDriveKind() == dkCdRom) {
        return;
    }
    // Names found through the program folder are relative, so the name is expanded before another
    // program gets it.
    const QString page = ExpandExePath(currentFile);
    if (RegValueExists(kEditorKey, QStringLiteral("EditHtml"))) {
        // The registered editor is the file to open and the page its parameter; without one, the
        // page itself is the file.
        Shell(RegReadString(kEditorKey, QStringLiteral("EditHtml")), page, QStringLiteral("open"));
    } else {
        Shell(page, QString(), QStringLiteral("edit"));
    }
}

// ---- defaults ----

void THtmlEx::SetDefaultBackground(const QColor &color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    setPalette(colours);
}

void THtmlEx::SetDefaultFontName(const QString &name) {
    QFont font = document()->defaultFont();
    font.setFamily(name);
    document()->setDefaultFont(font);
}

void THtmlEx::SetDefaultFontSize(int size) {
    QFont font = document()->defaultFont();
    // A size of 0 or less keeps the current one.
    font.setPointSize(size > 0 ? size : font.pointSize());
    document()->setDefaultFont(font);
}

void THtmlEx::SetNoSelect(bool value) {
    // Both sets keep links working by mouse and keyboard; TextBrowserInteraction adds selecting
    // text by mouse.
    setTextInteractionFlags(value ? Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard
                                  : Qt::TextBrowserInteraction);
}
