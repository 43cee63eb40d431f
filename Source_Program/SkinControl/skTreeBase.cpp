#include "skTreeBase.h"

#include "skItemView.h"
#include "uUtils.h"

#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <vector>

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
    // The nodes a new line may be placed under, each with its indentation,
    // from the top level down to the line before. A line goes under the last
    // of them indented less than itself, so lines indented alike are
    // siblings, even below a line indented more than one level deeper than
    // its parent.
    struct ROpenNode {
        int level;
        QTreeWidgetItem *node;
    };
    std::vector<ROpenNode> open;
    for (const QString &line : lines) {
        const RTreeLine parsed = ParseTreeLine(line);
        const int level = open.empty() ? 0 : parsed.Level; // the first line is at the top
        while (!open.empty() && (open.back().level >= level || open.size() > kMaxLevel)) {
            open.pop_back();
        }
        QTreeWidgetItem *node =
            AppendNode(open.empty() ? nullptr : open.back().node, parsed.Caption);
        open.push_back({level, node});
        SetLineData(node, parsed.Rest);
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
