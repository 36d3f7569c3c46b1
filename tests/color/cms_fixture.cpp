/*
 * Builds device profile files as RIFF bytes in memory and sets up the test installation that the
 * colour code runs against. Data goes from a HeaderSpec and four tables through HeaderBytes,
 * DeviceProfileBytes and RiffForm to one string, which UseDeviceProfile writes to disk and names
 * in the settings. The functions share state outside the process's memory: files under
 * InstallFixtureFolder, the settings and an environment variable. What one test sets therefore
 * stays until a null argument or a destructor undoes it.
 */
#include "tests/color/cms_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "color/cms_state.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"

namespace {

constexpr char DEVICE_PROFILE_NAME[] = "device.ldp";

void Put32(std::string* out, uint32_t v) {
  // Lowest byte first, as RIFF stores numbers: 364 (0x16C) becomes 6C 01 00 00.
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}

std::string Code(const std::string& id) { return (id + "    ").substr(0, 4); }

void SetProfileKey(const char* value) {
  char section[RES_STRING_MAX];
  // The section name is copied out first, so it holds whatever the second ResLoadString does to
  // the text the first one returned.
  lstrcpynA(section, ResLoadString(CMS_STR_SETTINGS_SECTION), sizeof section);
  IniSetString(section, ResLoadString(CMS_STR_PROFILE_KEY), value);
}

}  // namespace

std::string RiffForm(const std::string& type, const std::vector<RiffChunk>& chunks) {
  std::string body = Code(type);
  for (const RiffChunk& c : chunks) {
    body += Code(c.id);
    Put32(&body, static_cast<uint32_t>(c.data.size()));
    body += c.data;
    // The pad byte keeps chunks on even offsets. It is left out of the chunk's own size but
    // counted in the form's: 13 data bytes give a size field of 13 and take 8 + 13 + 1 = 22 bytes.
    if (c.data.size() & 1) body.push_back(0);
  }
  std::string file = "RIFF";
  Put32(&file, static_cast<uint32_t>(body.size()));
  return file + body;
}

std::string HeaderBytes(const HeaderSpec& spec) {
  // At least 364 bytes, so the fixed offsets below stay in bounds even for a shorter spec; the
  // resize at the end cuts to the length asked for.
  std::string h(std::max<size_t>(spec.bytes, 364), '\0');
  // Eight fields of 40 bytes from offset 4, the last ending at 324 where the flag starts. A name
  // of 40 or more characters fills its field with no terminating zero.
  for (int i = 0; i < 8; ++i) std::memcpy(&h[4 + 40 * i], spec.names[i].data(), std::min<size_t>(spec.names[i].size(), 40));
  std::string flag;
  Put32(&flag, static_cast<uint32_t>(spec.compositeFlag));
  h.replace(324, 4, flag);
  for (int i = 0; i < 4; ++i) h[328 + i] = static_cast<char>(spec.groups[i]);
  flag.clear();
  Put32(&flag, static_cast<uint32_t>(spec.simulationFlag));
  h.replace(336, 4, flag);
  h.resize(spec.bytes);
  return h;
}

std::string DeviceProfileBytes(const HeaderSpec& header, const std::string tables[4]) {
  return RiffForm("LDVP", {{"HEAD", HeaderBytes(header)},
                           {"DISP", tables[0]},
                           {"MONC", tables[1]},
                           {"COMP", tables[2]},
                           {"PRNT", tables[3]}});
}

std::string DeviceProfilePath() { return InstallFixtureFolder() + "color/" + DEVICE_PROFILE_NAME; }

void UseDeviceProfile(const std::string* bytes) {
  std::filesystem::create_directories(InstallFixtureFolder() + "color");
  if (!bytes) {
    std::filesystem::remove(DeviceProfilePath());
    SetProfileKey(nullptr);
    return;
  }
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // settings name it.
  std::ofstream(DeviceProfilePath(), std::ios::binary) << *bytes;
  SetProfileKey(DEVICE_PROFILE_NAME);
}

void UseEngine(const char* modulePath) {
  std::string settings = "; Installation settings of the tests.\n";
  if (modulePath) {
    // Parent folder and file stem together: build/fake/libx.so goes to "fake-libx".
    const std::string folder = std::filesystem::path(modulePath).parent_path().filename().string() +
                               "-" + std::filesystem::path(modulePath).stem().string();
    std::filesystem::create_directories(InstallFixtureFolder() + folder);
    std::filesystem::copy_file(modulePath, InstallFixtureFolder() + folder + "/liblimner_cms.so",
                               std::filesystem::copy_options::overwrite_existing);
    settings += "[Limner]\nProgramFolder=" + folder + "\n";
  }
  InstallFixtureWrite(INST_SETTINGS_FILE, &settings);
  InstForget();
}

void UseNamedProfiles() {
  const std::string folder = InstallFixtureFolder() + "color/";
  std::filesystem::create_directories(folder);
  for (const char* name : {"srgb.icc", "labd50.icc"}) {
    std::filesystem::copy_file(std::string(LIMNER_COLOR_PROFILES) + "/" + name, folder + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

EngineLog::EngineLog() : path_(InstallFixtureFolder() + "engine.log") {
  // The variable belongs to the whole process, so two EngineLog objects alive at once share one
  // log, and the first destroyed unsets it for both.
  setenv("LIMNER_CMS_LOG", path_.c_str(), 1);
  Clear();
}

EngineLog::~EngineLog() { unsetenv("LIMNER_CMS_LOG"); }

std::vector<std::string> EngineLog::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadWhole(path_));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void EngineLog::Clear() const { std::filesystem::remove(path_); }

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
