// Colour-management fixtures: device profile files built byte by byte, an engine module put
// into the installation's program folder (the logging one of the tests or the real one), the
// named profiles of the colour data folder, and the log the logging engine writes.
#pragma once
#include <string>
#include <vector>

#include "tests/color/install_fixture.h"

struct RiffChunk {
  std::string id;
  std::string data;
};

// A RIFF form of the given type; every size as the chunks hold them.
std::string RiffForm(const std::string& type, const std::vector<RiffChunk>& chunks);

struct HeaderSpec {
  std::string names[8];
  int compositeFlag = 0;
  unsigned char groups[4] = {2, 2, 2, 2};
  int simulationFlag = 1;
  size_t bytes = 364;
};
std::string HeaderBytes(const HeaderSpec& spec);

// A device profile file: the header, then the display, correction, composite and printer
// tables (chunks DISP, MONC, COMP, PRNT) with the given data.
std::string DeviceProfileBytes(const HeaderSpec& header, const std::string tables[4]);

// The configured device profile: written into the colour data folder under a name of its own
// and named by the settings (null bytes: none configured).
void UseDeviceProfile(const std::string* bytes);
std::string DeviceProfilePath();

// The engine module at modulePath becomes the program folder's engine (a folder of its own per
// module, so that a module once loaded is never mistaken for another); null: no engine.
void UseEngine(const char* modulePath);
// The named profiles of the build's colour data folder, copied into the test installation's.
void UseNamedProfiles();

// The logging engine's lines since the last Clear.
class EngineLog {
 public:
  EngineLog();
  ~EngineLog();
  std::vector<std::string> Lines() const;
  void Clear() const;

 private:
  std::string path_;
};

// Reads the whole file; an empty text when it is missing.
std::string ReadWhole(const std::string& path);
