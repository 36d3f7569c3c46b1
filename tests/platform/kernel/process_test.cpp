/*
 * Starts real child programs such as touch and false, then checks the handles and exit codes that
 * come back and the files the children leave behind. Command-line splitting is tested apart from
 * that, on a table of lines and expected words. A child is waited for before its exit code is read
 * or its file looked for, since a successful start says nothing about its end.
 */
#include "platform/kernel/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/threads.h"
#include "tests/platform/kernel/temp_folder.h"

namespace {

TEST(Process, CommandLinesSplitIntoWords) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"  prog  a\tb ", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\x.exe\" \"two words\"", {"C:\\Program Files\\x.exe", "two words"}},
      {"a\\\\\\\"b c", {"a\\\"b", "c"}},        // 3 backslashes + quote: one backslash, a quote
      {"a\\\\\"b c\"", {"a\\b c"}},              // 2 backslashes + quote: one backslash, quoting
      {"a\\b \"q\"\"x\"", {"a\\b", "q\"x"}},     // backslashes alone stay; "" inside quotes
      {"x;rm -rf $HOME|y", {"x;rm", "-rf", "$HOME|y"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ProcessSplitCommandLine(c.line), c.words) << c.line;
}

TEST(Process, StartsProgramsWithoutAShell) {
  TempFolder dir;
  // Characters a shell would act on reach the program as they are.
  std::string target = dir.File("a b;c $x");
  // The quotes keep the spaces in the path within one word. The string is not const because
  // CreateProcessA takes a writable command line.
  std::string line = "touch \"" + target + "\"";
  PROCESS_INFORMATION info = {};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_GT(info.dwProcessId, 0u);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
  DWORD code = 99;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 0u);
  CloseHandle(info.hProcess);
  EXPECT_NE(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);

  // An argument vector, started in the folder given.
  const char* touch[] = {"touch", "made-here", nullptr};
  HANDLE process = ProcessStart(touch, dir.path.c_str());
  ASSERT_NE(process, 0u);
  EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
  CloseHandle(process);
  EXPECT_NE(GetFileAttributesA(dir.File("made-here").c_str()), INVALID_FILE_ATTRIBUTES);

  // `code` is still 0 from the first program, so the 1 read below must come from this one.
  const char* failing[] = {"false", nullptr};
  process = ProcessStart(failing, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
  GetExitCodeProcess(process, &code);
  EXPECT_EQ(code, 1u);
  CloseHandle(process);

  // WinExec answers a number up to 31 on failure, here 2 for a file not found, and a larger one on
  // success.
  EXPECT_EQ(WinExec("no-such-program-here x", 1), 2u);
  EXPECT_EQ(ProcessStart(nullptr, nullptr), 0u);
  EXPECT_GT(WinExec("true", 1), 31u);
}

}  // namespace
