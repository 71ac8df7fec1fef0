// Reading whole regular files from disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_reader.h"

namespace lunarcal {

// Reminder files and the files they include may hold at most this many
// bytes; a larger one would exhaust memory before it is read.
inline constexpr long long MAX_FILE_BYTES = 1LL << 30;

// File times may advance only every few milliseconds: a file modified this
// many seconds or less before it was read could be edited again without a
// new time, so its content is fingerprinted.
inline constexpr int MTIME_TRUSTED_AFTER_SECONDS = 2;

// The whole content of the regular file at `path`, or empty when it cannot be
// opened or read, is no regular file (a directory, a device or a pipe, which
// could block the run or never end), or holds more than MAX_FILE_BYTES
// (errno EFBIG). errno tells why. Where `stamped`, with its FileStamp.
std::optional<FileContents> read_file_contents(const std::string& path, bool stamped);

// Whether the open file `fd`, read piece by piece from its start, holds
// exactly `expected`; empty when it cannot be read (errno tells why).
std::optional<bool> file_holds(int fd, std::string_view expected);
// The same for the file at `path`.
std::optional<bool> file_holds(const std::string& path, std::string_view expected);

// The content_fingerprint() of the open file `fd`, read piece by piece from
// its start; empty when it cannot be read (errno tells why).
std::optional<std::uint64_t> file_fingerprint(int fd);

// The file reader of the program: read_file_contents(), stamped only for
// load_to_rewrite().
class DiskFileReader : public FileReader {
 public:
  LoadedFile load(const std::string& path) const override;
  LoadedFile load_to_rewrite(const std::string& path) const override;
};

}  // namespace lunarcal
