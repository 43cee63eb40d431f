// The catalogue page's picture zoomed and panned on the demo catalogue.

#include "demo_fixture.h"

#include "skPanel.h"
#include "skPictureView.h"
#include "skScrollBox.h"
#include "skSpeedButton.h"
#include "skUseStract.h"
#include "uBase.h"
#include "uCallouts.h"
#include "uPictureStage.h"
#include "uPictureZoom.h"
#include "uUtils.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <array>
#include <set>
#include <tuple>

namespace {

// Drives the catalogue page's picture in the real main window and checks its size, its marks, the
// scroll position and the log. The fixtures open the window and activate the work page; the tests
// then set a zoom through the stage, a main action or a Ctrl+wheel event and read the outcome back
// from the widgets. Expected sizes come from ZoomedSize and FitFactor, expected callouts from the
// demo's source tables. One fixture damages a stored picture before the window opens, to see how
// an undecodable picture is shown and logged.
constexpr int32_t kBlock = 2;       // picture and parts, 900 x 640
constexpr int32_t kHead = 4;        // picture and parts
constexpr int32_t kGearShafts = 36; // the first row's mark low on the picture
const QSize kDemoPicture(900, 640);

// The callouts of a demo picture: label and point, from its source table.
std::set<std::tuple<QString, int, int>> SourceCallouts(const QString &name) {
    QFile file(QStringLiteral(DEMO_SOURCE_DIR "/callouts/") + name + QStringLiteral(".csv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::set<std::tuple<QString, int, int>> callouts;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype l = 1; l < lines.size(); ++l) {
        // Splitting at the newline leaves a carriage return on lines with Windows endings, and it
        // would stick to the last field.
        const QStringList f = QString(lines[l]).remove(u'\r').split(u',');
        callouts.insert({f.value(2), f.value(0).toInt(), f.value(1).toInt()});
    }
    return callouts;
}

class PictureZoom : public DemoCatalogue {
protected:
    void SetUp() override {
        DemoCatalogue::SetUp();
        Open();
        Window->WorkStruct()->Activate();
    }
    TPictureStage &Stage() { return *Window->PictureStage(); }
    TSkScrollBox *Scroll() { return Window->WorkStruct()->GetScrollBox(QStringLiteral("scroll")); }
    // True only when the whole widget lies inside the viewport. The widget must be a descendant of
    // the viewport for mapTo to work; its corner turns negative once it is scrolled past the top
    // or left edge.
    bool InView(QWidget *widget) {
        QWidget *viewport = Scroll()->viewport();
        const QRect at(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        return viewport->rect().contains(at);
    }
    // A wheel turn in eighths of a degree (a notch is 120).
    void Wheel(int angle, Qt::KeyboardModifiers modifiers) {
        QWidget *viewport = Scroll()->viewport();
        const QPointF at = viewport->rect().center();
        // The pixel delta stays empty, so the turn is carried by the angle alone. sendEvent
        // delivers at once, which lets a test check the factor on the next line.
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    }
};

// Each TEST_P of this fixture runs once per factor in the Factors list below and reads it with
// GetParam.
class MarksAtZoom : public PictureZoom, public ::testing::WithParamInterface<double> {};

// Every mark's centre is its callout's point (x + 5, y + 5) scaled by the
// sides of the picture as shown, whether the zoom was set before or after
// the assembly was shown.
TEST_P(MarksAtZoom, MarkCentresStayOnTheirCallouts) {
    const double factor = GetParam();
    for (const bool before : {true, false}) {
        if (before) {
            Stage().SetFactor(factor);
            ShowAssembly(kBlock);
        } else {
            // Going back to 1.0 and through another unit means the block is shown at actual size,
            // so only the SetFactor after it can bring the marks to the tested factor.
            Stage().SetFactor(1.0);
            ShowAssembly(kHead);
            ShowAssembly(kBlock);
            Stage().SetFactor(factor);
        }
        const QSize shown = ZoomedSize(kDemoPicture, factor);
        EXPECT_EQ(Window->Picture()->size(), shown);
        EXPECT_EQ(Window->CalloutPanel()->size(), shown);
        std::set<std::tuple<QString, int, int>> expected;
        for (const auto &[label, x, y] : SourceCallouts(QStringLiteral("block"))) {
            // Scaling by the shown sides and not by the factor keeps the rounding of the picture's
            // size in the sum. With 225 x 160 shown, a callout at (101, 50) gives 106 * 225 / 900
            // = 26.5, rounded to 27, and 55 * 160 / 640 = 13.75, rounded to 14.
            expected.insert({label, qRound((x + 5) * double(shown.width()) / kDemoPicture.width()),
                             qRound((y + 5) * double(shown.height()) / kDemoPicture.height())});
        }
        std::set<std::tuple<QString, int, int>> made;
        for (const QPointer<TSkSpeedButton> &mark : Window->CalloutButtons()) {
            // Halves are cut to whole pixels: a mark 11 wide at x 20 has its centre at 25.
            made.insert(
                {MarkLabel(mark), mark->x() + mark->width() / 2, mark->y() + mark->height() / 2});
        }
        EXPECT_EQ(made, expected) << "zoom set " << (before ? "before" : "after");
    }
}

// A click on a mark selects its row, and the selected row's mark is
// scrolled into view, at every zoom.
TEST_P(MarksAtZoom, MarksAnswerClicksAndAreScrolledIntoView) {
    Window->resize(Window->minimumSize());
    Stage().SetFactor(GetParam());
    ShowAssembly(kGearShafts);
    TSkSpeedButton *first = Mark(SelectedRowCaption());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(InView(first));
    TSkSpeedButton *mark = nullptr;
    // Keeps the last mark whose label differs from the selected row's, so the click has to change
    // the selection. A mark of the same row would pass even if clicks did nothing.
    for (const QPointer<TSkSpeedButton> &candidate : Window->CalloutButtons()) {
        if (MarkLabel(candidate) != MarkLabel(first)) {
            mark = candidate;
        }
    }
    ASSERT_NE(mark, nullptr);
    // The click is sent to the mark itself, so it arrives even when the mark is scrolled out of
    // view.
    QTest::mouseClick(mark, Qt::LeftButton);
    EXPECT_EQ(SelectedRowCaption(), MarkLabel(mark));
    EXPECT_TRUE(IsMarkHighlighted(mark));
    EXPECT_TRUE(InView(mark));
}

// One factor below actual size, one at it and one above.
INSTANTIATE_TEST_SUITE_P(Factors, MarksAtZoom, ::testing::Values(0.25, 1.0, 4.0));

// A picture larger than the visible area is fitted at first; the user's
// zoom then holds from one assembly to the next, until "fit" again.
TEST_F(PictureZoom, FitsAtFirstAndKeepsTheUsersZoomBetweenAssemblies) {
    Window->resize(Window->minimumSize());
    ShowAssembly(kBlock);
    const QSize viewport = Scroll()->viewport()->size();
    // The picture must be taller than the viewport, or there would be nothing to fit.
    ASSERT_LT(viewport.height(), kDemoPicture.height());
    const QSize fitted = Window->Picture()->size();
    EXPECT_EQ(fitted, ZoomedSize(kDemoPicture, FitFactor(kDemoPicture, viewport)));
    EXPECT_LE(fitted.width(), viewport.width());
    EXPECT_LE(fitted.height(), viewport.height());

    Window->DoMainAction({QStringLiteral("pic_zoom_in")});
    const double zoomed = Stage().ShownFactor();
    EXPECT_GT(zoomed, FitFactor(kDemoPicture, viewport));
    ShowAssembly(kHead);
    // The other unit must not bring the fit back: the factor set by the user's step has to survive
    // the change.
    EXPECT_DOUBLE_EQ(Stage().ShownFactor(), zoomed);
    Window->DoMainAction({QStringLiteral("pic_actual")});
    EXPECT_EQ(Window->Picture()->size(), kDemoPicture);
    Window->DoMainAction({QStringLiteral("pic_zoom_out")});
    // The step is taken from actual size, so zooming out leads from 1.0 to 0.75.
    EXPECT_DOUBLE_EQ(Stage().ShownFactor(), 0.75);
    Window->DoMainAction({QStringLiteral("pic_fit")});
    // The window has kept its size since the first measurement, so fitting must give exactly that
    // size again.
    EXPECT_EQ(Window->Picture()->size(), fitted);
}

// A window dragged larger and smaller refits once its events have run.
TEST_F(PictureZoom, AtFitTheWindowsNewSizeRefitsThePicture) {
    Window->resize(Window->minimumSize());
    ShowAssembly(kBlock);
    const QSize small = Window->Picture()->size();
    // Twenty resizes follow each other without a wait, so a refit left to the event loop must end
    // on the last size.
    for (int grow = 10; grow <= 200; grow += 10) {
        Window->resize(Window->minimumSize() + QSize(grow, grow));
    }
    // Reads the viewport anew at each poll, because its size may still change while events run.
    const auto fitted = [this] {
        const QSize viewport = Scroll()->viewport()->size();
        return Window->Picture()->size() ==
               ZoomedSize(kDemoPicture, FitFactor(kDemoPicture, viewport));
    };
    EXPECT_TRUE(QTest::qWaitFor(fitted, 1000));
    // Shows that a refit took place: the check above would also hold if the viewport had never
    // grown.
    EXPECT_GT(Window->Picture()->height(), small.height());
}

TEST_F(PictureZoom, CtrlWheelZoomsAndAPlainWheelScrolls) {
    Stage().SetFactor(1.0);
    ShowAssembly(kBlock);
    Wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Stage().ShownFactor(), 1.25);
    // Two notches down in one event count as two steps, from 1.25 through 1.0 to 0.75.
    Wheel(-240, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Stage().ShownFactor(), 0.75);
    Wheel(-120, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(Stage().ShownFactor(), 0.75);
    // A touchpad's parts of a notch add up to one step.
    Wheel(60, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Stage().ShownFactor(), 0.75);
    Wheel(60, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Stage().ShownFactor(), 1.0);
}

TEST_F(PictureZoom, DraggingThePicturePansIt) {
    Window->resize(Window->minimumSize());
    Stage().SetFactor(2.0);
    ShowAssembly(kBlock);
    QScrollBar *h = Scroll()->horizontalScrollBar();
    QScrollBar *v = Scroll()->verticalScrollBar();
    // Starting both bars at 0 makes their later values equal to the distance dragged.
    h->setValue(0);
    v->setValue(0);
    TSkPictureView *picture = Window->Picture();
    const QPoint from(300, 300);
    QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, from);
    // A move names no button as its cause but lists the left one as held, which is what marks it
    // as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(120, 80)),
                     QPointF(picture->mapToGlobal(from - QPoint(120, 80))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &move);
    QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, from - QPoint(120, 80));
    // The pointer goes from (300, 300) to (180, 220). The picture follows it left and up, so the
    // bars rise by 120 and 80.
    EXPECT_EQ(h->value(), 120);
    EXPECT_EQ(v->value(), 80);
}

// The demo catalogue with the block's picture damaged where it is stored:
// its bytes keep their length, so the engine reads them and the decoder
// refuses them.
class DamagedPicture : public DemoCatalogue {
protected:
    void SetUp() override {
        DemoCatalogue::SetUp();
        // The engine is opened here only to learn the picture's number and stored bytes. It is
        // closed again before the file is changed and the window opened.
        ASSERT_TRUE(OpenBase(FromNativePath(ProgramFolder())));
        QFile model(QStringLiteral(DEMO_SOURCE_DIR "/iselect_model.txt"));
        ASSERT_TRUE(model.open(QIODevice::ReadOnly));
        Base()->model_load(model.readAll().trimmed().toInt());
        std::array<int32_t, 4> values{};
        Base()->assembly_values(kBlock, values.data());
        Number = values[2];
        int32_t length = 0;
        int32_t count = 0;
        // Asks for the length first, so that the buffer can be sized before the bytes are fetched.
        ASSERT_EQ(Base()->picture_info(Number, nullptr, nullptr, &length, &count), 0);
        QByteArray png(length, '\0');
        ASSERT_EQ(Base()->picture_data(Number, png.data(), length), length);
        CloseBase();
        const QString file = QDir(ProgramFolder()).filePath(QStringLiteral("pics.bin"));
        QFile linked(file);
        ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
        QByteArray bytes = linked.readAll();
        linked.close();
        // Finds the picture by its content, so the file's layout need not be known. A result of -1
        // means the bytes are not stored as they were read, and the setup stops.
        const qsizetype at = bytes.indexOf(png);
        ASSERT_GE(at, 0);
        // Forty bytes replace forty, so whatever follows in the file keeps its offset.
        bytes.replace(at + 8, 40, QByteArray(40, 'x')); // past the signature
        // Removing the name first makes the write below create a new file. Writing through a link
        // would change the file it shares its contents with.
        ASSERT_TRUE(QFile::remove(file));
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(bytes);
        damaged.close();
        Open();
        Window->WorkStruct()->Activate();
    }
    QString Log() { return ProgramLog(ProgramFolder()); }
    // The damaged picture's number, kept from SetUp because the expected log line names it.
    int32_t Number = 0;
};

TEST_F(DamagedPicture, ShowsAMarkInItsPlaceAndTellsTheLogOnce) {
    ShowAssembly(kBlock);
    TSkPictureView *picture = Window->Picture();
    EXPECT_FALSE(picture->isHidden());
    EXPECT_EQ(picture->Failure(), QStringLiteral("Рисунок не может быть показан"));
    EXPECT_FALSE(picture->size().isEmpty());
    EXPECT_EQ(RowCaptions().size(), 23); // the rest of the page works
    ShowAssembly(kHead);
    // A sound picture shown next must clear the failure left by the damaged one.
    EXPECT_TRUE(Window->Picture()->Failure().isEmpty());
    // The second showing meets the same damage again, which gives the count of one log line its
    // meaning.
    ShowAssembly(kBlock);
    const QString log = Log();
    const QString line = QStringLiteral("Рисунок %1: рисунок не распознан").arg(Number);
    EXPECT_EQ(log.count(line), 1) << log.toStdString();
    EXPECT_TRUE(Messages.isEmpty());
}

} // namespace
