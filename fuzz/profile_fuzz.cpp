// The settings file as Tavik reads it at start. A file it takes must save to
// a file that reads back to the same settings: loading what was saved and
// saving again gives the same text. A file it refuses is never replaced.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_support.h"
#include "platform/profile.h"

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavik;
    static const fuzz::ScratchFile file("Tavik.ini");
    const std::string& path = file.Write(fuzz::Bytes(data, size));

    Profile profile(path);
    const Profile::LoadResult loaded = profile.load();
    if (loaded.status != Profile::LoadStatus::Loaded) {
        TAVIK_FUZZ_CHECK(loaded.status == Profile::LoadStatus::Damaged);
        TAVIK_FUZZ_CHECK(!loaded.message.empty());
        TAVIK_FUZZ_CHECK(!profile.save());
        TAVIK_FUZZ_CHECK(FileText(path) == fuzz::Text(data, size));
        return 0;
    }
    // Whatever the keys hold, reading them as numbers never fails hard.
    profile.getInt("TVK", "Port", 784);
    profile.getInt("Main", "Dir", 0);

    TAVIK_FUZZ_CHECK(profile.save());
    const std::string saved = FileText(path);
    Profile again(path);
    TAVIK_FUZZ_CHECK(again.load().status == Profile::LoadStatus::Loaded);
    TAVIK_FUZZ_CHECK(again.save());
    TAVIK_FUZZ_CHECK(FileText(path) == saved);
    return 0;
}
