#pragma once

// One page panel of the print preview: paints a recorded page over its
// whole rectangle (the whole sheet, margins included) and reports the
// mouse to the preview window.

#include <QWidget>

class TMetafilePrinter;

class TPreviewPage final : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewPage(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TPreviewPage)

    // The page shown: none (a blank sheet) when pages is null or the index
    // lies outside them. The pages must outlive the panel or be replaced.
    void ShowPage(const TMetafilePrinter *pages, int index);
    int PageIndex() const { return pageIndex; }

signals:
    void MousePressed(QMouseEvent *event);
    void MouseMoved(QMouseEvent *event);
    void MouseReleased(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const TMetafilePrinter *shownPages = nullptr;
    int pageIndex = -1;
};
