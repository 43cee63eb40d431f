#pragma once

// The program's help: HTML pages read through the archive (or from the
// program folder), shown in a simple viewer window of the described window.

#include "uHTMLEx.h"

// A window showing one help page at a time: an HTML pane, so pages, links
// and pictures are read as every pane reads them. Web and mail links go to
// the shell.
class TSkHelpViewer final : public THtmlEx {
    Q_OBJECT
public:
    explicit TSkHelpViewer(QWidget *owner);
    Q_DISABLE_COPY_MOVE(TSkHelpViewer)

    // The resource name of the page shown; empty before the first.
    const QString &Page() const { return CurrentFile(); }
    // Shows the page and scrolls to the anchor named by the topic (the top
    // for an empty topic or one the page lacks).
    void ShowTopic(const QString &file, const QString &topic);

protected:
    void HotSpotClick(const QString &link, bool &handled) override;
};

// Shows the topic of the help file in the window's help viewer, made at the
// first call and raised at the later ones.
void ShowHelp(QWidget *window, const QString &file, const QString &topic);

// The application's help file, a resource name: the page "help" shows when it
// names none. One for the whole program, whichever description set it.
QString ApplicationHelpFile();
void SetApplicationHelpFile(const QString &file);
