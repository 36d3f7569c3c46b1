#include "color/cms_recipes.h"

#include <vector>

#include "color/cms_engine.h"
#include "color/cms_folders.h"
#include "color/cms_profile_file.h"
#include "color/cms_state.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/profile/folders.h"

namespace {

// Named profiles: the four tables of the device profile, the working RGB and Lab.
enum : UINT {
  PROFILE_CORRECTION = 15107,
  PROFILE_DISPLAY = 15108,
  PROFILE_COMPOSITE = 15109,
  PROFILE_PRINTER = 15110,
  PROFILE_RGB = 15111,
  PROFILE_SIX_INK_1 = 15112,
  PROFILE_SIX_INK_0 = 15113,
  PROFILE_LAB = 15114,
  // The composite device's table, or the printer's when simulating through its CMYK.
  PROFILE_GAMUT_DEVICE = 1,
};

constexpr int NEVER_BUILT = 15021;

constexpr int BUILD_CODES[46] = {
    15009, 15010, 15014, 15013, 15016, 15015, 15012, 15011, 15018, 15025,  // 0-9
    15024, 15027, 15026, 15023, 15022, 15029, 15032, 15020, 15019, 15031,  // 10-19
    15030, 15017, 15028, 15033, 15034, 15021, 15035, 15036, 15037, 15038,  // 20-29
    15039, 15040, 15041, 15042, 15043, 15044, 15045, 15046, 15047, 15048,  // 30-39
    15049, 15050, 15051, 15052, 15021, 15021,                              // 40-45
};

// A step of a recipe: a named profile, its piece kind and its intent (I1 to I4, or 0 for
// intent 0 itself).
struct Step {
  UINT profile;
  int kind;
  int intent;
};
struct Recipe {
  int count;
  Step steps[3];
};

constexpr int IN = CMS_PIECE_INPUT, OUT = CMS_PIECE_OUTPUT, GAMUT = CMS_PIECE_GAMUT,
              LINK = CMS_PIECE_LINK;

// The recipe of each code; a code with two intents comes first with I4, second with I3.
Recipe RecipeOf(int code) {
  const auto two = [](UINT from, UINT to, int intent, bool both) {
    return Recipe{2, {{from, IN, intent}, {to, OUT, both ? intent : 1}}};
  };
  const auto through = [](UINT from, UINT device, int intent, UINT to) {
    return Recipe{3, {{from, IN, 1}, {device, LINK, intent}, {to, OUT, 1}}};
  };
  switch (code) {
    case 15009: return Recipe{2, {{PROFILE_CORRECTION, IN, 2}, {PROFILE_RGB, OUT, 1}}};
    case 15010: return two(PROFILE_RGB, PROFILE_DISPLAY, 1, true);
    case 15011: case 15022: return two(PROFILE_PRINTER, PROFILE_RGB, code == 15011 ? 4 : 3, false);
    case 15012: case 15023: return two(PROFILE_COMPOSITE, PROFILE_RGB, code == 15012 ? 4 : 3, false);
    case 15013: case 15024: return two(PROFILE_RGB, PROFILE_PRINTER, code == 15013 ? 4 : 3, true);
    case 15014: case 15025: return two(PROFILE_RGB, PROFILE_COMPOSITE, code == 15014 ? 4 : 3, true);
    case 15015: case 15026:
      return through(PROFILE_RGB, PROFILE_PRINTER, code == 15015 ? 4 : 3, PROFILE_DISPLAY);
    case 15016: case 15027:
      return through(PROFILE_RGB, PROFILE_COMPOSITE, code == 15016 ? 4 : 3, PROFILE_DISPLAY);
    case 15017: case 15028:
      return two(PROFILE_COMPOSITE, PROFILE_DISPLAY, code == 15017 ? 4 : 3, false);
    case 15018: case 15029:
      return two(PROFILE_PRINTER, PROFILE_DISPLAY, code == 15018 ? 4 : 3, false);
    case 15019: case 15030: return through(PROFILE_RGB, PROFILE_PRINTER, 3, PROFILE_RGB);
    case 15020: case 15031: return through(PROFILE_RGB, PROFILE_COMPOSITE, 3, PROFILE_RGB);
    case 15032: return Recipe{2, {{PROFILE_RGB, IN, 3}, {PROFILE_GAMUT_DEVICE, GAMUT, 3}}};
    case 15052: return Recipe{2, {{PROFILE_LAB, IN, 3}, {PROFILE_GAMUT_DEVICE, GAMUT, 0}}};
    case 15033: return two(PROFILE_LAB, PROFILE_RGB, 1, true);
    case 15034: return two(PROFILE_RGB, PROFILE_LAB, 1, true);
    case 15035: return two(PROFILE_LAB, PROFILE_DISPLAY, 1, true);
    case 15036: case 15042: return two(PROFILE_LAB, PROFILE_COMPOSITE, code == 15036 ? 4 : 3, true);
    case 15037: case 15043: return two(PROFILE_LAB, PROFILE_PRINTER, code == 15037 ? 4 : 3, true);
    case 15038: case 15044:
      return through(PROFILE_LAB, PROFILE_COMPOSITE, code == 15038 ? 4 : 3, PROFILE_DISPLAY);
    case 15039: case 15045:
      return through(PROFILE_LAB, PROFILE_PRINTER, code == 15039 ? 4 : 3, PROFILE_DISPLAY);
    case 15040: case 15046: return two(PROFILE_COMPOSITE, PROFILE_LAB, code == 15040 ? 4 : 3, false);
    case 15041: case 15047: return two(PROFILE_PRINTER, PROFILE_LAB, code == 15041 ? 4 : 3, false);
    case 15048: case 15049: return through(PROFILE_LAB, PROFILE_COMPOSITE, 3, PROFILE_LAB);
    case 15050: case 15051: return through(PROFILE_LAB, PROFILE_PRINTER, 3, PROFILE_LAB);
  }
  return Recipe{0, {}};
}

UINT Resolved(UINT profile) {
  if (profile != PROFILE_GAMUT_DEVICE) return profile;
  return CmsSimulateThroughCmyk() ? PROFILE_PRINTER : PROFILE_COMPOSITE;
}

// The device profile's chunk of a table profile, 0 for the profiles of the data folder.
UINT ChunkOf(UINT profile) {
  switch (profile) {
    case PROFILE_CORRECTION: return CMS_STR_CORRECTION_CHUNK;
    case PROFILE_DISPLAY: return CMS_STR_DISPLAY_CHUNK;
    case PROFILE_COMPOSITE: return CMS_STR_COMPOSITE_CHUNK;
    case PROFILE_PRINTER: return CMS_STR_PRINTER_CHUNK;
  }
  return 0;
}

// The full name the engine opens: a table file in the cache folder, any other profile in the
// colour data folder.
std::string PathOf(UINT profile) {
  char path[MAX_PATH];
  if (ChunkOf(profile)) {
    CmsTablePath(ResLoadString(profile), path);
  } else {
    CmsFilePathTo(ResLoadString(profile), path);
  }
  return path;
}

// Every device table of the recipe must be in the device profile: its chunk is copied out to
// its table file. A recipe without one needs no device profile; one with a table fails
// without a configured profile that opens, so that no old table file is ever used.
bool TablesPresent(const Recipe& recipe) {
  bool needsTables = false;
  for (int i = 0; i < recipe.count; ++i) needsTables |= ChunkOf(Resolved(recipe.steps[i].profile)) != 0;
  if (!needsTables) return true;
  HMMIO handle;
  if (!CmsProfileEnabled() || !CmsOpenDeviceProfile(&handle)) return false;
  char folder[MAX_PATH];
  bool present = CmsTableFolder(folder, sizeof folder) && ProfileMakeFolders(folder);
  for (int i = 0; present && i < recipe.count; ++i) {
    const UINT profile = Resolved(recipe.steps[i].profile);
    if (ChunkOf(profile)) {
      present = CmsProfileExportTable(handle, ChunkOf(profile), PathOf(profile).c_str()) == CMS_FILE_OK;
    }
  }
  CmsProfileClose(handle);
  return present;
}

void FreeTransform(CmsHandle* transform) {
  if (*transform) g_cmsEngine.freeTransform(transform);
  *transform = nullptr;
}

// Opens the profile, makes its piece and joins it to the chain (the first piece becomes the
// chain). False when a call fails; the chain is then the caller's to free.
bool ChainAdd(CmsHandle* chain, const std::string& path, int kind, int intent) {
  CmsHandle profile = nullptr;
  if (g_cmsEngine.openProfile(CmsEngineHandle(), path.c_str(), 0, &profile) != 0) return false;
  CmsHandle piece = nullptr;
  const bool made = g_cmsEngine.makePiece(profile, intent, kind, &piece) == 0;
  g_cmsEngine.closeProfile(&profile);
  if (!made) return false;
  if (!*chain) {
    *chain = piece;
    return true;
  }
  CmsHandle parts[2] = {*chain, piece};
  CmsHandle joined = nullptr;
  int32_t word = 0;
  const bool ok = g_cmsEngine.join(2, parts, &joined, &word, 0, 0) == 0;
  FreeTransform(&piece);
  if (!ok) return false;
  FreeTransform(chain);
  *chain = joined;
  return true;
}

CmsHandle g_transforms[46];

CmsHandle g_sixInk = nullptr;
bool g_sixInkFailed = false;
int g_outputVariant = 0;

}  // namespace

int CmsSlotBuildCode(int slot) { return BUILD_CODES[slot]; }

int CmsBuildSlotTransform(int code, int slot) {
  FreeTransform(&g_transforms[slot]);
  if (code < CMS_FIRST_BUILD_CODE || code > CMS_LAST_BUILD_CODE || code == NEVER_BUILT) return 0;
  const Recipe recipe = RecipeOf(code);
  if (!TablesPresent(recipe)) return 0;
  CmsLoadEngine();
  const int attached = CmsEngineEnter();
  CmsHandle chain = nullptr;
  bool built = true;
  for (int i = 0; built && i < recipe.count; ++i) {
    const Step& step = recipe.steps[i];
    const int intent = step.intent ? CmsIntent(step.intent) : 0;
    built = ChainAdd(&chain, PathOf(Resolved(step.profile)), step.kind, intent);
  }
  if (built) {
    g_transforms[slot] = chain;
  } else {
    FreeTransform(&chain);
  }
  CmsEngineLeave(attached);
  return built;
}

CmsHandle CmsSlotTransform(int slot) { return g_transforms[slot]; }

void CmsFreeSlotTransform(int slot) { FreeTransform(&g_transforms[slot]); }

void CmsFreeSlotTransforms() {
  for (CmsHandle& transform : g_transforms) FreeTransform(&transform);
}

CmsHandle CmsSixInkTransform() {
  CmsLock();
  if (!g_sixInk && !g_sixInkFailed && CmsEngineRunning()) {
    const UINT name = g_outputVariant == 1 ? PROFILE_SIX_INK_1 : PROFILE_SIX_INK_0;
    const int attached = CmsEngineEnter();
    char path[MAX_PATH];
    CmsFilePathTo(ResLoadString(name), path);
    g_sixInk = CmsReadProfileChunk(path);
    CmsEngineLeave(attached);
    g_sixInkFailed = !g_sixInk;
  }
  const CmsHandle transform = g_sixInk;
  CmsUnlock();
  return transform;
}

void CmsFreeSixInkTransform() {
  CmsLock();
  FreeTransform(&g_sixInk);
  g_sixInkFailed = false;
  CmsUnlock();
}

int CmsGetOutputVariant() { return g_outputVariant; }

void CmsSetOutputVariant(int value) {
  if (value == g_outputVariant) return;
  g_outputVariant = value;
  CmsFreeSixInkTransform();
}

CmsHandle CmsReadProfileChunk(const char* path) {
  HMMIO file = mmioOpenA(path, nullptr, MMIO_READ);
  if (!file) return nullptr;
  const LONG length = mmioSeek(file, 0, SEEK_END);
  std::vector<char> bytes(length > 0 ? static_cast<size_t>(length) : 0);
  const bool read = length > 0 && mmioSeek(file, 0, SEEK_SET) == 0 &&
                    mmioRead(file, bytes.data(), length) == length;
  mmioClose(file, 0);
  CmsHandle piece = nullptr;
  if (read && g_cmsEngine.pieceFromMemory(length, bytes.data(), &piece) != 0) piece = nullptr;
  return piece;
}
