#pragma once

#include "skControl.h"
#include "uHTMLEx.h"

#include <QPointer>

#include <functional>

class TSkLabel;
class TSkTree;
class TSkTreeEx;

// The "html" control: an HTML pane whose links become actions, open the
// enlarged-picture window or go to the shell; it keeps a linked tree and a
// title label in step with the page shown, and can scroll by dragging.
//
// Link policy: "$x" fires the action x (after ActionText and "*" when the
// pane has an action); ".swf" fires "swf*" and the resolved name; a picture
// opens the picture window (ViewPictures) or fires its name as the action; a
// page moves the linked tree and is followed; anything else goes to the
// shell.
class TSkHtml : public THtmlEx, public TSkControl {
    Q_OBJECT
public:
    // Runs an action text the pane built.
    using TOnControlAction = std::function<void(const QString &action)>;
    // Opens the picture window for a page's folder and a picture name.
    using TPictureOpener = std::function<void(const QString &folder, const QString &picture)>;

    explicit TSkHtml(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkHtml)

    TOnControlAction OnControlAction;
    bool ViewPictures = true; // links to pictures open the picture window

    void SetLinkTree(TSkTree *tree);
    void SetLinkTreeEx(TSkTreeEx *tree);
    void SetTitleLabel(TSkLabel *label);
    // Replaces the picture window (tests).
    void SetPictureOpener(TPictureOpener opener) { pictureOpener = std::move(opener); }

    // Moves the linked tree to the node of the page name, without firing
    // the tree's action.
    void SyncTree(const QString &name);
    // Shows one picture, its name resolved against the folder of the base
    // name; gives back the resolved name.
    QString ShowImageTag(const QString &baseName, const QString &pictureName);

    bool MoveCursor() const { return moveCursor; }
    // Drag-to-scroll: while on, text cannot be selected and a held mouse
    // button moves the page by a tenth of its distance from where it went
    // down, at every mouse movement.
    void SetMoveCursor(bool value);

protected:
    void HotSpotClick(const QString &link, bool &handled) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Fire(const QString &action) const;
    // The action text prefixed by ActionText and "*" when there is one.
    QString PrefixedAction(const QString &text) const;
    void ShowTitle();
    void DragMouseMove(const QPoint &at);

    QPointer<TSkTree> linkTree;
    QPointer<TSkTreeEx> linkTreeEx;
    QPointer<TSkLabel> titleLabel;
    TPictureOpener pictureOpener;
    bool moveCursor = false;
    bool dragging = false; // between a press and a release in drag mode
    QPoint dragFrom;       // where the button went down
};
