#pragma once

// What the absolute-address report file starts with, as the editor writes it:
// the flag legend, a blank line and the column heads. The misspelt "halh-word"
// is the file's own and stays.
#include <string>

namespace tavik::test {

inline const std::string kAbsoluteReportLegend =
    "        : i--:--:---\tli #$xxxxxxxx\r\n"
    "        : -r-:--:---\tread\r\n"
    "        : --w:--:---\twrite\r\n"
    "        : ---:s-:---\tsigned\r\n"
    "        : ---:-u:---\tunsigned\r\n"
    "        : ---:--:w--\tword\r\n"
    "        : ---:--:-h-\thalh-word\r\n"
    "        : ---:--:--b\tbyte\r\n"
    "\r\n"
    "address   flags       time(s)\r\n";

}  // namespace tavik::test
