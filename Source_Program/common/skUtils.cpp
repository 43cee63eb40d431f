/*
 * Turns the text values of interface descriptions into placements, alignments, action parameters
 * and HTML lines, and passes printing and picture windows on to installed callbacks. Placement
 * touches a control only through TAnchorTarget, in the order parse, centre, measure, anchor and
 * set bounds. The callbacks are held in function-local statics shared by the whole process; a
 * setter replaces them, and the matching show or print function calls them if they are set.
 * Resource checks consult the open archive as well as the disk.
 */
#include "skUtils.h"

#include "gPack.h"
#include "gPackUtils.h"
#include "platform.h"
#include "uHooks.h"
#include "uUtils.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// One side of an "anchor" value: a distance, or nothing for "*".
std::optional<int> AnchorField(const QString &field) {
    // An empty optional is kept apart from the number 0, so "0" is a given side that sits on the
    // parent's edge and gets an anchor.
    if (field == u"*") {
        return std::nullopt;
    }
    return StrToInt(field);
}

// The largest coordinate and extent a placement keeps: Qt's largest widget
// size. Anchor values are computed in 64 bits and brought into this range, so
// that no extreme value overflows on the way to the control.
constexpr qint64 kMaxExtent = 16777215;

qint64 ClampCoordinate(qint64 value) {
    // The later cast to int relies on this range.
    return std::clamp(value, -kMaxExtent, kMaxExtent);
}

} // namespace

void SetBoundsFromString(TAnchorTarget &control, const QString &text) {
    if (text.isEmpty()) {
        return;
    }
    QString rest = text;
    const QString space = QStringLiteral(" ");
    // Each SplitFirst takes the front field off rest, so these statements must keep their order;
    // bottom is whatever remains. All four are converted before the control is touched, so a bad
    // number changes nothing.
    const std::optional<int> left = AnchorField(SplitFirst(rest, space));
    const std::optional<int> top = AnchorField(SplitFirst(rest, space));
    const std::optional<int> right = AnchorField(SplitFirst(rest, space));
    const std::optional<int> bottom = AnchorField(rest);

    const bool freeH = !left && !right;
    const bool freeV = !top && !bottom;
    if (freeH) {
        control.SetCenter(Qt::Horizontal);
    }
    if (freeV) {
        control.SetCenter(Qt::Vertical);
    }
    // Read after centring: a free axis keeps the place the centring gave.
    const QRect current = control.Bounds();
    const QSize parent = control.ParentClientSize();
    const qint64 w = current.width();
    const qint64 h = current.height();
    const qint64 parentW = parent.width();
    const qint64 parentH = parent.height();
    // In a parent 800 wide, a control 100 wide with only right = 20 gets x1 = 800 - 20 - 100 = 680
    // and x2 = 780. With left = 10 as well, x1 is 10 and the width becomes 770. x2 and y2 are
    // exclusive edges, so the extent is the plain difference.
    qint64 x1 = left ? *left : right ? parentW - *right - w : 0;
    qint64 y1 = top ? *top : bottom ? parentH - *bottom - h : 0;
    qint64 x2 = right ? parentW - *right : left ? *left + w : 0;
    qint64 y2 = bottom ? parentH - *bottom : top ? *top + h : 0;
    // Replaces the placeholder 0 of a free direction. The edge is computed as left + w because
    // QRect::right() is one pixel less.
    if (freeH) {
        x1 = current.left();
        x2 = current.left() + w;
    }
    if (freeV) {
        y1 = current.top();
        y2 = current.top() + h;
    }

    TAnchors anchors;
    anchors |= left ? akLeft : TAnchors();
    anchors |= top ? akTop : TAnchors();
    anchors |= right ? akRight : TAnchors();
    anchors |= bottom ? akBottom : TAnchors();
    if (anchors) {
        control.AddAnchors(anchors);
    }
    // An extent below 0 is passed on: the parent is still smaller than the
    // distances (a docked panel takes its size once the window is loaded).
    control.SetBounds(QRect(int(ClampCoordinate(x1)), int(ClampCoordinate(y1)),
                            int(ClampCoordinate(x2 - x1)), int(ClampCoordinate(y2 - y1))));
}

TAlign ParseAlign(const QString &text) {
    const QString t = text.toLower();
    if (t == u"top") {
        return TAlign::Top;
    }
    if (t == u"bottom") {
        return TAlign::Bottom;
    }
    if (t == u"left") {
        return TAlign::Left;
    }
    if (t == u"right") {
        return TAlign::Right;
    }
    if (t == u"client") {
        return TAlign::Client;
    }
    if (t == u"custom") {
        return TAlign::Custom;
    }
    return TAlign::None;
}

Qt::Alignment ParseTextAlign(const QString &text) {
    const QString t = text.toLower();
    if (t == u"left") {
        return Qt::AlignLeft;
    }
    if (t == u"right") {
        return Qt::AlignRight;
    }
    return Qt::AlignHCenter;
}

QString StripExeFolder(const QString &name) {
    if (!name.contains(u':') && !IsFullPath(name)) {
        return name;
    }
    // The cut goes by length alone, so a name with a colon that is shorter than the program folder
    // comes back empty.
    return name.mid(GetExeFolder().size());
}

QString InsertParam(const QString &text, const QString &value, bool append) {
    if (text.isEmpty()) {
        return QString();
    }
    const QString placeholder = QStringLiteral("insert");
    if (text.contains(placeholder)) {
        // Every occurrence is replaced, also inside longer words, and an "insert" within the value
        // is not expanded again.
        return QString(text).replace(placeholder, value);
    }
    if (!append) {
        return text;
    }
    // With the value "x", both "open" and "open*" become "open*x".
    return text + (text.endsWith(u'*') ? QString() : QStringLiteral("*")) + value;
}

QString GetParam(const QStringList &params, int index) {
    if (index < 1 || index > params.size()) {
        return QString();
    }
    const QString param = params[index - 1];
    const qsizetype open = param.indexOf(u'(');
    // Text before the parenthesis must be exactly the keyword; any other parameter with
    // parentheses is returned whole.
    if (open < 0 || param.left(open).toLower() != u"open_file") {
        return param;
    }
    const qsizetype close = param.indexOf(u')', open + 1);
    // "open_file(.bmp)" gives the mask ".bmp" and the filter "*.bmp". Without a closing
    // parenthesis the mask is empty and the filter is just "*".
    const QString mask = close < 0 ? QString() : param.mid(open + 1, close - open - 1);
    return ChooseFileThroughHook(u'*' + mask);
}

QString GetStarField(const QString &text, int n) {
    QString rest = text;
    QString head;
    for (int i = 0; i < n; ++i) {
        // For "a*b", n = 2 gives "b"; n = 3 finds nothing left and stops here. An n of 0 or less
        // skips the loop and returns the empty head.
        if (i > 0 && rest.isEmpty()) {
            return QString(); // fewer than n fields
        }
        head = SplitFirst(rest, QStringLiteral("*"));
    }
    return head;
}

void OpenHtmlPage(QStringList &lines, const QString &attributes) {
    // Each line goes in at index 0, so they are inserted in reverse: body first, "<html>" last.
    lines.insert(0, QStringLiteral("<body ") + attributes + u'>');
    lines.insert(0, QStringLiteral("<head></head>"));
    lines.insert(0, QStringLiteral("<html>"));
}

void CloseHtmlPage(QStringList &lines) {
    lines.append(QStringLiteral("</body>"));
    lines.append(QStringLiteral("</html>"));
}

bool ResourceExists(const QString &name) {
    if (name.isEmpty()) {
        return false;
    }
    if (IsFullPath(name)) {
        return FileExists(name) ||
               FindMember(StripFolderPrefix(name, DatPack().ArchiveFolder)) >= 0;
    }
    return FindMember(name) >= 0 || FileExists(ExpandExePath(name));
}

namespace {

TPictureWindowOpener &PictureWindowOpener() {
    static TPictureWindowOpener opener;
    return opener;
}

struct RPrintEntryPoints {
    TShowPreviewHook Preview;
    TPrintDialogHook Dialog;
};

RPrintEntryPoints &PrintEntryPoints() {
    static RPrintEntryPoints entryPoints;
    return entryPoints;
}

} // namespace

void SetPrintEntryPoints(TShowPreviewHook preview, TPrintDialogHook dialog) {
    PrintEntryPoints() = {std::move(preview), std::move(dialog)};
}

void ShowPrintPreview(QWidget *owner, const QTextDocument &document) {
    // Calling an empty std::function throws, so the hook is tested first; the same holds for the
    // dialog and the picture window.
    if (PrintEntryPoints().Preview) {
        PrintEntryPoints().Preview(owner, document);
    }
}

void PrintWithDialog(const QTextDocument &document) {
    if (PrintEntryPoints().Dialog) {
        PrintEntryPoints().Dialog(document);
    }
}

void SetPictureWindowOpener(TPictureWindowOpener opener) {
    PictureWindowOpener() = std::move(opener);
}

void ShowPictureWindow(const QString &folder, const QString &pictureName) {
    if (PictureWindowOpener()) {
        PictureWindowOpener()(folder, pictureName);
    }
}
