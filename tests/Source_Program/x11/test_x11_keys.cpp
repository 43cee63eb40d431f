// Hot keys and menu keys under real key presses and real keyboard layouts.
#include "x11_fixture.h"

#include <QKeyEvent>

namespace {

// The hot keys of the description and the menu item's key.
const char *const kKeys = R"([Main]
type=form
[Keys]
type=hot_key
a=Alt+F*alt_f
b=Ctrl+F*ctrl_f
c=Shift+1*shift_1
d=Shift+Tab*shift_tab
e=Enter*enter
f=Ctrl++*ctrl_plus
[Menu]
type=pop_menu
caption=Open
action=menu_open
key=Alt+O
)";

// Records the actions the keys run and the text of each key pressed, which
// tells which layout was active.
class TKeyLog final : public QObject {
public:
    QStringList actions;
    QStringList texts;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            texts.append(static_cast<QKeyEvent *>(event)->text());
        }
        return false;
    }
};

struct RKeyCase {
    const char *layouts;
    const char *press; // xdotool's names; Cyrillic ones are typed in the Russian layout
    const char *action;
};

void PrintTo(const RKeyCase &c, std::ostream *os) {
    *os << c.layouts << ' ' << c.press;
}

class RealKeys : public X11WindowTest, public testing::WithParamInterface<RKeyCase> {};

TEST_P(RealKeys, FireTheirAction) {
    const RKeyCase &c = GetParam();
    AddMember(QStringLiteral("keys.txt"), QString::fromUtf8(kKeys));
    TSkStract &stract = Load(QStringLiteral("keys.txt"));
    TKeyLog log;
    stract.OnAction = [&log](const RHelpAction &request) { log.actions.append(request.Action); };
    ShowManaged();
    SetLayouts(QLatin1String(c.layouts));
    Window->installEventFilter(&log);
    PressKeys({QLatin1String(c.press)});
    WaitUntil([&log] { return !log.actions.isEmpty(); });
    EXPECT_EQ(log.actions, QStringList{QLatin1String(c.action)}) << c.press;
    Window->removeEventFilter(&log);
}

INSTANTIATE_TEST_SUITE_P(
    HotKeys, RealKeys,
    testing::Values(RKeyCase{"us", "alt+f", "alt_f"}, RKeyCase{"us", "ctrl+f", "ctrl_f"},
                    RKeyCase{"us,ru", "alt+Cyrillic_a", "alt_f"},
                    RKeyCase{"us,ru", "ctrl+Cyrillic_a", "ctrl_f"},
                    RKeyCase{"us,ru", "alt+Cyrillic_shcha", "menu_open"},
                    RKeyCase{"ru,us", "alt+Cyrillic_a", "alt_f"},
                    RKeyCase{"us", "shift+1", "shift_1"}, RKeyCase{"us,ru", "shift+1", "shift_1"},
                    RKeyCase{"us", "shift+Tab", "shift_tab"}, RKeyCase{"us", "KP_Enter", "enter"},
                    RKeyCase{"us", "ctrl+shift+equal", "ctrl_plus"},
                    RKeyCase{"us", "ctrl+KP_Add", "ctrl_plus"}));

// The Russian layout is really the active one while the keys are pressed.
TEST_F(X11WindowTest, SwitchedLayoutTypesCyrillic) {
    AddMember(QStringLiteral("keys.txt"), QString::fromUtf8(kKeys));
    Load(QStringLiteral("keys.txt"));
    ShowManaged();
    SetLayouts(QStringLiteral("us,ru"));
    TKeyLog log;
    Window->installEventFilter(&log);
    PressKeys({QStringLiteral("Cyrillic_a")});
    WaitUntil([&log] { return !log.texts.isEmpty(); });
    EXPECT_EQ(log.texts, QStringList{QStringLiteral("а")});
    Window->removeEventFilter(&log);
}

} // namespace
