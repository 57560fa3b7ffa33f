#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/tool_commands.h"

namespace tavik::tool {

// One command of several ("-e TEXT"): its name first, then its arguments.
using CommandLine = std::vector<std::string>;

// Splits the text of one -e into words the way a shell would for plain
// words: blanks separate them; '...' or "..." keep blanks inside a word (a
// file name with spaces). No words, or an unclosed quote, give nullopt and
// `error`.
std::optional<CommandLine> SplitCommandWords(std::string_view text, std::string& error);

// "COMMAND ... --help", alone or in any -e: prints "usage: <CommandUsage>" for
// each command that asks. False (and nothing printed) when none asks; every
// name must be a known command.
bool PrintAskedUsage(std::ostream& out, const std::vector<CommandLine>& commands);

// Runs `commands` in order on the one console of `env`, each printing what it
// prints alone. Every name is checked first, so a typo runs nothing (usage
// error). The first command that fails ends the run with its exit status.
int RunCommands(ToolEnv& env, const std::vector<CommandLine>& commands);

}  // namespace tavik::tool
