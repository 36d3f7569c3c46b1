// Reads any bytes as a script text into a command history over a few method rows of every
// parameter type: reading may only succeed or refuse naming a line, never read past
// the text, leak or crash. What is read is written back and must read again into the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recording_driver.h"
#include "automation/script_header.h"
#include "automation/script_text.h"

namespace {

void Nothing(CAutomationServer&, AutoArgs&) {}
const AutoMethodRow kRows[] = {
    {9100, "Draw", VTS_I4 VTS_R8 VTS_BSTR VTS_BOOL, AUTO_ARGS_ALWAYS, Nothing},
    {9101, "Group", VTS_I2, AUTO_ARGS_ALWAYS, Nothing},
    {9102, "Mark", "", AUTO_ARGS_ALWAYS, Nothing},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (AutoRegisterMethods(kRows), true);
  (void)registered;
  CCommandHistory history(AutoMethodTypeInfo(), SCRIPT_NAME);
  const std::string text(reinterpret_cast<const char*>(data), size);
  ScriptTextError error;
  if (!ScriptReadText(&history, AutoMethodTypeInfo(), text, &history.GetList(), &error)) {
    if (error.line <= 0 || history.GetCount() != 0) std::abort();
    return 0;
  }
  std::string written;
  ScriptWriteText(&history, &written, nullptr);
  CCommandHistory again(AutoMethodTypeInfo(), SCRIPT_NAME);
  if (!ScriptReadText(&again, AutoMethodTypeInfo(), written, &again.GetList(), &error)) {
    std::fprintf(stderr, "%s\n%d %s\n", written.c_str(), error.line, error.what.GetString());
    std::abort();
  }
  std::string rewritten;
  ScriptWriteText(&again, &rewritten, nullptr);
  if (rewritten != written) std::abort();
  return 0;
}
