// The image view control: the window class IMAGE_VIEW_CLASS that dialog templates place to show
// a raster image zoomed and panned, to pick a colour from it or to place a point marker in it,
// by a mode its owner sets. It tells its parent by WM_COMMAND (notification 1, one second after
// a settled pan or zoom) and WM_NOTIFY (1034 colour picked, 1035 point placed, 1036 colour under
// the pointer). The control owns its drawing context and cursors; the image and the display
// context stay the owner's. Every operation takes the dialog and the control's item id and
// answers false when the item, its state or what the operation needs is missing. GUI thread.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"
#include "platform/user/messages.h"
#include "raster/rect.h"
#include "ui/shell/shell_classes.h"

struct DisplayContext;
struct DrawContext;
struct ImageHeader;

inline constexpr char IMAGE_VIEW_CLASS_NAME[] = "LimnerImageView";

// Style bits (low word of the window style).
inline constexpr DWORD IVS_PAN = 0x01;      // starts in mode 1
inline constexpr DWORD IVS_STRETCH = 0x02;  // SetImageRect fills the inner rect on each axis
inline constexpr DWORD IVS_LABEL = 0x08;    // shows the zoom label
inline constexpr DWORD IVS_MARKER = 0x10;   // shows the point marker

// Modes.
enum : int32_t { IV_NONE = 0, IV_PAN = 1, IV_ZOOM = 2, IV_PICK = 3, IV_POINT = 4 };

// Notifications.
inline constexpr UINT IVN_SETTLED = 1;  // WM_COMMAND notification code
inline constexpr UINT IVN_PICKED = 1034;
inline constexpr UINT IVN_MARKER = 1035;
inline constexpr UINT IVN_HOVER = 1036;

// The cursors of modes 1 to 4.
inline constexpr UINT IV_CURSOR_FIRST = 27000;
inline constexpr UINT_PTR IV_NOTIFY_TIMER = 1;
inline constexpr UINT IV_NOTIFY_DELAY = 1000;
inline constexpr int IV_BORDER = 3;

// x and y image extents (y negative), x and y device extents: zoom = device / image.
struct ImageViewScale {
  int32_t imageX;
  int32_t imageY;
  int32_t deviceX;
  int32_t deviceY;
};

struct ImageViewNotify {
  NMHDR header;
  ColorRec color;  // codes 1034 and 1036
  int32_t x;       // code 1035, image coordinates
  int32_t y;
};

struct ImageViewState {
  ImageHeader* image;  // not owned
  DrawContext* context;
  DisplayContext* display;  // not owned
  RectL rect;
  int32_t lastX, lastY;
  HCURSOR cursors[4];
  int32_t dragging;
  int32_t timerPending;
  int32_t savedPending;
  int32_t markerX, markerY;
  int32_t markerShown;
  int32_t mode;
  int32_t pressed;
  // The image shown is its source scaled by labelNum : labelDen (0 : 0 for the source itself);
  // the zoom label shows the zoom against the source.
  int32_t labelNum, labelDen;
};

LRESULT CALLBACK ImageViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Counted: the first call registers the class for the program and the resource module, the
// last unregister removes it.
BOOL ImageViewRegister();
BOOL ImageViewUnregister();

BOOL ImageViewSetImage(HWND dialog, int id, ImageHeader* image, DisplayContext* display);
BOOL ImageViewSetImageRect(HWND dialog, int id, ImageHeader* image, DisplayContext* display,
                           const RectL* rect);
// Lets go of the image: the view shows its face until it is given another, so that the owner
// may free the image.
BOOL ImageViewClearImage(HWND dialog, int id);
ImageHeader* ImageViewGetImage(HWND dialog, int id);
DrawContext* ImageViewGetContext(HWND dialog, int id);
ImageViewState* ImageViewSetZoomMode(HWND dialog, int id, int32_t mode);
BOOL ImageViewGetScale(HWND dialog, int id, ImageViewScale* out);
BOOL ImageViewSetScale(HWND dialog, int id, const ImageViewScale* scale);
BOOL ImageViewGetCenter(HWND dialog, int id, POINT* out);
BOOL ImageViewSetCenter(HWND dialog, int id, const POINT* point);
BOOL ImageViewShowRect(HWND dialog, int id, const RectL* rect, const ImageViewScale* scale);
BOOL ImageViewFitRectToDevice(HWND dialog, int id, const RectL* imageRect,
                              const RectL* deviceRect);
BOOL ImageViewZoomToFit(HWND dialog, int id);
// The inner rect mapped to the image and clamped to the rect shown; all zero without one.
BOOL ImageViewGetVisibleRect(HWND dialog, int id, RectL* out);
// The visible rect on the device: client x0, y0 (in `top`), x1, y1 (in `bottom`).
BOOL ImageViewGetVisibleDeviceRect(HWND dialog, int id, RectL* out);
// A point within the rect's size (x0 <= x <= x1, bottom <= y <= top), or null for its centre.
BOOL ImageViewSetMarker(HWND dialog, int id, const POINT* point);
BOOL ImageViewGetMarker(HWND dialog, int id, POINT* out);
BOOL ImageViewStopTimer(HWND dialog, int id);
BOOL ImageViewDrawImage(HWND dialog, int id, ImageHeader* image, int mode);
BOOL ImageViewDrawImageRect(HWND dialog, int id, ImageHeader* image, int mode, const RectL* rect);
// The client rect inset by the border.
BOOL ImageViewGetInnerRect(HWND dialog, int id, RECT* out);
// The zoom of a drawing context in percent.
int ImageViewZoomPercent(const DrawContext* context);
// Tells the view that its image is its source scaled by num : den (a preview of a part of a
// larger image at screen resolution): the zoom label then shows the zoom against the source.
BOOL ImageViewSetLabelScale(HWND dialog, int id, int32_t num, int32_t den);
// The percentage the view's zoom label shows.
int ImageViewLabelPercent(HWND dialog, int id);
