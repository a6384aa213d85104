// Saving whole files: hostile folders, links, special files, permissions and rival saves.
#include "io/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support.h"

namespace flexiscan {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

// The text has no leading zero, so 0640 gives "640". Expected values written by hand in the tests
// have to use that form.
std::string Octal(unsigned mode) {
  std::ostringstream text;
  text << std::oct << mode;
  return text.str();
}

// lstat reports a link's own mode, not its target's. The mask 07777 drops the file type but keeps
// the set-ID and sticky bits. If lstat fails the test is marked as failed, and the zeroed status
// gives "0".
std::string Mode(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return Octal(status.st_mode & 07777);
}

// An empty folder of this test's own; `index` tells the cases of a table apart.
std::string FreshFolder(int index = 0) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The name depends just on the test and the index, so a second call with the same index wipes
  // the first folder. A test that needs two folders at once must pass two indices.
  const std::string folder =
      ::testing::TempDir() + "text_file_" + test->name() + "_" + std::to_string(index);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Every entry under `folder` (links not followed) with its kind, mode and contents or link
// text: two equal snapshots mean nothing was changed, added or left behind.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    struct stat status {};
    // An entry that disappears between the listing and the lstat is skipped instead of failing the
    // test.
    if (::lstat(path.c_str(), &status) != 0) continue;
    // An entry reads like "640 file 'new'". Tests that predict a result write such strings by
    // hand, so a change of format here has to be made there too.
    std::ostringstream text;
    text << std::oct << (status.st_mode & 07777) << ' ';
    // Contents are read for regular files alone, because opening a fifo for reading would wait for
    // a writer that does not exist.
    if (S_ISREG(status.st_mode))
      text << "file '" << ReadFile(path) << "'";
    else if (S_ISLNK(status.st_mode))
      text << "link -> " << fs::read_symlink(path).string();
    else if (S_ISDIR(status.st_mode))
      text << "folder";
    else if (S_ISFIFO(status.st_mode))
      text << "fifo";
    else
      text << "other";
    // Cutting the folder's own prefix leaves keys that start with a slash, such as "/project.txt".
    entries[path.substr(folder.size())] = text.str();
  }
  return entries;
}

std::string Refusal(const std::string& path, const char* what) {
  return "O arquivo '" + path + "' " + what;
}

// The system's text for the error is looked up at run time with strerror, so callers pass an errno
// value and not a message.
std::string Failure(const char* what, const std::string& path, int error) {
  return std::string(what) + " '" + path + "': " + std::strerror(error);
}

// The message WriteFileAtomically throws, or "" when it saved.
std::string SaveMessage(const std::string& path, const std::string& contents) {
  // An exception that is not a FileError passes through and fails the calling test.
  try {
    WriteFileAtomically(path, contents);
    return "";
  } catch (const FileError& error) {
    return error.what();
  }
}

TEST(TextFile, WritesNewAndExistingFilesAndLeavesOnlyThem) {
  // 127 letters of two bytes and one of a single byte make 254 + 1 = 255. A temporary name built
  // by adding anything to this whole name would be too long for the file system.
  std::string long_name;  // 255 bytes, the longest a name may be, cut mid-character at 200
  for (int i = 0; i < 127; ++i) long_name += "ç";
  long_name += "x";
  struct Case {
    std::string name;
    const char* previous;  // nullptr: no file yet
    std::string contents;
  };
  const Case cases[] = {
      {"new.txt", nullptr, "first line\nsecond line\n"},
      {"old.txt", "a much longer previous text\n", "short\n"},
      {"emptied.txt", "previous\n", ""},
      {"seção com espaço.txt", nullptr, "ação\n"},
      {long_name, "previous\n", "long name\n"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string folder = FreshFolder(static_cast<int>(i));
    const std::string path = folder + "/" + c.name;
    if (c.previous != nullptr) WriteFile(path, c.previous);
    EXPECT_EQ(SaveMessage(path, c.contents), "");
    EXPECT_EQ(ReadFile(path), c.contents);
    const std::map<std::string, std::string> entries = Snapshot(folder);
    // The count and the key work together: one entry, under the target's name, means that no
    // temporary file remained.
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.count("/" + c.name), 1u);
  }
}

TEST(TextFile, NamesPlantedBesideTheTargetNeverRedirectTheSave) {
  const std::string victims = FreshFolder(1);
  WriteFile(victims + "/victim.txt", "victim");
  const std::string folder = FreshFolder(2);
  const std::string path = folder + "/project.txt";
  // The names a save might plausibly use for its temporary file.
  for (const char* name : {"project.txt.tmp~", ".project.txt.tmp~", "project.txt~",
                           "project.txt.tmp", ".project.txt.swp", ".project.txt.XXXXXX"})
    fs::create_symlink(victims + "/victim.txt", folder + "/" + name);
  // This link dangles. A save that opened it for creation would make a new file among the victims,
  // which the second snapshot comparison would show.
  fs::create_symlink(victims + "/created-by-save.txt", folder + "/.project.txt.000000");
  // Folders cannot be opened for writing or replaced by a file, so these two would make a save
  // fail if it insisted on one of their names.
  fs::create_directory(folder + "/.project.txt.aaaaaa");
  fs::create_directory(folder + "/project.txt.tmp~~");
  const std::map<std::string, std::string> victims_before = Snapshot(victims);
  // The snapshot is taken before the first save and then gains just the target's entry, so each
  // planted link and folder must still be there, unchanged, after both saves.
  std::map<std::string, std::string> expected = Snapshot(folder);

  // The first round creates the target and the second replaces it, so both paths meet the planted
  // names.
  for (const char* contents : {"new project\n", "saved again\n"}) {
    SCOPED_TRACE(contents);
    EXPECT_EQ(SaveMessage(path, contents), "");
    expected["/project.txt"] = "644 file '" + std::string(contents) + "'";
    ::chmod(path.c_str(), 0644);  // the new file's mode is the umask's business, tested below
    EXPECT_EQ(Snapshot(folder), expected);
    EXPECT_EQ(Snapshot(victims), victims_before);
  }
}

TEST(TextFile, SavesThroughSymbolicLinksToTheFileTheyNameAndKeepsTheLinks) {
  struct Case {
    const char* description;
    std::vector<std::pair<const char*, const char*>> links;  // name, text; '@' = the folder
    const char* saved;                                       // the link saved through
    const char* written;                                     // the file that must change
  };
  const Case cases[] = {
      {"relative", {{"link.txt", "real.txt"}}, "link.txt", "real.txt"},
      {"absolute", {{"link.txt", "@/real.txt"}}, "link.txt", "real.txt"},
      {"chain",
       {{"a.txt", "b.txt"}, {"b.txt", "sub/c.txt"}, {"sub/c.txt", "../real.txt"}},
       "a.txt",
       "real.txt"},
      {"from a subfolder", {{"sub/link.txt", "../real.txt"}}, "sub/link.txt", "real.txt"},
      {"dangling", {{"link.txt", "sub/created.txt"}}, "link.txt", "sub/created.txt"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.description);
    const std::string folder = FreshFolder(static_cast<int>(i));
    // Each case gets this subfolder, used or not, because some links live in it or point into it.
    fs::create_directory(folder + "/sub");
    WriteFile(folder + "/real.txt", "old");
    ::chmod((folder + "/real.txt").c_str(), 0640);
    for (const auto& [name, text] : c.links) {
      std::string target = text;
      // "@/real.txt" becomes the folder's path followed by "/real.txt", an absolute link. Other
      // texts stay relative and resolve from the folder that holds the link, so "../real.txt"
      // inside sub names the real.txt above it.
      if (target.front() == '@') target = folder + target.substr(1);
      fs::create_symlink(target, folder + "/" + name);
    }
    // The links are already in this snapshot. A save that renamed its new file over a link would
    // turn "link -> real.txt" into a file entry, and the comparison would fail.
    std::map<std::string, std::string> expected = Snapshot(folder);

    const std::string written = folder + "/" + c.written;
    // This has to be asked before the save creates the file. The mode is set by hand just for a
    // file that was missing; for an existing one the 640 expected below must have been kept by the
    // save itself.
    const bool created = !fs::exists(written);
    EXPECT_EQ(SaveMessage(folder + "/" + c.saved, "new"), "");
    if (created) ::chmod(written.c_str(), 0640);  // a new file's mode is the umask's business
    expected["/" + std::string(c.written)] = "640 file 'new'";
    EXPECT_EQ(Snapshot(folder), expected);
  }
}

TEST(TextFile, AnExistingFileKeepsItsPermissionBits) {
  // Each mode has the owner's write bit, since a file without it is refused, as a later test
  // checks. The last two add set-group-ID and set-user-ID, which a plain copy of the nine
  // permission bits would lose.
  for (const unsigned mode : {0600u, 0640u, 0664u, 0700u, 0604u, 02664u, 04755u}) {
    SCOPED_TRACE(Octal(mode));
    const std::string folder = FreshFolder(static_cast<int>(mode));
    const std::string path = folder + "/kept.txt";
    WriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    EXPECT_EQ(SaveMessage(path, "new"), "");
    EXPECT_EQ(Mode(path), Octal(mode));
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(Snapshot(folder).size(), 1u);
  }
}

TEST(TextFile, AnExistingFileKeepsItsOwnerAndGroupWhenAllowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
  const std::string path = FreshFolder() + "/owned.txt";
  WriteFile(path, "old");
  constexpr uid_t kOther = 65534;  // any id other than root's
  ASSERT_EQ(::chown(path.c_str(), kOther, kOther), 0);
  ASSERT_EQ(::chmod(path.c_str(), 02640), 0);  // chown clears set-group-ID: order matters
  EXPECT_EQ(SaveMessage(path, "new"), "");
  // A save that replaces the file with one made by root would leave root as owner unless it hands
  // the new file over. The ids and the set-group-ID bit are therefore checked together.
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, kOther);
  EXPECT_EQ(status.st_gid, kOther);
  EXPECT_EQ(Octal(status.st_mode & 07777), "2640");
}

// Restores the process's umask however the test ends.
class UmaskGuard {
 public:
  // umask can be read just by setting it: the call installs the new mask and returns the old one,
  // which is kept for the destructor. The mask belongs to the whole process, so a leaked one would
  // alter later tests.
  explicit UmaskGuard(mode_t mask) : previous_(::umask(mask)) {}
  ~UmaskGuard() { ::umask(previous_); }
  // A copy would restore the mask a second time, perhaps after someone else had changed it.
  UmaskGuard(const UmaskGuard&) = delete;
  UmaskGuard& operator=(const UmaskGuard&) = delete;

 private:
  mode_t previous_;
};

TEST(TextFile, ANewFileGetsTheUsualModeLessTheUmask) {
  for (const mode_t mask : {022u, 077u, 002u, 027u, 0u}) {
    SCOPED_TRACE(Octal(mask));
    const std::string path = FreshFolder(static_cast<int>(mask)) + "/new.txt";
    {
      // The guard covers the save alone. The folder is made before it, under the ordinary mask, so
      // that a strict mask affects just the new file. With mask 027 the expected mode is 0666 less
      // 027, that is 0640.
      const UmaskGuard guard(mask);
      EXPECT_EQ(SaveMessage(path, "new"), "");
    }
    EXPECT_EQ(Mode(path), Octal(0666u & ~mask));
  }
}

TEST(TextFile, RefusesTargetsThatAreReadOnlyOrNotRegularFilesAndChangesNothing) {
  // Makers return functions that build the target at a given path, so the table can hold them and
  // the loop can run each one in its own folder.
  const auto file = [](unsigned mode) {
    return [mode](const std::string& path) {
      WriteFile(path, "kept");
      ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    };
  };
  const auto fifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); };
  // The file inside gives the snapshot something to lose if a save emptied or replaced the folder.
  const auto folder = [](const std::string& path) {
    fs::create_directory(path);
    WriteFile(path + "/inside.txt", "kept");
  };
  // Wraps another maker: the real object goes to "target.real" and "target" becomes a relative
  // link to it. The refusal must then look through the link.
  const auto link_to = [](std::function<void(const std::string&)> make) {
    return [make](const std::string& path) {
      make(path + ".real");
      fs::create_symlink(fs::path(path).filename().string() + ".real", path);
    };
  };
  struct Case {
    const char* description;
    std::function<void(const std::string&)> make;
    const char* refusal;
  };
  const char* const kReadOnly = "é somente leitura";
  const char* const kNotRegular = "não é um arquivo comum";
  const Case cases[] = {
      {"0444", file(0444), kReadOnly},
      {"0400", file(0400), kReadOnly},
      {"0466, no write bit for the owner", file(0466), kReadOnly},
      {"fifo", fifo, kNotRegular},
      {"folder", folder, kNotRegular},
      {"link to a read-only file", link_to(file(0444)), kReadOnly},
      {"link to a fifo", link_to(fifo), kNotRegular},
      {"link to a folder", link_to(folder), kNotRegular},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.description);
    const std::string dir = FreshFolder(static_cast<int>(i));
    const std::string path = dir + "/target";
    c.make(path);
    const std::map<std::string, std::string> before = Snapshot(dir);
    // The message names the path the caller gave, so for a link it is the link's path and not the
    // ".real" one. The same refusal is expected when root runs the tests, though permission bits
    // do not stop root from writing.
    EXPECT_EQ(SaveMessage(path, "new"), Refusal(path, c.refusal));
    EXPECT_EQ(Snapshot(dir), before);
  }
}

TEST(TextFile, RefusesADeviceAndLeavesItAlone) {
  // Root may write /dev/full and rename over it, so a faulty save would replace the machine's
  // own device: root gets a node with its numbers in the test's folder instead. Others cannot
  // write /dev, so /dev/full itself is safe to try.
  const dev_t full = makedev(1, 7);
  std::string device = "/dev/full";
  if (::geteuid() == 0) {
    device = FreshFolder() + "/full";
    // Even root may be denied device nodes, for instance in a container, and then there is nothing
    // to test.
    if (::mknod(device.c_str(), S_IFCHR | 0666, full) != 0)
      GTEST_SKIP() << "no device nodes here: " << std::strerror(errno);
  }
  struct stat status {};
  if (::lstat(device.c_str(), &status) != 0) GTEST_SKIP() << "no " << device;
  const std::string folder = fs::path(device).parent_path().string();
  const std::map<std::string, std::string> before = Snapshot(folder);
  EXPECT_EQ(SaveMessage(device, "new"), Refusal(device, "não é um arquivo comum"));
  ASSERT_EQ(::lstat(device.c_str(), &status), 0);
  // A save that renamed a new file over the node would leave a regular file here. The device
  // numbers then show that it is still the same device.
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(status.st_rdev, full);
  // Other processes may change /dev at any moment, so the full comparison is made just for the
  // test's own folder.
  if (folder != "/dev") {
    EXPECT_EQ(Snapshot(folder), before);
  }
}

// Limits the size of any file this process writes, as a full disk would, for one scope.
class FileSizeLimit {
 public:
  // Ignoring SIGXFSZ makes a write beyond the limit fail with EFBIG. With the default action the
  // signal would end the whole test program.
  explicit FileSizeLimit(rlim_t bytes) : previous_signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    // Just the soft limit is lowered. The hard limit keeps its old value, so the destructor can
    // raise the soft one again without privileges.
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  // The limit is lifted before the signal's old action returns, the reverse of the constructor's
  // order, so the low limit is not in force while the signal could end the process.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previous_signal_)(int);
};

TEST(TextFile, AFailedSaveNamesTheFileKeepsItAndLeavesNoTemporaryFile) {
  const char* const kCreate = "Não foi possível criar o arquivo";
  const char* const kWrite = "Não foi possível gravar o arquivo";
  // 65536 bytes against a limit of 4096 in the disk-full cases: the first 4096 fit, and the rest
  // cannot be written.
  const std::string big(1 << 16, 'x');
  struct Case {
    const char* description;
    std::function<void(const std::string& folder)> make;
    const char* target;  // inside the folder
    const char* what;
    int error;
    rlim_t size_limit;  // 0: none
  };
  const Case cases[] = {
      {"missing folder", [](const std::string&) {}, "no-such-folder/x.txt", kCreate, ENOENT, 0},
      {"dangling link into a missing folder",
       [](const std::string& f) { fs::create_symlink("no-such-folder/x.txt", f + "/link"); },
       "link", kCreate, ENOENT, 0},
      {"links in a loop",
       [](const std::string& f) {
         // Each link names the other, so following them has no end and the system gives up with
         // ELOOP.
         fs::create_symlink("b", f + "/a");
         fs::create_symlink("a", f + "/b");
       },
       "a", kWrite, ELOOP, 0},
      // Part of the data fits (a short write), then the disk is "full".
      {"existing file, disk full", [](const std::string& f) { WriteFile(f + "/x.txt", "kept"); },
       "x.txt", kWrite, EFBIG, 1 << 12},
      {"new file, disk full", [](const std::string&) {}, "x.txt", kWrite, EFBIG, 1 << 12},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.description);
    const std::string folder = FreshFolder(static_cast<int>(i));
    c.make(folder);
    const std::string path = folder + "/" + c.target;
    const std::map<std::string, std::string> before = Snapshot(folder);
    std::string message;
    if (c.size_limit > 0) {
      // The limit holds for the whole process, so its scope ends right after the save, before the
      // test goes on to its checks and its output.
      const FileSizeLimit limit(c.size_limit);
      message = SaveMessage(path, big);
    } else {
      message = SaveMessage(path, big);
    }
    EXPECT_EQ(message, Failure(c.what, path, c.error));
    EXPECT_EQ(Snapshot(folder), before);
  }
}

// Two saves of the same file racing each other, and a reader: every save succeeds, and every
// reading, like the final file, is one of the two texts whole.
TEST(TextFile, RivalSavesOfOneFileNeverMixAndLeaveNothingBehind) {
  const std::string folder = FreshFolder();
  const std::string path = folder + "/shared.txt";
  std::string first, second;  // different lengths and lines, so that any mix shows
  for (int i = 0; i < 4000; ++i) first += "first " + std::to_string(i) + "\n";
  for (int i = 0; i < 3000; ++i) second += "the second text, line " + std::to_string(i) + "\n";
  // The file exists before the threads start, so the reader's first look already finds one of the
  // two texts.
  WriteFile(path, first);
  constexpr int kSaves = 40;
  // `saving` counts the threads still at work. Each takes one off when its loop ends, and the
  // reader stops at zero, so reading goes on for as long as either can write.
  std::atomic<int> failures = 0, torn_reads = 0, saving = 2;
  const auto save = [&](const std::string& contents) {
    for (int i = 0; i < kSaves; ++i)
      if (!SaveMessage(path, contents).empty()) ++failures;
    --saving;
  };
  // std::thread copies its arguments unless told otherwise, so cref hands over references. Both
  // strings outlive the threads, which are joined below.
  std::thread one(save, std::cref(first)), two(save, std::cref(second));
  int reads = 0;
  while (saving > 0) {
    // Each pass opens the file anew. A save that truncated the target and wrote in place would let
    // this read catch an empty or partial text, which counts as torn.
    const std::string text = ReadFile(path);
    if (text != first && text != second) ++torn_reads;
    ++reads;
  }
  one.join();
  two.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn_reads, 0) << "of " << reads << " reads";
  const std::string last = ReadFile(path);
  EXPECT_TRUE(last == first || last == second);
  EXPECT_EQ(Snapshot(folder).size(), 1u);
}

TEST(TextFile, AStreamedTextIsWrittenWholeOrNotAtAll) {
  const std::string folder = FreshFolder();
  const std::string path = folder + "/streamed.txt";
  std::string expected;
  WriteFileAtomically(path, [&](const TextSink& sink) {
    // Pieces smaller and larger than the writer's buffer, in order.
    for (int i = 0; i < 3000; ++i) {
      const std::string piece = "line " + std::to_string(i) + "\n";
      sink(piece);
      expected += piece;
    }
    // 1 MiB and 7 bytes, so the piece does not end on a round buffer boundary and its tail must
    // still come before "end".
    const std::string large((std::size_t{1} << 20) + 7, 'L');
    sink(large);
    expected += large;
    sink("end\n");
    expected += "end\n";
  });
  EXPECT_EQ(ReadFile(path), expected);

  // A producer that fails half-way leaves the previous file and nothing beside it.
  const std::map<std::string, std::string> before = Snapshot(folder);
  EXPECT_THROW(WriteFileAtomically(path,
                                   [](const TextSink& sink) {
                                     // The producer has handed over 2 MiB when it throws. Its own
                                     // exception must reach the caller as it is, not turned into a
                                     // FileError.
                                     sink(std::string(1 << 21, 'x'));
                                     throw std::bad_alloc();
                                   }),
               std::bad_alloc);
  EXPECT_EQ(Snapshot(folder), before);
}

// Runs `child` in a forked process and returns its raw wait status.
int InChild(const std::function<int()>& child, const std::function<void(pid_t)>& parent = {}) {
  const pid_t pid = ::fork();
  // _exit ends the child without running exit handlers or flushing buffers copied from the parent,
  // which could otherwise print the test output twice.
  if (pid == 0) ::_exit(child());
  // The parent's part runs while the child is alive, before the wait that collects it, so it can
  // talk to the child or signal it.
  if (parent) parent(pid);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// A signal that ends the program during a save removes the temporary file, and the program
// still ends by that signal.
TEST(TextFile, ASignalDuringASaveRemovesTheTemporaryFile) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string folder = FreshFolder(signal);
    const std::string path = folder + "/big.obj";
    WriteFile(path, "previous\n");
    // The pipe tells the parent when to strike: the child sends one byte once the first 3 MiB are
    // handed over, and the signal is sent after that byte arrives, so it lands in the middle of
    // the save.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const int status = InChild(
        [&] {
          ::close(ready[0]);
          WriteFileAtomically(path, [&](const TextSink& sink) {
            sink(std::string(3 << 20, 'v'));  // some of it on disk already
            static_cast<void>(::write(ready[1], "x", 1));
            // The producer does not return, so the save cannot complete and put the new text in
            // place before the signal comes.
            for (;;) {
              sink(std::string(1 << 16, 'v'));
              ::usleep(1000);
            }
          });
          return 0;
        },
        [&](pid_t child) {
          ::close(ready[1]);
          char byte;
          // The parent has closed its own write end, so if the child dies early this read returns
          // 0 and the assertion fails, where otherwise it would wait forever.
          ASSERT_EQ(::read(ready[0], &byte, 1), 1);
          ::close(ready[0]);
          ::kill(child, signal);
        });
    // A handler that cleaned up and then called exit would give a normal exit status and fail
    // here. The process must die by the signal so that its parent sees the true cause.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    const std::map<std::string, std::string> entries = Snapshot(folder);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(ReadFile(path), "previous\n");
  }
}

// With the default SIGXFSZ, a file-size limit would end the program without a word: the save
// ignores the signal, fails with its message and leaves nothing behind.
TEST(TextFile, AFileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
  const std::string folder = FreshFolder();
  const std::string path = folder + "/limited.txt";
  // The limit and the signal's action are changed in a child process, so nothing has to be
  // restored here. Its exit code tells the outcomes apart: 0 for the right message, 10 when the
  // limit could not be set, 11 for a wrong message, 12 when the save reported no error.
  const int status = InChild([&] {
    // An ignored signal stays ignored across fork, so the default is set explicitly in case the
    // test program was started with SIGXFSZ ignored.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1 << 12;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    try {
      WriteFileAtomically(path, std::string(1 << 16, 'x'));
    } catch (const FileError& error) {
      return error.what() == Failure("Não foi possível gravar o arquivo", path, EFBIG) ? 0 : 11;
    }
    return 12;
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The target did not exist before, so the failed save must leave neither it nor a temporary
  // file.
  EXPECT_TRUE(Snapshot(folder).empty());
}

TEST(ReadWholeFile, ReadsPlainFilesAndPipesOnceAndStopsWhenAsked) {
  const std::string folder = FreshFolder();
  const std::string text = std::string(200000, 'a') + "\nend";
  WriteFile(folder + "/plain.txt", text);
  EXPECT_EQ(ReadWholeFile(folder + "/plain.txt", 1 << 20), text);

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // 200004 bytes are more than a pipe holds by default, so the write blocks until someone reads.
  // Without a second thread the test would wait on itself. Closing the write end is what gives the
  // reader its end of file.
  std::thread writer([&] {
    static_cast<void>(::write(ends[1], text.data(), text.size()));
    ::close(ends[1]);
  });
  EXPECT_EQ(ReadWholeFile("/dev/fd/" + std::to_string(ends[0]), 1 << 20), text);
  writer.join();
  ::close(ends[0]);

  // Stopped after the first piece: far less than the whole file.
  const std::string start =
      ReadWholeFile(folder + "/plain.txt", 1 << 20, [](std::string_view) { return false; });
  // The callback answers false at its first call. What was read so far is still returned, and it
  // must be a true beginning of the file.
  EXPECT_LT(start.size(), text.size());
  EXPECT_EQ(start, text.substr(0, start.size()));
}

TEST(ReadWholeFile, RefusesFoldersMissingAndOversizedFiles) {
  const std::string folder = FreshFolder();
  // One byte over the limit of 1 MiB passed below, the smallest size that must be refused.
  WriteFile(folder + "/big.txt", std::string((1 << 20) + 1, 'b'));
  // A folder can be opened for reading and fails at the first read with EISDIR, hence the message
  // about reading. A missing file fails earlier, at the opening, and has the other message.
  const struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {folder, Failure("Não foi possível ler o arquivo", folder, EISDIR)},
      {folder + "/missing.txt",
       Failure("Não foi possível abrir o arquivo", folder + "/missing.txt", ENOENT)},
      {folder + "/big.txt", "O arquivo '" + folder + "/big.txt' é grande demais: mais de 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ReadWholeFile(c.path, 1 << 20);
      // Reached just when no exception came, so a read that wrongly succeeds fails the test.
      ADD_FAILURE() << "read";
    } catch (const FileError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace flexiscan
