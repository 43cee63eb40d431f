#pragma once

#include "skControl.h"
#include "skThumbList.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class TSkButton;
class TSkHtml;

// The "list_img" control: a row of 52 x 52 thumbnails drawn as a page in an
// HTML pane, picked by a click, the arrows, Left and Right, or two linked
// buttons. Every pick fires the strip's action with the picked entry's
// target name.
class TListImg final : public QWidget, public TSkControl {
    Q_OBJECT
public:
    using TOnControlAction = std::function<void(const QString &action)>;

    explicit TListImg(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TListImg)

    TOnControlAction OnControlAction;

    // Replaces the entries with the lines of the resource and shows them.
    void LoadList(const QString &name);
    const TThumbList &Entries() const { return list; }
    TSkHtml *Pane() const { return pane; }

    // The pick of every route: "next" and "prev" step, any other text is a
    // target name; the action fires with the name picked.
    void LinkClicked(const QString &action);
    void SelectIndex(int index);
    void SelectName(const QString &target);

    void SetNextButton(TSkButton *button);
    void SetPrevButton(TSkButton *button);
    void SetNextArrow(const QString &value);
    void SetPrevArrow(const QString &value);
    void SetCentered(bool value);
    // The horizontal bar is allowed or not.
    void SetScroll(bool value);
    void SetStripColor(const QColor &color);

private:
    void ShowRow();
    void UpdateButtons();
    void StripKeyDown(int key);
    void LinkButton(TSkButton *button, QPointer<TSkButton> &slot);
    void ButtonClick(const TSkButton *button);
    void HotSpotCovered(const QString &link);
    void FocusPane();

    TThumbList list;
    TSkHtml *pane; // owned through the Qt parent
    QPointer<TSkButton> nextButton;
    QPointer<TSkButton> prevButton;
};
