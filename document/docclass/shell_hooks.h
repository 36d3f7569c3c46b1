// What the document class and the commands ask of the application shell: the active document,
// the current tool's answers, the preferences, the status-bar progress, the views, the shortcut
// texts of the command database, the dialogs of the history commands, the roll-up panels, the
// panels that follow an undo of the mask or the palette, the tool state's words that the
// tool-setting handlers change, and what the object commands ask. The shell installs the table;
// until then, and for every entry left null, there is no active document, no tool (its words
// read 0), no modal sheet or state, no background work, no views, no panels, no frame and no
// frame tabs, and dialogs and questions answer OK and Yes.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

class CCommandHistory;
class CCommandTool;
class CImageDocument;
class CImageView;
class CString;
class CView;
struct DocRecord;

// The words of the tool state that the document's tool-setting handlers read and write: the
// transform mode (0..6) of the two pick tools, their five transform options (called A to E in
// the order the tool state keeps them) and the two scale words that option E resets.
enum : int {
  TOOL_WORD_TRANSFORM_MODE = 0,
  TOOL_WORD_OPTION_A,
  TOOL_WORD_OPTION_B,
  TOOL_WORD_OPTION_C,
  TOOL_WORD_OPTION_D,
  TOOL_WORD_OPTION_E,
  TOOL_WORD_SCALE_X,
  TOOL_WORD_SCALE_Y,
};

struct ShellHooks {
  CImageDocument* (*activeDocument)();
  // The current tool: whether a command may run now (flag 0: it finishes what it can; flag 1:
  // it ends its interaction and agrees), its refresh after a command or an undo changed the
  // document, and the drag flag of the two pick tools.
  int (*toolMayEnd)(int flag);
  void (*toolAfterCommand)();
  int (*toolIsDragging)();
  int (*modalSheetOpen)();     // the customisation sheet is open
  int (*backgroundAllowed)();  // the preferences allow background jobs
  int (*statusProgressActive)();
  void (*statusProgressEnd)();
  void (*clearViewProgress)(CImageView* view);  // the view's display drops its progress callback
  // The shortcut text of a menu command in the command database; empty when it has none.
  void (*shortcutText)(UINT command, CString* out);
  int (*invalidateView)(CView* view, const RectL* rect, int erase);
  // The view fitted to its document's image again: its frame sized to it where the preferences
  // ask, its scroll bars laid out for the image's size, the image kept where it was scrolled.
  void (*refitView)(CView* view);
  // After a history play on an idle record, its views redrawn: for the active document, the
  // tool, the panels, the view mode, the status bar, the palette and the frame tabs refreshed.
  void (*historyPlayed)(CImageDocument* doc);
  // The last document went: the panels, the view mode and the status bar are told.
  void (*lastDocumentClosed)();
  // A command, an undo or a redo changed the mask: the panels and the status bar's indicators
  // are told.
  void (*maskChanged)();
  // An undo or redo, or a file read into the document, changed its palette: the panels are
  // told and the view mode is applied again.
  void (*paletteChanged)(CImageDocument* doc);
  // The application's record waiting for the next document (left registered with it), and
  // whether a New command is preparing one.
  DocRecord* (*pendingRecord)();
  int (*newDocumentRunning)();
  // The history dialog over a history, in mode 1 (take back) or 2 (bring back); 1 for OK.
  int (*historyDialog)(CImageDocument* doc, CCommandHistory* history, int mode);
  // A new document window around a placeholder for a record of the given size and
  // resolutions (a null name: untitled); the new document, or null (reported).
  CImageDocument* (*newDocumentShell)(const char* name, int32_t width, int32_t height,
                                      int32_t xResolution, int32_t yResolution, int frameSequence);
  // While a script is being recorded: the macro panel, when it is shown, hears that the
  // document changed.
  void (*macroPanelDocumentChanged)();
  // A window for a new document around the record, which the document takes: 1, or 0 with the
  // record still the caller's. From a worker it is made on the GUI thread.
  int (*openDocWindow)(DocRecord* record);
  // The crop tool's rectangle in image coordinates: 1 while the current tool holds one.
  int (*cropToolRect)(RectL* out);
  // A menu command the document's own map does not handle, offered to the shell's table of the
  // document's commands (code and extra as CCmdTarget::OnCmdMsg has them; with `onlyAsk` the
  // row is only looked for): 1 when a row takes it.
  int (*documentCommand)(CImageDocument* doc, UINT id, int code, void* extra, int onlyAsk);
  // The tool state's words (TOOL_WORD_*), the pick tools' mode set from a mode code (245..251:
  // the mode, its handle style, the tool refreshed and the panels told), the current tool made
  // to read the tool state again, the tool-settings panel told, the application's modal state.
  int (*toolStateWord)(int word);
  void (*setToolStateWord)(int word, int value);
  void (*pickToolSetMode)(int code);
  void (*refreshCurrentTool)();
  void (*notifyToolSettingsChanged)(int flag);
  int (*appModal)();
  // For the object commands: a notice to the panels (1226 with its flag, 1227, 1236); a
  // command sent to the active frame (its answer); a question the user answers with IDYES or
  // IDNO; the application's object option (1: an object made from the masked area leaves the
  // image under it as it was).
  void (*notifyPanels)(UINT message, int flag);
  LRESULT (*sendFrameCommand)(UINT command);
  // The tool-settings panel opened (shown when it is open already).
  void (*showToolSettings)();
  int (*askYesNo)(LPCSTR text);
  int (*objectOption)();
  // The measuring unit of the preferences, which a new document starts with (a unit code).
  int (*preferencesUnit)();
  // For the tool commands: the current tool (null: none), a tool id made the current tool, and
  // a new tool object of an id that the caller owns (null after a report).
  CCommandTool* (*currentTool)();
  void (*selectTool)(int toolId);
  CCommandTool* (*createTool)(int toolId);
  // A command or an undo changed the frames of the active document's sequence or its current
  // frame: the active view's frame tabs follow.
  void (*frameTabsChanged)(CImageDocument* doc);
  // A played script sets a view's switch, named by its menu command, on (1) or off (0).
  void (*setViewSetting)(CImageView* view, UINT command, int value);
};

// Installs the table (null: none) over the defaults; entries left null keep their default.
// Answers the table installed before.
const ShellHooks* ShellSetHooks(const ShellHooks* hooks);
const ShellHooks& ShellHooksOf();
