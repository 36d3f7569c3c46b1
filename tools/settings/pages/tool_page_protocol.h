// What every tool settings page does alike: the messages every page answers the same way, the
// nib, merge-mode, anti-aliasing and tolerance controls many pages share (same id, same limits,
// same tool state field wherever they appear) and the enable rules for the active document's
// image. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ToolState;

// The shared controls.
inline constexpr int PAGE_NIB_ROUND = 100, PAGE_NIB_SQUARE = 101, PAGE_ROUNDNESS = 104,
                     PAGE_ANGLE = 106, PAGE_SIZE = 114, PAGE_TRANSPARENCY = 122,
                     PAGE_ATTR_7122 = 274, PAGE_MERGE = 286, PAGE_ANTI_ALIAS = 299,
                     PAGE_TOLERANCE = 311, PAGE_TOLERANCE_SAT = 312, PAGE_TOLERANCE_BRIGHT = 313,
                     PAGE_MODE_RGB = 314, PAGE_MODE_HSB = 315;
inline constexpr UINT PAGE_OBJECTS_CHANGED = 1226, PAGE_DOCUMENT_CHANGED = 1227,
                      PAGE_FILL_CHANGED = 1231, PAGE_SETTINGS_CHANGED = 1248;
// The style every page's value fields get.
inline constexpr uint32_t PAGE_FIELD_STYLE = 48;

// When a page stores what its value fields report.
enum class PageStore {
  kOnCommit,     // only a committed value is stored, and the tool refreshed
  kEveryChange,  // every notice stores; only a commit refreshes the tool
  kRefreshEach,  // every notice stores and refreshes the tool
};

// The answers every page gives alike: WM_MOUSEACTIVATE (no activation), WM_HELP and
// WM_CONTEXTMENU (help table `helpTable`), Enter passed to the roll-up and the help button (9,
// topic `helpTopic`). True when `message` was one of them, its answer set for the dialog.
bool ToolPageCommon(HWND page, UINT message, WPARAM wParam, LPARAM lParam, UINT helpTable,
                    UINT helpTopic);
// The page becomes the roll-up's current page.
void ToolPageSetCurrent(UINT templateId);

// Item `id` made a whole-number value field (style 48) of min..max stepping by `step`, showing
// `value` in at most `chars` characters.
void ToolPageField(HWND page, int id, double min, double max, int value, int chars, double step);
// The value field's whole value.
int ToolPageFieldValue(HWND page, int id);
// Shows `value` when the field shows another.
void ToolPageShowValue(HWND page, int id, int value);

// The active document's unit of lengths across (or up); the preferences' unit without one.
int ToolPageDocumentUnit(bool across);
// The active document's resolution across (or up); 72 dots per inch without a document, or for
// a resolution of 0.
double ToolPageDocumentResolution(bool across);

// The decimals a length field showing `unit` at `resolution` needs so that a whole pixel it
// shows reads back as the same pixel (0 for a unit no larger than a pixel).
int ToolPageLengthDecimals(int unit, double resolution);

// The index chosen in the combo that sent WM_COMMAND `wParam`, on a selection change; -1 for
// any other notice or no selection.
int ToolPageComboChoice(HWND page, WPARAM wParam);

// The shared value fields of the page (those it has of 104, 106, 114, 122, 274, 311-313) made
// value fields with their limits and the state's values; the angle steps by `angleStep`. A
// page that has one of them as a slider (its number box in it) gets the slider set to the same
// limits, stepping by 1; the slider's notice stores and refreshes as a field's commit does.
void ToolPageAttachFields(HWND page, const ToolState* state, int angleStep);
// The shared controls re-read from the state: fields whose value differs, the nib buttons,
// 299 and the tolerance group.
void ToolPageReadShared(HWND page, const ToolState* state);
// The nib button drawn pressed (100 round, 101 square); 0 for a nib that is neither.
int ToolPageNibPressed(const ToolState* state);
// A WM_COMMAND of a shared control stored into the state as `store` says. True when the
// control is a shared one; `*changed` tells whether the state was written.
bool ToolPageStoreShared(HWND page, WPARAM wParam, ToolState* state, PageStore store,
                         bool* changed);
// Shows the tolerance of mode `mode` in 311 and shows 312, 313 and their labels for mode 1.
void ToolPageShowToleranceMode(HWND page, const ToolState* state, int mode);

// The active document's image is 1-bit.
bool ToolImageIsOneBit();
// The active document is edited normally (edit mode 2) in colour mode `colorMode`.
bool ToolDocumentInMode(int colorMode);
// The rule most pages follow: with a 1-bit image (or, for `colorMode` above 0, the document in
// edit mode 2 with that colour mode) 286 and 299 are disabled; with a 1-bit image 122 is
// hidden and 274 disabled.
void ToolPageApplyImageRule(HWND page, int colorMode);

// A current tool exists and takes changes from the pages (its page lock is clear).
bool ToolPagesAllowed();
// The current tool asked to take a change (a, b) at once, and the active view repainted: the
// tool's answer, 0 when it refuses; 1 without a tool or while the tool's pages are locked.
int ToolPageApply(int a, int b);

// Tracks `popup` (of the menu `bar`, destroyed after) from screen point (x, y) and posts the
// item chosen to `page` as a command.
void ToolPageTrackMenu(HWND page, HMENU bar, HMENU popup, int x, int y);

// A page that follows the common protocol: what sets it apart from the others.
struct ToolPageSpec {
  UINT templateId;
  UINT helpTable;
  UINT helpTopic;
  HWND* global;  // the page's window while it exists
  PageStore store;
  int colorMode;  // the image rule's colour mode, 0 for none
  int angleStep;
  // Each may be null: the page's own controls made, written on a command (true when the
  // command was the page's own; `*changed` when the state was written), and re-read.
  void (*init)(HWND page, ToolState* state);
  bool (*command)(HWND page, WPARAM wParam, ToolState* state, bool* changed);
  void (*read)(HWND page, const ToolState* state);
  // After any write into the state.
  void (*edited)(HWND page, WPARAM wParam, ToolState* state);
};

// The page's procedure body: the common answers, WM_INITDIALOG (current page, kept window,
// shared and own controls, merge modes, image rule), the commands of the shared and own
// controls, the notices 1226, 1227 and 1248, and WM_DESTROY.
INT_PTR ToolPageRun(HWND page, UINT message, WPARAM wParam, LPARAM lParam,
                    const ToolPageSpec& spec);
