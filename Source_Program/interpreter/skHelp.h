#pragma once

// The program's help: HTML pages read through the archive (or from the
// program folder), shown in a simple viewer window of the described window.

#include <QTextBrowser>

// A window showing one help page at a time. Links to other pages and the
// pictures of a page are read through the archive, relative to the page.
class TSkHelpViewer final : public QTextBrowser {
    Q_OBJECT
public:
    explicit TSkHelpViewer(QWidget *owner);
    Q_DISABLE_COPY_MOVE(TSkHelpViewer)

    // The resource name of the page shown; empty before the first.
    const QString &Page() const { return page; }
    // Shows the page and scrolls to the anchor named by the topic (the top
    // for an empty topic or one the page lacks).
    void ShowTopic(const QString &file, const QString &topic);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void FollowLink(const QUrl &link);
    // A link of the page shown as a resource name.
    QString Resolve(const QString &link) const;

    QString page;
};

// Shows the topic of the help file in the window's help viewer, made at the
// first call and raised at the later ones.
void ShowHelp(QWidget *window, const QString &file, const QString &topic);

// The application's help file, a resource name: the page "help" shows when it
// names none. One for the whole program, whichever description set it.
QString ApplicationHelpFile();
void SetApplicationHelpFile(const QString &file);
