/*
 * Keeps one process-wide record of the configured device profile and answers questions about it.
 * CmsStateLoad stores the path and the enabled flag, then derives four feature flags from the
 * table groups. Group states and the two header flags are read from the file on first request,
 * under CmsLock, and then kept until CmsStateForget marks them unread. Plain getters such as
 * CmsDisplayEnabled return what the last load derived, without taking the lock. After a change of
 * profile CmsStateForget has to run before CmsStateLoad, since the load uses group states that are
 * already known.
 */
#include "color/cms_state.h"

#include <cstring>

#include "color/cms_engine.h"
#include "color/cms_folders.h"
#include "color/cms_profile_file.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"
#include "platform/base/wsprintf.h"

namespace {

constexpr int INTENT_DEFAULTS[4] = {1, 1, 2, 3};

struct State {
  bool running = false;
  bool enabled = false;
  char devicePath[MAX_PATH] = "";  // the configured file as the last load found it
  // Untested (1) until CmsCheckProfiles runs, then 2 or the value from the header; just 3 counts
  // as missing.
  int groups[4] = {CMS_GROUP_UNTESTED, CMS_GROUP_UNTESTED, CMS_GROUP_UNTESTED,
                   CMS_GROUP_UNTESTED};
  // In this flag and the next, -1 means not read since the last reset.
  int compositeIsCmyk = -1;
  int simulateThroughCmyk = -1;
  bool cmykToRgbEnabled = false;
  bool displayEnabled = false;
  bool compositeEnabled = false;
  bool simulationEnabled = false;
  // The mode in force, which may differ from settingsForcedMode, the value last read from the
  // settings, until CmsPopForcedMode copies that one back.
  int forcedMode = 0;
  int settingsForcedMode = 0;
  int intents[4] = {INTENT_DEFAULTS[0], INTENT_DEFAULTS[1], INTENT_DEFAULTS[2],
                    INTENT_DEFAULTS[3]};
};
State g_state;

// The settings section, copied since the key names are loaded after it.
const char* Section(char* buffer) {
  lstrcpynA(buffer, ResLoadString(CMS_STR_SETTINGS_SECTION), RES_STRING_MAX);
  return buffer;
}

int ReadSetting(UINT key, int def) {
  char section[RES_STRING_MAX];
  return IniGetInt(Section(section), ResLoadString(key), def);
}

// Reads the header of the configured file; false when it does not open or read.
bool ReadHeader(CmsProfileHeader* header) {
  HMMIO handle;
  if (!CmsOpenDeviceProfile(&handle)) return false;
  const bool read = CmsProfileReadHeader(handle, header) == CMS_FILE_OK;
  CmsProfileClose(handle);
  return read;
}

// CmsCheckProfiles takes CmsLock again while it is held here, so the lock must stay one that the
// same thread can enter twice.
bool GroupPresent(int group) {
  CmsLock();
  if (g_state.groups[group] == CMS_GROUP_UNTESTED) CmsCheckProfiles();
  const bool present = g_state.groups[group] != CMS_GROUP_MISSING;
  CmsUnlock();
  return present;
}

// Two names joined by a blank, or the first alone when `alone` holds.
void Join(char* out, const char* first, const char* second, bool alone) {
  if (!out) return;
  if (alone) {
    lstrcpynA(out, first, CMS_INFO_BYTES);
  } else {
    wsprintfA(out, "%s %s", first, second);
  }
}

}  // namespace

int CmsProfilePath(char* buffer) {
  char folder[MAX_PATH];
  char name[MAX_PATH];
  if (!CmsColorFolder(folder, sizeof folder)) return 0;
  CmsProfileFileName(name);
  return InstMakePath(folder, name, buffer, MAX_PATH) != 0;
}

int CmsProfileFileName(char* buffer) {
  char section[RES_STRING_MAX];
  IniGetString(Section(section), ResLoadString(CMS_STR_PROFILE_KEY), "", buffer, MAX_PATH);
  return buffer[0] != 0;
}

// Works from the stored path alone, so it answers 0 before the first CmsStateLoad and after
// CmsStateStop. On failure the handle is closed and handed back as 0.
int CmsOpenDeviceProfile(HMMIO* handle) {
  *handle = 0;
  if (!g_state.devicePath[0]) return 0;
  int32_t readOnly;
  if (CmsProfileOpen(g_state.devicePath, handle, &readOnly) == CMS_FILE_OK) return 1;
  CmsProfileClose(*handle);
  *handle = 0;
  return 0;
}

int CmsProfileInfo(char* out1, char* out2, char* out3, char* out4) {
  for (char* out : {out1, out2, out3, out4}) {
    if (out) out[0] = 0;
  }
  CmsProfileHeader h;
  if (!ReadHeader(&h)) return 0;
  const char* none = ResLoadString(CMS_STR_NO_NAME);
  Join(out1, h.names[0], h.names[1], false);
  Join(out2, h.names[2], h.names[3], false);
  // The two optional pairs test different names: the third text drops its second name when that is
  // the placeholder, the fourth drops its second name when its first is the placeholder.
  Join(out3, h.names[4], h.names[5], std::strcmp(h.names[5], none) == 0);
  Join(out4, h.names[6], h.names[7], std::strcmp(h.names[6], none) == 0);
  return 1;
}

void CmsCheckProfiles() {
  CmsLock();
  // State 2 is neither untested nor missing, so with the module disabled or the header unreadable
  // every group counts as present. Callers that need a usable profile must test the enabled flag
  // too, as CmsStateLoad does.
  for (int& group : g_state.groups) group = 2;
  CmsProfileHeader h;
  if (g_state.enabled && ReadHeader(&h)) {
    for (int i = 0; i < 4; ++i) g_state.groups[i] = h.groups[i];
  }
  CmsUnlock();
}

bool CmsCorrectionAvailable() { return GroupPresent(CMS_GROUP_CORRECTION); }
bool CmsDisplayAvailable() { return GroupPresent(CMS_GROUP_DISPLAY); }
bool CmsCompositeAvailable() { return GroupPresent(CMS_GROUP_COMPOSITE); }
bool CmsPrinterTablesAvailable() { return GroupPresent(CMS_GROUP_PRINTER); }
bool CmsGroupAvailable(bool printer) {
  return GroupPresent(printer ? CMS_GROUP_PRINTER : CMS_GROUP_COMPOSITE);
}

bool CmsCompositeIsCmyk() {
  CmsLock();
  if (g_state.compositeIsCmyk == -1) {
    // Stored before the read, so that a header that cannot be read leaves 0 and is not tried again
    // until CmsStateForget.
    g_state.compositeIsCmyk = 0;
    CmsProfileHeader h;
    if (ReadHeader(&h)) g_state.compositeIsCmyk = h.compositeFlag;
  }
  const bool cmyk = g_state.compositeIsCmyk == 1;
  CmsUnlock();
  return cmyk;
}

bool CmsSimulateThroughCmyk() {
  CmsLock();
  if (g_state.simulateThroughCmyk == -1) {
    // The starting value 1 makes the answer false when the file does not open or its header does
    // not read; a stored flag of 0 gives true.
    g_state.simulateThroughCmyk = 1;
    HMMIO handle;
    if (CmsOpenDeviceProfile(&handle)) {
      CmsProfileHeader h;
      if (CmsProfileReadHeader(handle, &h) == CMS_FILE_OK) {
        g_state.simulateThroughCmyk = h.simulationFlag;
      }
      CmsProfileClose(handle);
    }
  }
  const bool through = g_state.simulateThroughCmyk == 0;
  CmsUnlock();
  return through;
}

int CmsModuleLevel() {
  if (!CmsModuleFilesPresent(1) || !CmsDisplayAvailable()) return 0;
  return CmsCompositeAvailable() || CmsPrinterTablesAvailable() ? 15 : 3;
}

bool CmsProfileEnabled() { return g_state.enabled; }

// The enabled flag is tested first, so the engine is not loaded for a module without a profile.
bool CmsEnabled() { return g_state.enabled && CmsLoadEngine(); }

bool CmsCmykToRgbEnabled() { return g_state.cmykToRgbEnabled; }
bool CmsDisplayEnabled() { return g_state.displayEnabled; }
bool CmsCompositeEnabled() { return g_state.compositeEnabled; }
bool CmsSimulationEnabled() { return g_state.simulationEnabled; }

int CmsGetForcedMode() { return g_state.forcedMode; }

int CmsSetForcedMode(int mode) {
  const int old = g_state.forcedMode;
  g_state.forcedMode = mode;
  return old;
}

// Leaves the mode in force alone; the new setting takes effect there through CmsPopForcedMode.
int CmsReadForcedMode() {
  g_state.settingsForcedMode = ReadSetting(CMS_STR_FORCED_MODE_KEY, 0);
  return g_state.settingsForcedMode;
}

void CmsPushForcedMode(int mode) {
  if (g_state.settingsForcedMode == 0) g_state.forcedMode = mode;
}

void CmsPopForcedMode() { g_state.forcedMode = g_state.settingsForcedMode; }

// The index counts from 1 and is not checked: 1 to 4 map to elements 0 to 3.
int CmsIntent(int index) { return g_state.intents[index - 1]; }

void CmsReadIntents() {
  for (int i = 0; i < 4; ++i) {
    // The four keys are consecutive string numbers: i = 2 reads key 14774 with default 2.
    g_state.intents[i] = ReadSetting(CMS_STR_INTENT_KEY + i, INTENT_DEFAULTS[i]);
  }
}

bool CmsModuleRunning() { return g_state.running; }
void CmsSetModuleRunning(bool running) { g_state.running = running; }

void CmsStateForget() {
  CmsLock();
  g_state.compositeIsCmyk = -1;
  g_state.simulateThroughCmyk = -1;
  for (int& group : g_state.groups) group = CMS_GROUP_UNTESTED;
  CmsUnlock();
}

// Clearing the path makes later opens answer 0. The forced modes, the intents and the running flag
// keep their values.
void CmsStateStop() {
  CmsStateForget();
  g_state.enabled = false;
  g_state.devicePath[0] = 0;
  g_state.cmykToRgbEnabled = g_state.displayEnabled = false;
  g_state.compositeEnabled = g_state.simulationEnabled = false;
}

void CmsStateLoad() {
  // A configured file that opens enables the module, whether its header reads or not; a path
  // that cannot be formed leaves the flag as it was.
  char path[MAX_PATH];
  char name[MAX_PATH];
  if (CmsProfilePath(path)) {
    // CmsProfilePath does not report an empty file name, so the name is tested separately; an
    // empty one stores an empty path, and the open below then answers 0.
    lstrcpynA(g_state.devicePath, CmsProfileFileName(name) ? path : "", MAX_PATH);
    HMMIO handle;
    // Must be set before the group tests below, because CmsCheckProfiles reads the header only
    // while the module is enabled.
    g_state.enabled = CmsOpenDeviceProfile(&handle) != 0;
    CmsProfileClose(handle);
  }
  const bool display = CmsDisplayAvailable();
  const bool composite = CmsCompositeAvailable();
  const bool printer = CmsPrinterTablesAvailable();
  // Each flag is combined with the enabled flag because the group tests answer true for a disabled
  // module.
  g_state.cmykToRgbEnabled = printer && g_state.enabled;
  g_state.simulationEnabled = display && (printer || composite) && g_state.enabled;
  g_state.displayEnabled = display && g_state.enabled;
  g_state.compositeEnabled = composite && g_state.enabled;
  CmsReadForcedMode();
  CmsReadIntents();
}
