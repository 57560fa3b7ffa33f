// tavik-tool's readers of its command line: the words of an -e text, hex
// arguments and --timeout. Words that split quote back into a text that
// splits into the same words; numbers read back from their own printing.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "tool/cli_hex.h"
#include "tool/command_words.h"
#include "tool/tool_wait.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavik::tool;
    const std::string text(tavik::fuzz::Text(data, size));

    std::string error;
    const auto words = SplitCommandWords(text, error);
    TAVIK_FUZZ_CHECK(words.has_value() == error.empty());
    if (words) {
        TAVIK_FUZZ_CHECK(!words->empty());
        std::string quoted;
        bool quotable = true;
        for (const std::string& word : *words) {
            const char quote = word.find('\'') == std::string::npos ? '\'' : '"';
            quotable = quotable && word.find(quote) == std::string::npos;
            quoted += std::string(1, quote) + word + quote + ' ';
        }
        std::string again;
        if (quotable) TAVIK_FUZZ_CHECK(SplitCommandWords(quoted, again) == words);
    }

    if (const auto hex = ParseHex(text)) {
        char shown[12];
        std::snprintf(shown, sizeof shown, "0x%X", *hex);
        TAVIK_FUZZ_CHECK(ParseHex(shown) == hex);
    }
    if (const auto timeout = ParseTimeout(text)) {
        TAVIK_FUZZ_CHECK(*timeout >= 1 && *timeout <= kMaxBreakTimeoutMs);
        TAVIK_FUZZ_CHECK(ParseTimeout(std::to_string(*timeout)) == timeout);
    }
    return 0;
}
