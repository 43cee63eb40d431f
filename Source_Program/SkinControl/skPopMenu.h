#pragma once

#include <QAction>
#include <QList>
#include <QMenu>

// One item of a described menu: its action and the favourite value it
// stands for.
class TSkItem final : public QAction {
    Q_OBJECT
public:
    explicit TSkItem(QObject *parent);
    Q_DISABLE_COPY_MOVE(TSkItem)

    QString ItemAction;
    QString ItemData;
};

// The "pop_menu" control and its item operations. Actions and data are
// compared without regard to letter case. Item shortcuts are only shown: the
// window's hot keys fire them.
class TSkPopMenu final : public QMenu {
    Q_OBJECT
public:
    explicit TSkPopMenu(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkPopMenu)

    int CaptionLength = 0; // captions are shortened to it; 0 = whole
    QString GlobalAction;  // action of items that give none; favourites' template
    int CheckIndex = -1;   // item shown checked after building; -1 none
    int ItemCount = 0;     // fixed items of the first block
    int LastCount = 0;     // fixed items of the block below the favourites
    QString HistorySource; // object whose history the menu lists
    bool HistoryBack = false;
    bool HistoryPrev = false;
    bool HistoryFull = false;

    const QList<TSkItem *> &MenuItems() const { return items; }
    int GetCount() const { return static_cast<int>(items.size()); }
    // None for an index out of range.
    TSkItem *GetItem(int index) const;
    TSkItem *FindItemByAction(const QString &action) const;
    // The index of the removed item, -1 when none matches.
    int DeleteByAction(const QString &action);
    int DeleteByData(const QString &data);
    // Removes the item at index; an index past the end does nothing.
    void DeleteAt(int index);
    void ClearItems();
    TSkItem *AppendItem(const QString &caption, const QString &action, const QString &shortCut);
    // On an empty menu the same as AppendItem.
    TSkItem *InsertItem(int index, const QString &caption, const QString &shortCut,
                        const QString &action);

signals:
    void ItemClicked(TSkItem *item);

private:
    TSkItem *MakeItem(const QString &caption, const QString &action, const QString &shortCut);
    int IndexOf(const QString &text, QString TSkItem::*field) const;

    QList<TSkItem *> items; // menu order; the menu owns them
};
