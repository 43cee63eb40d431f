#include "skTreeBase.h"

#include "skItemView.h"
#include "uUtils.h"

#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

struct RTreeLine {
    int Level = 0;   // leading tabs and spaces
    QString Caption; // up to the first ";"
    QString Rest;    // after the first ";"
};

RTreeLine ParseTreeLine(const QString &line) {
    RTreeLine parsed;
    while (parsed.Level < line.size() &&
           (line[parsed.Level] == u'\t' || line[parsed.Level] == u' ')) {
        ++parsed.Level;
    }
    parsed.Rest = line.mid(parsed.Level);
    parsed.Caption = SplitFirst(parsed.Rest, QStringLiteral(";"));
    return parsed;
}

QChar LatinLower(QChar ch) {
    return ch >= u'A' && ch <= u'Z' ? QChar(ch.unicode() + (u'a' - u'A')) : ch;
}

} // namespace

TSkTreeBase::TSkTreeBase(QWidget *parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
}

void TSkTreeBase::SetBorder(bool bordered) {
    setFrameShape(bordered ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TSkTreeBase::SetBackgroundColor(const QColor &color) {
    SetPaletteColor(this, QPalette::All, QPalette::Base, color);
}

void TSkTreeBase::SetShowButtons(bool value) {
    showButtons = value;
    setRootIsDecorated(value);
    setItemsExpandable(value);
    viewport()->update();
}

bool TSkTreeBase::SameLatinText(const QString &a, const QString &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](QChar x, QChar y) { return LatinLower(x) == LatinLower(y); });
}

void TSkTreeBase::FillNodes(const QStringList &lines) {
    const TUpdateLock lock(this);
    QTreeWidgetItem *previous = nullptr;
    int previousLevel = 0;
    for (const QString &line : lines) {
        const RTreeLine parsed = ParseTreeLine(line);
        QTreeWidgetItem *parent = nullptr;
        int level = 0;
        if (previous != nullptr) {
            // A line more than one level below the line before it counts as
            // one level below.
            level = std::min({parsed.Level, previousLevel + 1, kMaxLevel});
            parent = previous;
            for (int up = previousLevel + 1 - level; up > 0; --up) {
                parent = parent->parent();
            }
        }
        previous = AppendNode(parent, parsed.Caption);
        previousLevel = level;
        SetLineData(previous, parsed.Rest);
    }
}

QTreeWidgetItem *TSkTreeBase::AppendNode(QTreeWidgetItem *parent, const QString &caption) {
    auto *node = new QTreeWidgetItem(QStringList{caption});
    if (parent != nullptr) {
        parent->addChild(node);
    } else {
        addTopLevelItem(node);
    }
    return node;
}

QTreeWidgetItem *
TSkTreeBase::FindNode(const std::function<bool(const QTreeWidgetItem *)> &match) const {
    // The iterator takes a tree it could change; it only reads here.
    for (QTreeWidgetItemIterator it(const_cast<TSkTreeBase *>(this)); *it != nullptr; ++it) {
        if (match(*it)) {
            return *it;
        }
    }
    return nullptr;
}

void TSkTreeBase::drawBranches(QPainter *painter, const QRect &rect,
                               const QModelIndex &index) const {
    if (showButtons) {
        QTreeWidget::drawBranches(painter, rect, index);
    }
}
