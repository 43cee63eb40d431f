/*
 * Shows a strip of thumbnails as HTML built by the thumbnail list and turns links, arrow keys and
 * linked buttons into picks. Each of these routes ends in LinkClicked, which selects the entry
 * through SelectName and then hands its name to OnControlAction. A successful selection renders
 * the page again and brings the linked buttons in line with the new index.
 */
#include "skListImg.h"

#include "gPack.h"
#include "skButton.h"
#include "skCursors.h"
#include "skHTML.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// The cursor the program shows over links when none of its own is meant.
constexpr int kLinkCursor = 1003;

} // namespace

TListImg::TListImg(QWidget *parent) : QWidget(parent), pane(new TSkHtml(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane);
    pane->ViewPictures = false;
    pane->OnControlAction = [this](const QString &action) { LinkClicked(action); };
    pane->SetNoSelect(true);
    pane->SetHorzAllowed(true);
    pane->SetVertAllowed(false);
    connect(pane, &THtmlEx::LinkHovered, this, &TListImg::HotSpotCovered);
    connect(pane, &THtmlEx::KeyDown, this, &TListImg::StripKeyDown);
}

void TListImg::LoadList(const QString &name) {
    list.SetLines(LoadArchiveList(name));
    ShowRow();
}

void TListImg::ShowRow() {
    const QString html = list.BuildHtml();
    if (!html.isEmpty()) {
        pane->LoadHtmlText(html);
    }
}

void TListImg::SelectIndex(int index) {
    if (list.SelectIndex(index)) {
        SelectName(list.CurrentName());
    }
}

// The row keeps its scroll position: it is built anew at every pick.
void TListImg::SelectName(const QString &target) {
    if (!list.SelectName(target)) {
        return;
    }
    const int scrolled = pane->GetHorzPos();
    ShowRow();
    UpdateButtons();
    pane->SetHorzPos(scrolled);
}

void TListImg::LinkClicked(const QString &action) {
    QString name = action;
    // A step replaces the word "next" or "prev" by the current entry's name, so the action reports
    // a target and not the direction.
    if (action == u"next") {
        SelectIndex(list.CurrentIndex() + 1);
        name = list.CurrentName();
    } else if (action == u"prev") {
        SelectIndex(list.CurrentIndex() - 1);
        name = list.CurrentName();
    }
    // The pane takes no input while the row is rebuilt and the action runs. Disabling it also
    // costs it the keyboard focus, which FocusPane gives back at the end.
    pane->setEnabled(false);
    SelectName(name);
    if (OnControlAction) {
        // With the ActionText "show" and the name "p2" the action is "show*p2"; without an
        // ActionText it is just "p2".
        OnControlAction(ActionText.isEmpty() ? name : ActionText + u'*' + name);
    }
    pane->setEnabled(true);
    FocusPane();
}

void TListImg::FocusPane() {
    if (pane->isVisible()) {
        pane->setFocus();
    }
}

void TListImg::StripKeyDown(int key) {
    if (key == Qt::Key_Right || key == Qt::Key_Left) {
        SelectIndex(list.CurrentIndex() + (key == Qt::Key_Right ? 1 : -1));
        // The index has already moved, so LinkClicked gets the entry's name; passing "next" or
        // "prev" here would step a second time.
        LinkClicked(list.CurrentName());
    }
    FocusPane();
}

void TListImg::UpdateButtons() {
    if (prevButton) {
        prevButton->setEnabled(list.CurrentIndex() != 0);
    }
    if (nextButton) {
        // With three entries the button goes off at index 2, the last one.
        nextButton->setEnabled(list.CurrentIndex() < list.Count() - 1);
    }
}

void TListImg::SetNextButton(TSkButton *button) {
    LinkButton(button, nextButton);
}

void TListImg::SetPrevButton(TSkButton *button) {
    LinkButton(button, prevButton);
}

// A linked button picks instead of running its own action.
void TListImg::LinkButton(TSkButton *button, QPointer<TSkButton> &slot) {
    if (button == nullptr) {
        return;
    }
    // The slot is a QPointer, so it becomes null by itself when the button is deleted, and
    // UpdateButtons then skips it.
    slot = button;
    // Dropping every receiver of clicked also removes an earlier link to this strip, so linking a
    // button twice does not make it step twice.
    disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
}

void TListImg::ButtonClick(const TSkButton *button) {
    const int step = button == nextButton ? 1 : button == prevButton ? -1 : 0;
    if (step != 0) {
        SelectIndex(list.CurrentIndex() + step);
        LinkClicked(list.CurrentName());
    }
}

void TListImg::SetNextArrow(const QString &value) {
    list.SetNextArrow(value);
    ShowRow();
}

void TListImg::SetPrevArrow(const QString &value) {
    list.SetPrevArrow(value);
    ShowRow();
}

void TListImg::SetCentered(bool value) {
    list.Centered = value;
    ShowRow();
}

void TListImg::SetScroll(bool value) {
    pane->SetHorzAllowed(value);
}

void TListImg::SetStripColor(const QColor &color) {
    pane->SetDefaultBackground(color);
}

// Over a thumbnail the zoom cursor and its caption; over an arrow an empty
// hint.
void TListImg::HotSpotCovered(const QString &link) {
    if (link.isEmpty()) {
        // An unregistered link cursor falls back to the default arrow.
        pane->viewport()->setCursor(RegisteredCursor(kLinkCursor).value_or(QCursor()));
        pane->setToolTip(QString());
        return;
    }
    pane->viewport()->setCursor(MakeProgramCursor(QStringLiteral("ZOOM_IN")));
    pane->setToolTip(list.Caption(link));
}
