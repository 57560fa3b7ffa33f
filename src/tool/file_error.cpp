/*
 * Formats the tool's one-line file errors as "MESSAGE: PATH" after the "tavik-tool: " prefix; both
 * printers return kExitFailed so a command can end with their result.
 */
#include "tool/file_error.h"

#include <ostream>

#include "platform/atomic_file.h"
#include "tool/tool_commands.h"

namespace tavik::tool {

std::string FileErrorText(std::string_view message, const std::string& path) {
    // When there is no newline, find gives npos and substr keeps the whole message.
    std::string text(message.substr(0, message.find('\n')));
    text += ": ";
    text += path;
    return text;
}

int FileError(std::ostream& err, std::string_view message, const std::string& path) {
    err << "tavik-tool: " << FileErrorText(message, path) << "\n";
    return kExitFailed;
}

int WriteError(std::ostream& err, const std::string& path, std::string_view reason) {
    err << "tavik-tool: " << CannotWriteText(path, reason) << "\n";
    return kExitFailed;
}

}  // namespace tavik::tool
