#include "io/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>

namespace flexiscan {
namespace {

const char kCannotCreate[] = "Não foi possível criar o arquivo";
const char kCannotWrite[] = "Não foi possível gravar o arquivo";

constexpr int kMaxLinkHops = 40;                  // the kernel's own limit before ELOOP
constexpr int kNameAttempts = 100;                // each a fresh random name
constexpr std::size_t kMaxNameInTemporary = 200;  // ".name.XXXXXX" stays within NAME_MAX (255)
constexpr std::size_t kMaxWriteChunk = std::size_t{1} << 30;

[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw FileError(std::string(what) + " '" + path + "': " + std::strerror(error));
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The file a save replaces: `path` with the symbolic links of its last part followed.
struct Target {
  std::string path;
  bool exists = false;
  int missing_reason = 0;  // lstat's errno when it does not exist
  struct stat status {};
};

std::string ReadLink(const std::string& link, const std::string& path) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
    if (length < 0) Fail(kCannotWrite, path, errno);
    if (static_cast<std::size_t>(length) < text.size()) {
      text.resize(static_cast<std::size_t>(length));
      return text;
    }
    text.resize(text.size() * 2);  // may have been cut short
  }
}

// Link by link rather than with realpath(), which fails on a dangling link whose file the save
// should create. A missing folder is left for the creation of the temporary file to report.
Target Resolve(const std::string& path) {
  Target target{path};
  for (int hops = 0;; ++hops) {
    if (::lstat(target.path.c_str(), &target.status) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) Fail(kCannotWrite, path, errno);
      target.missing_reason = errno;
      return target;
    }
    if (!S_ISLNK(target.status.st_mode)) {
      target.exists = true;
      return target;
    }
    if (hops == kMaxLinkHops) Fail(kCannotWrite, path, ELOOP);
    const std::string link = ReadLink(target.path, path);
    target.path = !link.empty() && link.front() == '/' ? link : InFolder(Folder(target.path), link);
  }
}

void RefuseWhatMustNotBeReplaced(const Target& target, const std::string& path) {
  if (!target.exists) return;
  // Renaming over a fifo, a device or a folder would swap it for a plain file.
  if (!S_ISREG(target.status.st_mode))
    throw FileError("O arquivo '" + path + "' não é um arquivo comum");
  // The rename needs only the folder's permission; the file's own is what the user set. The
  // owner's bit decides for root too, whom access() lets write anything.
  const auto read_only = [&] { return FileError("O arquivo '" + path + "' é somente leitura"); };
  if ((target.status.st_mode & S_IWUSR) == 0) throw read_only();
  if (::access(target.path.c_str(), W_OK) != 0) {
    if (errno == EACCES || errno == EPERM || errno == EROFS) throw read_only();
    Fail(kCannotWrite, path, errno);
  }
}

// Whole UTF-8 characters of a long name, so the temporary name still fits.
std::string Shortened(const std::string& name) {
  if (name.size() <= kMaxNameInTemporary) return name;
  std::size_t end = kMaxNameInTemporary;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// Names need only be hard to guess: O_EXCL alone keeps a collision harmless.
std::uint64_t Seed() {
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  seed ^= static_cast<std::uint64_t>(::getpid()) << 40;
  try {
    std::random_device device;
    seed ^= (std::uint64_t{device()} << 32) ^ device();
  } catch (const std::exception&) {  // no entropy source: the clock and the process must do
  }
  return seed;
}

std::string RandomSuffix(std::mt19937_64& random) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string suffix(6, ' ');
  for (char& letter : suffix) letter = kLetters[pick(random)];
  return suffix;
}

// A hidden file beside the target, under a name nobody else uses, closed and removed on every
// way out except the rename. It is opened with O_CREAT | O_EXCL (and O_NOFOLLOW), so a link,
// file or folder planted at the name is never followed, reused or deleted: the name is skipped.
class TemporaryFile {
 public:
  TemporaryFile(const std::string& folder, const std::string& target_name, mode_t mode,
                const std::string& path) {
    std::mt19937_64 random(Seed());
    const std::string prefix = InFolder(folder, "." + Shortened(target_name) + ".");
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
      const std::string name = prefix + RandomSuffix(random);
      fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd_ >= 0) {
        name_ = name;
        return;
      }
      error = errno;
    }
    Fail(kCannotCreate, path, error);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }

  int fd() const { return fd_; }

  // Ownership first: chown() clears the set-user-ID and set-group-ID bits that chmod() restores.
  void TakeOwnerAndMode(const struct stat& status, const std::string& path) {
    if (::fchown(fd_, status.st_uid, status.st_gid) != 0) {
      if (errno != EPERM && errno != EINVAL) Fail(kCannotWrite, path, errno);
      // Not ours to give away: keep at least the group if we belong to it.
      static_cast<void>(::fchown(fd_, static_cast<uid_t>(-1), status.st_gid));
    }
    if (::fchmod(fd_, status.st_mode & 07777) != 0) Fail(kCannotWrite, path, errno);
  }

  void Write(const std::string& contents, const std::string& path) {
    const char* next = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
      const ssize_t written = ::write(fd_, next, std::min(left, kMaxWriteChunk));
      if (written < 0) {
        if (errno == EINTR) continue;
        Fail(kCannotWrite, path, errno);
      }
      if (written == 0) Fail(kCannotWrite, path, EIO);  // would loop for ever
      next += written;
      left -= static_cast<std::size_t>(written);
    }
    while (::fsync(fd_) != 0)
      if (errno != EINTR) Fail(kCannotWrite, path, errno);
    // On Linux the descriptor is gone even after EINTR, and the data is already on disk.
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) Fail(kCannotWrite, path, errno);
  }

  void RenameOver(const std::string& target, const std::string& path) {
    if (::rename(name_.c_str(), target.c_str()) != 0) Fail(kCannotWrite, path, errno);
    name_.clear();
  }

 private:
  int fd_ = -1;
  std::string name_;
};

// Best effort: the rename is done, and some file systems cannot sync a folder.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  static_cast<void>(::fsync(fd));
  ::close(fd);
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::string& contents) {
  const Target target = Resolve(path);
  RefuseWhatMustNotBeReplaced(target, path);
  const std::string folder = Folder(target.path);
  const std::string name = BaseName(target.path);
  if (name.empty()) Fail(kCannotCreate, path, target.missing_reason);  // "" or "missing/"
  // A new file is created 0666 and the kernel applies the umask (and a folder's default ACL),
  // as for any file the user makes; reading the umask would mean umask(0) and back, which races
  // with other threads, or parsing /proc. A replacement starts 0600 so that nobody can open it
  // before it takes the target's own mode.
  TemporaryFile temporary(folder, name, target.exists ? 0600 : 0666, path);
  if (target.exists) temporary.TakeOwnerAndMode(target.status, path);
  temporary.Write(contents, path);
  temporary.RenameOver(target.path, path);
  SyncFolder(folder);
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace flexiscan
