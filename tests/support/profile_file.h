#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/profile.h"
#include "support/temp_dir.h"

namespace tavik::test {

// A settings file in a scratch folder with its profile: written as text, the
// way a user edits one by hand, and read back byte for byte after a save.
struct ProfileFile {
    TempDir dir;
    std::string path = dir.File("Tavik.ini");
    Profile profile{path};

    // Makes `text` the file and loads it.
    void Write(const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(profile.load().status, Profile::LoadStatus::Loaded);
    }
    // Saves the profile and gives the file's bytes.
    std::string Saved() {
        EXPECT_TRUE(profile.save());
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

}  // namespace tavik::test
