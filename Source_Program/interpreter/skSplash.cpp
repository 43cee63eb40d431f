/*
 * Shows a picture in a frameless window centred on the primary screen, with an optional progress
 * bar as its child. Show creates the window and the bar, Step and FillBar move the bar and do
 * nothing without one, and Close destroys both.
 */
#include "skSplash.h"

#include "uLimits.h"
#include "uUtils.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kBarMaximum = 100;

class TSplashWindow final : public QWidget {
public:
    explicit TSplashWindow(const QImage &picture)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          picture(picture) {
        setObjectName(QStringLiteral("Splash"));
        resize(picture.size());
        if (const QScreen *screen = QApplication::primaryScreen()) {
            QRect frame = geometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
    }

private:
    QImage picture;
};

QImage ReadSplashPicture(const QString &file) {
    const bool jpeg = ExtractFileName(file).toLower().endsWith(QLatin1String(".jpg"));
    const QString disk = FindDiskFile(jpeg ? file : ExpandExePath(file));
    QImage picture;
    if (!disk.isEmpty()) {
        // A file that is not found or does not load leaves a null picture; the window is still
        // made.
        picture.load(disk);
    }
    return picture;
}

} // namespace

TSkSplash::TSkSplash() = default;
// Defined here, where QWidget is a complete type, as unique_ptr needs to delete it.
TSkSplash::~TSkSplash() = default;

void TSkSplash::Show(const QString &value) {
    step = 1;
    QString fields = value;
    const QString file = SplitFirst(fields, QStringLiteral("*"));
    // While a splash is open, another Show keeps its picture and its bar.
    if (window == nullptr) {
        window = std::make_unique<TSplashWindow>(ReadSplashPicture(file));
    }
    if (!fields.isEmpty() && bar == nullptr) {
        MakeBar(fields);
    }
    window->show();
    // Lets the window appear before the caller goes on loading.
    QApplication::processEvents();
}

void TSkSplash::MakeBar(QString fields) {
    bar = new QProgressBar(window.get());
    bar->setRange(0, kBarMaximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    int left = 0;
    int top = 0;
    int width = 150;
    int height = 16;
    // Fields fill these in order: "5*10*20" gives step 5, left 10 and top 20, and keeps the size
    // 150 by 16.
    for (int *target : {&step, &left, &top, &width, &height}) {
        if (fields.isEmpty()) {
            break;
        }
        try {
            *target = StrToInt(SplitFirst(fields, QStringLiteral("*")));
        } catch (const EConvertError &) {
            break; // the fields read so far stay in force
        }
    }
    bar->setGeometry(ClampCoordinate(left), ClampCoordinate(top), ClampExtent(width),
                     ClampExtent(height));
}

void TSkSplash::Step() {
    if (bar == nullptr) {
        return;
    }
    // In 64 bits: the step is any integer the description gives.
    const qint64 next = qint64(bar->value()) + step;
    // From 95 a step of 10 would give 105, so the bar restarts at 10; exactly 100 stays. The clamp
    // covers negative steps and steps above 100.
    bar->setValue(int(std::clamp<qint64>(next > kBarMaximum ? step : next, 0, kBarMaximum)));
}

void TSkSplash::FillBar() {
    if (bar != nullptr) {
        bar->setValue(kBarMaximum);
    }
}

void TSkSplash::Close() {
    // The bar dies with the window, so its pointer is cleared too.
    bar = nullptr;
    window.reset();
}
