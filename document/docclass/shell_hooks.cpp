#include "document/docclass/shell_hooks.h"

#include "foundation/units.h"
#include "framework/core/fw_string.h"
#include "platform/base/msgbox_codes.h"

namespace {

CImageDocument* NoDocument() { return nullptr; }
// Agrees, so a table that names an active document but no tool does not block SaveModified.
int MayEnd(int) { return 1; }
void Nothing() {}
int No() { return 0; }
void NoView(CImageView*) {}
// Writes the empty text, so the caller's string does not keep an old value.
void NoShortcut(UINT, CString* out) { *out = ""; }
int NoViewToInvalidate(CView*, const RectL*, int) { return 1; }
void NoViewToRefit(CView*) {}
void NoDocumentRefresh(CImageDocument*) {}
DocRecord* NoRecord() { return nullptr; }
int DialogOk(CImageDocument*, CCommandHistory*, int) { return 1; }
void NoNotice(UINT, int) {}
LRESULT NoFrame(UINT) { return 0; }
int Yes(LPCSTR) { return IDYES; }
int One() { return 1; }
int Inches() { return UNIT_INCH; }
CImageDocument* NoShell(const char*, int32_t, int32_t, int32_t, int32_t, int) { return nullptr; }
int NoWindow(DocRecord*) { return 0; }
int NoRect(RectL*) { return 0; }
int NoCommand(CImageDocument*, UINT, int, void*, int) { return 0; }

int NoWord(int) { return 0; }
void NoWordSet(int, int) {}
void NoMode(int) {}
void NoFlag(int) {}
CCommandTool* NoTool() { return nullptr; }
CCommandTool* NoToolOf(int) { return nullptr; }
void NoViewSetting(CImageView*, UINT, int) {}

// Designated initialisers must follow the order in which ShellHooks declares its members. An entry
// left out here would be null, and so would its fallback.
constexpr ShellHooks kDefaults = {
    .activeDocument = NoDocument,
    .toolMayEnd = MayEnd,
    .toolAfterCommand = Nothing,
    .toolIsDragging = No,
    .modalSheetOpen = No,
    .backgroundAllowed = No,
    .statusProgressActive = No,
    .statusProgressEnd = Nothing,
    .clearViewProgress = NoView,
    .shortcutText = NoShortcut,
    .invalidateView = NoViewToInvalidate,
    .refitView = NoViewToRefit,
    .historyPlayed = NoDocumentRefresh,
    .lastDocumentClosed = Nothing,
    .maskChanged = Nothing,
    .paletteChanged = NoDocumentRefresh,
    .pendingRecord = NoRecord,
    .newDocumentRunning = No,
    .historyDialog = DialogOk,
    .newDocumentShell = NoShell,
    .macroPanelDocumentChanged = Nothing,
    .openDocWindow = NoWindow,
    .cropToolRect = NoRect,
    .documentCommand = NoCommand,
    .toolStateWord = NoWord,
    .setToolStateWord = NoWordSet,
    .pickToolSetMode = NoMode,
    .refreshCurrentTool = Nothing,
    .notifyToolSettingsChanged = NoFlag,
    .appModal = No,
    .notifyPanels = NoNotice,
    .sendFrameCommand = NoFrame,
    .showToolSettings = Nothing,
    .askYesNo = Yes,
    .objectOption = One,
    .preferencesUnit = Inches,
    .currentTool = NoTool,
    .selectTool = NoMode,
    .createTool = NoToolOf,
    .frameTabsChanged = NoDocumentRefresh,
    .setViewSetting = NoViewSetting,
};

// Starts as a copy of the defaults, so calls made before the first install work too.
ShellHooks g_hooks = kDefaults;
const ShellHooks* g_installed = nullptr;

}  // namespace

// Copies the entries, so later changes to the caller's table have no effect until it is installed
// again. To restore an earlier table, pass back the pointer answered here; that table must still
// exist.
const ShellHooks* ShellSetHooks(const ShellHooks* hooks) {
  const ShellHooks* previous = g_installed;
  g_installed = hooks;
  const ShellHooks& h = hooks ? *hooks : kDefaults;
// With a table that sets only askYesNo, that entry is taken and currentTool becomes NoTool, even
// if the table before had set it. A new member of ShellHooks needs a TAKE line, or it stays at its
// default.
#define TAKE(entry) g_hooks.entry = h.entry ? h.entry : kDefaults.entry
  TAKE(activeDocument);
  TAKE(toolMayEnd);
  TAKE(toolAfterCommand);
  TAKE(toolIsDragging);
  TAKE(modalSheetOpen);
  TAKE(backgroundAllowed);
  TAKE(statusProgressActive);
  TAKE(statusProgressEnd);
  TAKE(clearViewProgress);
  TAKE(shortcutText);
  TAKE(invalidateView);
  TAKE(refitView);
  TAKE(historyPlayed);
  TAKE(lastDocumentClosed);
  TAKE(maskChanged);
  TAKE(paletteChanged);
  TAKE(pendingRecord);
  TAKE(newDocumentRunning);
  TAKE(historyDialog);
  TAKE(newDocumentShell);
  TAKE(macroPanelDocumentChanged);
  TAKE(openDocWindow);
  TAKE(cropToolRect);
  TAKE(documentCommand);
  TAKE(toolStateWord);
  TAKE(setToolStateWord);
  TAKE(pickToolSetMode);
  TAKE(refreshCurrentTool);
  TAKE(notifyToolSettingsChanged);
  TAKE(appModal);
  TAKE(notifyPanels);
  TAKE(sendFrameCommand);
  TAKE(showToolSettings);
  TAKE(askYesNo);
  TAKE(objectOption);
  TAKE(preferencesUnit);
  TAKE(currentTool);
  TAKE(selectTool);
  TAKE(createTool);
  TAKE(frameTabsChanged);
  TAKE(setViewSetting);
#undef TAKE
  return previous;
}

const ShellHooks& ShellHooksOf() { return g_hooks; }
