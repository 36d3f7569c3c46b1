/*
 * Keeps the colour module alive by counting profile tables: the first CmsTableCreate loads the
 * shared state and the last CmsTableFree tears it down. CmsModuleStart and CmsModuleStop keep a
 * second count on top, for the two tables the module owns itself, so a table made by another
 * caller keeps the module running after the last stop. Transforms are not built here: loading and
 * resetting only drop what was built, and a slot is built again when it is next used.
 */
#include "color/cms_module.h"

#include "color/catalog.h"
#include "color/cms_engine.h"
#include "color/cms_folders.h"
#include "color/cms_profile_file.h"
#include "color/cms_recipes.h"
#include "color/cms_screen.h"
#include "color/cms_slots.h"
#include "color/cms_state.h"
#include "color/color_text.h"
#include "color/convert.h"
#include "color/spot_lab.h"
#include "foundation/file_path.h"
#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"
#include "platform/base/handles.h"
#include "platform/kernel/process.h"

namespace {

constexpr UINT STR_INSTALL_SECTION = 14622;
constexpr UINT STR_SETUP_FOLDER_KEY = 14656;
constexpr UINT STR_SETUP_PROGRAM = 14657;
constexpr UINT STR_SETUP_CHANGED = 14621;
constexpr UINT STR_SETUP_PLAIN = 14658;
constexpr UINT STR_NO_ENGINE = 14760;
constexpr UINT STR_SETUP_FAILED = 14659;
constexpr UINT STR_SETUP_CAPTION = 14660;

// The slots the printer table runs exactly.
constexpr int PRINTER_SLOTS[] = {2,  3,  6,  7,  8,  9,  10, 13, 14, 15,
                                 21, 22, 27, 28, 31, 32, 33, 34, 37, 38};

// Tables alive, whoever made them; only the steps from 0 to 1 and from 1 to 0 start and stop the
// module.
int g_tables = 0;
// Successful CmsModuleStart calls not yet matched by a CmsModuleStop.
int g_starts = 0;
CmsProfileTable* g_default = nullptr;
CmsProfileTable* g_printer = nullptr;

// The first table alive: the module's state from the device profile, every slot unbuilt.
void StartModule() {
  CmsSetModuleRunning(true);
  CmsStateForget();
  CmsLoadProfiles();
  CmsResetSlots();
  CmsSetForcedMode(CmsReadForcedMode());
  CmsDeselectProfile();
}

// The last table gone: every transform, table and palette of the module.
void StopModule() {
  // Transforms are freed by a call into the engine, so both frees must come before CmsStopEngine.
  CmsFreeSlotTransforms();
  CmsFreeSixInkTransform();
  CmsStopEngine();
  CmsResetSlots();
  CmsKeepPalettes(CMS_PALETTES_DELETE);
  CmsStateStop();
  CmsSetModuleRunning(false);
}

void SetupBox(UINT text, HWND owner) {
  char message[RES_STRING_MAX];
  lstrcpynA(message, ResLoadString(text), sizeof message);
  ReportMessageBox(owner, message, ResLoadString(STR_SETUP_CAPTION), MB_OK | MB_ICONHAND);
}

}  // namespace

CmsProfileTable* CmsTableCreate() {
  auto* table = static_cast<CmsProfileTable*>(MemAlloc(sizeof(CmsProfileTable)));
  if (!table) return nullptr;
  // Counted only once the memory is there, so a failed allocation neither starts the module nor
  // upsets the count.
  if (g_tables++ == 0) StartModule();
  // The fill covers the whole table, so it must come before the slot modes and the three zero
  // words, which it would otherwise overwrite.
  for (int32_t& word : table->words) word = -1;
  for (int slot = 0; slot < CMS_SLOT_COUNT; ++slot) CmsSetSlotMode(table, slot, CMS_MODE_OFF);
  table->words[CMS_WORD_SIMULATION] = 0;
  table->words[CMS_WORD_SET] = 0;
  table->words[CMS_WORD_GAMUT_WARNING] = 0;
  return table;
}

int CmsTableFree(CmsProfileTable* table) {
  if (!table) return 1;
  MemFree(table);
  // Each call with a table has to match one CmsTableCreate, as the count alone decides when the
  // module stops.
  if (--g_tables == 0) StopModule();
  return 1;
}

int CmsModuleStart() {
  if (!g_default) {
    g_default = CmsTableCreate();
    if (!g_default) return 0;
    g_printer = CmsTableCreate();
    if (!g_printer) {
      // Undoes the first table, so that the two pointers are either both set or both null and a
      // later start tries both afresh. When no other table is alive, this also stops the module
      // again.
      CmsTableFree(g_default);
      g_default = nullptr;
      return 0;
    }
    // The build codes of these slots are two-step recipes with the composite or printer table at
    // one end: slot 3 has code 15013, working RGB to printer. Slots that pass through such a table
    // as a middle link, like slot 4 with code 15016, stay off.
    for (int slot : PRINTER_SLOTS) CmsSetSlotMode(g_printer, slot, CMS_MODE_EXACT);
  }
  ClrSpotLabLoad();
  ++g_starts;
  return 1;
}

int CmsModuleStop() {
  // After two starts, the first stop only lowers the count to 1 and the second releases
  // everything; a stop at 0 changes nothing.
  if (g_starts == 1) {
    ClrSpotLabRelease();
    CmsTableFree(g_printer);
    CmsTableFree(g_default);
    g_printer = g_default = nullptr;
    ClrCatalogRelease();
  }
  if (g_starts > 0) --g_starts;
  return 1;
}

CmsProfileTable* CmsDefaultTable() { return g_default; }
CmsProfileTable* CmsPrinterTable() { return g_printer; }

int CmsLoadProfiles() {
  CmsClearEngineFailure();
  CmsProfileClearExports();
  // Freed explicitly because CmsSetOutputVariant returns early when the variant is already 0,
  // which would leave the old transform, or the mark of a failed read, in place.
  CmsFreeSixInkTransform();
  CmsSetOutputVariant(0);
  CmsFreeSlotTransforms();
  CmsStateLoad();
  CmsReadGamutColor();
  return 1;
}

int CmsReset() {
  CmsStateForget();
  CmsSetForcedMode(CmsReadForcedMode());
  CmsFreeSixInkTransform();
  CmsFreeSlotTransforms();
  // Comes after both frees, which need the engine. CmsLoadProfiles then frees again but finds only
  // null transforms, and the next CmsBuildSlotTransform that needs the engine calls CmsLoadEngine
  // itself.
  CmsStopEngine();
  CmsLoadProfiles();
  CmsResetSlots();
  CmsKeepPalettes(CMS_PALETTES_RECREATE);
  return 1;
}

void CmsSetGamutColor(const ColorRec* color) {
  ColorRec rgb = ClrPlain(CLR_RGB, 0, 255, 0, 0);
  if (color->model == CLR_RGB) {
    rgb = *color;
  } else {
    ClrConvert(&rgb, CLR_RGB, color);
  }
  CmsStoreGamutColor(rgb);
}

void CmsReadGamutColor() {
  ColorRec color = ClrPlain(CLR_RGB, 0, 255, 0, 0);
  if (CmsEnabled()) {
    char section[RES_STRING_MAX];
    lstrcpynA(section, ResLoadString(CMS_STR_SETTINGS_SECTION), sizeof section);
    char text[INI_VALUE_BYTES] = "";
    IniGetString(section, ResLoadString(CMS_STR_GAMUT_COLOR_KEY), "", text, sizeof text);
    if (text[0]) ClrParseText(&color, text);
  }
  CmsSetGamutColor(&color);
}

int CmsLaunchSetup(HWND owner, int messageFlag) {
  if (!CmsModuleFilesPresent(1)) {
    SetupBox(STR_NO_ENGINE, owner);
    return 0;
  }
  // The set-up program lies in the folder the installation settings name (the program folder
  // by default) and gets its argument as a word of its own, never through a shell.
  char ini[MAX_PATH], programFolder[MAX_PATH], folder[MAX_PATH], program[MAX_PATH];
  char section[RES_STRING_MAX];
  lstrcpynA(section, ResLoadString(STR_INSTALL_SECTION), sizeof section);
  // Stays 0 when a folder or path step fails, so those failures and a failed start end in the same
  // box.
  HANDLE process = 0;
  if (InstGetIniPath(ini, sizeof ini) && InstGetProgramDir(programFolder, sizeof programFolder) &&
      IniGetPathValue(section, ResLoadString(STR_SETUP_FOLDER_KEY), programFolder, folder,
                      sizeof folder, ini) &&
      InstMakePath(folder, ResLoadString(STR_SETUP_PROGRAM), program, sizeof program)) {
    char argument[RES_STRING_MAX];
    lstrcpynA(argument, ResLoadString(messageFlag ? STR_SETUP_CHANGED : STR_SETUP_PLAIN),
              sizeof argument);
    const char* const argv[] = {program, argument, nullptr};
    process = ProcessStart(argv, nullptr);
  }
  if (!process) {
    SetupBox(STR_SETUP_FAILED, owner);
    return 0;
  }
  // Closing the handle does not end the program; nothing here waits for it to finish.
  CloseHandle(process);
  return 1;
}
