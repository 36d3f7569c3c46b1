/*
 * Starts programs with posix_spawnp and represents each by a waitable ProcessObject. The public
 * starters turn their input into a word list and pass it to Spawn, which also starts a detached
 * thread that sits in waitpid until the program ends. That thread then stores the exit code under
 * the lock shared by all waits and wakes the waiters. The handle and the thread each hold a
 * reference, so a handle may be closed early while the program runs on and is still reaped.
 */
#include "platform/kernel/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/base/lasterror.h"
#include "platform/base/paths.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waitable.h"

extern char** environ;

namespace {

struct ProcessObject : Waitable {
  pid_t pid = 0;
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  // Read by the waits with SyncLock held; `ended` is never set back, so the object stays
  // signalled.
  bool Signalled() override { return ended; }
};

// Waits for the program's end in the background and signals its object.
void Reap(ProcessObject* process) {
  int status = 0;
  while (waitpid(process->pid, &status, 0) < 0 && errno == EINTR) {
  }
  {
    // Waiters hold this lock from their check until they sleep, so the change cannot slip in
    // between and be missed.
    std::lock_guard<std::mutex> guard(SyncLock());
    process->ended = true;
    // An exit with 3 gives 3; an end by signal 9 gives 128 + 9 = 137.
    process->exitCode = WIFEXITED(status) ? (DWORD)WEXITSTATUS(status) : 128u + (DWORD)WTERMSIG(status);
  }
  SyncChanged();
  // Must come after the lock is dropped: releasing the last reference takes the same lock.
  WaitableRelease(process);
}

// Starts `application`, or without it the program that the first word names.
HANDLE Spawn(LPCSTR application, const std::vector<std::string>& words, LPCSTR folder) {
  std::string program = application ? PathToHost(application)
                        : words.empty() ? std::string()
                                        : PathToHost(words[0].c_str());
  if (words.empty() || program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  std::vector<char*> argv;
  // The pointers reach into `words`, which has to stay unchanged until the spawn returns.
  for (const auto& word : words) argv.push_back((char*)word.c_str());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string dir = folder ? PathToHost(folder) : std::string();
  // The folder changes in the new program only; this process keeps its own.
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (error) {
    SetLastError(error == ENOENT ? ERROR_FILE_NOT_FOUND : error == ENOEXEC ? ERROR_BAD_EXE_FORMAT : LastErrorFromErrno(error));
    return 0;
  }
  ProcessObject* process = new ProcessObject;
  process->pid = pid;
  // Set before either holder exists, since a short-lived program could end at once. If no handle
  // can be made, WaitableAlloc drops one reference and the reaper still has the other.
  process->refs = 2;  // the handle's and the reaper's
  HANDLE handle = WaitableAlloc(HK_PROCESS, process);
  std::thread(Reap, process).detach();
  return handle;
}

}  // namespace

std::vector<std::string> ProcessSplitCommandLine(LPCSTR commandLine) {
  std::vector<std::string> words;
  if (!commandLine) return words;
  const char* p = commandLine;
  for (;;) {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) break;
    std::string word;
    bool quoted = false;
    while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
      if (*p == '\\') {
        int slashes = 0;
        while (*p == '\\') {
          slashes++;
          p++;
        }
        if (*p == '"') {
          word.append((size_t)slashes / 2, '\\');
          if (slashes % 2) {
            word += '"';
            p++;
          }
        } else {
          word.append((size_t)slashes, '\\');
        }
      } else if (*p == '"') {
        // Inside quotes a doubled quote is one literal quote and the group goes on: "a""b" gives
        // a"b.
        if (quoted && p[1] == '"') {
          word += '"';
          p += 2;
        } else {
          quoted = !quoted;
          p++;
        }
      } else {
        word += *p++;
      }
    }
    // Pushed even when empty, so that "" on the command line counts as a word.
    words.push_back(word);
  }
  return words;
}

HANDLE ProcessStart(const char* const* argv, LPCSTR folder) {
  std::vector<std::string> words;
  for (const char* const* a = argv; a && *a; a++) words.push_back(*a);
  return Spawn(nullptr, words, folder);
}

BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD, LPVOID, LPCSTR folder, LPSTARTUPINFOA, LPPROCESS_INFORMATION info) {
  std::vector<std::string> words = ProcessSplitCommandLine(commandLine);
  // The program still needs an argv[0], and Spawn refuses an empty word list.
  if (application && words.empty()) words.push_back(application);
  HANDLE process = Spawn(application, words, folder);
  if (!process) return FALSE;
  if (info) {
    ProcessObject* object = (ProcessObject*)HandleGet(process, HK_PROCESS);
    info->hProcess = process;
    info->hThread = 0;
    info->dwProcessId = object ? (DWORD)object->pid : 0;
    info->dwThreadId = 0;
  } else {
    // Nobody would receive the handle, so its reference is given up here; the program runs on.
    CloseHandle(process);
  }
  return TRUE;
}

UINT WinExec(LPCSTR commandLine, UINT) {
  std::vector<std::string> words = ProcessSplitCommandLine(commandLine);
  HANDLE process = Spawn(nullptr, words, nullptr);
  if (!process) return GetLastError() == ERROR_FILE_NOT_FOUND ? 2 : 11;
  CloseHandle(process);
  return 33;
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD code) {
  ProcessObject* process = (ProcessObject*)HandleGet(handle, HK_PROCESS);
  if (!process) return FALSE;
  // Reap writes the code under this lock; until then it reads STILL_ACTIVE.
  std::lock_guard<std::mutex> guard(SyncLock());
  *code = process->exitCode;
  return TRUE;
}

DWORD GetCurrentProcessId() { return (DWORD)getpid(); }
