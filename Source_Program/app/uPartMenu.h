#pragma once

// The context menu of a list whose rows stand for parts of the loaded model
// (the parts list, the search results): copy the part's number or a
// reference line, add the part to the order, show it on the picture, tell
// where its number is used and what its info records say. Their
// keys work in the list: Ctrl+C copies the number, Ctrl+Enter adds the part
// to the order.

#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include <cstdint>

class QAction;
class QKeyEvent;
class QMenu;
class QPoint;
class TCatalogSession;
class TSkListView;

class TPartMenu final : public QObject {
    Q_OBJECT
public:
    // Belongs to the list; the session outlives it.
    TPartMenu(TSkListView *list, const TCatalogSession &session);
    Q_DISABLE_COPY_MOVE(TPartMenu)

    QMenu *Menu() const { return menu; }
    // The part of the list's selected row; 0 for none.
    int32_t SelectedPart() const;
    void CopyNumber() const;
    void CopyReference() const;
    // The texts of the part number's info records, in a message.
    void ShowInfo() const;

signals:
    void AddToOrder(int32_t part);
    void ShowOnPicture(int32_t part);
    void WhereUsed(int32_t part);

protected:
    // Ctrl+C on the list copies the number, not the list's own cell text.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The menu's action of the key; none for another key.
    QAction *KeyAction(const QKeyEvent &event) const;
    QAction *AddAction(const QString &caption, const QKeySequence &keys);
    void Popup(const QPoint &at);

    TSkListView *list; // the owner
    const TCatalogSession &session;
    QMenu *menu = nullptr;   // a child of the list
    QAction *info = nullptr; // enabled for a part with info records
};
