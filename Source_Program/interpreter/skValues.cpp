/*
 * Turns the text values of description keys into a control's cursor, font, text colour and place.
 * Cursor text is matched against a fixed table of names, then as a number against the registered
 * cursors and the table again. Font and anchor text go to shared parsers; for anchors the parser
 * works through an adapter object that reads the widget's geometry and sets its bounds, anchors
 * and centring. No state is kept between calls.
 */
#include "skValues.h"

#include "skAlign.h"
#include "skCursors.h"
#include "skPanelBase.h"
#include "skUtils.h"
#include "uUtils.h"

#include <QWidget>

#include <algorithm>
#include <iterator>

namespace {

struct RNamedCursor {
    const char *name;
    int number;
    Qt::CursorShape shape;
};

const RNamedCursor kCursors[] = {
    {"crDefault", 0, Qt::ArrowCursor},        {"crArrow", -2, Qt::ArrowCursor},
    {"crCross", -3, Qt::CrossCursor},         {"crIBeam", -4, Qt::IBeamCursor},
    {"crSizeNESW", -6, Qt::SizeBDiagCursor},  {"crSizeNS", -7, Qt::SizeVerCursor},
    {"crSizeNWSE", -8, Qt::SizeFDiagCursor},  {"crSizeWE", -9, Qt::SizeHorCursor},
    {"crUpArrow", -10, Qt::UpArrowCursor},    {"crHourGlass", -11, Qt::WaitCursor},
    {"crDrag", -12, Qt::DragMoveCursor},      {"crNoDrop", -13, Qt::ForbiddenCursor},
    {"crHSplit", -14, Qt::SplitHCursor},      {"crVSplit", -15, Qt::SplitVCursor},
    {"crMultiDrag", -16, Qt::DragCopyCursor}, {"crSQLWait", -17, Qt::WaitCursor},
    {"crNo", -18, Qt::ForbiddenCursor},       {"crAppStart", -19, Qt::BusyCursor},
    {"crHelp", -20, Qt::WhatsThisCursor},     {"crHandPoint", -21, Qt::PointingHandCursor},
    {"crSizeAll", -22, Qt::SizeAllCursor},
};

// How SetBoundsFromString reaches a widget and the layout.
class TControlAnchorTarget final : public TAnchorTarget {
public:
    explicit TControlAnchorTarget(QWidget *control) : control(control) {}

    QRect Bounds() const override { return control->geometry(); }
    // The contents rectangle leaves out the parent's margins. Without a parent the size is the
    // invalid QSize(), -1 by -1.
    QSize ParentClientSize() const override {
        const QWidget *parent = control->parentWidget();
        return parent != nullptr ? parent->contentsRect().size() : QSize();
    }
    void SetBounds(const QRect &bounds) override { SetControlBounds(control, bounds); }
    // New anchors join those the control already has; none is taken away here.
    void AddAnchors(TAnchors anchors) override {
        SetAnchors(control, GetAnchors(control) | anchors);
    }
    // Only panels can be centred: for another control the cast gives null and the call does
    // nothing.
    void SetCenter(Qt::Orientation orientation) override {
        auto *panel = qobject_cast<TSkPanelBase *>(control);
        if (panel == nullptr) {
            return;
        }
        if (orientation == Qt::Horizontal) {
            panel->SetCenterH(true);
        } else {
            panel->SetCenterV(true);
        }
    }

private:
    QWidget *control;
};

} // namespace

std::optional<QCursor> CursorFromText(const QString &text) {
    const auto named =
        std::find_if(std::begin(kCursors), std::end(kCursors), [&text](const auto &c) {
            return text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0;
        });
    // Text that is no known name must be a number, or StrToInt throws. So "-21" misses the names,
    // becomes -21 and, unless a cursor is registered under that number, ends at crHandPoint in the
    // loop below.
    const int number = named != std::end(kCursors) ? named->number : StrToInt(text);
    if (number == 0) {
        return std::nullopt; // "crDefault"
    }
    if (named != std::end(kCursors)) {
        return QCursor(named->shape);
    }
    if (const std::optional<QCursor> registered = RegisteredCursor(number)) {
        return *registered;
    }
    for (const RNamedCursor &standard : kCursors) {
        if (standard.number == number) {
            return QCursor(standard.shape);
        }
    }
    return QCursor(Qt::ArrowCursor);
}

void ApplyCursorText(QWidget *control, const QString &text) {
    if (const std::optional<QCursor> cursor = CursorFromText(text)) {
        control->setCursor(*cursor);
    } else {
        control->unsetCursor();
    }
}

void ApplyFontText(QWidget *control, const QString &text) {
    QFont font = control->font();
    const QColor before = control->palette().color(QPalette::WindowText);
    QColor color = before;
    SetFontFromString(font, color, text);
    control->setFont(font);
    // The palette is written only for a changed colour; otherwise the control goes on inheriting
    // these roles. Three roles are set because different kinds of widget draw their text with
    // different ones.
    if (color != before) {
        QPalette palette = control->palette();
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(role, color);
        }
        control->setPalette(palette);
    }
}

void ApplyAnchorText(QWidget *control, const QString &text) {
    TControlAnchorTarget target(control);
    SetBoundsFromString(target, text);
}
