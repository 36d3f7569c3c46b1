// Starting programs: always from an argument vector, never through a shell. The command-line
// forms split their text into words by the platform's quoting rules (blanks separate words,
// double quotes group, backslashes escape only before a quote); nothing in the text is
// interpreted further. A process handle is signalled when the program ends.
#pragma once
#include <string>
#include <vector>

#include "platform/base/types.h"

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};
typedef STARTUPINFOA* LPSTARTUPINFOA;

// hThread is 0: a program's threads are not reachable.
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Starts argv[0] (searched on PATH when it has no '/') with `argv` (null-terminated) in
// `folder` (null: the current one). Returns the process handle, 0 on failure.
HANDLE ProcessStart(const char* const* argv, LPCSTR folder);

// `application` (optional) is the program, else the command line's first word. Creation
// flags, environment and start-up information are ignored.
BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processSecurity,
                    LPSECURITY_ATTRIBUTES threadSecurity, BOOL inheritHandles, DWORD flags,
                    LPVOID environment, LPCSTR folder, LPSTARTUPINFOA startup,
                    LPPROCESS_INFORMATION info);
// Above 31 on success, else 2 (not found) or 11 (not a program).
UINT WinExec(LPCSTR commandLine, UINT show);
// STILL_ACTIVE (platform/kernel/threads.h) while it runs.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD code);
DWORD GetCurrentProcessId();

// Splits a command line into words as CreateProcessA does.
std::vector<std::string> ProcessSplitCommandLine(LPCSTR commandLine);
