#pragma once

#include "skControl.h"

#include <QScrollArea>

// The "scroll_box" container: the objects inside it lie on Content(), which
// is as large as the visible area or as far as its free controls reach,
// whichever is larger, so that scroll bars appear when they reach beyond it.
class TSkScrollBox final : public QScrollArea, public TSkControl {
    Q_OBJECT
public:
    explicit TSkScrollBox(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkScrollBox)

    QWidget *Content() const { return content; }
    // Fits the content to the visible area and the free controls' extent.
    void FitContent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *content;
};
