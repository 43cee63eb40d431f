#pragma once

// The enlarged-picture window ("struct_viewpic.txt"): one picture at full
// size, dragged to scroll, captioned from the caption file beside it, sized
// to the picture where the screen allows, with the commands "save_as" and
// "wallpaper". It exists only while it is shown modally.

#include "skForm.h"
#include "skPictureView.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QString>

class TSkPictureView;
class TSkStract;
struct RHelpAction;

class TfrmViewPic final : public TSkForm {
    Q_OBJECT
public:
    // Builds the window from its description when the archive has it;
    // without one the window has no pane and shows nothing.
    explicit TfrmViewPic(QWidget *owner);
    ~TfrmViewPic() override;
    Q_DISABLE_COPY_MOVE(TfrmViewPic)

    // Shows the picture named relative to the folder of base (the program
    // folder when base is empty).
    void ShowPicture(const QString &base, const QString &picture);
    // Shows a picture already decoded, such as the catalogue page's; saved
    // as PNG under the proposed name.
    void ShowImage(const QImage &image, const QString &caption, const QString &proposedName);

    // The actions of the description that the interpreter does not know.
    void ViewPicCommand(const RHelpAction &request);
    void SavePictureAs();
    void MakeWallpaper();

    QScrollArea *Pane() const { return pane; }
    const QImage &Shown() const { return shown; }
    const QString &PicturePath() const { return picturePath; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FitToPicture();

    TSkStract *stract = nullptr; // the description's interpreter, ended first
    QPointer<QScrollArea> pane;  // fills the description's "html" object
    QWidget *paneHost = nullptr; // that object, owned by the interpreter
    QPointer<TSkPictureView> view;
    QImage shown;
    QString picturePath;  // the resource shown, resolved; empty for a decoded picture
    QString proposedName; // the file name the save dialog proposes
};

// The window for a decoded picture, modal; nothing while it is null.
void ShowImageWindow(const QImage &image, const QString &caption);

// Makes ShowPictureWindow open this window.
void InstallPictureWindow();
