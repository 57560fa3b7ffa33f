#include "tool/tool_shell.h"

#include <ostream>

#include "link/check_in_game.h"
#include "tool/tool_commands.h"

namespace tavik::tool {

void ToolShell::Say(const std::string& text) {
    failed_ = true;
    if (text == kCommunicationProblems) linkDead_ = true;
    if (text == last_) return;
    last_ = text;
    // Worded as every other console command of the tool words a dead link.
    env_.err << "tavik-tool: " << (text == kCommunicationProblems ? NoAnswer(env_) : text) << "\n";
}

}  // namespace tavik::tool
