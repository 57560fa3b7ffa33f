#include "tool/command_words.h"

#include <algorithm>
#include <ostream>

namespace tavik::tool {

std::optional<CommandLine> SplitCommandWords(std::string_view text, std::string& error) {
    CommandLine words;
    std::string word;
    bool inWord = false;
    char quote = '\0';
    for (const char c : text) {
        if (quote != '\0') {
            if (c == quote)
                quote = '\0';
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != '\0') {
        error = "-e \"" + std::string(text) + "\": a quote is not closed";
        return std::nullopt;
    }
    if (inWord) words.push_back(word);
    if (words.empty()) {
        error = "-e needs a command";
        return std::nullopt;
    }
    return words;
}

bool PrintAskedUsage(std::ostream& out, const std::vector<CommandLine>& commands) {
    bool asked = false;
    for (const CommandLine& line : commands) {
        if (std::find(line.begin() + 1, line.end(), "--help") == line.end()) continue;
        out << "usage: " << CommandUsage(*FindCommand(line.front())) << "\n";
        asked = true;
    }
    return asked;
}

int RunCommands(ToolEnv& env, const std::vector<CommandLine>& commands) {
    std::vector<const ToolCommand*> found;
    for (const CommandLine& line : commands) {
        const ToolCommand* command = FindCommand(line.front());
        if (command == nullptr) {
            env.err << "tavik-tool: unknown command " << line.front() << "\n";
            return kExitUsage;
        }
        found.push_back(command);
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const ToolCommand& command = *found[i];
        const CommandLine& line = commands[i];
        if (NeedsLink(command, line) && env.link == nullptr) {
            env.err << "tavik-tool: " << command.name << " needs a console\n";
            return kExitFailed;
        }
        const int status = command.run(env, ToolArgs(line.data() + 1, line.size() - 1));
        if (status != kExitOk) return status;
    }
    return kExitOk;
}

}  // namespace tavik::tool
