/*
 * Keeps program-wide pointers to the interface's objects without owning them, and makes the turned
 * UI fonts on demand. Setting a new context-menu set, user-command table or database replaces the
 * old pointer, while the first document template stays until it is forgotten. UiRecordForget has
 * to run before a registered object goes away, or the getters would hand out a dead pointer. The
 * font handles live in g_uiEnv; a flag here records that making them was tried.
 */
#include "ui/menus/ui_record.h"

#include "foundation/app_folders.h"
#include "foundation/ui/ui_resources.h"
#include "framework/doc/doc_template.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "ui/menus/ui_manager.h"

namespace {

ContextMenuSet* g_contextMenus = nullptr;
UserCommandTable* g_userCommands = nullptr;
CommandDatabase* g_commandDatabase = nullptr;
CDocTemplate* g_docTemplate = nullptr;
int g_rotatedFontsMade = 0;
int g_toolTipsOn = 1;

constexpr int TURNED_270 = 2700, TURNED_90 = 900;  // tenths of a degree

HFONT& Font270() { return g_uiEnv.fonts[0]; }
HFONT& Font90() { return g_uiEnv.fonts[1]; }

// The description of a font turned by `angle`, drawn only with outline fonts and turned clip
// regions.
void Turn(LOGFONTA* font, int angle) {
  font->lfEscapement = font->lfOrientation = angle;
  font->lfOutPrecision = OUT_TT_ONLY_PRECIS;
  font->lfClipPrecision = CLIP_LH_ANGLES;
}

}  // namespace

ContextMenuSet* UiGetContextMenuSet() { return g_contextMenus; }
void UiSetContextMenuSet(ContextMenuSet* set) {
  if (set) g_contextMenus = set;
}
UserCommandTable* UiGetUserCommands() { return g_userCommands; }
void UiSetUserCommands(UserCommandTable* table) {
  if (table) g_userCommands = table;
}
CommandDatabase* UiGetCommandDatabase() { return g_commandDatabase; }
void UiSetCommandDatabase(CommandDatabase* database) {
  if (database) g_commandDatabase = database;
}
CDocTemplate* UiGetDocTemplate() { return g_docTemplate; }

void UiSetDocTemplate(CDocTemplate* tmpl) {
  // A later template is ignored while one is held; after UiRecordForget the place is free again.
  if (tmpl == nullptr || g_docTemplate) return;
  g_docTemplate = tmpl;
}

void UiRecordForget(const void* object) {
  if (object == nullptr) return;
  // The object is compared by address only and never read, so this may be called from its
  // destructor.
  if (g_contextMenus == object) g_contextMenus = nullptr;
  if (g_userCommands == object) g_userCommands = nullptr;
  if (g_commandDatabase == object) g_commandDatabase = nullptr;
  if (g_docTemplate == object) g_docTemplate = nullptr;
}

HFONT UiGetRotatedFont270() {
  if (!g_rotatedFontsMade) UiCreateRotatedFonts();
  return Font270();
}

HFONT UiGetRotatedFont90() {
  if (!g_rotatedFontsMade) UiCreateRotatedFonts();
  return Font90();
}

void UiCreateRotatedFonts() {
  // Set before the work so that a failure is not tried again on each request; the getters then
  // answer what the slots hold.
  g_rotatedFontsMade = 1;
  const HFONT shared = UiGetFont();
  LOGFONTA font = {};
  if (shared == 0 || !GetObjectA(shared, sizeof font, &font)) return;
  // The family of the font as the screen has it; the face only when it is an outline font.
  TEXTMETRICA metrics = {};
  const HDC screen = GetDC(0);
  const HGDIOBJ old = SelectObject(screen, shared);
  GetTextMetricsA(screen, &metrics);
  // The DC's former font goes back before the release, so the shared font is not left selected in
  // it.
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  // The high four bits hold the family and the low ones the pitch flags: 0x27 becomes 0x20. The
  // outline test below therefore reads the metrics and not this field.
  font.lfPitchAndFamily = metrics.tmPitchAndFamily & 0xF0;
  // A bitmap font cannot be turned, so its name is cleared and the font mapper picks an outline
  // face of the same family.
  if (!(metrics.tmPitchAndFamily & TMPF_TRUETYPE)) font.lfFaceName[0] = 0;
  Turn(&font, TURNED_270);
  // Each failure gives up one more of the description, last of all everything but the turn.
  HFONT turned = CreateFontIndirectA(&font);
  // The steps add up: family, character set and size are given up in turn, each kept cleared for
  // the next try.
  if (!turned) {
    font.lfPitchAndFamily = 0;
    turned = CreateFontIndirectA(&font);
  }
  if (!turned) {
    font.lfCharSet = DEFAULT_CHARSET;
    turned = CreateFontIndirectA(&font);
  }
  if (!turned) {
    font.lfHeight = font.lfWidth = 0;
    turned = CreateFontIndirectA(&font);
  }
  if (!turned) {
    font = LOGFONTA{};
    Turn(&font, TURNED_270);
    turned = CreateFontIndirectA(&font);
  }
  Font270() = turned;
  if (!turned) return;
  // The description that worked for the first font is reused, so both directions get the same
  // look. If the first failed, this point is not reached.
  Turn(&font, TURNED_90);
  Font90() = CreateFontIndirectA(&font);
}

int UiSetToolTipsOn(int on) { return g_toolTipsOn = on; }
int UiGetToolTipsOn() { return g_toolTipsOn; }
