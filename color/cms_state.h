// The colour-management module's state: whether a device profile file is configured and
// opens, which of its table groups are present, its two header flags, the rendering intents,
// the forced mode and the settings behind them (private settings file, section 14430). The
// tests here read the device profile on demand; CmsStateLoad and CmsStateForget are the
// module's start and reset.
#pragma once
#include "platform/base/types.h"
#include "platform/mmio/mmio.h"

inline constexpr UINT CMS_STR_SETTINGS_SECTION = 14430;
inline constexpr UINT CMS_STR_PROFILE_KEY = 14625;
inline constexpr UINT CMS_STR_FORCED_MODE_KEY = 14630;
inline constexpr UINT CMS_STR_GAMUT_COLOR_KEY = 14631;
inline constexpr UINT CMS_STR_INTENT_KEY = 14772;  // 14772 to 14775: intents I1 to I4
inline constexpr UINT CMS_STR_NO_NAME = 14733;

// Table groups of the device profile and their states.
enum : int {
  CMS_GROUP_CORRECTION = 0,
  CMS_GROUP_DISPLAY = 1,
  CMS_GROUP_COMPOSITE = 2,
  CMS_GROUP_PRINTER = 3,
};
inline constexpr int CMS_GROUP_UNTESTED = 1;
inline constexpr int CMS_GROUP_MISSING = 3;

// Bytes of each text of CmsProfileInfo: two names and a blank.
inline constexpr int CMS_INFO_BYTES = 84;

// The colour data folder with a trailing separator, then the device profile's file name of
// the settings (MAX_PATH buffer); 1, or 0 when the folder cannot be had.
int CmsProfilePath(char* buffer);
// The file name alone (MAX_PATH buffer); 1 when it is not empty.
int CmsProfileFileName(char* buffer);
// Opens the device profile file that the last CmsStateLoad found configured (so that the
// settings are read on the thread that loads, never on the threads that convert); 1 with
// *handle open, for CmsProfileClose.
int CmsOpenDeviceProfile(HMMIO* handle);
// Empties every given buffer (CMS_INFO_BYTES each), then fills them from the header's names:
// names 1 and 2, names 3 and 4, name 5 (and 6 unless it is the text of string 14733), name 7
// (and 8 unless name 7 is that text). 1 when the header was read.
int CmsProfileInfo(char* out1, char* out2, char* out3, char* out4);

// Group tests: true unless the group's state is missing; an untested state reads the header
// first (CmsCheckProfiles).
void CmsCheckProfiles();
bool CmsCorrectionAvailable();
bool CmsDisplayAvailable();
bool CmsCompositeAvailable();
bool CmsPrinterTablesAvailable();
bool CmsGroupAvailable(bool printer);  // the printer group, else the composite one
// The header flags, read once after each reset: a CMYK composite printer (flag 1), and
// simulating the output through the printer's CMYK (flag 0; also without a readable header).
bool CmsCompositeIsCmyk();
bool CmsSimulateThroughCmyk();

// The correction flags the installed files allow: 0 without the engine library or the display
// group, 15 with the composite or printer group too, else 3.
int CmsModuleLevel();

// A device profile is configured and opened (the module's enabled flag).
bool CmsProfileEnabled();
// Enabled and the engine runs, starting it when it neither runs nor failed to.
bool CmsEnabled();
// What the profile load derived from the groups and the enabled flag.
bool CmsCmykToRgbEnabled();   // printer group
bool CmsDisplayEnabled();     // display group
bool CmsCompositeEnabled();   // composite group
bool CmsSimulationEnabled();  // display group and a printer or composite group

// Forced mode: 0 none, 1 always the first slot of a pair, 2 always the second.
int CmsGetForcedMode();
int CmsSetForcedMode(int mode);  // returns the old one
int CmsReadForcedMode();         // reads the setting and keeps it as the settings forced mode
void CmsPushForcedMode(int mode);  // only while the settings name no forced mode
void CmsPopForcedMode();           // back to the settings forced mode

// Rendering intent I1 to I4 (index 1 to 4), read by CmsReadIntents (defaults 1, 1, 2, 3).
int CmsIntent(int index);
void CmsReadIntents();

// Whether the module runs: from the first profile table to the last. Slots are built only
// while it does.
bool CmsModuleRunning();
void CmsSetModuleRunning(bool running);

// Forgets the header flags and every group state, as after a change of device profile.
void CmsStateForget();
// The stopped module: not enabled, nothing derived, nothing read.
void CmsStateStop();
// Reads the device profile's presence and derives the enabled flags from it; the settings
// forced mode and the intents are read again.
void CmsStateLoad();
