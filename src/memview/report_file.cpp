/*
 * Writes text atomically and reduces the result to Ok or WriteError, dropping the system's reason.
 */
#include "memview/report_file.h"

#include "platform/atomic_file.h"

namespace tavik {

FileStatus WriteTextFile(const std::string& path, const std::string& text) {
    return WriteFileAtomically(path, text).ok() ? FileStatus::Ok : FileStatus::WriteError;
}

}  // namespace tavik
