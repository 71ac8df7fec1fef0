// The DOS attribute byte of a file: on a FAT file system the real byte, elsewhere
// the extended attribute user.DOSATTRIB in the hex text that Samba and Wine use.
#pragma once

#include <string>

namespace lunarcal {

enum class FileAttribute : unsigned char { normal = 0, hidden = 2 };

// Sets the whole attribute byte of the file at `path` (following a symbolic
// link); false when the file system refuses it.
bool set_file_attribute(const std::string& path, FileAttribute attribute);

}  // namespace lunarcal
