#include "skUseStract.h"

#include "cp1251codec.h"
#include "skAccessible.h"
#include "skAlign.h"
#include "skButton.h"
#include "skCheckBox.h"
#include "skClickAction.h"
#include "skComboBox.h"
#include "skCommand.h"
#include "skCommandTable.h"
#include "skCursors.h"
#include "skEditBox.h"
#include "skFavorites.h"
#include "skFlash.h"
#include "skForm.h"
#include "skGif.h"
#include "skGrid.h"
#include "skHTML.h"
#include "skKeyTable.h"
#include "skLabel.h"
#include "skListHint.h"
#include "skListImg.h"
#include "skMakeMenu.h"
#include "skMedia.h"
#include "skObjectFactory.h"
#include "skPanel.h"
#include "skParPanel.h"
#include "skPopMenu.h"
#include "skProperties.h"
#include "skScrollBox.h"
#include "skShortCut.h"
#include "skSkinFrame.h"
#include "skSpeedButton.h"
#include "skSplitter.h"
#include "skTrackBar.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"
#include "skUtils.h"
#include "uHooks.h"
#include "uIniFiles.h"
#include "uUtils.h"

#include <QPointer>
#include <QScreen>
#include <QStackedWidget>

#include <exception>

namespace {

// The keyboard focus follows the page shown: a focus left on a control of
// the page hidden would take every key while nothing on screen shows it.
void FocusShownPage(QWidget *window, QWidget *page) {
    const QWidget *focus = window->focusWidget();
    if (page == nullptr || (focus != nullptr && page->isAncestorOf(focus))) {
        return;
    }
    for (QWidget *next = page->nextInFocusChain(); next != page; next = next->nextInFocusChain()) {
        if (page->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) != 0 &&
            next->isEnabled() && next->isVisibleTo(page)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

const QString kStar = QStringLiteral("*");

// The deepest nesting of objects a description may have. Qt walks all of a
// widget's parents as it is made, so deeper nestings load in time that grows
// with the square of their depth (and deep enough ones overflow the stack).
constexpr int kMaxNesting = 100;

// The program's own cursors and the numbers descriptions know them by.
const struct {
    int number;
    const char *name;
} kProgramCursors[] = {
    {140, "ZOOM"}, {141, "ZOOM_IN"}, {142, "ZOOM_OUT"}, {143, "HAND_OPENED"}, {144, "HAND_CLOSED"},
};

// Drawn once a process: every description loading registers them, and
// drawing the five took about 0.7 ms of each load.
void RegisterProgramCursors() {
    for (const auto &cursor : kProgramCursors) {
        if (!RegisteredCursor(cursor.number)) {
            RegisterCursor(cursor.number, MakeProgramCursor(QLatin1String(cursor.name)));
        }
    }
}

// The first "*"-field of an action and what follows it.
QString FirstField(const QString &action, QString *rest = nullptr) {
    QString after = action;
    const QString first = SplitFirst(after, kStar);
    if (rest != nullptr) {
        *rest = after;
    }
    return Cp1251Lower(first);
}

} // namespace

// The sections still to be made while loading, and the indices of those
// that name each master (lower case), in file order.
struct TSkStract::RWorkList {
    std::vector<RWorkEntry> entries;
    QHash<QString, QList<int>> byMaster;
};

TSkStract::TSkStract(TSkForm *window, const QString &fileName) : QObject(window), window(window) {
    window->SkinFrame->SuspendPaint();
    InstallHooks();
    window->StructFile = fileName;
}

TSkStract::~TSkStract() {
    description.reset();
    if (SavePosition) {
        SavePos();
    }
    window->SkinFrame->SuspendPaint();
    window->hide();
    objects.DestroyAll();
    SaveFavorites(*this);
    splash.Close();
    window->SkinFrame->ResumePaint();
}

// The window's hooks reach this interpreter only while it lives.
void TSkStract::InstallHooks() {
    const QPointer<TSkStract> self(this);
    window->SkinFrame->MaximizeHook = [self](bool maximizing) {
        if (self) {
            self->SwapMaxButtons(maximizing);
        }
    };
    window->ActionHandler = [self](const RHelpAction &request) {
        if (self) {
            self->DoAction(request);
        }
    };
}

void TSkStract::InstallSizeHooks() {
    const QPointer<TSkStract> self(this);
    window->ResizeHook = [self](int width, int height) {
        if (self) {
            self->FollowResize(width, height);
        }
    };
    window->SkinFrame->OnSizing = [self] {
        if (self) {
            self->FormSizing();
        }
    };
}

QString TSkStract::SectionType(const QString &section) const {
    return Cp1251Lower(description->ReadString(section, QStringLiteral("type"), QString()));
}

// ---- loading ----

void TSkStract::LoadStruct() {
    // However the loading ends (an empty description, a value that does not
    // convert), the window paints again and no splash stays behind an error.
    struct TLoadingGuard {
        TSkStract &stract;
        ~TLoadingGuard() {
            stract.work = nullptr;
            if (std::uncaught_exceptions() > 0) {
                stract.splash.Close();
            }
            stract.window->SkinFrame->ResumePaint();
        }
    } guard{*this};

    description = std::make_unique<TPakIniFile>(window->StructFile);
    RegisterProgramCursors();
    QStringList sections;
    description->ReadSections(sections);
    if (sections.isEmpty()) {
        ShowMessage(QStringLiteral("Нету данных в ") + window->StructFile +
                    QStringLiteral(". Это безусловно End..."));
        return;
    }
    RWorkList list;
    QSet<QString> seen;
    for (const QString &name : sections) {
        const QString lower = Cp1251Lower(name);
        if (seen.contains(lower)) {
            continue; // a repeated section reads as the later one; it is made once
        }
        seen.insert(lower);
        const QString master =
            Cp1251Lower(description->ReadString(name, QStringLiteral("master"), QString()));
        list.byMaster[master].append(static_cast<int>(list.entries.size()));
        list.entries.push_back({name, master});
    }
    work = &list;
    {
        const TAlignDeferral deferral(window); // docking is computed once, when all are made
        BuildPages();
        BuildMenus();
        BuildObjects();
    }
    FinishLoading();
}

void TSkStract::BuildPages() {
    window->FormAction.clear(); // only the action of this description runs after it
    for (RWorkEntry &entry : work->entries) {
        if (entry.made || SectionType(entry.name) != u"form") {
            continue;
        }
        entry.made = true;
        pageName = Cp1251Lower(entry.name);
        // The page exists however the form's keys end, so that a later
        // description never takes it over.
        try {
            MakeForm(entry.name);
        } catch (...) {
            PageIndex = window->AddPage();
            throw;
        }
        PageIndex = window->AddPage();
    }
    if (window->PageBook() == nullptr) {
        PageIndex = window->AddPage(); // a description without a form section still has a page
    }
}

void TSkStract::MakeForm(const QString &section) {
    MakeObject(window, section, QStringLiteral("form"));
    const QString color = description->ReadString(section, QStringLiteral("color"), QString());
    if (!color.isEmpty()) {
        window->PageColor = ParseColor(color);
    }
}

void TSkStract::BuildMenus() {
    for (RWorkEntry &entry : work->entries) {
        if (!entry.made && SectionType(entry.name) == u"pop_menu") {
            entry.made = true;
            MakeObject(window, entry.name, QStringLiteral("pop_menu"));
        }
    }
}

void TSkStract::BuildObjects() {
    QWidget *page = window->Page(PageIndex);
    bool coloured = false;
    for (RWorkEntry &entry : work->entries) {
        if (entry.made || (!entry.master.isEmpty() && entry.master != pageName)) {
            continue;
        }
        const QColor color = window->PageColor;
        if (!coloured && color.isValid() && color != Qt::black) {
            QPalette palette = page->palette();
            palette.setColor(QPalette::Window, color);
            page->setPalette(palette);
            page->setAutoFillBackground(true);
            coloured = true;
        }
        MakeEntry(entry, page, 1);
    }
    // What is left names a master that was never made or takes no children.
    for (const RWorkEntry &entry : work->entries) {
        if (!entry.made) {
            ShowError(QStringLiteral("LoadStruct. Объект ") + entry.name +
                      QStringLiteral(" не создан: нет контейнера ") + entry.master);
        }
    }
}

void TSkStract::MakeEntry(RWorkEntry &entry, QWidget *parent, int depth) {
    entry.made = true;
    const QString name = entry.name; // the list may not move, but stay safe
    if (QWidget *container = MakeObject(parent, name, SectionType(name))) {
        MakeChildren(container, name, depth + 1);
    }
}

void TSkStract::MakeChildren(QWidget *container, const QString &containerName, int depth) {
    const QList<int> children = work->byMaster.value(Cp1251Lower(containerName));
    for (int index : children) {
        RWorkEntry &entry = work->entries[index];
        if (entry.made) {
            continue;
        }
        if (depth > kMaxNesting) {
            ShowError(QStringLiteral("LoadStruct. Объект ") + entry.name +
                      QStringLiteral(" вложен глубже %1 уровней: он и его объекты не созданы")
                          .arg(kMaxNesting));
            SkipWithChildren(entry);
        } else {
            MakeEntry(entry, container, depth);
        }
    }
}

// Marks the entry and everything inside it as done, without making them.
void TSkStract::SkipWithChildren(RWorkEntry &first) {
    std::vector<RWorkEntry *> pending{&first};
    while (!pending.empty()) {
        RWorkEntry *entry = pending.back();
        pending.pop_back();
        if (entry->made) {
            continue;
        }
        entry->made = true;
        for (int index : work->byMaster.value(Cp1251Lower(entry->name))) {
            pending.push_back(&work->entries[index]);
        }
    }
}

void TSkStract::FinishLoading() {
    RunAction(window->FormAction);
    ReadFavorite(*this);
    if (SplashCloseAuto) {
        splash.Close();
    } else {
        splash.FillBar();
    }
    if (SavePosition) {
        ReadPos();
    }
    InstallListHint();
    InstallSizeHooks();
    NameViewsByCaptions(window);
    for (QObject *object : objects.Objects(TKind::Split)) {
        connect(static_cast<TSkSplitter *>(object), &TSkSplitter::Dragged, this,
                &TSkStract::ReadPercentSizes);
    }
}

void TSkStract::Activate() {
    if (window->PageBook() != nullptr) {
        window->PageBook()->setCurrentIndex(PageIndex);
        FocusShownPage(window, window->PageBook()->currentWidget());
    }
    InstallHooks();
    InstallSizeHooks();
    const QSize outer = window->frameGeometry().size();
    FollowResize(outer.width(), outer.height());
    SwapMaxButtons(window->SkinFrame->IsMaximized());
}

// ---- objects ----

QWidget *TSkStract::MakeObject(QWidget *parent, const QString &name, const QString &type) {
    const QString keyword = Cp1251Lower(type);
    if (keyword == u"form") {
        SetProperty(window, name, false, keyword);
        return nullptr;
    }
    if (keyword == u"pop_menu") {
        auto *menu = new TSkPopMenu(window);
        menu->setObjectName(name);
        connect(menu, &TSkPopMenu::ItemClicked, this, [this](TSkItem *item) { ObjectClick(item); });
        MakeMenu(*this, menu, name);
        objects.Add(TKind::PopMenu, menu);
        return nullptr;
    }
    if (keyword == u"hot_key") {
        MakeHotKeys(name);
        return nullptr;
    }
    if (keyword == u"none") {
        return nullptr;
    }
    const RObjectType *made = FindObjectType(keyword);
    if (made == nullptr) {
        if (OnMakeObject) {
            QStringList lines;
            description->ReadSectionValues(name, lines);
            OnMakeObject(parent, name, lines, keyword);
        } else {
            ShowError(QStringLiteral("MakeObject. Объект ") + name +
                      QStringLiteral(" имеет неизвестный тип ") + keyword);
        }
        return nullptr;
    }
    QWidget *control = made->create(parent, name);
    control->setObjectName(name);
    // Safe areas exist only on touch devices; asking for them walks every
    // parent to the window, which made loading deep descriptions quadratic.
    control->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    control->show(); // shown with its parent, unless its keys hide it
    if (made->dragsWindow) {
        window->AttachDrag(control);
    }
    if (made->wire != nullptr && !made->wireAfterKeys) {
        made->wire(control, *this);
    }
    objects.Add(made->kind, control); // before the keys, so that an error leaves it owned
    SetProperty(control, name, false, keyword);
    if (made->wire != nullptr && made->wireAfterKeys) {
        made->wire(control, *this);
    }
    if (made->finish != nullptr) {
        made->finish(control);
    }
    return made->childArea != nullptr ? made->childArea(control) : nullptr;
}

void TSkStract::SetProperty(QObject *object, const QString &section, bool commonOnly,
                            const QString &type) {
    ApplyProperties(*this, object, section, commonOnly, type);
}

void TSkStract::MakeHotKeys(const QString &section) {
    for (const RKey &key : ReadSectionKeys(*description, section)) {
        if (key.name != u"type") {
            window->AddHotKey(key.value);
        }
    }
}

// ---- look-ups ----

void TSkStract::ShowError(const QString &text) {
    if (ShowErrors) {
        ShowMessage(window->StructFile + QStringLiteral("\r\n") + text);
    }
}

QObject *TSkStract::GetControl(const QString &name) {
    QObject *found = objects.Find(name);
    if (found == nullptr) {
        ShowError(QStringLiteral("GetControl. Не найден контрол: ") + name);
    }
    return found;
}

QObject *TSkStract::GetComponent(const QString &name, TKind kind) {
    QObject *found = objects.Find(kind, name);
    if (found == nullptr) {
        ShowError(QStringLiteral("GetComponent. Не найден контрол: ") + name);
    }
    return found;
}

template <class T> T *TSkStract::GetTyped(const QString &name, TKind kind) {
    return static_cast<T *>(GetComponent(name, kind));
}

TSkButton *TSkStract::GetButton(const QString &name) {
    return GetTyped<TSkButton>(name, TKind::Button);
}
TSkSpeedButton *TSkStract::GetSpButton(const QString &name) {
    return GetTyped<TSkSpeedButton>(name, TKind::SpButton);
}
TSkPanel *TSkStract::GetPanel(const QString &name) {
    return GetTyped<TSkPanel>(name, TKind::Panel);
}
TParentPanel *TSkStract::GetParentPanel(const QString &name) {
    return GetTyped<TParentPanel>(name, TKind::ParentPanel);
}
TSkSplitter *TSkStract::GetSplit(const QString &name) {
    return GetTyped<TSkSplitter>(name, TKind::Split);
}
TSkLabel *TSkStract::GetLabel(const QString &name) {
    return GetTyped<TSkLabel>(name, TKind::Label);
}
TSkTrackBar *TSkStract::GetTrackBar(const QString &name) {
    return GetTyped<TSkTrackBar>(name, TKind::TrackBar);
}
TSkScrollBox *TSkStract::GetScrollBox(const QString &name) {
    return GetTyped<TSkScrollBox>(name, TKind::ScrollBox);
}
TSkPopMenu *TSkStract::GetPopMenu(const QString &name) {
    return GetTyped<TSkPopMenu>(name, TKind::PopMenu);
}
TSkEditBox *TSkStract::GetEditBox(const QString &name) {
    return GetTyped<TSkEditBox>(name, TKind::EditBox);
}
TSkCheckBox *TSkStract::GetCheckBox(const QString &name) {
    return GetTyped<TSkCheckBox>(name, TKind::CheckBox);
}

TSkTree *TSkStract::GetTree(const QString &name) {
    return GetTyped<TSkTree>(name, TKind::Tree);
}
TSkTreeEx *TSkStract::GetTreeEx(const QString &name) {
    return GetTyped<TSkTreeEx>(name, TKind::TreeEx);
}
TSkComboBox *TSkStract::GetComboBox(const QString &name) {
    return GetTyped<TSkComboBox>(name, TKind::ComboBox);
}
TSkHtml *TSkStract::GetHtml(const QString &name) {
    return GetTyped<TSkHtml>(name, TKind::Html);
}
TListImg *TSkStract::GetListImg(const QString &name) {
    return GetTyped<TListImg>(name, TKind::ListImg);
}
TSkGrid *TSkStract::GetGrid(const QString &name) {
    return GetTyped<TSkGrid>(name, TKind::Grid);
}
TSkFlash *TSkStract::GetFlash(const QString &name) {
    return GetTyped<TSkFlash>(name, TKind::Flash);
}
TSkMedia *TSkStract::GetMedia(const QString &name) {
    return GetTyped<TSkMedia>(name, TKind::Media);
}
TSkGif *TSkStract::GetGif(const QString &name) {
    return GetTyped<TSkGif>(name, TKind::Gif);
}

TSkSpeedButton *TSkStract::FindSpButtonByAction(const QString &name, const QString &params) {
    const QString wantedName = Cp1251Lower(name);
    const QString wantedParams = Cp1251Lower(params);
    for (QObject *object : objects.Objects(TKind::SpButton)) {
        auto *button = static_cast<TSkSpeedButton *>(object);
        QString rest;
        if (FirstField(button->ActionText, &rest) == wantedName &&
            (params.isEmpty() || Cp1251Lower(rest) == wantedParams)) {
            return button;
        }
    }
    return nullptr;
}

TSkComboBox *TSkStract::FindComboByAction(const QString &name) {
    const QString wanted = Cp1251Lower(name);
    for (QObject *object : objects.Objects(TKind::ComboBox)) {
        auto *box = static_cast<TSkComboBox *>(object);
        if (FirstField(box->ActionText) == wanted) {
            return box;
        }
    }
    return nullptr;
}

// ---- actions ----

void TSkStract::RunAction(const QString &action) {
    RHelpAction request;
    request.Action = action;
    DoAction(request);
}

void TSkStract::DoAction(const RHelpAction &request) {
    const RHelpAction incoming = request; // the request may live in what a command changes
    const TSkCommand parsed(incoming.Action);
    const QPointer<TSkStract> self(this);
    for (int i = 0; i < parsed.Count(); ++i) {
        const RCommand &command = parsed.Commands()[i];
        // Parameters are prepared first: a file parameter asks for its file
        // whatever the command.
        const QString p1 = GetParam(command.ParamList, 1);
        const QString p2 = GetParam(command.ParamList, 2);
        if (const TCommandHandler handler = FindCommand(command.Name)) {
            handler({*this, incoming, command, p1, p2});
            if (self == nullptr) {
                return; // the command ended this description
            }
            continue;
        }
        if (OnAction) {
            RHelpAction handed = incoming;
            handed.Action = parsed.GetText(i);
            if (!command.Rest.isEmpty()) {
                handed.Action += QStringLiteral("//") + command.Rest;
            }
            OnAction(handed);
            return;
        }
    }
}

// An action that clicks its own object, directly or through others, would
// recurse until the stack runs out: a click of an object whose click is still
// running is refused and reported.
void TSkStract::ObjectClick(QObject *object) {
    if (clicking.contains(object)) {
        ShowError(QStringLiteral("ObjectClick. Действие объекта ") + object->objectName() +
                  QStringLiteral(" вызывает само себя"));
        return;
    }
    clicking.insert(object);
    const QPointer<TSkStract> self(this);
    DoAction(ClickRequest(*this, object));
    if (self != nullptr) {
        clicking.remove(object);
    }
}

void TSkStract::ObjectKey(QObject *object, int key) {
    RHelpAction request;
    if (auto *tree = qobject_cast<TSkTreeEx *>(object)) {
        if (key == Qt::Key_Space && tree->currentItem() != nullptr) {
            tree->ToggleSelectedChecked();
        }
    } else if (const auto *box = qobject_cast<TSkEditBox *>(object)) {
        if (IsEnterKey(key) || box->FireEveryKey) {
            request.Action = box->ActionText;
        }
    }
    DoAction(request);
}

void TSkStract::ObjectSelect(TSkTreeEx *tree, QTreeWidgetItem *item) {
    if (item != nullptr && item->isSelected()) {
        ObjectClick(tree);
    }
}

// ---- the window's hooks ----

void TSkStract::FollowResize(int width, int height) {
    for (QObject *object : objects.Objects(TKind::Panel)) {
        static_cast<TSkPanel *>(object)->CenterInParent();
    }
    // The size first, so that a centred panel stays centred at its new size.
    for (QObject *object : objects.Objects(TKind::ParentPanel)) {
        auto *panel = static_cast<TParentPanel *>(object);
        panel->ApplyPercentSize();
        panel->CenterInParent();
    }
    window->SkinFrame->ResumeAfterSizing();
    if (ActionResize) {
        RunAction(QStringLiteral("resize_form*") + QString::number(width) + kStar +
                  QString::number(height));
    }
}

void TSkStract::FormSizing() {
    window->SkinFrame->SuspendForSizing();
    ReadPercentSizes();
}

void TSkStract::ReadPercentSizes() {
    for (QObject *object : objects.Objects(TKind::ParentPanel)) {
        auto *panel = static_cast<TParentPanel *>(object);
        const QWidget *parent = panel->parentWidget();
        if (parent == nullptr) {
            continue;
        }
        const int widthUnit = parent->width() / 100;
        const int heightUnit = parent->height() / 100;
        if (panel->PercentWidth != 0 && widthUnit > 0) {
            panel->PercentWidth = panel->width() / widthUnit;
        }
        if (panel->PercentHeight != 0 && heightUnit > 0) {
            panel->PercentHeight = panel->height() / heightUnit;
        }
    }
}

void TSkStract::ShowButtons(const QString &names, bool shown) {
    TQuietErrors quiet(*this);
    QString rest = names;
    while (!rest.isEmpty()) {
        if (TSkSpeedButton *button = GetSpButton(SplitFirst(rest, QStringLiteral(";")))) {
            button->setVisible(shown);
        }
    }
}

void TSkStract::SwapMaxButtons(bool maximizing) {
    if (window->MaxButtons.isEmpty() || window->NormalButtons.isEmpty()) {
        return;
    }
    ShowButtons(window->MaxButtons, maximizing);
    ShowButtons(window->NormalButtons, !maximizing);
}

// ---- the window's place ----

// Without a registry path the error box tells the description's author.
bool TSkStract::HasRegPath() {
    if (RegPath.isEmpty()) {
        ShowError(QStringLiteral("WriteReg. Укажите путь в реестре (reg_dat для form)"));
        return false;
    }
    return true;
}

bool TSkStract::WriteReg(const QString &name, const QString &value) {
    if (!HasRegPath()) {
        return false;
    }
    RegWriteString(RegPath, name, value);
    return true;
}

QString TSkStract::ReadReg(const QString &name) {
    return HasRegPath() ? RegReadString(RegPath, name) : QString();
}

// The place stored is what ReadPos gives back: the frame's top-left corner
// (pos(), what SetFormPos sets) and the client size (what SetFormSize sets).
// A maximized window keeps the place it returns to.
void TSkStract::SavePos() {
    // A window never shown in this run (a search window not opened) keeps
    // the place stored before: its own would move it to the corner next time.
    if (!window->IsPlaced()) {
        return;
    }
    QPoint corner = window->pos();
    QSize size = window->size();
    if (window->isMaximized()) {
        corner = window->normalGeometry().topLeft() - (window->geometry().topLeft() - corner);
        size = window->normalGeometry().size();
    }
    const QStringList fields = {QString::number(corner.y()), QString::number(corner.x()),
                                QString::number(size.width()), QString::number(size.height()),
                                BoolToText(window->SkinFrame->IsMaximized())};
    WriteReg(QStringLiteral("pos_") + window->objectName(), fields.join(u';'));
}

// A stored place that is damaged (a field that is no number, an empty size)
// is ignored: the window opens where its description puts it. One that lies
// off the screen is moved onto it when the window is shown (FitOnScreen). A
// window with a stored maximized state opens maximized.
void TSkStract::ReadPos() {
    const QStringList fields = ReadReg(QStringLiteral("pos_") + window->objectName()).split(u';');
    if (fields.size() < 4) {
        return;
    }
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = fields[i].trimmed().toInt(&ok);
        if (!ok) {
            return;
        }
    }
    const auto [top, left, width, height] = values;
    if (width <= 0 || height <= 0) {
        return;
    }
    window->SetFormSize(width, height);
    window->SetFormPos(left, top);
    if (fields.size() > 4 && fields[4] == u"1") {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
}
