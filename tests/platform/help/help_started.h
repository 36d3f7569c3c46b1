// The programs a help recorder saw started, their arguments joined by blanks, for tests to
// look for a topic or a file in.
#pragma once
#include <string>

#include "platform/help/help.h"

inline std::string HelpStartedArgs(const HelpRecorder& help) {
  std::string args;
  for (const auto& start : help.starts)
    for (const std::string& a : start) args += a + " ";
  return args;
}
