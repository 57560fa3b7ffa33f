#include "tool/tool_shell.h"

#include <cstdio>
#include <ostream>

#include "link/check_in_game.h"

namespace tavik::tool {

void ToolShell::Say(const std::string& text) {
    failed_ = true;
    if (text == kCommunicationProblems) linkDead_ = true;
    if (text == last_) return;
    last_ = text;
    err_ << "tavik-tool: " << text;
    // Worded as every other console command of the tool words a dead link.
    if (text == kCommunicationProblems) {
        char port[8];
        std::snprintf(port, sizeof port, "%X", portBase_);
        err_ << " (no answer from the console at port 0x" << port << ")";
    }
    err_ << "\n";
}

}  // namespace tavik::tool
