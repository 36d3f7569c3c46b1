// Every print test runs in an installation of its own, made once for the binary: a temporary
// folder that the machine hive names as the installation, with a spot catalogue whose entries
// 1 to 6 are each one of the six inks in full, the user's settings in a temporary folder and the
// program's resource module. Message boxes can be caught and answered while a test runs.
#pragma once
#include <string>
#include <vector>

#include "foundation/report.h"
#include "tests/caught_boxes.h"
#include "platform/base/types.h"

// Sets a print setting for the scope of the object, and removes it again.
class ScopedSetting {
 public:
  ScopedSetting(UINT key, int value);
  ~ScopedSetting();
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  UINT key_;
};

// Writes a value of any section of the print settings file (null removes it).
void WritePrintSetting(const char* section, const char* key, const char* value);

// Quiet memory errors while a test runs the allocator out of room.
int QuietMemoryErrors(const struct MemErrorInfo*);
