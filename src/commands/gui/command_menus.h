#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include <QKeyCombination>
#include <QPoint>
#include <QString>

#include "commands/command_table.h"
#include "commands/popup_entry.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tavik::gui {

// Accelerators do not care whether a key came from the numeric pad.
int AcceleratorKey(QKeyCombination combination);

// A window's menus made from its command table: the menu bar and its
// submenus, the accelerators, the right-button menu. Before a menu opens its
// items take the window's update rules; an item runs its command through the
// window, which asks the rules again before it runs a handler.
class CommandMenus {
  public:
    // The update rules as they stand now: asked once per menu that opens.
    using Rules = std::function<CommandStatus(int id)>;
    using RulesNow = std::function<Rules()>;
    using Run = std::function<void(int id)>;

    CommandMenus(QWidget& owner, RulesNow rules, Run run);

    // The table's rows under their menus, each menu made as its first row
    // comes; `parentOf` names the menu a submenu sits in (the menu itself for
    // one of the bar). A row without a caption has keys only.
    template <class Row, class Title, class ParentOf>
    void Build(QMenuBar& bar, std::span<const Row> rows, Title title, ParentOf parentOf);

    // An item that keeps its check box while unchecked.
    void KeepCheckable(int id);

    // The command an accelerator runs.
    std::optional<int> Accelerator(QKeyCombination combination) const;

    // The right-button menu over `over` at `at`, with the rules of now.
    void ShowPopup(QWidget& over, QPoint at, std::span<const PopupEntry> entries,
                   const QString& name = {});

  private:
    QMenu* AddMenu(QMenuBar& bar, QMenu* parent, const char* title);
    void AddCommand(QMenu& menu, int id, const char* caption);
    void AddKeys(const std::vector<KeyBinding>& bindings);
    void Update(QMenu& menu) const;

    QWidget& owner_;
    RulesNow rules_;
    Run run_;
    std::map<QAction*, int> actions_;
    std::set<int> checkable_;
    std::map<int, int> accelerators_;  // AcceleratorKey → command ID
};

template <class Row, class Title, class ParentOf>
void CommandMenus::Build(QMenuBar& bar, std::span<const Row> rows, Title title, ParentOf parentOf) {
    using Menu = typename Row::MenuType;
    std::map<Menu, QMenu*> menus;
    std::function<QMenu*(Menu)> menuFor = [&](Menu which) {
        const auto found = menus.find(which);
        if (found != menus.end()) return found->second;
        const Menu parent = parentOf(which);
        QMenu* menu = AddMenu(bar, parent == which ? nullptr : menuFor(parent), title(which));
        menus[which] = menu;
        return menu;
    };
    AddKeys(KeyBindings(rows));
    for (const Row& row : rows)
        if (row.caption[0] != '\0') AddCommand(*menuFor(row.menu), row.id, row.caption);
}

}  // namespace tavik::gui
