// Print settings: integers in one section of the print settings file of the installation, keyed
// by string resources; the driver kinds; the measuring units the print dialogs allow; and the
// helpers that read and write print style files in the same format.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

// String ids: the sections and the missing-value marker.
inline constexpr UINT PRN_STR_SETTINGS_SECTION = 12493;
inline constexpr UINT PRN_STR_DRIVER_SECTION = 12520;
inline constexpr UINT PRN_STR_MISSING = 12689;

// Keys (string ids) of the print settings.
enum : UINT {
  PRN_SET_MARK_OPTIONS = 12494,
  PRN_SET_MARK_KIND = 12495,
  PRN_SET_PROLOG = 12496,
  PRN_SET_PREVIEW = 12497,
  PRN_SET_COLOR_8 = 12498,
  PRN_SET_POST_PASS = 12499,
  PRN_SET_DRIVER_1 = 12500,
  PRN_SET_FRAMING = 12501,
  PRN_SET_COLOR_3 = 12502,
  PRN_SET_COLOR_2 = 12503,
  PRN_SET_ALT_PROFILE = 12504,
  PRN_SET_DRIVER_0 = 12506,
  PRN_SET_UNIT = 12507,
  PRN_SET_PLACE_BY_RECT = 12508,
  PRN_SET_PRINTABLE_CUT = 12509,
  PRN_SET_FRAMING_B = 12510,
  PRN_SET_BITMAP_FONTS = 12511,
  PRN_SET_PATH_LIMIT = 12512,
  PRN_SET_BITMAP_FONT_SIZE = 12513,
  PRN_SET_OVERPRINT_BLACK = 12514,
  PRN_SET_ASK_ROTATE = 12515,
  PRN_SET_LARGE_BITMAPS = 12516,
  PRN_SET_SPOT_PLATES = 12518,
  PRN_SET_OWN_BANDS = 12519,
  PRN_SET_LARGE_BITMAP_KB = 12541,
  PRN_SET_FONTS_ASK = 12542,
  PRN_SET_EPS_PLATES = 13680,  // pre-separated EPS files print their plates' EPS
};

// The fixed sections of the screens by printer resolution and of the six ink screens.
inline constexpr char PRN_SCREENS_SECTION[] = "PrintScreens";
inline constexpr char PRN_INK_SCREENS_SECTION[] = "PrintInkScreens";

// The print settings file of the installation, fetched once.
const char* PrnSettingsPath();
int32_t PrnGetIntSetting(UINT keyId, int32_t def);
int32_t PrnSetIntSetting(UINT keyId, int32_t value);
// The driver kind a driver file is listed with; 99 when none.
int32_t PrnGetDriverKind(const char* driverFileName);
// The measuring units of the print dialogs, ending with -1.
const int32_t* PrnAllowedUnits();
int PrnUnitAllowed(int32_t unit);

// Print style files: the caller names the file and the section; keys are string ids. The
// getters answer whether the value was there.
int PrnStyleGetString(const char* file, const char* section, UINT key, char* out, int size);
int PrnStyleGetInt(const char* file, const char* section, UINT key, int32_t* out);
// The value, or -1 when it is missing.
int32_t PrnStyleGetIntOrMinus1(const char* file, const char* section, UINT key);
int PrnStyleSetString(const char* file, const char* section, UINT key, const char* value);
int PrnStyleSetInt(const char* file, const char* section, UINT key, int32_t value);
int PrnStyleSetUInt(const char* file, const char* section, UINT key, uint32_t value);
int PrnStyleDeleteSection(const char* file, const char* section);
typedef int (*PrnStyleSectionProc)(void* object, const char* name);
// Hands every section whose name begins with `prefix` to `proc`, the prefix cut off; 0 when the
// list cannot be read whole.
int PrnStyleEnumSections(const char* file, const char* prefix, void* object,
                         PrnStyleSectionProc proc);
// Whether a section `prefix` + `name` is there (names compare exactly; an empty name is not).
int PrnStyleSectionExists(const char* file, const char* prefix, const char* name);
// `out` (`size` bytes) := second followed by first.
void PrnStyleJoin(const char* first, const char* second, char* out, int size);
// The style file: the print settings file.
int PrnStyleFilePath(char* buffer, int size);
