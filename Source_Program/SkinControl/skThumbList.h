#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The entries of a thumbnail strip and the page that shows them, without
// widgets: which entry is picked, and the HTML of the row with the picked
// entry framed red and not a link, every other framed white and a link to
// its target name.
class TThumbList final {
public:
    TThumbList() = default;

    // Replaces the entries with the lines of an entry list, one
    // "thumbnail=target;caption" per line; both names are made full against
    // the program folder and lower-cased. The pick is kept.
    void SetLines(const QStringList &lines);
    int Count() const { return static_cast<int>(entries.size()); }
    QString TargetName(int index) const;
    // The caption of a target name; empty for any other text.
    QString Caption(const QString &target) const;

    const QString &CurrentName() const { return currentName; }
    int CurrentIndex() const { return currentIndex; }
    // The index of the last entry with that target name; -1 when none.
    int IndexOfName(const QString &target) const;
    // Picks the entry of the target name; false (and nothing changes) when
    // there is none.
    bool SelectName(const QString &target);
    // Picks the entry at the index; false outside the entries.
    bool SelectIndex(int index);

    // Arrow pictures: the linked one, and the one shown unlinked at the end
    // of the row ("linked*unlinked").
    void SetNextArrow(const QString &value);
    void SetPrevArrow(const QString &value);
    bool Centered = false;

    // The page of the row; empty without entries.
    QString BuildHtml() const;

private:
    struct REntry {
        QString target; // full, lower case; the entry's key and link
        QString thumb;  // full, lower case
        QString caption;
    };
    QString EntryCell(const REntry &entry) const;
    QString ArrowCell(const QString &link, const QString &image, const QString &imageOff,
                      bool atEnd) const;

    QList<REntry> entries;
    QString currentName;
    int currentIndex = 0;
    QString nextImage, nextImageOff, prevImage, prevImageOff;
};
