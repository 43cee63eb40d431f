#pragma once

// What panels and parent panels share: sizes in percent of the parent,
// centring in the parent, hiding that keeps the place, and the double click
// that fires the action.

#include "skControl.h"

#include <QWidget>

// A plain widget rather than a frame (panels have no frame): a frame asks for
// its style at every change, walking all its parents each time, which made
// deep descriptions load in quadratic time.
class TSkPanelBase : public QWidget, public TSkControl {
    Q_OBJECT
public:
    Q_DISABLE_COPY_MOVE(TSkPanelBase)

    int PercentWidth = 0;  // 0 = not set
    int PercentHeight = 0; // 0 = not set
    bool CenterH = false;
    bool CenterV = false;
    int SavedLeft = 0; // place remembered by the last hide
    int SavedTop = 0;

    // "N" sets the width; "N%" keeps N as the percentage and applies it.
    // Throws EConvertError when N is not an integer.
    void SetWidthText(const QString &text);
    void SetHeightText(const QString &text);
    // Width = (parent's client width div 100) x PercentWidth when both are not
    // 0; the height likewise.
    void ApplyPercentSize();

    void SetCenterH(bool value);
    void SetCenterV(bool value);
    // Left = (parent width - width) / 2 when CenterH, top likewise when CenterV;
    // the parent's full size counts, not its client size. A panel larger than
    // its parent on an axis is cut on both sides alike.
    void CenterInParent();

    void ToggleVisible();

signals:
    void DoubleClicked();

protected:
    explicit TSkPanelBase(QWidget *parent);
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    static int ReadSizeText(const QString &text, int &percent);
};
