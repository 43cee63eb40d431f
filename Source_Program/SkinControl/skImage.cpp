/*
 * Keeps the decoded picture at full size and shows a copy fitted into the parent. LoadImage, a
 * resize of the parent and a resize of the label itself all lead to ImageResized, which centres
 * the label and, when NeedsRefit says so, fits a fresh copy of the original. Because fitting
 * resizes the label, ImageResized guards itself against being entered again. Saving, printing and
 * the wallpaper use the original, not the fitted copy.
 */
#include "skImage.h"

#include "gPack.h"
#include "skAlign.h"
#include "skHTML.h"
#include "skPictureFiles.h"
#include "skUtils.h"
#include "uHooks.h"
#include "uPictureDecode.h"
#include "uUtils.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

namespace {

// The free pixels of each side of the parent.
constexpr int kFitMargin = 2;
// Real sizes this close above a whole number round up to it, not past it.
constexpr double kWhole = 1e-9;

int RoundUp(double value) {
    // Floating-point error can turn an exact 100 into 100.0000000001, which plain rounding up
    // would make 101; 100.2 still gives 101.
    return static_cast<int>(std::ceil(value - kWhole));
}

} // namespace

std::optional<RImageFit> FitImageSize(QSize picture, QSize parent, double minScale,
                                      double maxScale) {
    if (parent.width() == 0 || parent.height() == 0 || picture.width() <= 0 ||
        picture.height() <= 0) {
        return std::nullopt;
    }
    // A 400 x 300 picture in a 202 x 102 parent gets f = 200 / 400 = 0.5, so 200 x 150. The room
    // in height is 100, so r = 100 / 150 shrinks it to 133.3 x 100, rounded up to 134 x 100.
    // Factor is then r, 0.667, not the whole reduction.
    double f = double(parent.width() - kFitMargin) / picture.width();
    if (minScale != 0 && f < minScale) {
        f = minScale;
    }
    // Applied after the minimum, so the maximum wins if the two contradict each other.
    if (maxScale != 0 && f > maxScale) {
        f = maxScale;
    }
    double w = picture.width() * f;
    double h = picture.height() * f;
    const double room = parent.height() - kFitMargin;
    if (h > room) {
        const double r = room / h;
        w *= r;
        h *= r;
        f = r;
    }
    // A parent 2 pixels high, or 2 wide with no minimum scale, leaves no room beside the margin
    // and brings the factor to 0.
    if (f == 0) {
        return std::nullopt;
    }
    return RImageFit{f, QSize(RoundUp(w), RoundUp(h))};
}

QImage ResampleBitmap(const QImage &source, QSize target) {
    return FastScalingImage(source).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

TSkImage::TSkImage(QWidget *parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WatchParent();
}

void TSkImage::WatchParent() {
    if (parentWidget() != nullptr) {
        // Resizes of the parent are sent to the parent alone; the filter is how this label learns
        // of them.
        parentWidget()->installEventFilter(this);
    }
}

void TSkImage::LoadImage(const QString &name) {
    if (name.isEmpty() || name == fileName) {
        return;
    }
    fileName = name;
    const RDecodedPicture decoded = DecodePicture(OpenMember(name)->data(), nullptr);
    if (decoded.Image.isNull()) {
        // The previous picture is dropped before the throw, so saving, printing and the wallpaper
        // find nothing to work on.
        original = QImage();
        clear();
        throw EPictureError(name + QStringLiteral(": ") + decoded.Failure);
    }
    original = FastScalingImage(decoded.Image);
    // FitBitmap replaces the image it is given, so it gets a copy and the original keeps its full
    // size for later refits.
    QImage picture = original;
    if (FitBitmap(picture, true)) {
        resize(picture.size());
    }
    ShowBitmap(picture);
    // A parent that fills its own parent is laid out again, so that the
    // picture is centred in it.
    if (parentWidget() != nullptr && GetAlign(parentWidget()) == TAlign::Client) {
        RealignControls(parentWidget()->parentWidget());
    }
    // Called directly because a picture of the same size as the last one causes no resize event,
    // yet may need centring.
    ImageResized();
}

void TSkImage::ShowBitmap(const QImage &picture) {
    setPixmap(QPixmap::fromImage(picture));
}

void TSkImage::SetScale(bool on) {
    scaleOn = on;
    if (on && !pixmap().isNull()) {
        QImage shown = pixmap().toImage();
        if (FitBitmap(shown, true)) {
            ShowBitmap(shown);
        }
    }
}

bool TSkImage::FitBitmap(QImage &picture, bool honourScale) {
    if (honourScale && !scaleOn) {
        return false;
    }
    if (parentWidget() == nullptr || picture.isNull()) {
        return false;
    }
    const std::optional<RImageFit> fit =
        FitImageSize(picture.size(), parentWidget()->size(), minScale, maxScale);
    if (!fit) {
        return false;
    }
    // The label takes the fitted size even when the result is false; false says only that the
    // picture needs no replacing.
    resize(fit->Size);
    if (fit->Size == picture.size()) {
        return false;
    }
    if (fit->Factor != 1) {
        picture = ResampleBitmap(picture, fit->Size);
    }
    return true;
}

bool TSkImage::NeedsRefit() const {
    if (isHidden() || !scaleOn || original.isNull() || parentWidget() == nullptr) {
        return false;
    }
    const QSize parent = parentWidget()->size();
    if (original.width() <= parent.width() - kFitMargin &&
        original.height() <= parent.height() - kFitMargin) {
        return false;
    }
    const std::optional<RImageFit> fit = FitImageSize(original.size(), parent, minScale, maxScale);
    // Comparing sizes spares a resampling when a resize does not affect the fit. A 4000 x 1000
    // picture in a parent 1002 wide stays 1000 x 250 whether the parent is 600 or 700 high, and is
    // only centred again.
    return fit && fit->Size != pixmap().size();
}

void TSkImage::ImageResized() {
    if (resizing) {
        return;
    }
    resizing = true;
    const auto done = qScopeGuard([this] { resizing = false; });
    Centre();
    if (!fileName.isEmpty() && NeedsRefit()) {
        // Starting from the original each time keeps repeated refits from blurring the picture
        // further.
        QImage picture = original;
        if (FitBitmap(picture, true)) {
            ShowBitmap(picture);
        }
        // The refit changed the size while the guard was set.
        Centre();
    }
}

void TSkImage::Centre() {
    if (parentWidget() != nullptr) {
        // A picture larger than its parent gets a negative offset, which cuts both sides equally:
        // 400 in 300 goes to -50.
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
    }
}

void TSkImage::SuspendScale() {
    // Must be read before SetScale(false) overwrites scaleOn. Each suspension needs its own
    // ResumeScale before the next one, or the value saved would be the false set here.
    savedScale = scaleOn;
    SetScale(false);
    scaleSuspended = true;
}

void TSkImage::ResumeScale() {
    if (scaleSuspended) {
        SetScale(savedScale);
        scaleSuspended = false;
        // While fitting was off, resizes only centred the label; this brings the picture to the
        // final size from the original.
        ImageResized();
    }
}

void TSkImage::SaveAsJpeg() {
    const QString file =
        ChooseSaveFile(parentWidget(), QStringLiteral("*.jpg|*.jpg|*.*|*.*"), "jpg", QString());
    if (file.isEmpty() || original.isNull()) {
        return;
    }
    QString error;
    if (!SaveImage(file, original, "JPG", 90, error)) {
        ShowMessage(QStringLiteral("Рисунок не сохранён в %1: %2").arg(file, error));
    }
}

// A hidden pane shows the picture, with names relative to the program
// folder; its document holds the picture already decoded, so nothing is read
// again. The preview pages a copy, so the pane can go when the preview closes.
void TSkImage::PrintImage() {
    if (fileName.isEmpty() || original.isNull()) {
        return;
    }
    TSkHtml pane(parentWidget());
    pane.hide();
    const QString shown = pane.ShowImageTag(GetExeFolder(), fileName);
    // The document looks the picture up by its URL, so the resource must bear the same name as the
    // tag.
    pane.document()->addResource(QTextDocument::ImageResource, QUrl(shown), original);
    ShowPrintPreview(window(), *pane.document());
}

void TSkImage::MakeWallpaper() {
    if (!original.isNull()) {
        ShowMessage(MakeWallpaperFrom(original, QStringLiteral("wallp.bmp")));
    }
}

bool TSkImage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        ImageResized();
    }
    return QLabel::eventFilter(watched, event);
}

void TSkImage::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    ImageResized();
}

void TSkImage::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    // Releasing the button outside the label does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}
