#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBrowser>

#include <functional>

class QScrollBar;

// An HTML pane: a text browser whose pages, pictures and style sheets are
// read through the archive (member first, then the disk file), with its own
// history of the pages shown and two scroll bars of its own kept in step with
// the browser's hidden ones, so that skins can style them.
//
// Names: a page name is resolved against the folder of the page shown and,
// when nothing is there, against the program folder (relative names stay
// relative, as archive members are named); a picture or style sheet against
// the base folder of what is shown. A page found nowhere goes to the shell's
// "open".
class THtmlEx : public QTextBrowser {
    Q_OBJECT
public:
    static constexpr int kMaxHistory = 20;
    // Hands a file to the shell: file, parameters, verb.
    using TShellOpener = std::function<void(const QString &, const QString &, const QString &)>;

    explicit THtmlEx(QWidget *parent);
    Q_DISABLE_COPY_MOVE(THtmlEx)

    // Shows a page by name, with an optional "#" anchor to scroll to; the
    // page enters the history.
    void LoadHtmlFile(const QString &name);
    // Shows a text whose references resolve against the program folder.
    void LoadHtmlText(const QString &text);
    // Shows lines of HTML with no base of their own.
    void LoadHtmlLines(const QStringList &lines);
    // Shows a fragment centred in the pane, aligned by the word ("center"
    // when empty), and keeps it centred as the pane is resized.
    void LoadCentered(const QString &fragment, const QString &align);

    // The full name of the page shown; empty for a text or lines.
    const QString &CurrentFile() const { return currentFile; }

    // The history, newest first; the current entry is at HistoryIndex.
    int HistoryCount() const { return static_cast<int>(history.size()); }
    int HistoryIndex() const { return historyIndex; }
    QString HistoryName(int index) const;
    QString HistoryTitle(int index) const;
    // Shows the entry again; an index outside the history does nothing.
    void SetHistoryIndex(int index);

    QScrollBar *HorzBar() const { return horzBar; }
    QScrollBar *VertBar() const { return vertBar; }
    void SetHorzAllowed(bool allowed);
    void SetVertAllowed(bool allowed);
    // Shows each own bar exactly while it is allowed and the page is larger
    // than the pane that way, and copies the browser's range and position.
    void SyncScrollBars();
    int GetHorzPos() const;
    void SetHorzPos(int pos);
    int GetVertPos() const;
    void SetVertPos(int pos);

    // Defaults of the documents shown from now on.
    void SetDefaultBackground(const QColor &color);
    void SetDefaultFontName(const QString &name);
    void SetDefaultFontSize(int size);
    // With true, text cannot be selected (links still work).
    void SetNoSelect(bool value);

    // Opens the page shown in the HTML editor of the registry ("EditHtml"),
    // else hands it to the shell's "edit"; nothing when the program runs
    // from a CD-ROM.
    void OpenInEditor();

    // Replaces the shell for the pane's pages and links (tests).
    void SetShellOpener(TShellOpener opener) { shell = std::move(opener); }

signals:
    // The history gained an entry or moved to another one.
    void HistoryChanged();
    // A key went down in the browser (after the pane handled it).
    void KeyDown(int key);
    // The mouse entered a link (its text as written) or left it (empty).
    void LinkHovered(const QString &link);

protected:
    // A clicked link, as written in the page; a handler that sets handled
    // keeps the pane from following it. By default nothing is handled.
    virtual void HotSpotClick(const QString &link, bool &handled);
    // Hands a file to the shell (through the opener tests may set).
    void Shell(const QString &file, const QString &params, const QString &verb) const;

    QVariant loadResource(int type, const QUrl &name) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct RHistoryEntry {
        QString name;
        QString title;
    };

    // The full name of a page, or empty when it is nowhere.
    QString ResolvePage(const QString &name) const;
    // Shows a page's text: prepares it, parses it, fixes the document.
    void ShowHtml(const QString &text, const QString &folder);
    void FixDocument();
    void ShowPage(const QString &fullName, const QString &anchor);
    void AddToHistory(const QString &fullName);
    void FollowLink(const QUrl &url);
    void FollowUnhandled(const QString &link);
    void ShowHovered(const QUrl &url);
    void ReserveVertBar();
    void PlaceBars();

    QScrollBar *horzBar; // owned through the Qt parent
    QScrollBar *vertBar;
    bool horzAllowed = true;
    bool vertAllowed = true;
    bool syncing = false;              // SyncScrollBars is changing the bars
    QString currentFile;               // full name of the page shown; empty for texts
    QString baseFolder;                // where the shown text's references resolve
    QHash<QString, int> percentWidths; // pictures sized in per cent of the pane
    bool centred = false;              // LoadCentered keeps the content centred
    QList<RHistoryEntry> history;      // newest first
    int historyIndex = 0;
    QPoint lastMouse;       // viewport point of the last mouse move
    QString releasedAnchor; // the link under the last button release
    TShellOpener shell;
};

// A name joined to a folder. With no folder a relative name stays relative
// ("/" made "\"): that is how the program folder's resources are named.
QString JoinResourceName(const QString &name, const QString &folder);
