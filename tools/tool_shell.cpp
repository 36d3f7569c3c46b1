/*
 * Keeps the one table of callbacks through which the tools reach the application shell.
 * ToolShellSetHooks merges the shell's table entry by entry with the built-in answers into
 * g_hooks, and ToolShell hands out the merged result. Every entry has a built-in answer, so tool
 * code calls straight through without testing for null, whether or not a shell has installed
 * anything.
 */
#include "tools/tool_shell.h"

#include "platform/base/msgbox_codes.h"
#include "raster/image_rec.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"

namespace {

// A new entry in ToolShellHooks needs a function here, in declaration order, and a TAKE line
// below. Without the first it could be null; without the second the shell's own function would be
// ignored.
constexpr ToolShellHooks kDefaults = {
    .activeView = []() -> CToolView* { return nullptr; },
    .activeFrame = []() -> HWND { return 0; },
    .updateViewCursor = [](int) {},
    .sendFrameCommand = [](UINT) -> LRESULT { return 0; },
    .postFrameCommand = [](UINT) -> BOOL { return FALSE; },
    .statusText = [](const char*) {},
    .statusPointColor = [](const DocRecord*, POINT, const ColorRec*) {},
    .statusPointColorValue = [](const DocRecord*, POINT, const ColorRec*, int) {},
    .statusPointPrompt = [](POINT, UINT) {},
    .statusPointPrompt2 = [](POINT, UINT) {},
    .statusLine = [](POINT, POINT, int) {},
    .statusAngle = [](int) {},
    .statusRectArea = [](const RectL*, const RectL*, POINT, POINT) {},
    .okCancel = [](const char*) { return IDOK; },
    .askAgainYesNo = [](const char*, UINT, const char*, const char*) { return IDYES; },
    .askAgainYesNoCancel = [](const char*, UINT, const char*, const char*) { return IDYES; },
    .nudgeStep = [] { return 1; },
    .cursorStyle = [] { return 1; },
    .outlineAlways = [] { return 0; },
    .notifyPanelsMaskChanged = [](int) {},
    .notifyPanelsObjectsChanged = [](int) {},
    .notifyPanelsToolSettingsChanged = [](int) {},
    .refreshBrushPreview = [] {},
    .superNudge = [] { return 1; },
    .snapDistance = [] { return 10; },
    .guideColor = []() -> COLORREF { return RGB(255, 0, 0); },
    .guideDialog = [](CToolView*) { return 0; },
    .zoomIn = [](CToolView*, const POINT*) { return 0; },
    .zoomOut = [](CToolView*, const POINT*) { return 0; },
    .zoomToRect = [](CToolView*, const RECT*) { return 0; },
    .selectColor = [](int, const ColorRec*) {},
    .setFillColor = [](const ColorRec*) {},
    .keyboardShortcuts = [](int) {},
    .drawThumbnail = [](HDC dc, const RECT* rect, ImageHeader* image, int, int) {
      if (image == nullptr) return 1;
      // The right edge is inside the rectangle, hence the + 1: left 10 and right 109 are 100
      // pixels, so an image 60 wide starts at 10 + 40 / 2 = 30 and ends at 89.
      const LONG x = rect->left + (rect->right - rect->left + 1 - image->width) / 2;
      const LONG y = rect->top + (rect->bottom - rect->top + 1 - image->height) / 2;
      const RECT dest = {x, y, x + image->width - 1, y + image->height - 1};
      DisplayContext* display = ImgDisplayCreate();
      // Without a display context nothing is drawn and the answer is 0, unlike the missing image
      // above, which answers 1.
      const int drawn = display ? ImgDisplayDraw(display, dc, image, &dest, nullptr) : 0;
      ImgDisplayFree(display);
      return drawn;
    },
    .fillZoomList = [](CComboBox*) { return 0; },
};

ToolShellHooks g_hooks = kDefaults;

}  // namespace

void ToolShellSetHooks(const ToolShellHooks* hooks) {
  // Each call rebuilds the whole table: an entry set by an earlier call and null in this one
  // returns to its default. The pointers are copied, so the caller's table need not outlive the
  // call.
  const ToolShellHooks& h = hooks ? *hooks : kDefaults;
#define TAKE(entry) g_hooks.entry = h.entry ? h.entry : kDefaults.entry
  TAKE(activeView);
  TAKE(activeFrame);
  TAKE(updateViewCursor);
  TAKE(sendFrameCommand);
  TAKE(postFrameCommand);
  TAKE(statusText);
  TAKE(statusPointColor);
  TAKE(statusPointColorValue);
  TAKE(statusPointPrompt);
  TAKE(statusPointPrompt2);
  TAKE(statusLine);
  TAKE(statusAngle);
  TAKE(statusRectArea);
  TAKE(okCancel);
  TAKE(askAgainYesNo);
  TAKE(askAgainYesNoCancel);
  TAKE(nudgeStep);
  TAKE(cursorStyle);
  TAKE(outlineAlways);
  TAKE(notifyPanelsMaskChanged);
  TAKE(notifyPanelsObjectsChanged);
  TAKE(notifyPanelsToolSettingsChanged);
  TAKE(refreshBrushPreview);
  TAKE(superNudge);
  TAKE(snapDistance);
  TAKE(guideColor);
  TAKE(guideDialog);
  TAKE(zoomIn);
  TAKE(zoomOut);
  TAKE(zoomToRect);
  TAKE(selectColor);
  TAKE(setFillColor);
  TAKE(keyboardShortcuts);
  TAKE(drawThumbnail);
  TAKE(fillZoomList);
#undef TAKE
}

// The reference is to the live table, so one that is kept sees later installs too.
const ToolShellHooks& ToolShell() { return g_hooks; }
