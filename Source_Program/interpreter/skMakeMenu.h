#pragma once

// Building a "pop_menu" section: its fixed items, their hot keys and the
// menu's settings.

#include <QString>

class TSkPopMenu;
class TSkStract;

// Reads the section's keys into the menu and adds its two blocks of fixed
// items ("caption", "action", "key" and "last_caption", "last_action",
// "last_key", ";"-separated lists cut in step). An item without an action
// takes "glob_action"; an item with a key also registers that hot key on the
// page being loaded.
void MakeMenu(TSkStract &stract, TSkPopMenu *menu, const QString &section);
