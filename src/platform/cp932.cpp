// The conversions go through the C library's iconv and its "CP932" table: the
// whole Windows code page (NEC and IBM extensions included) without a table of
// our own to keep right, and it ships with every glibc system.
#include "platform/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace tavik {

namespace {

// One conversion direction, open for the length of one call.
class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (Ok()) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return handle_; }

  private:
    iconv_t handle_;
};

bool IsCp932TrailByte(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// How many bytes a character iconv refused takes in the input, so one "?"
// stands for it and the next character converts again.
std::size_t BadCp932Length(std::string_view rest) {
    if (rest.size() >= 2 && IsCp932LeadByte(static_cast<std::uint8_t>(rest[0])) &&
        IsCp932TrailByte(static_cast<std::uint8_t>(rest[1])))
        return 2;
    return 1;
}

std::size_t BadUtf8Length(std::string_view rest) {
    const auto lead = static_cast<std::uint8_t>(rest[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > rest.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<std::uint8_t>(rest[i]) & 0xC0) != 0x80) return 1;
    return length;
}

// Converts `input`; a refused character becomes "?" (or ends the call with
// nothing when `strict`). Without the iconv table every non-ASCII character
// is refused, so ASCII texts still work.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view input,
                                   std::size_t (*badLength)(std::string_view), bool strict) {
    Converter converter(to, from);
    std::string out;
    out.reserve(input.size() * 3 / 2 + 4);
    char* in = const_cast<char*>(input.data());  // iconv's signature; it never writes there
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        if (!converter.Ok()) {
            const auto byte = static_cast<std::uint8_t>(*in);
            const std::size_t length = byte < 0x80 ? 1 : badLength({in, inLeft});
            if (byte >= 0x80 && strict) return std::nullopt;
            out.push_back(byte < 0x80 ? static_cast<char>(byte) : '?');
            in += length;
            inLeft -= length;
            continue;
        }
        char buffer[256];
        char* outAt = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter.handle(), &in, &inLeft, &outAt, &outLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(outAt - buffer));
        if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        // EILSEQ or EINVAL: no character of the other side here.
        if (strict) return std::nullopt;
        out.push_back('?');
        const std::size_t skip = std::min(inLeft, badLength({in, inLeft}));
        in += skip;
        inLeft -= skip;
    }
    return out;
}

}  // namespace

std::size_t Cp932FitLength(std::string_view text, std::size_t maxBytes) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<std::uint8_t>(text[at]);
        if (byte == 0) break;
        const std::size_t length = IsCp932LeadByte(byte) ? 2 : 1;
        if (length == 2 && (at + 1 >= text.size() || text[at + 1] == '\0')) break;
        if (at + length > maxBytes) break;
        at += length;
    }
    return at;
}

std::string Cp932ToUtf8(std::string_view cp932) {
    return *Convert("UTF-8", "CP932", cp932, BadCp932Length, false);
}

std::string Utf8ToCp932(std::string_view utf8) {
    return *Convert("CP932", "UTF-8", utf8, BadUtf8Length, false);
}

std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8) {
    return Convert("CP932", "UTF-8", utf8, BadUtf8Length, true);
}

}  // namespace tavik
