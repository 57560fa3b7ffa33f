/*
 * Builds a window's Qt menus from its command table and keeps them current. AddMenu and AddCommand
 * record each action with its command ID, and AddKeys fills the accelerator map. Just before a
 * menu opens, Update takes one fresh set of rules and sets each recorded action's state. Menu
 * items and popup items pass their ID to the Run callback. ShowPopup builds a throwaway menu from
 * PopupEntry depths and runs it modally.
 */
#include "commands/gui/command_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace tavik::gui {

// Only the keypad flag is dropped, so a digit from the numeric pad and one from the main row give
// the same combined value; other modifiers still tell keys apart.
int AcceleratorKey(QKeyCombination combination) {
    return QKeyCombination(combination.keyboardModifiers() & ~Qt::KeypadModifier, combination.key())
        .toCombined();
}

CommandMenus::CommandMenus(QWidget& owner, RulesNow rules, Run run)
    : owner_(owner), rules_(std::move(rules)), run_(std::move(run)) {}

QMenu* CommandMenus::AddMenu(QMenuBar& bar, QMenu* parent, const char* title) {
    const QString text = QString::fromUtf8(title);
    QMenu* menu = parent != nullptr ? parent->addMenu(text) : bar.addMenu(text);
    // The connection's context is owner_, so it goes away with the window, and the rules are read
    // anew each time this menu opens.
    QObject::connect(menu, &QMenu::aboutToShow, &owner_, [this, menu] { Update(*menu); });
    return menu;
}

void CommandMenus::AddCommand(QMenu& menu, int id, const char* caption) {
    QAction* action = menu.addAction(QString::fromUtf8(caption));
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    QObject::connect(action, &QAction::triggered, &owner_, [this, id] { run_(id); });
    actions_[action] = id;
}

void CommandMenus::AddKeys(const std::vector<KeyBinding>& bindings) {
    // Only the first key of each sequence is used; a combination bound twice keeps the later row's
    // command.
    for (const KeyBinding& binding : bindings)
        accelerators_[AcceleratorKey(QKeySequence(QString::fromLatin1(binding.key))[0])] =
            binding.id;
}

void CommandMenus::KeepCheckable(int id) {
    checkable_.insert(id);
    for (const auto& [action, known] : actions_)
        if (known == id) action->setCheckable(true);
}

void CommandMenus::Update(QMenu& menu) const {
    const Rules rules = rules_();
    for (QAction* action : menu.actions()) {
        const auto found = actions_.find(action);
        if (found == actions_.end()) continue;
        const CommandStatus status = rules(found->second);
        action->setEnabled(status.enabled);
        // An unchecked item keeps its check box only when its ID was given to KeepCheckable.
        action->setCheckable(status.checked || checkable_.count(found->second) != 0);
        action->setChecked(status.checked);
    }
}

std::optional<int> CommandMenus::Accelerator(QKeyCombination combination) const {
    const auto found = accelerators_.find(AcceleratorKey(combination));
    if (found == accelerators_.end()) return std::nullopt;
    return found->second;
}

void CommandMenus::ShowPopup(QWidget& over, QPoint at, std::span<const PopupEntry> entries,
                             const QString& name) {
    const Rules rules = rules_();
    QMenu popup(&owner_);
    popup.setObjectName(name);
    std::vector<QMenu*> levels{&popup};
    for (const PopupEntry& entry : entries) {
        // Trims the stack to this entry's depth: after a Submenu at depth 0, depth-1 entries go
        // into it, and the next depth-0 entry goes back into the popup itself.
        levels.resize(static_cast<std::size_t>(entry.depth) + 1);
        QMenu* into = levels.back();
        switch (entry.kind) {
            case PopupEntryKind::Separator:
                into->addSeparator();
                break;
            case PopupEntryKind::Submenu:
                levels.push_back(into->addMenu(QString::fromUtf8(entry.caption)));
                break;
            case PopupEntryKind::Command: {
                QAction* action = into->addAction(QString::fromUtf8(entry.caption));
                action->setObjectName(QStringLiteral("popup%1").arg(entry.id));
                action->setEnabled(rules(entry.id).enabled);
                const int id = entry.id;
                QObject::connect(action, &QAction::triggered, &owner_, [this, id] { run_(id); });
                break;
            }
        }
    }
    // exec blocks until the popup closes, so a chosen command runs before this returns and before
    // the popup and its actions are destroyed.
    popup.exec(over.mapToGlobal(at));
}

}  // namespace tavik::gui
