/*
 * Creates, configures and frees colour contexts, and starts and stops the colour module with the
 * first and last of them. Creation runs from CmsContextCreate through CmsContextInit, which makes
 * the block, the profile table and then the settings with the custom palette. CmsSetCorrection
 * later turns the user's flags into slot modes of that table. The context count and the current
 * context are shared by the whole program and are not guarded against use from several threads.
 */
#include "color/cms_context.h"

#include <cstring>
#include <new>

#include "color/cms_engine.h"
#include "color/cms_files.h"
#include "color/cms_module.h"
#include "color/cms_recipes.h"
#include "color/cms_screen.h"
#include "color/cms_state.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "color/tint_list.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/kernel/files.h"

namespace {

constexpr int PRINTER_TABLE_AT_START = 2;
constexpr UINT STR_CUSTOM_FILE = 14415;

// Slots the correction switches, beside those that follow the simulation.
constexpr int CORRECTED_SLOTS[] = {1,  23, 24, 26, 2,  3,  6,  7,  8,  21, 9,  10,
                                   13, 14, 15, 22, 27, 28, 31, 32, 33, 34, 37, 38};
constexpr int SIMULATED_SLOTS[] = {4, 5, 11, 12, 29, 30, 35, 36};
// These two slots also appear in CORRECTED_SLOTS, so they get the same mode there even without
// simulation.
constexpr int SIMULATED_DISPLAY_SLOTS[] = {21, 22};

int g_contexts = 0;
ColorContext* g_current = nullptr;

void SetSlots(CmsProfileTable* table, const int* slots, int count, int mode) {
  for (int i = 0; i < count; ++i) CmsSetSlotMode(table, slots[i], mode);
}

// Takes the count from the array's type, so a list of slots can change without a separate length
// to keep in step.
template <size_t N>
void SetSlots(CmsProfileTable* table, const int (&slots)[N], int mode) {
  SetSlots(table, slots, static_cast<int>(N), mode);
}

}  // namespace

bool CmsContextUsesScreenPalette(const ColorContext* context) {
  return context && context->paletteDevice && context->screenPalette &&
         context->screenPalettePrepared && context->screenPaletteInForce;
}

ColorContext* CmsContextCreate(const char* settingsPath, HWND owner, int firstPaletteKind) {
  // Decided before anything is created: only the call that started the module may stop it again on
  // failure.
  const bool first = g_contexts == 0;
  if (first) {
    if (!CmsModuleStart()) return nullptr;
    CmsLoadFileTexts();
  }
  ColorContext* context = CmsContextInit(settingsPath, owner, firstPaletteKind);
  if (!context) {
    if (first) CmsModuleStop();
    return nullptr;
  }
  if (first) TintListSetContext(context);
  // Counted only once the context is complete. While its settings load, CmsContextCount does not
  // include it and CmsCurrentContext does not yet return a first context.
  ++g_contexts;
  if (first) g_current = context;
  context->engine = CmsEngineHandle();
  return context;
}

void CmsContextFree(ColorContext* context) {
  if (!context) return;
  PalKindFree(&context->customList);
  PalKindFree(&context->sharedList);
  PalKindFree(&context->kind4List);
  TintListContextFreed(context);
  CmsTableFree(context->table);
  // The context lies inside this block, so the pointer is copied out first; the release would
  // otherwise be working on a field of the memory it frees.
  MemBlock* block = context->ownBlock;
  // No other living context takes over: there is no current one until all are freed and a new
  // first one is created.
  if (context == g_current) g_current = nullptr;
  MemBlockRelease(&block);
  // The module stops last, after the table and lists that belong to the context are gone.
  if (--g_contexts == 0) CmsModuleStop();
}

ColorContext* CmsCurrentContext() { return g_current; }
int CmsContextCount() { return g_contexts; }

ColorContext* CmsContextInit(const char* settingsPath, HWND owner, int firstPaletteKind) {
  MemBlock* block = nullptr;
  void* data = nullptr;
  if (!MemBlockAllocLock(&block, &data, sizeof(ColorContext))) return nullptr;
  // The block stays locked after this, so the plain pointer to the context can be handed around
  // for as long as it lives.
  auto* context = new (data) ColorContext{};
  context->ownBlock = block;
  context->dialog = nullptr;
  if (!CmsContextSetupTable(context)) {
    MemBlockRelease(&block);
    return nullptr;
  }
  CmsContextLoadSettings(context, settingsPath, owner, firstPaletteKind);
  return context;
}

int CmsContextSetupTable(ColorContext* context) {
  context->table = CmsTableCreate();
  if (!context->table) return 0;
  CmsSetTableFlag(context->table, 0);
  context->printerTableSwitch = PRINTER_TABLE_AT_START;
  context->correctionFlags = 0;
  context->screenPalette = 0;
  context->screenPalettePrepared = false;
  context->screenPaletteInForce = false;
  CmsSetOutputMode(context, 0);
  return 1;
}

int CmsContextLoadSettings(ColorContext* context, const char* settingsPath, HWND owner,
                           int firstPaletteKind) {
  lstrcpynA(context->settingsPath, settingsPath ? settingsPath : "", MAX_PATH);
  // settingsFile and dataFolder point into the context itself, so a bytewise copy of a context
  // would still refer to the original's buffers.
  context->settingsFile = context->settingsPath;
  if (InstGetDataDir(context->folderText, MAX_PATH) <= 0) context->folderText[0] = 0;
  context->dataFolder = context->folderText;
  context->owner = owner;
  context->currentKind = static_cast<uint8_t>(firstPaletteKind);
  context->screenPalettePrepared = false;
  context->screenPaletteInForce = false;
  context->paletteDevice = CmsIsPaletteDevice();
  PalListsReset(context);
  // The custom palette's file; the default one lies in the settings folder, since the
  // installation is read-only. Until the user has one, it reads as the installation's. The
  // settings may name a file that was never written (the session that named it ended before it
  // saved): that is no fault to warn about, and the start goes on with the default palette.
  char path[MAX_PATH], installed[MAX_PATH];
  if (ProfGetPathSetting(path, MAX_PATH, context->settingsFile) <= 0) path[0] = 0;
  // Three cases lead to the user's own file: no path set, a path that does not exist, or the
  // installation's palette, which cannot be written. That last comparison is by exact text, case
  // included.
  if (path[0] == 0 || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES ||
      (InstMakePath(context->dataFolder, ResLoadString(STR_CUSTOM_FILE), installed, MAX_PATH) &&
       strcmp(path, installed) == 0))
    PalUserFilePath(STR_CUSTOM_FILE, path, MAX_PATH);
  context->customList.kind = PAL_KIND_CUSTOM;
  PalKindLoad(context, PAL_KIND_CUSTOM, path);
  if (context->paletteDevice) CmsQueryNewPalette(owner);
  return 1;
}

int CmsSetCorrection(ColorContext* context, int flags) {
  // The quiet bits are masked off first, so they never count as accepted flags.
  int accepted = (flags & 0xFFFF) & CmsDeviceCaps(context);
  // Simulation and gamut warning only modify a correction: flags 12 without fast or exact come
  // down to 0.
  if (!(accepted & (CMS_CORRECT_FAST | CMS_CORRECT_EXACT))) accepted = 0;
  // Fast wins when both are set, so flags 3 give CMS_MODE_FAST.
  const int mode = accepted & CMS_CORRECT_FAST    ? CMS_MODE_FAST
                   : accepted & CMS_CORRECT_EXACT ? CMS_MODE_EXACT
                                                  : CMS_MODE_OFF;
  CmsProfileTable* table = context->table;
  const bool simulate = accepted & CMS_CORRECT_SIMULATE;
  CmsSetSimulation(table, simulate ? 1 : 0);
  // Set in either case, so that switching simulation off also clears the modes left by an earlier
  // call.
  SetSlots(table, SIMULATED_SLOTS, simulate ? mode : CMS_MODE_OFF);
  if (simulate) SetSlots(table, SIMULATED_DISPLAY_SLOTS, mode);
  SetSlots(table, CORRECTED_SLOTS, mode);
  CmsSetGamutWarning(table, mode != CMS_MODE_OFF ? accepted & CMS_CORRECT_GAMUT_WARNING : 0);
  if (context->dialog) context->dialog->table = table;
  context->correctionFlags = accepted;
  CmsUpdateScreenPalette(context);
  // Quiet needs all sixteen high bits; with only some of them set the owner is still told.
  if ((flags & CMS_CORRECT_QUIET) != CMS_CORRECT_QUIET) CmsQueryNewPalette(context->owner);
  return accepted;
}

int CmsIsCorrecting(const ColorContext* context) { return context ? context->correctionFlags : 0; }

int CmsDeviceCaps(const ColorContext* context) {
  const int depth = CmsScreenDepth();
  // Up to 3 bits nothing can be corrected, 4 to 8 bits need a context on a palette device, and
  // deeper screens always pass. Without a context, a depth of 8 gives 0.
  if (depth <= 3 || !(depth > 8 || (context && context->paletteDevice))) return 0;
  return CmsModuleLevel();
}

int CmsEnableTable(ColorContext* context, int on) {
  // The result tells the selector's former state, not whether the call succeeded.
  return context ? CmsSetTableFlag(context->table, on) == 1 : 0;
}

int CmsSetAltProfile(ColorContext* context, int value) {
  if (!context) return 0;
  const int old = context->printerTableSwitch;
  context->printerTableSwitch = value;
  return old;
}

// The context is ignored in both calls: the variant belongs to the module, so setting up a further
// context puts it back to 0 for the existing ones as well.
int CmsGetOutputMode(const ColorContext*) { return CmsGetOutputVariant(); }
void CmsSetOutputMode(ColorContext*, int value) { CmsSetOutputVariant(value); }
