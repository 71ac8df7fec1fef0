#include "reminders/file_attributes.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace lunarcal {
namespace {

constexpr long FAT_FILE_SYSTEM = 0x4d44;  // the superblock magic of FAT

}  // namespace

bool set_file_attribute(const std::string& path, FileAttribute attribute) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool done = false;
  struct statfs fs {};
  if (fstatfs(fd, &fs) == 0 && fs.f_type == FAT_FILE_SYSTEM) {
    std::uint32_t byte = static_cast<std::uint32_t>(attribute);
    done = ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &byte) == 0;
  } else {
    const char* text = attribute == FileAttribute::hidden ? "0x2" : "0x0";
    // A file that has the attribute already is left as it is: no write.
    char now[8];
    const ssize_t size = fgetxattr(fd, "user.DOSATTRIB", now, sizeof now);
    done = (size == 3 && std::memcmp(now, text, 3) == 0) || fsetxattr(fd, "user.DOSATTRIB", text, 3, 0) == 0;
  }
  close(fd);
  return done;
}

}  // namespace lunarcal
