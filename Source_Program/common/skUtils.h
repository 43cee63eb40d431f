#pragma once

// Small functions of the described interface: placing a control from its
// "anchor" value, alignment keywords, action parameters, generated HTML pages,
// and whether a resource exists. The window-bound helpers (the message and
// picture windows, the file dialog, the busy cursor) belong to the interpreter.

#include <QFlags>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QTextDocument;
class QWidget;

// The sides a control keeps its distance to when its parent is resized.
enum TAnchor {
    akLeft = 0x1,
    akTop = 0x2,
    akRight = 0x4,
    akBottom = 0x8,
};
Q_DECLARE_FLAGS(TAnchors, TAnchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchors)

// How a control docks in its parent ("align" of the descriptions).
enum class TAlign {
    None,
    Top,
    Bottom,
    Left,
    Right,
    Client, // fills the parent
    Custom,
};

// What SetBoundsFromString needs of a control; the interpreter's layout
// implements it for its widgets.
class TAnchorTarget {
public:
    virtual ~TAnchorTarget() = default;
    // Current geometry in the parent's client coordinates.
    virtual QRect Bounds() const = 0;
    virtual QSize ParentClientSize() const = 0;
    // An extent below 0 means the parent is still smaller than the anchor
    // distances: the control shows none of it and grows from it with them.
    virtual void SetBounds(const QRect &bounds) = 0;
    // Adds anchors; anchors already set stay.
    virtual void AddAnchors(TAnchors anchors) = 0;
    // Called when neither side of a direction is given, before the bounds are
    // read. Panels centre themselves in their parent in that direction at once
    // and from now on; other controls do nothing.
    virtual void SetCenter(Qt::Orientation orientation) = 0;
};

// Places a control from "left top right bottom" (single blanks between; each a
// decimal number of pixels or "*" for a side not given; right and bottom are
// distances from the parent's right and bottom client edges) and adds the
// anchors of the given sides. With neither side of a direction given SetCenter
// is called and the control keeps the place it then has in that direction. An
// empty text does nothing. Throws EConvertError for a field that is neither "*"
// nor a number; the control is then left as it was.
void SetBoundsFromString(TAnchorTarget &control, const QString &text);

// "top", "bottom", "left", "right", "client", "custom" in any case; anything
// else is TAlign::None.
TAlign ParseAlign(const QString &text);
// "left" -> Qt::AlignLeft, "right" -> Qt::AlignRight, anything else (in any
// case) -> Qt::AlignHCenter.
Qt::Alignment ParseTextAlign(const QString &text);

// A full name loses its first Length(GetExeFolder) characters (they are not
// compared with the folder); other names come back unchanged.
QString StripExeFolder(const QString &name);

// Every "insert" (exact lower case) in the action text becomes the value. When
// append is set and there was none, "*" (unless the text ends with one) and the
// value are added. An empty text gives an empty result.
QString InsertParam(const QString &text, const QString &value, bool append);

// Parameter index (counted from 1) of a parsed action; empty beyond the last.
// A parameter "open_file(mask)" (any case) asks the user for a file with the
// filter "*" + mask through the installed file chooser and gives the chosen
// name, empty when cancelled.
QString GetParam(const QStringList &params, int index);

// Field n (counted from 1) of a "*"-separated value; empty for n = 0 or beyond
// the last field.
QString GetStarField(const QString &text, int n);

// Puts "<html>", "<head></head>" and "<body " + attributes + ">" at the top.
void OpenHtmlPage(QStringList &lines, const QString &attributes);
// Appends "</body>" and "</html>".
void CloseHtmlPage(QStringList &lines);

// Whether a resource name resolves to an archive member or a disk file. A full
// path is tried on disk first, then as a member after losing the archive
// folder's length; any other name as a member first, then on disk in the
// program folder. An empty name does not exist.
bool ResourceExists(const QString &name);

// The enlarged-picture window for a picture named relative to the folder of
// a page (the program folder when empty), shown modally. The window lives
// above this unit: it is reached through the opener the program installs;
// without one nothing is shown.
void ShowPictureWindow(const QString &folder, const QString &pictureName);
using TPictureWindowOpener = std::function<void(const QString &folder, const QString &pictureName)>;
void SetPictureWindowOpener(TPictureWindowOpener opener);
// ---- printing ----

// The two ways to print a document. The print library installs them at start
// (InstallPrintEntryPoints); without it both do nothing, so the controls and
// the tests of the core need no printer code.
using TShowPreviewHook = std::function<void(QWidget *owner, const QTextDocument &document)>;
using TPrintDialogHook = std::function<void(const QTextDocument &document)>;
// Empty hooks restore the default (nothing happens).
void SetPrintEntryPoints(TShowPreviewHook preview, TPrintDialogHook dialog);
// Opens the print preview of the document, modal over the owner. The document
// is cloned for paging, so its own layout stays as it was; pictures are asked
// of the document (its loadResource, then its parent's).
void ShowPrintPreview(QWidget *owner, const QTextDocument &document);
// Prints the document through the system print dialog without a preview.
void PrintWithDialog(const QTextDocument &document);
