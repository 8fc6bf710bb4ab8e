// Writing a file so that a failure never leaves it half old, half new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Receives the new contents piece by piece; false once a write failed.
using ByteSink = std::function<bool(const uint8_t* data, size_t size)>;

// Replaces the contents of `path` with what `produce` hands to its sink; true on success.
// - A symlink is followed: its target gets the new contents, the link stays a link.
// - An existing file that is not a regular file, or that may not be written, is refused.
// - The new contents go to a temporary file beside the target that is renamed over it only when
//   every byte reached the disk. Temporary files that a killed earlier write left there are
//   removed first.
// - When the folder takes no new file but the file itself may be written, the file is written in
//   place; the old bytes are kept in memory and put back if the write fails part-way.
bool ReplaceFileContents(const std::string& path,
                         const std::function<bool(const ByteSink& sink)>& produce);

// The same for contents already in memory.
bool ReplaceFileContents(const std::string& path, const void* data, size_t size);
