#pragma once

#include <string>

namespace tavik {

// The process's current directory, behind an interface so tests need not
// change the directory of the test process.
class CurrentDirectory {
  public:
    virtual ~CurrentDirectory() = default;
    virtual std::string get() = 0;                  // empty when it cannot be read
    virtual bool set(const std::string& path) = 0;  // false when the change fails
};

class ProcessCurrentDirectory final : public CurrentDirectory {
  public:
    std::string get() override;
    bool set(const std::string& path) override;
};

}  // namespace tavik
