#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "e2e/support/child_process.h"

namespace tavik::e2e {

// A private X server (Xvfb, 1280x1024, 24 bits) for one test, with openbox as
// its window manager: placement, frames and focus as a person's desktop has
// them. Both end with the object.
class XServer {
  public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    // `scratch` takes the server's and the window manager's output.
    explicit XServer(const std::filesystem::path& scratch);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server and its window manager are up, else why not.
    const std::string& error() const { return error_; }
    // ":N"
    const std::string& display() const { return display_; }

  private:
    void StartServer(const std::filesystem::path& scratch);
    void StartWindowManager(const std::filesystem::path& scratch);

    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> windowManager_;
    std::string display_;
    std::string error_;
};

}  // namespace tavik::e2e
