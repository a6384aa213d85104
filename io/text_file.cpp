#include "io/text_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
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
constexpr std::size_t kStreamBuffer = std::size_t{1} << 20;  // a streamed text is written per MiB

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

// ---- Temporary files removed when a signal ends the process ----
//
// A signal handler can reach only static memory, so the temporaries of the saves under way are
// kept here: a fixed set of slots with their names preallocated, the handler reading a slot's
// name only while its `armed` flag says the file exists. A save that finds no free slot (more
// than kPendingSlots at once) or a name longer than PATH_MAX still works, unprotected.

constexpr int kRemovalSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kPendingSlots = 16;

struct PendingTemporary {
  std::atomic<bool> claimed{false};  // by a save under way
  std::atomic<bool> armed{false};    // `name` is a temporary file that exists
  char name[PATH_MAX];
};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs lock-free flags");

PendingTemporary g_pending[kPendingSlots];

// unlink(), sigaction() and raise() are async-signal-safe. The raised signal stays blocked until
// the handler returns, and then ends the process with the default action: the status tells the
// signal as it would have without the handler.
extern "C" void RemovePendingTemporaries(int signal) {
  const int saved_errno = errno;
  for (PendingTemporary& slot : g_pending)
    if (slot.armed.load(std::memory_order_acquire)) ::unlink(slot.name);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
  errno = saved_errno;
}

// Once per process. A signal already ignored (nohup) or handled by the program stays as it is.
void InstallRemovalHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const int signal : kRemovalSignals) {
      struct sigaction current {};
      if (::sigaction(signal, nullptr, &current) != 0) continue;
      if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction removal {};
      removal.sa_handler = RemovePendingTemporaries;
      sigemptyset(&removal.sa_mask);
      for (const int other : kRemovalSignals) sigaddset(&removal.sa_mask, other);
      removal.sa_flags = SA_RESTART;
      ::sigaction(signal, &removal, nullptr);
    }
  });
}

// Holds the removal signals back in this thread for a scope, so that a file is never created
// without being recorded nor renamed while still recorded.
class RemovalSignalsHeld {
 public:
  RemovalSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kRemovalSignals) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~RemovalSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  RemovalSignalsHeld(const RemovalSignalsHeld&) = delete;
  RemovalSignalsHeld& operator=(const RemovalSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

PendingTemporary* ClaimSlot() {
  for (PendingTemporary& slot : g_pending)
    if (!slot.claimed.exchange(true, std::memory_order_acq_rel)) return &slot;
  return nullptr;
}

// A hidden file beside the target, under a name nobody else uses, closed and removed on every
// way out except the rename. It is opened with O_CREAT | O_EXCL (and O_NOFOLLOW), so a link,
// file or folder planted at the name is never followed, reused or deleted: the name is skipped.
class TemporaryFile {
 public:
  TemporaryFile(const std::string& folder, const std::string& target_name, mode_t mode,
                const std::string& path) {
    InstallRemovalHandlers();
    IgnoreFileSizeSignal();
    std::mt19937_64 random(Seed());
    const std::string prefix = InFolder(folder, "." + Shortened(target_name) + ".");
    if (prefix.size() + 6 < PATH_MAX) slot_ = ClaimSlot();
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
      const std::string name = prefix + RandomSuffix(random);
      const RemovalSignalsHeld held;
      fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd_ >= 0) {
        name_ = name;
        if (slot_ != nullptr) {
          std::memcpy(slot_->name, name.c_str(), name.size() + 1);
          slot_->armed.store(true, std::memory_order_release);
        }
        return;
      }
      error = errno;
    }
    Release();
    Fail(kCannotCreate, path, error);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) {
      const RemovalSignalsHeld held;
      ::unlink(name_.c_str());
      Disarm();
    }
    Release();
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

  void Write(std::string_view contents, const std::string& path) {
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
  }

  // Everything written: onto the disk, and the descriptor closed.
  void Finish(const std::string& path) {
    while (::fsync(fd_) != 0)
      if (errno != EINTR) Fail(kCannotWrite, path, errno);
    // On Linux the descriptor is gone even after EINTR, and the data is already on disk.
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) Fail(kCannotWrite, path, errno);
  }

  void RenameOver(const std::string& target, const std::string& path) {
    const RemovalSignalsHeld held;
    if (::rename(name_.c_str(), target.c_str()) != 0) Fail(kCannotWrite, path, errno);
    name_.clear();
    Disarm();
  }

 private:
  void Disarm() {
    if (slot_ != nullptr) slot_->armed.store(false, std::memory_order_release);
  }
  void Release() {
    if (slot_ != nullptr) slot_->claimed.store(false, std::memory_order_release);
    slot_ = nullptr;
  }

  int fd_ = -1;
  std::string name_;
  PendingTemporary* slot_ = nullptr;
};

// Best effort: the rename is done, and some file systems cannot sync a folder.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  static_cast<void>(::fsync(fd));
  ::close(fd);
}


// The pieces of a streamed text gathered into writes of kStreamBuffer bytes.
class BufferedWriter {
 public:
  BufferedWriter(TemporaryFile& file, const std::string& path) : file_(file), path_(path) {
    buffer_.reserve(kStreamBuffer);
  }
  void Take(std::string_view piece) {
    if (buffer_.size() + piece.size() > kStreamBuffer) Flush();
    if (piece.size() >= kStreamBuffer)
      file_.Write(piece, path_);
    else
      buffer_ += piece;
  }
  void Flush() {
    file_.Write(buffer_, path_);
    buffer_.clear();
  }

 private:
  TemporaryFile& file_;
  const std::string& path_;
  std::string buffer_;
};

void WriteFileWith(const std::string& path,
                   const std::function<void(TemporaryFile&)>& write_contents) {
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
  write_contents(temporary);
  temporary.Finish(path);
  temporary.RenameOver(target.path, path);
  SyncFolder(folder);
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::string& contents) {
  WriteFileWith(path, [&](TemporaryFile& file) { file.Write(contents, path); });
}

void WriteFileAtomically(const std::string& path,
                         const std::function<void(const TextSink&)>& produce) {
  WriteFileWith(path, [&](TemporaryFile& file) {
    BufferedWriter writer(file, path);
    produce([&writer](std::string_view piece) { writer.Take(piece); });
    writer.Flush();
  });
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

std::string ReadWholeFile(const std::string& path, std::size_t limit,
                          const std::function<bool(std::string_view)>& keep_reading) {
  const char* const cannot_read = "Não foi possível ler o arquivo";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("Não foi possível abrir o arquivo", path, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // read() of a folder fails with EISDIR too, but not on every file system.
  struct stat status {};
  const bool known = ::fstat(fd, &status) == 0;
  if (known && S_ISDIR(status.st_mode)) Fail(cannot_read, path, EISDIR);

  constexpr std::size_t kPiece = std::size_t{1} << 16;
  std::string text;
  // A plain file's size is known: one allocation instead of doublings.
  if (known && S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) <= limit)
    text.reserve(static_cast<std::size_t>(status.st_size) + kPiece);
  for (;;) {
    const std::size_t size = text.size();
    if (size > limit)
      throw FileError("O arquivo '" + path + "' é grande demais: mais de " +
                      std::to_string(limit >> 20) + " MiB");
    text.resize(size + kPiece);
    const ssize_t got = ::read(fd, text.data() + size, kPiece);
    if (got < 0) {
      text.resize(size);
      if (errno == EINTR) continue;
      Fail(cannot_read, path, errno);
    }
    text.resize(size + static_cast<std::size_t>(got));
    if (got == 0 || (keep_reading && !keep_reading(text))) return text;
  }
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace flexiscan
