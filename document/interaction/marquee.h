// The animated selection outlines of the active drawing view: the mask (kind 0), the objects'
// masks (kind 1) and the pending paste (kind 2), each kept as a 1-bit image of the view's client
// area (row 0 at the top) and drawn straight into the window on one program-wide timer through an
// 8 x 8 dash pattern whose origin moves one pixel every cycle of the three kinds. Only one view
// owns the outlines at a time; every operation that takes a view does nothing for another.
// The state owns its images, bitmaps and contexts; the brushes live until SaveMarqueeSettings.
// GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"
#include "raster/rect.h"

class CView;
struct ColorRec;
struct DocRecord;
struct ImageHeader;

enum : int {
  MARQUEE_MASK = 0,
  MARQUEE_OBJECTS = 1,
  MARQUEE_PASTE = 2,
  MARQUEE_KINDS = 3,
};

// The timer's period and id on the owner's window.
inline constexpr UINT MARQUEE_TICK_MS = 15;
inline constexpr UINT_PTR MARQUEE_TIMER_ID = 0x4D51;
// Rows drawn between two turns of the message loop.
inline constexpr int32_t MARQUEE_BAND_ROWS = 10;
inline constexpr UINT MARQUEE_PATTERN_BITMAP = 300;
inline constexpr UINT MARQUEE_NO_TIMER_TEXT = 2013;

struct MarqueeSlot {
  CView* owner;
  ImageHeader* outline;  // 1 bit, the client area's size, set pixels outlined; owned
  HBRUSH brush;          // the kind's pattern brush (not owned)
  HBITMAP bitmap;        // made from `outline` for drawing; owned
  HDC memDC;             // holds `bitmap` while drawing; owned
  RectL bounds;          // window rows as y: the box of the set pixels
  int32_t hasOutline;    // `bounds` holds at least one set pixel
  int32_t stale;         // `bitmap` is to be made anew
  int32_t abort;         // a drawing in progress stops at its next band
  int32_t running;       // the kind's animation is started
};

struct MarqueeState {
  MarqueeSlot slots[MARQUEE_KINDS];
  CView* owner;
  int32_t phase;    // 0..7, the brush origin
  int32_t current;  // the kind the next tick draws
  int32_t band;     // the first window row of the band being drawn
  // Program-wide.
  HBRUSH brushes[MARQUEE_KINDS];
  UINT_PTR timerId;
  int32_t running;  // started kinds
  int32_t shown[MARQUEE_KINDS];
  int32_t inTick;
};

extern MarqueeState g_marquee;

// Settings (section 2604): the shown flags of kinds 1 and 0 (keys 2592, 2593) are read at
// start-up; at exit the brushes go and the flags are written back.
void LoadMarqueeSettings();
void SaveMarqueeSettings();
int MarqueeIsShown(int kind);
void MarqueeSetShown(int kind, int flag);
// The kind's colour: keys 2618 (black), 2617 (blue) and 2620 (red) for kinds 0, 1 and 2.
void MarqueeReadColor(int kind, ColorRec* out);

// The view takes the outlines (false when it has them already): the state is cleared, the
// slots made, every kind started with the next tick drawing kind 1. The view rebuilds all kinds
// when it shows a record.
bool MarqueeAttachView(CView* view);
// Stops every kind and frees the slots; no view owns the outlines any more.
void MarqueeDetachView(CView* view);
void ViewShowMarquees(CView* view);
void ViewHideMarquees(CView* view);
// Every drawing in progress stops at its next band.
void ViewResetMarquees(CView* view);
void ViewRebuildMarquees(CView* view);
// Rebuilds the kind's outline over the document rect (null: the whole client area) and, when the
// kind had an outline, invalidates the area so that painting removes the old dashes. A client
// area of a new size is rebuilt whole.
int ViewRebuildMarquee(CView* view, int kind, const RectL* rect);
// Draws the kind at once over the document rect (null: the whole client area), the timer going
// on with it.
void ViewDrawMarqueeNow(CView* view, int kind, const RectL* rect);
// Writes the kind's colour and makes its brush anew.
void MarqueeSetColor(CView* view, int kind, const ColorRec* color);
// The first started kind makes the timer (without one: warning 2013, the kind stays stopped,
// false); the last stopped kills it. A kind started twice counts once.
bool MarqueeStart(CView* view, int kind);
void MarqueeStop(CView* view, int kind);
// The objects above the base of the view's record with a mask that the outline choice takes
// (editable or visible ones).
int DocCountOutlinedObjects(CView* view);

// One tick: the current kind drawn when it may be (started, shown, the window visible without
// capture or pending paint, the record shown without the mask overlay and not busy), then the
// next kind, the phase moving after kind 0.
void MarqueeTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
// Draws the current kind over the window rect in bands of 10 rows (between bands one message is
// pumped when `interruptible`); false when nothing could be drawn.
bool MarqueeDraw(MarqueeState* state, const RECT* rect, bool interruptible);
// A monochrome bitmap of a 1-bit image, its width the row bytes x 8; 0 when out of memory
// (reported).
HBITMAP ImgToMonoBitmap(ImageHeader* image);
