// What the tools ask of the application shell: the active view and frame, the view cursor,
// commands to the frame, the status text, the OK or Cancel box and the ask-again question, the
// pointer step and the cursor preferences, the panels to tell and the keyboard shortcuts. The
// shell installs its answers at start-up; until then, and for every entry left null, there is
// no view or frame, nothing is shown or told, questions answer Yes (or OK), the preferences
// read their defaults, zooms change nothing, colours are not kept and shortcuts not switched.
#pragma once
#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

class CComboBox;
class CToolView;
struct ColorRec;
struct DocRecord;
struct ImageHeader;
struct RectL;

struct ToolShellHooks {
  CToolView* (*activeView)();
  HWND (*activeFrame)();
  void (*updateViewCursor)(int forceArrow);
  LRESULT (*sendFrameCommand)(UINT id);
  BOOL (*postFrameCommand)(UINT id);
  // The program's status text; null shows the default prompt.
  void (*statusText)(const char* text);
  // A picked image point and its colour on the status bar.
  void (*statusPointColor)(const DocRecord* record, POINT point, const ColorRec* colour);
  // The same with an opacity percentage after the colour (-1: none shown).
  void (*statusPointColorValue)(const DocRecord* record, POINT point, const ColorRec* colour,
                                int opacity);
  // The prompt string `id` with an image point, in the document's units from the top row.
  void (*statusPointPrompt)(POINT point, UINT id);
  // The image point alone, then the prompt string `id` with it.
  void (*statusPointPrompt2)(POINT point, UINT id);
  // A drag's end, start and size: the rectangle's prompt, or with `centred` the ellipse's.
  void (*statusLine)(POINT start, POINT end, int centred);
  // An angle in whole degrees.
  void (*statusAngle)(int degrees);
  // A box scaled from its reference, with the drag's start and end and the area it keeps.
  void (*statusRectArea)(const RectL* reference, const RectL* box, POINT start, POINT end);
  // A task-modal OK and Cancel box with the program's caption: IDOK or IDCANCEL.
  int (*okCancel)(const char* text);
  int (*askAgainYesNo)(const char* text, UINT textId, const char* section, const char* key);
  int (*askAgainYesNoCancel)(const char* text, UINT textId, const char* section,
                             const char* key);
  int (*nudgeStep)();      // pixels an arrow key moves the pointer by (key 2639)
  int (*cursorStyle)();    // 0 each tool its own cursor, 1 and 2 the cursor sets (key 2624)
  int (*outlineAlways)();  // the brush outline shows whatever the style (key 2635)
  void (*notifyPanelsMaskChanged)(int flag);
  void (*notifyPanelsObjectsChanged)(int all);
  // A tool changed its settings in the tool state (its crop rectangle, its fill kind): the
  // settings pages show them again, the objects panel too with `alsoObjects`.
  void (*notifyPanelsToolSettingsChanged)(int alsoObjects);
  void (*refreshBrushPreview)();  // the tool settings panel's brush preview
  int (*superNudge)();  // the factor Shift multiplies a selection nudge by (key 2640)
  int (*snapDistance)();     // device pixels within which points snap to guides (key 2654)
  COLORREF (*guideColor)();  // the colour guides are drawn in (key 2621)
  // The guide dialog on the view's document; 1 for OK. The default runs none.
  int (*guideDialog)(CToolView* view);
  // Zooming the view one step about a device point (null: the client centre), or so that a
  // device rect fills it; 1 when the zoom changed.
  int (*zoomIn)(CToolView* view, const POINT* centre);
  int (*zoomOut)(CToolView* view, const POINT* centre);
  int (*zoomToRect)(CToolView* view, const RECT* rect);
  // The current colours: 0 paper, 1 paint; and the colour of the uniform fill.
  void (*selectColor)(int which, const ColorRec* colour);
  void (*setFillColor)(const ColorRec* colour);
  // The command database's keyboard shortcuts: 1 on, 0 off while the text tool takes letters.
  void (*keyboardShortcuts)(int on);
  // An image drawn as a thumbnail into the rectangle (right and bottom inside) of the device
  // context: centred in a frame of `style` on the system colour `background` (null: the frame
  // and background alone). The default draws the image centred, with no frame.
  int (*drawThumbnail)(HDC dc, const RECT* rect, ImageHeader* image, int background, int style);
  // The view's zoom choices filled into a combo box, the active view's zoom selected; the
  // default adds none.
  int (*fillZoomList)(CComboBox* combo);
};

// Installs the table (null: none); entries left null keep their defaults.
void ToolShellSetHooks(const ToolShellHooks* hooks);
// The table in force, every entry set.
const ToolShellHooks& ToolShell();
