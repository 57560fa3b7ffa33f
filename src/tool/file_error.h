#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace tavik::tool {

// Every file error of the tool reads "MESSAGE: PATH" on one line, so a script
// can take it apart. A window's message that puts the path on a line of its
// own ("Cannot open the result file\nPATH") gives only its first line.
std::string FileErrorText(std::string_view message, const std::string& path);

// Prints "tavik-tool: MESSAGE: PATH" on `err`; returns kExitFailed.
int FileError(std::ostream& err, std::string_view message, const std::string& path);

// A file that could not be written, whichever command writes it: prints
// "tavik-tool: cannot write PATH: REASON" on `err`, REASON the system's
// ("No space left on device"); returns kExitFailed.
int WriteError(std::ostream& err, const std::string& path, std::string_view reason);

}  // namespace tavik::tool
