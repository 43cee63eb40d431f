#include "skAlign.h"

#include "uLimits.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace {

// What the layout knows about one managed child.
struct TAlignEntry {
    QWidget *control = nullptr; // the entry is dropped when the child leaves
    TAlign align = TAlign::None;
    TAnchors anchors = DefaultAnchors;
    QSize parentSize; // parent's client size when the distances were measured
    QRect bounds;     // the child's bounds at that moment
};

// One per container that has managed children: a QObject child of the
// container, which filters the container's and the children's events.
class TAlignManager final : public QObject {
public:
    explicit TAlignManager(QWidget *parent) : QObject(parent) {
        setObjectName(ManagerName());
        parent->installEventFilter(this);
    }
    Q_DISABLE_COPY_MOVE(TAlignManager)

    // The manager of a container; created on demand when create is set.
    static TAlignManager *Of(QWidget *parent, bool create);

    // The child's entry, created on first use.
    TAlignEntry &Entry(QWidget *child);
    const TAlignEntry *Find(const QObject *child) const;

    void Measure(TAlignEntry &entry) const;
    void SetEntryAlign(TAlignEntry &entry, TAlign align);
    void Realign();
    // The realign held back by a deferral, if one was.
    void RealignPending();
    // The object name that tells the managers among a container's children.
    static QString ManagerName() { return QStringLiteral("skAlignManager"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *Container() const { return static_cast<QWidget *>(parent()); }
    void PlaceDocked(TAlign side, QRect &room);
    void PlaceFree(const TAlignEntry &entry) const;

    void Forget(const QObject *child);

    // Keyed by child; the parent's list of children gives the order.
    std::unordered_map<const QObject *, TAlignEntry> entries;
    int docked = 0;       // entries docked to a side
    int placing = 0;      // >0 while this manager moves its children
    bool again = false;   // a realign was asked for while one was running
    bool pending = false; // a realign was asked for while the window deferred them
    // The container's client size when the free children were last placed.
    // Placing them again at that size changes nothing (an entry measured
    // since was measured at it), so a realign skips them then: loading many
    // siblings stays linear.
    QSize freePlacedAt;
};

bool IsDocked(TAlign align) {
    return align != TAlign::None && align != TAlign::Custom;
}

// Moves a child; a container whose size changed is realigned at once, since
// Qt holds back resize events of hidden widgets until they are shown.
void Place(QWidget *control, const QRect &bounds) {
    const QSize before = control->size();
    control->setGeometry(bounds);
    if (control->size() != before) {
        if (TAlignManager *inner = TAlignManager::Of(control, false)) {
            inner->Realign();
        }
    }
}

TAlignManager *TAlignManager::Of(QWidget *parent, bool create) {
    if (parent == nullptr) {
        return nullptr;
    }
    auto *manager = parent->findChild<TAlignManager *>(ManagerName(), Qt::FindDirectChildrenOnly);
    if (manager == nullptr && create) {
        manager = new TAlignManager(parent); // owned by the container
    }
    return manager;
}

TAlignEntry &TAlignManager::Entry(QWidget *child) {
    auto [it, added] = entries.try_emplace(child);
    if (added) {
        it->second.control = child;
        Measure(it->second);
        child->installEventFilter(this);
    }
    return it->second;
}

const TAlignEntry *TAlignManager::Find(const QObject *child) const {
    const auto it = entries.find(child);
    return it != entries.end() ? &it->second : nullptr;
}

void TAlignManager::Measure(TAlignEntry &entry) const {
    entry.parentSize = Container()->contentsRect().size();
    entry.bounds = entry.control->geometry();
}

void TAlignManager::SetEntryAlign(TAlignEntry &entry, TAlign align) {
    docked += int(IsDocked(align)) - int(IsDocked(entry.align));
    entry.align = align;
}

void TAlignManager::Forget(const QObject *child) {
    if (const TAlignEntry *entry = Find(child)) {
        docked -= int(IsDocked(entry->align));
        entries.erase(child);
    }
}

const char *const kDeferredProperty = "skAlignDeferred";

bool Deferred(const QWidget *container) {
    return container->window()->property(kDeferredProperty).toBool();
}

void TAlignManager::RealignPending() {
    if (pending) {
        pending = false;
        Realign();
    }
}

void TAlignManager::Realign() {
    if (Deferred(Container())) {
        pending = true;
        return;
    }
    if (placing > 0) {
        again = true;
        return;
    }
    ++placing;
    do {
        again = false;
        QRect room = Container()->contentsRect();
        if (docked > 0) {
            for (TAlign side :
                 {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client}) {
                PlaceDocked(side, room);
            }
        }
        if (Container()->contentsRect().size() == freePlacedAt) {
            continue;
        }
        freePlacedAt = Container()->contentsRect().size();
        for (const QObject *child : Container()->children()) {
            const TAlignEntry *entry = Find(child);
            if (entry != nullptr && entry->align == TAlign::None) {
                PlaceFree(*entry);
            }
        }
    } while (again);
    --placing;
}

// An edge of the room left, kept well inside int: QRect's own arithmetic
// adds one to it.
int Saturated(qint64 edge) {
    constexpr qint64 limit = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::clamp(edge, -limit, limit));
}

void TAlignManager::PlaceDocked(TAlign side, QRect &room) {
    for (const QObject *child : Container()->children()) {
        const TAlignEntry *entry = Find(child);
        if (entry == nullptr || entry->align != side || entry->control->isHidden()) {
            continue;
        }
        QWidget *control = entry->control;
        const int w = control->width();
        const int h = control->height();
        const int roomW = std::max(0, room.width());
        const int roomH = std::max(0, room.height());
        switch (side) {
        case TAlign::Top:
            Place(control, QRect(room.left(), room.top(), roomW, h));
            room.setTop(Saturated(qint64(room.top()) + control->height()));
            break;
        case TAlign::Bottom:
            Place(control, QRect(room.left(), room.bottom() + 1 - h, roomW, h));
            room.setBottom(Saturated(qint64(room.bottom()) - control->height()));
            break;
        case TAlign::Left:
            Place(control, QRect(room.left(), room.top(), w, roomH));
            room.setLeft(Saturated(qint64(room.left()) + control->width()));
            break;
        case TAlign::Right:
            Place(control, QRect(room.right() + 1 - w, room.top(), w, roomH));
            room.setRight(Saturated(qint64(room.right()) - control->width()));
            break;
        default:
            Place(control, QRect(room.topLeft(), QSize(roomW, roomH)));
            break;
        }
    }
}

// One axis of a free control: its new start and length from the measured
// start and length, the parent's measured and current lengths and the anchors
// of the near and far edge. Returns false when the axis stays as it is.
// Computed in 64 bits and clamped, so that no place or length overflows.
bool FollowAxis(int start, int length, int measuredParent, int parentNow, bool nearEdge,
                bool farEdge, int &newStart, int &newLength) {
    const qint64 growth = qint64(parentNow) - measuredParent;
    newStart = start;
    newLength = length;
    if (nearEdge && farEdge) {
        newLength = ClampExtent(length + growth);
    } else if (farEdge) {
        newStart = ClampCoordinate(start + growth);
    } else if (!nearEdge && measuredParent > 0) {
        const qint64 centre = qint64(start) + length / 2;
        newStart = ClampCoordinate(centre * parentNow / measuredParent - length / 2);
    } else {
        return false;
    }
    return true;
}

void TAlignManager::PlaceFree(const TAlignEntry &entry) const {
    const QSize now = Container()->contentsRect().size();
    QRect bounds = entry.control->geometry();
    int start = 0;
    int length = 0;
    if (FollowAxis(entry.bounds.x(), entry.bounds.width(), entry.parentSize.width(), now.width(),
                   entry.anchors.testFlag(akLeft), entry.anchors.testFlag(akRight), start,
                   length)) {
        bounds.setX(start);
        bounds.setWidth(length);
    }
    if (FollowAxis(entry.bounds.y(), entry.bounds.height(), entry.parentSize.height(), now.height(),
                   entry.anchors.testFlag(akTop), entry.anchors.testFlag(akBottom), start,
                   length)) {
        bounds.setY(start);
        bounds.setHeight(length);
    }
    if (bounds != entry.control->geometry()) {
        Place(entry.control, bounds);
    }
}

bool TAlignManager::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parent()) {
        if (event->type() == QEvent::Resize) {
            Realign();
        } else if (event->type() == QEvent::ChildRemoved) {
            Forget(static_cast<QChildEvent *>(event)->child());
        }
        return false;
    }
    const TAlignEntry *entry = Find(watched);
    if (entry == nullptr || !IsDocked(entry->align)) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        Realign();
        break;
    case QEvent::Resize:
        if (placing == 0) {
            Realign();
        }
        break;
    default:
        break;
    }
    return false;
}

TAlignManager *ManagerOf(const QWidget *control, bool create) {
    return TAlignManager::Of(control->parentWidget(), create);
}

// The control's entry; none when its parent manages no children or not it.
const TAlignEntry *FindEntry(const QWidget *control) {
    const TAlignManager *manager = ManagerOf(control, false);
    return manager != nullptr ? manager->Find(control) : nullptr;
}

} // namespace

void SetAlign(QWidget *control, TAlign align) {
    TAlignManager *manager = ManagerOf(control, true);
    if (manager == nullptr) {
        return;
    }
    TAlignEntry &entry = manager->Entry(control);
    manager->SetEntryAlign(entry, align);
    manager->Measure(entry);
    manager->Realign();
}

TAlign GetAlign(const QWidget *control) {
    const TAlignEntry *entry = FindEntry(control);
    return entry != nullptr ? entry->align : TAlign::None;
}

void SetAnchors(QWidget *control, TAnchors anchors) {
    TAlignManager *manager = ManagerOf(control, true);
    if (manager == nullptr) {
        return;
    }
    TAlignEntry &entry = manager->Entry(control);
    entry.anchors = anchors;
    manager->Measure(entry);
}

TAnchors GetAnchors(const QWidget *control) {
    const TAlignEntry *entry = FindEntry(control);
    return entry != nullptr ? entry->anchors : DefaultAnchors;
}

void SetControlBounds(QWidget *control, const QRect &bounds) {
    TAlignManager *manager = ManagerOf(control, true);
    Place(control, QRect(bounds.topLeft(), bounds.size().expandedTo(QSize(0, 0))));
    if (manager == nullptr) {
        return;
    }
    TAlignEntry &entry = manager->Entry(control);
    manager->Measure(entry);
    // An extent below 0 is kept, so that the control grows from it as its
    // parent grows past the anchor distances.
    if (bounds.width() < 0) {
        entry.bounds.setWidth(bounds.width());
    }
    if (bounds.height() < 0) {
        entry.bounds.setHeight(bounds.height());
    }
    manager->Realign();
}

void RealignControls(QWidget *parent) {
    if (TAlignManager *manager = TAlignManager::Of(parent, false)) {
        manager->Realign();
    }
}

TAlignDeferral::TAlignDeferral(QWidget *window)
    : window(window), outer(!window->property(kDeferredProperty).toBool()) {
    window->setProperty(kDeferredProperty, true);
}

// findChildren lists the window's objects parents first, so an outer
// container is placed before the ones inside it.
TAlignDeferral::~TAlignDeferral() {
    if (!outer) {
        return;
    }
    window->setProperty(kDeferredProperty, QVariant());
    for (QObject *manager : window->findChildren<QObject *>(TAlignManager::ManagerName())) {
        static_cast<TAlignManager *>(manager)->RealignPending();
    }
}
