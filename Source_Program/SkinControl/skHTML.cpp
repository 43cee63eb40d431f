/*
 * Decides what a clicked link does, keeps a tree and a title label in step with the page, and
 * scrolls the page while the mouse is dragged. HotSpotClick sorts the links and either fires an
 * action, opens a picture, calls the shell or moves the tree through SyncTree. Changes of the
 * history arrive by signal at ShowTitle, which updates the label and the scroll bars.
 */
#include "skHTML.h"

#include "cp1251codec.h"
#include "skLabel.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"
#include "skUtils.h"
#include "uUtils.h"

#include <QMouseEvent>

namespace {

const QStringList kPictureExtensions = {QStringLiteral("jpg"), QStringLiteral("gif"),
                                        QStringLiteral("bmp"), QStringLiteral("png")};

// The lower-case extension of a name, without the dot; empty when none.
QString Extension(const QString &name) {
    // A backslash after the last dot means that the dot belongs to a folder: "a.b\readme" has no
    // extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 || name.indexOf(u'\\', dot) >= 0 ? QString() : Cp1251Lower(name.mid(dot + 1));
}

} // namespace

TSkHtml::TSkHtml(QWidget *parent) : THtmlEx(parent), pictureOpener(ShowPictureWindow) {
    connect(this, &THtmlEx::HistoryChanged, this, &TSkHtml::ShowTitle);
    connect(this, &THtmlEx::LinkHovered, this, &THtmlEx::SyncScrollBars);
}

void TSkHtml::SetLinkTree(TSkTree *tree) {
    // The pane does not own the tree. The guarded pointer turns null when the tree is destroyed,
    // and SyncTree then passes over it; the other tree and the label are held the same way.
    linkTree = tree;
}

void TSkHtml::SetLinkTreeEx(TSkTreeEx *tree) {
    linkTreeEx = tree;
}

void TSkHtml::SetTitleLabel(TSkLabel *label) {
    titleLabel = label;
    // A label attached after a page was loaded gets the current title at once, without waiting for
    // the next change of the history.
    ShowTitle();
}

QString TSkHtml::PrefixedAction(const QString &text) const {
    return ActionText.isEmpty() ? text : ActionText + u'*' + text;
}

void TSkHtml::Fire(const QString &action) const {
    if (OnControlAction) {
        OnControlAction(action);
    }
}

void TSkHtml::HotSpotClick(const QString &link, bool &handled) {
    handled = false;
    const QString file = TextBefore(link, QStringLiteral("#"));
    const QString extension = Extension(file);
    // Tested before the extensions, so "$x.jpg" fires the action "x.jpg" and opens no picture
    // window.
    if (link.startsWith(u'$')) {
        Fire(PrefixedAction(link.mid(1)));
    } else if (extension == u"swf") {
        Fire(QStringLiteral("swf*") + ExpandRelativePath(link, ExtractFilePath(CurrentFile())));
    } else if (kPictureExtensions.contains(extension)) {
        if (ViewPictures) {
            pictureOpener(ExtractFilePath(CurrentFile()), link);
        } else {
            Fire(PrefixedAction(link));
        }
        handled = true;
    } else if (extension == u"htm" || extension == u"html") {
        SyncTree(file);
    } else {
        Shell(link, QString(), QStringLiteral("open"));
        handled = true;
    }
}

void TSkHtml::SyncTree(const QString &name) {
    // The extended tree takes precedence: linkTree is moved only when no linkTreeEx is set.
    if (linkTreeEx) {
        const QString full = StripExeFolder(JoinResourceName(name, QString()));
        // A selected node that already carries this data stays selected; a search could land on
        // another node with the same data.
        if (!TSkTreeBase::SameLatinText(linkTreeEx->GetSelectedData(), full)) {
            QTreeWidgetItem *item = linkTreeEx->FindItemByData(full);
            // A null item, when no node matches, leaves the tree without a current item.
            linkTreeEx->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            if (item != nullptr) {
                linkTreeEx->scrollToItem(item);
            }
        }
    } else if (linkTree) {
        QString full = JoinResourceName(name, QString());
        // The name is first tried as a resource name; when there is none, it is taken as relative
        // to the current page's folder.
        if (!ResourceExists(full)) {
            full = ExpandRelativePath(name, ExtractFilePath(CurrentFile()));
        }
        full = StripExeFolder(full);
        if (!TSkTreeBase::SameLatinText(linkTree->GetSelectedData(), full)) {
            linkTree->SelectNode(linkTree->FindNodeByData(full));
        }
    }
}

void TSkHtml::ShowTitle() {
    if (titleLabel) {
        titleLabel->SetFullCaption(HistoryTitle(HistoryIndex()));
    }
    SyncScrollBars();
}

QString TSkHtml::ShowImageTag(const QString &baseName, const QString &pictureName) {
    const QString resolved = ExpandRelativePath(pictureName, ExtractFilePath(baseName));
    LoadHtmlLines({QStringLiteral("<img src=\"") + resolved + QStringLiteral("\">")});
    // The caller needs the exact name used in the tag: TSkImage::PrintImage registers its decoded
    // picture under it.
    return resolved;
}

// ---- drag-to-scroll ----

void TSkHtml::SetMoveCursor(bool value) {
    moveCursor = value;
    // Selection is off in this mode because a drag would otherwise select text while it scrolls.
    SetNoSelect(value);
}

void TSkHtml::mousePressEvent(QMouseEvent *event) {
    THtmlEx::mousePressEvent(event);
    if (moveCursor) {
        dragFrom = event->position().toPoint();
        dragging = true;
    }
}

void TSkHtml::mouseMoveEvent(QMouseEvent *event) {
    THtmlEx::mouseMoveEvent(event);
    DragMouseMove(event->position().toPoint());
}

void TSkHtml::DragMouseMove(const QPoint &at) {
    if (!moveCursor || !dragging) {
        return;
    }
    // Integer division rounds toward zero, as the step is meant to.
    SetHorzPos(GetHorzPos() + (dragFrom.x() - at.x()) / 10);
    // The starting point stays where the button went down, so the distance counts again at each
    // movement: 35 pixels above it scroll 3 down per event, and less than 10 pixels scroll
    // nothing.
    SetVertPos(GetVertPos() + (dragFrom.y() - at.y()) / 10);
}

void TSkHtml::mouseReleaseEvent(QMouseEvent *event) {
    // Cleared whatever the mode, so a drag does not survive the mode being switched off while the
    // button is down.
    dragging = false;
    THtmlEx::mouseReleaseEvent(event);
}
