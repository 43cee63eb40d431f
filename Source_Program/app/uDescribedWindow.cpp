/*
 * Joins the interpreter of descriptions, TSkStract, to the windows built from them.
 * LoadWindowStruct installs a window's handlers and starts the load, during which the interpreter
 * calls back for objects it does not make itself. The Make functions can answer such a call: they
 * create the widget, name it after its section and then apply the section's properties and
 * anchors. A null result means that the type was reported and nothing was made.
 */
#include "uDescribedWindow.h"

#include "skCommand.h"
#include "skListView.h"
#include "skPictureView.h"
#include "skTreeViewEx.h"
#include "skValues.h"
#include "uHooks.h"
#include "uIniFiles.h"
#include "uUtils.h"

#include <utility>

namespace {

// A list of rows the user cannot edit, named after its section.
TSkListView *MakeReadOnlyList(QWidget *parent, const QString &name) {
    auto *list = new TSkListView(parent);
    // The name also appears in the component path that the error log writes.
    list->setObjectName(name);
    return list;
}

// Gives an object the section's properties and anchors.
void ApplySection(TSkStract &stract, QWidget *made, const QString &name, const QString &type) {
    stract.SetProperty(made, name, true, type);
    ApplyAnchorText(made, stract.Description().ReadString(name, QStringLiteral("anchor"), {}));
}

// The section's "color_select", when it has one, as the list's selection colour.
void ApplySelectColor(const TSkStract &stract, TSkListView *list, const QString &name) {
    const QString color = stract.Description().ReadString(name, QStringLiteral("color_select"), {});
    // Without the key the list keeps its own colour, and ParseColor never sees an empty text.
    if (!color.isEmpty()) {
        list->SetSelectColor(ParseColor(color));
    }
}

} // namespace

void LoadWindowStruct(TSkStract &stract, const TErrorSink &onError, const QObject *sender,
                      TSkStract::TOnAction onAction, const TMakeObject &onMakeObject) {
    // Both handlers must be in place before LoadStruct. They stay in stract afterwards, so
    // whatever they refer to has to outlive their use there.
    stract.OnAction = std::move(onAction);
    // Captured by copy, because the reference parameter ends with this call while the handler
    // stays.
    stract.OnMakeObject = [onMakeObject](QWidget *parent, const QString &name, const QStringList &,
                                         const QString &type) { onMakeObject(parent, name, type); };
    try {
        stract.LoadStruct();
    } catch (...) {
        onError(sender, std::current_exception());
    }
}

std::optional<RCommand> FirstCommand(const QString &action) {
    const TSkCommand parsed(action);
    // first() needs a list that is not empty.
    if (parsed.Count() == 0) {
        return std::nullopt;
    }
    return parsed.Commands().first();
}

void ReportUnknownObject(const QString &name) {
    ShowMessage(QStringLiteral("Неизвестный контрол:") + name);
}

TSkListView *MakeSectionList(TSkStract &stract, QWidget *parent, const QString &name,
                             const QString &type) {
    TSkListView *list = MakeReadOnlyList(parent, name);
    ApplySection(stract, list, name, type);
    ApplySelectColor(stract, list, name);
    return list;
}

TSkListView *MakeWindowList(TSkStract &stract, QWidget *parent, const QString &name,
                            const QString &type) {
    if (type != u"list_view") {
        ReportUnknownObject(name);
        return nullptr;
    }
    return MakeSectionList(stract, parent, name, type);
}

void OpenRowsWith(TSkListView *list, const QObject *context, const std::function<void()> &open) {
    // The row and column of the signal are dropped, so open has to find the chosen row itself.
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, context, open);
    QObject::connect(list, &TSkListView::RowEntered, context, open);
}

QWidget *MakeProgramObject(TSkStract &stract, QWidget *parent, const QString &name,
                           const QString &type) {
    // Returns at once, since MakeSectionList already names the list and applies its section.
    if (type == u"list_view") {
        return MakeSectionList(stract, parent, name, type);
    }
    QWidget *made = nullptr;
    if (type == u"tree_view") {
        made = new TSkTreeEx(parent);
    } else if (type == u"paint_box") {
        // Hidden until it has a picture to show.
        made = new TSkPictureView(parent);
        // A starting size, set before ApplySection so that the section's own keys have the last
        // word.
        made->setGeometry(0, 0, 800, 300);
        made->hide();
    } else {
        ReportUnknownObject(name);
        return nullptr;
    }
    made->setObjectName(name);
    ApplySection(stract, made, name, type);
    return made;
}
