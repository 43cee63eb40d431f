#pragma once

// The add-on section: HTML pages in the folder "add" of the program folder
// ("add\<name>_00.html"), shown in a window of their own described by
// "struct_add.txt", with a combo box "cb_razdel" whose items carry the page
// names and a pane "html" that shows them.

#include "uDescribedWindow.h"

#include <QPointer>
#include <QString>

class QWidget;

class TAddOnSection final {
public:
    TAddOnSection(QWidget *owner, const QString &programFolder);
    Q_DISABLE_COPY_MOVE(TAddOnSection)

    // Whether the program folder has the section's folder.
    bool Available() const;
    // Opens the section's window modally, at the page of the start page's
    // advert (or, for a name that is none, of that base name) when a name is
    // given; returns when the window closes. Nothing without the folder.
    // The window's actions the interpreter does not know go to onAction.
    void Show(const QString &name, TSkStract &mainStruct, TSkStract::TOnAction onAction,
              const TErrorSink &onError);
    // Shows the page chosen in "cb_razdel"; nothing while the window is shut.
    void ShowChosenPage() const;

private:
    QWidget *owner;
    QString programFolder;         // with a trailing "\"
    QPointer<TSkStract> addStruct; // only while the window is shown
};

// The page of an add-on base name.
QString AddOnPage(const QString &baseName);
