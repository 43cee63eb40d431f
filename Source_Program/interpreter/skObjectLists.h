#pragma once

// The objects one interpreter created: one list of all objects and one list
// per kind, each in creation order. The lists own the objects: DestroyAll
// deletes them, first created first; an object deleted by anybody else
// leaves every list.

#include <QList>
#include <QPointer>
#include <QString>

#include <array>

class QObject;

// The kinds of described objects, one per type keyword that has a list.
enum class TKind {
    Button,
    SpButton,
    Panel,
    ParentPanel,
    Html,
    Split,
    Label,
    TrackBar,
    Tree,
    TreeEx,
    Flash,
    Media,
    ListBox,
    ScrollBox,
    Image,
    PopMenu,
    Gif,
    EditBox,
    CheckBox,
    RButton,
    ProgressBar,
    ComboBox,
    ListImg,
    Pic,
    Grid,
    HtmlGrid,
    SpinEdit,
    Diagram,
};
inline constexpr int kKindCount = static_cast<int>(TKind::Diagram) + 1;

class TSkObjectLists final {
public:
    TSkObjectLists() = default;
    ~TSkObjectLists();
    Q_DISABLE_COPY_MOVE(TSkObjectLists)

    // Files the object under its kind and in the list of all objects; its
    // name is its objectName.
    void Add(TKind kind, QObject *object);
    // The first object of all (or of the kind) whose name equals the name in
    // any letter case; none when there is none.
    QObject *Find(const QString &name) const;
    QObject *Find(TKind kind, const QString &name) const;
    // The live objects of the kind, in creation order.
    QList<QObject *> Objects(TKind kind) const;
    int Count() const;
    // Deletes every object, first created first.
    void DestroyAll();

private:
    struct REntry {
        QPointer<QObject> object;
        QString lowerName;
    };
    static QObject *FindIn(const QList<REntry> &list, const QString &name);

    QList<REntry> all;
    std::array<QList<REntry>, kKindCount> byKind;
};
