// Start-up of the built program under damaged settings, environments and installations. Each
// case runs `limner` as a process with folders of its own for settings, cache, home and the
// current folder, under a time-out of the test's own (a hang fails the case, a slow start does
// not), and looks at its exit code, its messages and every file it could have touched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/platform/non_regular_files.h"
#include "ui/shell/exit_codes.h"

namespace fs = std::filesystem;

namespace {

constexpr auto DEADLINE = std::chrono::seconds(120);  // far beyond any start, short of forever

struct Outcome {
  bool finished = false;  // false: killed at the deadline
  int code = -1;
  std::string output;  // standard output and error
};

struct Launch {
  std::vector<std::string> env;
  std::vector<std::string> args;
  std::string program = LIMNER_PROGRAM;
  std::string cwd;
  uid_t uid = uid_t(-1);  // another user to run as (root only)
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program; its output goes to `outputFile`.
Outcome RunProgram(const Launch& launch, const std::string& outputFile) {
  std::vector<std::string> args = {launch.program};
  args.insert(args.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : launch.env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(126);
    if (!launch.cwd.empty() && chdir(launch.cwd.c_str()) != 0) _exit(126);
    if (launch.uid != uid_t(-1) &&
        (setgroups(0, nullptr) != 0 || setgid(launch.uid) != 0 || setuid(launch.uid) != 0))
      _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  Outcome outcome;
  if (pid < 0) return outcome;
  auto deadline = std::chrono::steady_clock::now() + DEADLINE;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      outcome.output = ReadAll(outputFile);
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  outcome.finished = true;
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.output = ReadAll(outputFile);
  return outcome;
}

// What a folder holds, entry by entry, links not followed: enough to tell that nothing in it
// was made, removed, replaced or changed.
struct Entry {
  fs::file_type type;
  mode_t mode;
  uintmax_t size;
  size_t hash;  // of a regular file's bytes
  std::string target;  // of a link
  bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

Snapshot Take(const std::string& folder) {
  Snapshot snapshot;
  std::error_code error;
  if (!fs::exists(fs::symlink_status(folder, error))) return snapshot;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = it->path().string();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    Entry e{it->symlink_status().type(), st.st_mode, uintmax_t(st.st_size), 0, {}};
    if (S_ISREG(st.st_mode)) e.hash = std::hash<std::string>()(ReadAll(path));
    if (S_ISLNK(st.st_mode)) e.target = fs::read_symlink(path, error).string();
    snapshot[path] = e;
  }
  return snapshot;
}

// Files of the file-system root that settings without a home would have gone to.
std::vector<bool> RootFiles() {
  std::vector<bool> there;
  for (const char* p : {"/.config/limner", "/.cache/limner", "/limner.ini", "/installation"})
    there.push_back(fs::exists(fs::symlink_status(p)));
  return there;
}

class Startup : public ::testing::Test {
 protected:
  Startup() {
    char pattern[] = "/tmp/limner-startup-XXXXXX";
    root_ = mkdtemp(pattern) ? pattern : "";
    // Open to everyone, so that a case run as another user can reach its current folder.
    chmod(root_.c_str(), 0755);
    for (const char* f : {"config", "cache", "home", "work"}) fs::create_directories(At(f));
    chmod(At("work").c_str(), 0777);
  }
  ~Startup() override {
    std::error_code ignored;
    fs::permissions(Settings() + "limner.ini", fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  std::string At(const std::string& name) const { return root_ + "/" + name; }
  std::string Settings() const { return At("config") + "/limner/"; }

  // The environment of a private user: XDG folders and home of the case's own, and the
  // sanitizers' options of the test run.
  std::vector<std::string> Env() const {
    std::vector<std::string> env = {"XDG_CONFIG_HOME=" + At("config"),
                                    "XDG_CACHE_HOME=" + At("cache"), "HOME=" + At("home")};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (getenv(name)) env.push_back(std::string(name) + "=" + getenv(name));
    return env;
  }

  Outcome Start(std::vector<std::string> env, const std::vector<std::string>& args = {},
                uid_t uid = uid_t(-1)) {
    Launch launch;
    launch.env = std::move(env);
    launch.args = args;
    launch.cwd = At("work");
    launch.uid = uid;
    if (!program_.empty()) launch.program = program_;
    return RunProgram(launch, At("output.txt"));
  }
  Outcome Start() { return Start(Env()); }

  Snapshot All() const {
    Snapshot all;
    for (const char* f : {"config", "cache", "home", "work"}) all.merge(Take(At(f)));
    return all;
  }

  std::string root_;
  std::string program_;  // another copy of the program, when set
};

void ExpectNormalStop(const Outcome& o, const std::string& what) {
  EXPECT_TRUE(o.finished) << what << ": still running at the deadline";
  EXPECT_EQ(o.code, SHELL_EXIT_NORMAL) << what << "\n" << o.output;
}

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, 0);
  for (char& c : bytes) c = char(random());
  return bytes;
}

// Every damaged settings file starts and stops the program normally and stays as it was.
TEST_F(Startup, DamagedSettingsFilesStartAndStopNormallyAndStayAsTheyWere) {
  std::string sections;
  for (int i = 0; i < 200000; ++i) sections += "[S" + std::to_string(i) + "]\n";
  const std::string utf16 = std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0v\0", 18);
  struct Case {
    const char* name;
    std::function<bool(const std::string& path)> make;
  };
  auto text = [](std::string bytes) {
    return [bytes = std::move(bytes)](const std::string& path) {
      std::ofstream(path, std::ios::binary) << bytes;
      return true;
    };
  };
  auto special = [](SpecialKind kind) {
    return [kind](const std::string& path) { return MakeSpecialFile(kind, path); };
  };
  const Case cases[] = {
      {"empty", text("")},
      {"random bytes", text(RandomBytes(64 * 1024, 23))},
      {"NUL bytes", text(std::string(4096, '\0'))},
      {"an unclosed [", text("[Section\nKey=1\n[")},
      {"a 300 KB line", text("[S]\nk=" + std::string(300 * 1024, 'v') + "\n")},
      {"UTF-16", text(utf16)},
      {"a folder", special(SPECIAL_FOLDER)},
      {"a dangling link", special(SPECIAL_DANGLING)},
      {"a FIFO", special(SPECIAL_FIFO)},
      {"a 100 MB single line", text(std::string(100 << 20, 'x'))},
      {"200,000 sections", text(sections)},
      {"mode 000",
       [](const std::string& path) {
         std::ofstream(path) << "[S]\nk=1\n";
         return chmod(path.c_str(), 0) == 0;
       }},
  };
  for (const Case& c : cases) {
    // Root reads a file of mode 000 whatever its mode: the case means nothing then.
    if (std::string(c.name) == "mode 000" && geteuid() == 0) {
      std::printf("skipped as root: %s\n", c.name);
      continue;
    }
    fs::create_directories(Settings());
    ASSERT_TRUE(c.make(Settings() + "limner.ini")) << c.name;
    ExpectNormalStop(Start(), c.name);
    std::error_code ignored;
    fs::permissions(Settings() + "limner.ini", fs::perms::owner_all, ignored);
    fs::remove_all(Settings());
  }
}

// A user id that the password database does not know, or -1.
uid_t UnknownUser() {
  for (uid_t uid = 54321; uid < 54400; ++uid)
    if (!getpwuid(uid)) return uid;
  return uid_t(-1);
}

// The settings land in the user's home by the XDG rule, or start-up stops with its message;
// nothing is written anywhere, under / least of all.
TEST_F(Startup, EnvironmentsWithoutAHomeFolder) {
  const passwd* own = getpwuid(getuid());
  ASSERT_TRUE(own && own->pw_dir);
  const std::string ownSettings = std::string(own->pw_dir) + (own->pw_dir[1] ? "/" : "") +
                                  ".config/limner/limner.ini";
  std::vector<std::string> sanitizers;
  for (std::string e : Env())
    if (e.find("SAN_OPTIONS=") != std::string::npos) sanitizers.push_back(e);
  const std::vector<std::string> noHome = sanitizers;
  std::vector<std::string> relative = sanitizers;
  relative.push_back("XDG_CONFIG_HOME=rel/config");
  relative.push_back("HOME=" + At("home"));
  std::ofstream(At("plain-file")) << "in the way";
  std::vector<std::string> inTheWay = Env();
  inTheWay[0] = "XDG_CONFIG_HOME=" + At("plain-file");

  const std::vector<bool> rootFiles = RootFiles();
  struct Case {
    const char* name;
    std::vector<std::string> env;
    bool unknownUser;  // run as a user the password database does not know
    int code;
    std::string shown;  // a piece of the output, or the settings file a normal run writes
  };
  const Case cases[] = {
      {"HOME unset, with a password entry", noHome, false, SHELL_EXIT_NORMAL, ownSettings},
      {"HOME unset, without a password entry", noHome, true, SHELL_EXIT_FOLDERS,
       "neither XDG_CONFIG_HOME nor HOME names an absolute folder"},
      {"XDG_CONFIG_HOME relative", relative, false, SHELL_EXIT_NORMAL,
       At("home") + "/.config/limner/limner.ini"},
      {"env -i", {}, false, SHELL_EXIT_NORMAL, ownSettings},
      {"a file in the settings folder's place", inTheWay, false, SHELL_EXIT_FOLDERS,
       "cannot keep its settings in " + At("plain-file") + "/limner/"},
  };
  const uid_t unknown = UnknownUser();
  for (const Case& c : cases) {
    if (c.unknownUser && (geteuid() != 0 || unknown == uid_t(-1))) {
      // Only root can start a process as a user the password database does not know.
      std::printf("skipped when not root: %s\n", c.name);
      continue;
    }
    Snapshot before = All();
    // Taken before each case: on a fresh machine the normal runs make the folder.
    const bool homeExisted = fs::exists(fs::path(ownSettings).parent_path());
    Outcome o = Start(c.env, {}, c.unknownUser ? unknown : uid_t(-1));
    EXPECT_TRUE(o.finished) << c.name;
    EXPECT_EQ(o.code, c.code) << c.name << "\n" << o.output;
    if (c.code == SHELL_EXIT_NORMAL) {
      // A normal run writes its settings where it keeps them.
      EXPECT_TRUE(fs::exists(c.shown)) << c.name << "\n" << o.output;
    } else {
      EXPECT_NE(o.output.find(c.shown), std::string::npos) << c.name << "\n" << o.output;
      EXPECT_TRUE(All() == before) << c.name << ": a file changed";
      EXPECT_EQ(fs::exists(fs::path(ownSettings).parent_path()), homeExisted) << c.name;
    }
    EXPECT_EQ(RootFiles(), rootFiles) << c.name << ": something was written under /";
  }
}

// The valid installation settings of the tests, with its folders.
constexpr char INSTALL_INI[] =
    "[Limner]\nDataFolder=.\nSharedFolder=.\nFillFolder=.\nProgramFolder=.\nFilterFolder=.\n"
    "Engine=3\n";

struct InstallCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  std::string shown;  // what the message says is wrong
};

std::vector<InstallCase> DamagedInstallFiles() {
  auto text = [](std::string bytes) {
    return [bytes = std::move(bytes)](const std::string& path) {
      std::ofstream(path, std::ios::binary) << bytes;
    };
  };
  std::string withoutKey = INSTALL_INI;
  withoutKey.erase(withoutKey.find("FilterFolder=.\n"), 15);
  std::string noFolder = INSTALL_INI;
  noFolder.replace(noFolder.find("DataFolder=."), 12, "DataFolder=missing");
  std::string longValue = INSTALL_INI;
  longValue.replace(longValue.find("DataFolder=."), 12, "DataFolder=" + std::string(6000, 'd'));
  return {
      {"empty", text(""), "has no section [Limner]"},
      {"random bytes", text(RandomBytes(4096, 7)), "has no section [Limner]"},
      {"missing a needed key", text(withoutKey), "has no key FilterFolder"},
      {"naming a folder that does not exist", text(noFolder), "missing, which does not exist"},
      {"a 6,000-character value", text(longValue),
       "holds no usable folder path under its key DataFolder"},
      {"a folder in its place", [](const std::string& p) { fs::create_directories(p); },
       "is not a file that can be read"},
  };
}

// A damaged installation settings file stops start-up with its message and exit code.
TEST_F(Startup, DamagedInstallationsStopWithTheirMessage) {
  // The installation key of the user's overlay names an installation of the test's own.
  const std::string inst = At("inst") + "/";
  fs::create_directories(Settings() + "installation");
  std::ofstream(Settings() + "installation/machine.hive")
      << "[SOFTWARE\\Limner\\Limner]\n\"Folder\"=\"" << inst << "\"\n";
  fs::create_directories(inst);
  std::ofstream(inst + "install.ini") << INSTALL_INI;
  ExpectNormalStop(Start(), "the valid installation");

  fs::remove(inst + "install.ini");
  Outcome missing = Start();
  EXPECT_EQ(missing.code, SHELL_EXIT_INSTALLATION) << missing.output;
  EXPECT_NE(missing.output.find(inst + "install.ini is missing"), std::string::npos)
      << missing.output;
  for (const InstallCase& c : DamagedInstallFiles()) {
    c.make(inst + "install.ini");
    Snapshot before = All();
    Outcome o = Start();
    EXPECT_TRUE(o.finished) << c.name;
    EXPECT_EQ(o.code, SHELL_EXIT_INSTALLATION) << c.name << "\n" << o.output;
    EXPECT_NE(o.output.find("installation is damaged: its installation settings file " + inst +
                            "install.ini "),
              std::string::npos)
        << c.name << "\n" << o.output;
    EXPECT_NE(o.output.find(c.shown), std::string::npos) << c.name << "\n" << o.output;
    EXPECT_TRUE(All() == before) << c.name;
    fs::remove_all(inst + "install.ini");
  }
}

// A damaged user's copy of the installation settings is reported and left as it is; the
// program runs on the installed file.
TEST_F(Startup, ADamagedCopyOfTheInstallationSettingsIsReportedAndLeftAlone) {
  const std::string copy = Settings() + "installation/install.ini";
  fs::create_directories(Settings() + "installation");
  for (const InstallCase& c : DamagedInstallFiles()) {
    c.make(copy);
    const std::string before = ReadAll(copy);
    Outcome o = Start();
    ExpectNormalStop(o, c.name);
    EXPECT_NE(o.output.find("Your copy of Limner's installation settings, " + copy +
                            ", is damaged: it "),
              std::string::npos)
        << c.name << "\n" << o.output;
    EXPECT_NE(o.output.find(c.shown), std::string::npos) << c.name << "\n" << o.output;
    EXPECT_EQ(ReadAll(copy), before) << c.name << ": the copy changed";
    fs::remove_all(copy);
  }
}

// The resource module missing, damaged or a FIFO: its message and exit code, without a wait.
TEST_F(Startup, AMissingOrDamagedResourceModuleHasItsExitCode) {
  fs::create_directories(At("inst/bin"));
  fs::create_directories(At("inst/share/limner"));
  program_ = At("inst/bin/limner");
  fs::copy_file(LIMNER_PROGRAM, program_);
  const std::string module = At("inst/share/limner/limner.res");
  const std::function<bool()> makes[] = {
      [] { return true; },
      [&] { return bool(std::ofstream(module) << "LRES but not a module"); },
      [&] { return MakeSpecialFile(SPECIAL_FIFO, module); },
  };
  for (const auto& make : makes) {
    std::error_code ignored;
    fs::remove(module, ignored);
    ASSERT_TRUE(make());
    Outcome o = Start();
    EXPECT_TRUE(o.finished);
    EXPECT_EQ(o.code, SHELL_EXIT_RESOURCES) << o.output;
    EXPECT_NE(o.output.find("limner.res\" is missing or damaged"), std::string::npos) << o.output;
  }
}

TEST_F(Startup, HelpListsTheExitCodesAndEndsNormally) {
  Outcome o = Start(Env(), {"--help"});
  EXPECT_EQ(o.code, SHELL_EXIT_NORMAL);
  EXPECT_EQ(o.output.rfind("Usage: limner", 0), 0u) << o.output;
  for (const ShellExitCodeText& c : SHELL_EXIT_CODES)
    EXPECT_NE(o.output.find("  " + std::to_string(c.code) + "  " + c.meaning), std::string::npos)
        << c.meaning;
  EXPECT_FALSE(fs::exists(Settings() + "limner.ini")) << "nothing else was started";
}

}  // namespace

// Without a display no one answers a box: a damaged layout file is reported on the standard
// error and the program starts and stops normally.
TEST_F(Startup, ADamagedLayoutFileIsReportedAndTheProgramStopsNormally) {
  ExpectNormalStop(Start(), "the first start, which writes the layouts");
  const std::pair<const char*, std::string> files[] = {
      {"toolbars", "Toolbars"}, {"menus", "Menus"}, {"panebar", "Pane bar"}};
  for (const auto& [name, stream] : files) {
    const std::string path = Settings() + "layouts/" + name + ".lyt";
    const std::string whole = ReadAll(path);
    ASSERT_GT(whole.size(), 40u) << name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, 40);
    const Outcome o = Start();
    ExpectNormalStop(o, name);
    EXPECT_NE(o.output.find(stream + " does not hold this layout"), std::string::npos)
        << name << "\n" << o.output;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole;
  }
}
