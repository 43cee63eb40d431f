#pragma once

// The "image" control: a picture from the resource archive, fitted into its
// parent between a smallest and a largest factor, kept centred and fitted
// again when the parent's size changes; it can be saved as JPEG and made the
// desktop wallpaper.

#include "skControl.h"

#include <QImage>
#include <QLabel>
#include <QSize>

#include <optional>

// A picture's fitted size in a parent, leaving 2 pixels of each side free:
// the width decides, limited to [minScale, maxScale] (0: no limit), then the
// height may shrink it further and wins over minScale. Factor is the factor
// of the last limit that applied (1: the picture stays as it is). None for
// an empty picture or parent.
struct RImageFit {
    double Factor = 0;
    QSize Size;
};
std::optional<RImageFit> FitImageSize(QSize picture, QSize parent, double minScale,
                                      double maxScale);

// The picture resampled to the size, smoothly, through a 32-bit copy.
QImage ResampleBitmap(const QImage &source, QSize target);

class TSkImage final : public QLabel, public TSkControl {
    Q_OBJECT
public:
    explicit TSkImage(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkImage)

    // Loads the picture through the archive unless it is the one shown (the
    // name compared exactly). Throws EPictureError when it does not decode.
    void LoadImage(const QString &name);
    // Fitting on or off; on fits the picture shown now.
    void SetScale(bool on);
    void SetMinScale(double factor) { minScale = factor; }
    void SetMaxScale(double factor) { maxScale = factor; }
    // Fitting is suspended around a change of the window's state, so that
    // the picture is fitted once to the final size.
    void SuspendScale();
    void ResumeScale();

    // Fits the picture into the parent when honourScale is false or fitting
    // is on; true when its size changed (the picture is then replaced).
    bool FitBitmap(QImage &picture, bool honourScale);
    // Whether fitting the decoded picture again would change the size shown.
    bool NeedsRefit() const;
    // Centres the control in its parent and refits it when needed.
    void ImageResized();

    // "img_save_as": the picture as a JPEG file of quality 90 where the user
    // says; "img_wallpaper": the picture as "wallp.bmp" in the Windows folder,
    // made the desktop wallpaper. Each tells the user what went wrong.
    void SaveAsJpeg();
    void MakeWallpaper();
    // "img_print": the picture's file in the print preview over the window,
    // read as a page reads a picture (archive first, then disk).
    void PrintImage();

    const QString &FileName() const { return fileName; }
    QSize OrigSize() const { return original.size(); }
    bool ScaleOn() const { return scaleOn; }

signals:
    void Clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ShowBitmap(const QImage &picture);
    void Centre();
    void WatchParent();

    QString fileName;
    // The decoded picture in a fast-scaling format, kept so that a refit
    // does not decode it again (a 4000 x 3000 JPEG takes 100 ms to decode,
    // 5 ms to scale).
    QImage original;
    bool scaleOn = false;
    double minScale = 0; // 0: no limit
    double maxScale = 0;
    bool savedScale = false;
    bool scaleSuspended = false;
    bool resizing = false; // re-entry guard of ImageResized
};
