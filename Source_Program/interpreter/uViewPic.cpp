/*
 * Shows one picture in a modal window whose frame and buttons come from a description, with the
 * picture in a scroll area laid over one of the described objects. The picture arrives either as a
 * resource path, which is read and decoded, or as a ready image; both ways record the path, the
 * proposed file name and the image, then fit the window. Button commands come back through the
 * interpreter's OnAction and work on that recorded state, where an empty path means a ready image.
 */
#include "uViewPic.h"

#include "gPack.h"
#include "skCommand.h"
#include "skPictureFiles.h"
#include "skPictureView.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uHooks.h"
#include "uPictureDecode.h"
#include "uUtils.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>

namespace {

const QString kDescription = QStringLiteral("struct_viewpic.txt");
const QString kPaneName = QStringLiteral("html");
const QString kDefaultCaption = QStringLiteral("Увеличенное изображение");

// The name with its extension replaced by ".cap".
QString CaptionFileOf(const QString &picture) {
    // The dot counts only after the last backslash: "pics\boat.png" (dot 9, folder 4) gives
    // "pics\boat.cap", while "a.b\boat" (dot 1, folder 3) keeps its whole name and gives
    // "a.b\boat.cap".
    const qsizetype dot = picture.lastIndexOf(u'.');
    const qsizetype folder = picture.lastIndexOf(u'\\');
    return (dot > folder ? picture.left(dot) : picture) + QStringLiteral(".cap");
}

QString ExtensionOf(const QString &name) {
    const QString file = ExtractFileName(name);
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot >= 0 ? file.mid(dot + 1) : QString();
}

} // namespace

TfrmViewPic::TfrmViewPic(QWidget *owner) : TSkForm(owner) {
    setObjectName(QStringLiteral("frmViewPic"));
    setWindowTitle(kDefaultCaption);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    if (!ResourceExists(kDescription)) {
        return;
    }
    stract = new TSkStract(this, kDescription);
    // Set before LoadStruct, as the interpreter's calling order asks.
    stract->OnAction = [this](const RHelpAction &request) { ViewPicCommand(request); };
    stract->LoadStruct();
    stract->Activate();
    // A description without the pane object is allowed, so the look-up below must not raise its
    // error box; the flag is set back when the constructor returns.
    const TQuietErrors quiet(*stract);
    auto *host = qobject_cast<QWidget *>(stract->GetControl(kPaneName));
    if (host == nullptr) {
        return;
    }
    pane = new QScrollArea(host);
    pane->setObjectName(QStringLiteral("pane"));
    pane->setFrameShape(QFrame::NoFrame);
    pane->setGeometry(host->rect());
    // The view keeps the size given to it with each picture, and the area scrolls when that is
    // larger than the pane.
    pane->setWidgetResizable(false);
    view = new TSkPictureView(nullptr);
    pane->setWidget(view); // the area owns it
    paneHost = host;
    host->installEventFilter(this);
    pane->show();
}

// The interpreter's objects go while the window is whole.
TfrmViewPic::~TfrmViewPic() {
    delete stract;
}

// The host's events come also while it is being destroyed: the pane is not
// looked at before the event is a resize.
bool TfrmViewPic::eventFilter(QObject *watched, QEvent *event) {
    if (watched == paneHost && event->type() == QEvent::Resize && pane != nullptr) {
        pane->setGeometry(paneHost->rect());
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmViewPic::ShowPicture(const QString &base, const QString &picture) {
    // The folder part of base goes in front of the picture's name; with an empty base the name is
    // already the whole path.
    picturePath = base.isEmpty() ? picture : ExtractFilePath(base) + picture;
    proposedName = ExtractFileName(picturePath);
    const std::unique_ptr<TPack> bytes = OpenMember(picturePath);
    RDecodedPicture decoded = DecodePicture(bytes->data(), nullptr);
    // An empty member fails without a message. A null image is still stored, and fitting, saving
    // and wallpaper then do nothing.
    if (!decoded.Failure.isEmpty() && bytes->size() > 0) {
        ShowMessage(picturePath + QStringLiteral(": ") + decoded.Failure);
    }
    shown = decoded.Image;
    if (view != nullptr) {
        view->SetPicture(shown);
        view->resize(shown.size());
    }
    const QString captionFile = CaptionFileOf(picturePath);
    if (ResourceExists(captionFile)) {
        // The first line is the title; value(0) gives an empty string for an empty list, and the
        // title then stays.
        const QString caption = LoadArchiveList(captionFile).value(0);
        if (!caption.isEmpty()) {
            setWindowTitle(caption);
        }
    }
    FitToPicture();
}

void TfrmViewPic::ShowImage(const QImage &image, const QString &caption, const QString &proposed) {
    // The empty path makes SavePictureAs write the image as PNG instead of copying a resource.
    picturePath.clear();
    proposedName = proposed;
    shown = image;
    if (view != nullptr) {
        view->SetPicture(shown);
        view->resize(shown.size());
    }
    if (!caption.isEmpty()) {
        setWindowTitle(caption);
    }
    FitToPicture();
}

// At least as large as the picture with the window's own parts around it;
// a picture larger than the screen gets the whole screen.
void TfrmViewPic::FitToPicture() {
    if (pane == nullptr || shown.isNull()) {
        return;
    }
    // The pane fills the description's "html" object, laid out by now.
    const QSize chrome = size() - paneHost->size();
    // With a 600 by 500 window and a 560 by 420 host, the window's own parts take 40 by 80, so an
    // 800 by 600 picture wants 841 by 681.
    const QSize wanted = shown.size() + chrome + QSize(1, 1);
    const QScreen *screen =
        this->screen() != nullptr ? this->screen() : QApplication::primaryScreen();
    const QSize available = screen != nullptr ? screen->availableSize() : wanted;
    if (available.width() >= wanted.width() && available.height() >= wanted.height()) {
        setWindowState(Qt::WindowNoState);
        setMinimumSize(wanted);
        resize(wanted);
    } else {
        // Changing the flags hides a window that is already visible, so the fitting has to come
        // before exec, which shows it.
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setWindowState(Qt::WindowMaximized);
    }
}

void TfrmViewPic::ViewPicCommand(const RHelpAction &request) {
    const TSkCommand parsed(request.Action);
    if (parsed.Count() == 0) {
        return;
    }
    // Only the first command of the request is looked at; an unknown one is shown by name.
    const QString name = parsed.Commands().first().Name;
    if (name == u"save_as") {
        SavePictureAs();
    } else if (name == u"wallpaper") {
        MakeWallpaper();
    } else {
        ShowMessage(name);
    }
}

// A resource is saved as its bytes, unchanged; a decoded picture as PNG.
void TfrmViewPic::SavePictureAs() {
    if (shown.isNull()) {
        return;
    }
    const QString extension =
        picturePath.isEmpty() ? QStringLiteral("png") : ExtensionOf(picturePath);
    // The filter is made of pairs of label and mask: for "boat.jpg" it is "*.jpg|*.jpg|*.*|*.*".
    const QString mask = QStringLiteral("*.") + extension;
    const QString file = ChooseSaveFile(this, mask + u'|' + mask + QStringLiteral("|*.*|*.*"),
                                        extension, proposedName);
    if (file.isEmpty()) {
        return;
    }
    QString error;
    const bool saved = picturePath.isEmpty()
                           ? SaveImage(file, shown, "PNG", -1, error)
                           : SaveBytes(file, OpenMember(picturePath)->data(), error);
    if (!saved) {
        ShowMessage(QStringLiteral("Рисунок не сохранён в %1: %2").arg(file, error));
    }
}

void TfrmViewPic::MakeWallpaper() {
    if (!shown.isNull()) {
        ShowMessage(MakeWallpaperFrom(shown, QStringLiteral("Sailboat.bmp")));
    }
}

void ShowImageWindow(const QImage &image, const QString &caption) {
    if (image.isNull()) {
        return;
    }
    // The window lives on the stack, which works because exec returns only after it is closed.
    TfrmViewPic window(QApplication::activeWindow());
    window.ShowImage(image, caption, QStringLiteral("picture.png"));
    window.exec();
}

void InstallPictureWindow() {
    SetPictureWindowOpener([](const QString &folder, const QString &picture) {
        TfrmViewPic window(QApplication::activeWindow());
        window.ShowPicture(folder, picture);
        window.exec();
    });
}
