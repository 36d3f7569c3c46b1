/*
 * Draws feedback under the mouse during a drag and makes the bitmaps for it. The picture variant
 * saves the window area it covers and puts it back, while the outline variant inverts pixels and
 * removes itself by drawing again in the same place. Both remember where they last drew, so the
 * window must not be repainted beneath them unless Lock takes the feedback off first. The image
 * functions scale a selection to the screen, outline it and turn it into a GDI bitmap, and
 * CTrackWnd decides whether an OLE drag goes on.
 */
#include "document/interaction/drag_feedback.h"

#include <algorithm>
#include <cstdlib>

#include "document/doc_report.h"
#include "document/selection_bits.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/memory/memory.h"
#include "platform/base/dib.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/masks/bit_morph.h"
#include "raster/transfer.h"
#include "raster/view_map.h"

namespace {

constexpr DWORD MK_LEFT_BUTTON = 0x0001;

// A memory context compatible with the target, with a bitmap selected for the life of the
// object; `ok` is false when either cannot be had.
class Selected {
 public:
  Selected(HDC target, HBITMAP bitmap) : dc_(CreateCompatibleDC(target)) {
    if (dc_) old_ = SelectObject(dc_, bitmap);
  }
  ~Selected() {
    if (!dc_) return;
    // A bitmap can be selected into one context at a time and cannot be deleted while selected, so
    // it is let go before the context.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  bool ok() const { return dc_ != 0; }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = 0;
};

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP b = {};
  GetObjectA(bitmap, sizeof b, &b);
  return {b.bmWidth, b.bmHeight};
}

bool Meets(const RECT& a, const RECT& b) {
  // Rects that only touch do not meet: a right side of 10 against a left side of 10 fails the
  // test.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A new bitmap compatible with the context holding the screen's rect; 0 for an empty rect or a
// failed copy.
HBITMAP SaveArea(HDC dc, const RECT& rect) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return 0;
  HBITMAP saved = CreateCompatibleBitmap(dc, w, h);
  if (!saved) return 0;
  const Selected mem(dc, saved);
  if (!mem.ok() || !BitBlt(mem.dc(), 0, 0, w, h, dc, rect.left, rect.top, SRCCOPY)) {
    DeleteObject(saved);
    return 0;
  }
  return saved;
}

// Monochrome sources paint their clear bits black and their set bits white.
void MonoDefaults(HDC dc) {
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
}

}  // namespace

void CXorFeedback::Begin(const POINT*) { shown = 1; }

void CXorFeedback::Move(const POINT*) {}

void CXorFeedback::End() { shown = 0; }

void CXorFeedback::Lock() {
  // Only the first of nested locks takes the feedback down.
  if (lockCount == 0) End();
  ++lockCount;
}

// Nothing is drawn again here; a variant that uses this count comes back with a later Move.
void CXorFeedback::Unlock() { --lockCount; }

CXorImageFeedback::CXorImageFeedback(HWND window, const RECT&) : m_window(window) {}

CXorImageFeedback::~CXorImageFeedback() {
  End();
  FreePicture();
}

// Takes over the picture and its bitmaps: they are deleted with the next picture or with this
// object.
void CXorImageFeedback::SetPicture(DragImage* picture) {
  FreePicture();
  m_picture = picture;
  if (!picture || !picture->colour || !picture->mask) return;
  // The colour picture black where the mask makes it transparent.
  const SIZE s = SizeOf(picture->colour);
  HDC screen = GetDC(0);
  {
    const Selected colour(screen, picture->colour), mask(screen, picture->mask);
    if (colour.ok() && mask.ok()) {
      MonoDefaults(colour.dc());
      // This changes the caller's colour bitmap itself. White mask pixels keep their colour, black
      // ones become 0, which DrawPicture relies on when it ORs the picture over the background.
      BitBlt(colour.dc(), 0, 0, s.cx, s.cy, mask.dc(), 0, 0, SRCAND);
    }
  }
  ReleaseDC(0, screen);
}

void CXorImageFeedback::FreePicture() {
  if (!m_picture) return;
  if (m_picture->colour) DeleteObject(m_picture->colour);
  if (m_picture->mask) DeleteObject(m_picture->mask);
  delete m_picture;
  m_picture = nullptr;
}

bool CXorImageFeedback::DrawPicture(HDC dc, HBITMAP background, int x, int y) {
  const int w = m_size.cx, h = m_size.cy;
  // Without a mask the whole rectangle is opaque, so the background is not needed.
  if (!m_picture->mask) {
    const Selected colour(dc, m_picture->colour);
    return colour.ok() && BitBlt(dc, x, y, w, h, colour.dc(), 0, 0, SRCCOPY);
  }
  // The parts are combined off screen, and the window sees only the finished result.
  HBITMAP work = CreateCompatibleBitmap(dc, w, h);
  if (!work) return false;
  bool ok;
  {
    const Selected mem(dc, work), mask(dc, m_picture->mask), back(dc, background),
        colour(dc, m_picture->colour);
    // SRCERASE keeps the background where the target is 0. A black mask pixel gives background,
    // then background OR 0; a white one gives 0, then 0 OR picture. If any context fails, nothing
    // is drawn.
    ok = mem.ok() && mask.ok() && back.ok() && colour.ok();
    if (ok) MonoDefaults(mem.dc());
    // The background where the mask is black, the picture where it is white.
    ok = ok && BitBlt(mem.dc(), 0, 0, w, h, mask.dc(), 0, 0, SRCCOPY) &&
         BitBlt(mem.dc(), 0, 0, w, h, back.dc(), 0, 0, SRCERASE) &&
         BitBlt(mem.dc(), 0, 0, w, h, colour.dc(), 0, 0, SRCPAINT) &&
         BitBlt(dc, x, y, w, h, mem.dc(), 0, 0, SRCCOPY);
  }
  DeleteObject(work);
  return ok;
}

void CXorImageFeedback::Begin(const POINT* point) {
  if (m_picture && m_picture->colour) {
    m_size = SizeOf(m_picture->colour);
    HDC dc = GetDC(m_window);
    if (dc) {
      // The hot spot stays under the mouse: a point at x = 100 with hotX = 16 puts the left side
      // at 84.
      m_position = {point->x - m_picture->hotX, point->y - m_picture->hotY};
      m_placed = {m_position.x, m_position.y, m_position.x + m_size.cx, m_position.y + m_size.cy};
      // The area is saved before the picture covers it; End and Move depend on it being free of
      // the picture.
      m_saved = SaveArea(dc, m_placed);
      if (m_saved) DrawPicture(dc, m_saved, m_position.x, m_position.y);
      ReleaseDC(m_window, dc);
    }
  }
  CXorFeedback::Begin(point);
}

void CXorImageFeedback::Move(const POINT* point) {
  if (m_locks >= 1) return;
  POINT at;
  if (point) {
    at = *point;
  } else {
    // Unlock has no mouse position at hand, so the cursor's present place is used, in the window's
    // client coordinates.
    GetCursorPos(&at);
    ScreenToClient(m_window, &at);
  }
  // Nothing saved means nothing on the screen, as after End, so this move starts afresh.
  if (!m_saved) {
    Begin(&at);
    return;
  }
  if (!shown || !m_picture || !m_picture->colour) return;
  const POINT next = {at.x - m_picture->hotX, at.y - m_picture->hotY};
  if (next.x == m_position.x && next.y == m_position.y) return;
  const RECT placed = {next.x, next.y, next.x + m_size.cx, next.y + m_size.cy};
  // With no overlap the old place can be restored on its own. End clears m_saved, so the inner
  // Move goes straight to Begin and the recursion stops there.
  if (!Meets(placed, m_placed)) {
    End();
    Move(&at);
    return;
  }
  // Both places in one copy of their union, so that nothing flickers.
  const RECT u = {std::min(placed.left, m_placed.left), std::min(placed.top, m_placed.top),
                  std::max(placed.right, m_placed.right), std::max(placed.bottom, m_placed.bottom)};
  HDC dc = GetDC(m_window);
  bool ok = dc != 0;
  HBITMAP copy = ok ? SaveArea(dc, u) : 0;
  ok = copy != 0;
  if (ok) {
    // The old background covers the old picture inside the copy, which then holds the union
    // without any picture. If the picture goes from x = 100 to 90, u.left is 90 and the old
    // background lands at 10.
    const Selected mem(dc, copy), old(dc, m_saved);
    ok = mem.ok() && old.ok() &&
         BitBlt(mem.dc(), m_position.x - u.left, m_position.y - u.top, m_size.cx, m_size.cy,
                old.dc(), 0, 0, SRCCOPY);
  }
  if (ok) {
    DeleteObject(m_saved);
    // The copy is selected anew, as the block above has released it along with the old saved
    // bitmap.
    const Selected mem(dc, copy);
    const RECT local = {placed.left - u.left, placed.top - u.top, placed.right - u.left,
                        placed.bottom - u.top};
    // The new background comes from the repaired copy, not from the window, where the old picture
    // still shows in the overlap.
    m_saved = mem.ok() ? SaveArea(mem.dc(), local) : 0;
    // The picture goes into the copy first and one blit brings the union to the window, so erasing
    // and drawing appear together.
    ok = m_saved && DrawPicture(mem.dc(), m_saved, local.left, local.top) &&
         BitBlt(dc, u.left, u.top, u.right - u.left, u.bottom - u.top, mem.dc(), 0, 0, SRCCOPY);
  }
  if (copy) DeleteObject(copy);
  if (dc) ReleaseDC(m_window, dc);
  if (ok) {
    m_position = next;
    m_placed = placed;
  } else {
    // The feedback stops drawing.
    m_picture->colour = 0;
  }
}

void CXorImageFeedback::End() {
  // The window is restored only if the feedback is shown and an area was saved.
  if (shown && m_saved) {
    if (HDC dc = GetDC(m_window)) {
      {
        const Selected saved(dc, m_saved);
        if (saved.ok()) {
          BitBlt(dc, m_position.x, m_position.y, m_size.cx, m_size.cy, saved.dc(), 0, 0, SRCCOPY);
        }
      }
      ReleaseDC(m_window, dc);
    }
  }
  if (m_saved) DeleteObject(m_saved);
  // Clearing the handle makes a second End harmless and tells Move to begin again.
  m_saved = 0;
  CXorFeedback::End();
}

void CXorImageFeedback::Lock() {
  // This class counts in m_locks, not in the base's lockCount, as its last Unlock also redraws.
  if (m_locks == 0) End();
  ++m_locks;
}

void CXorImageFeedback::Unlock() {
  // Only the outermost Unlock shows the picture again, at the cursor. An Unlock without a Lock
  // does nothing and the count stays at zero.
  if (m_locks > 0 && --m_locks == 0) Move(nullptr);
}

CXorOutlineFeedback::CXorOutlineFeedback(HWND window, const RECT&) : m_window(window) {}

CXorOutlineFeedback::~CXorOutlineFeedback() {
  // End erases by drawing the shape once more, so it has to run while the bitmap still exists.
  End();
  FreePicture();
}

void CXorOutlineFeedback::SetPicture(DragShape* shape) {
  // Passing the current shape again keeps it and only measures its bitmap anew; a different shape
  // replaces and frees the old one.
  if (m_shape && m_shape != shape) FreePicture();
  m_shape = shape;
  m_size = shape && shape->bitmap ? SizeOf(shape->bitmap) : SIZE{0, 0};
}

void CXorOutlineFeedback::FreePicture() {
  if (!m_shape) return;
  if (m_shape->bitmap) DeleteObject(m_shape->bitmap);
  delete m_shape;
  m_shape = nullptr;
}

// Two draws at one position cancel out: a byte 0x5A inverted with 0xFF gives 0xA5, and again 0x5A.
// m_position, the hot spot and the bitmap must therefore stay the same between drawing and
// erasing. The caller makes sure there is a shape.
void CXorOutlineFeedback::Draw(HDC dc) const {
  const Selected mem(dc, m_shape->bitmap);
  if (!mem.ok()) return;
  MonoDefaults(dc);
  BitBlt(dc, m_position.x - m_shape->hotX, m_position.y - m_shape->hotY, m_size.cx, m_size.cy,
         mem.dc(), 0, 0, SRCINVERT);
}

void CXorOutlineFeedback::Begin(const POINT* point) {
  if (!m_shape || lockCount) return;
  // Begin only notes the place; the first draw comes with the next Move once shown is set.
  m_drawn = 0;
  m_position = *point;
  shown = 1;
}

void CXorOutlineFeedback::Move(const POINT* point) {
  if (!m_shape || lockCount) return;
  if (!shown) {
    Begin(point);
    return;
  }
  HDC dc = GetDC(m_window);
  if (!dc) return;
  // The old outline is erased before m_position changes, since Draw takes its place from there.
  if (m_drawn) Draw(dc);
  m_drawn = 1;
  m_position = *point;
  Draw(dc);
  ReleaseDC(m_window, dc);
}

void CXorOutlineFeedback::End() {
  // Without this test an End with nothing drawn would put an outline on the window instead of
  // removing one.
  if (m_drawn) {
    if (HDC dc = GetDC(m_window)) {
      Draw(dc);
      ReleaseDC(m_window, dc);
    }
  }
  m_drawn = 0;
  shown = 0;
}

ImageHeader* DocSelectionDragImage(DocRecord* record, const RectL* rect) {
  return SelectionMaskBits(0, 0, record, rect);
}

ImageHeader* ImgScaleToDevice(DrawContext* ctx, ImageHeader* image) {
  const int32_t w = CtxLenToDeviceX(ctx, image->width);
  const int32_t h = std::abs(CtxLenToDeviceY(ctx, image->height));
  // The image itself comes back when its size already fits, when it would shrink to a pixel or
  // less on a side, or when no new one can be made. The caller compares pointers before freeing,
  // as a scaled result leaves the original with the caller.
  if ((w == image->width && h == image->height) || w <= 1 || h <= 1) return image;
  ImageHeader* scaled = ImgCreate(image->type, w, h, image->resolutionX, image->resolutionY,
                                  IMG_STORE_TILES, nullptr, nullptr);
  if (!scaled) {
    DocNoMemory();
    return image;
  }
  ImgFill(scaled, 0);
  // The maps name first and last pixels, hence the minus one: a width of 400 runs from 0 to 399.
  const RectL dstMap = {0, h - 1, w - 1, 0};
  const RectL srcMap = {0, image->height - 1, image->width - 1, 0};
  ImgComposite(ctx, scaled, 0, 0, w, h, &dstMap, image, 0, 0, image->width, image->height,
               &srcMap, COMP_PLAIN);
  return scaled;
}

ImageHeader* ImgOutlineImage(DrawContext*, ImageHeader* image, int freeImage) {
  if (!image || image->width <= 1 || image->height <= 1) return nullptr;
  const ColorRec clear = ClrPlain(CLR_BW, 0, 0, 0, 0);
  ImageHeader* outline = ImgCreate(image->type, image->width, image->height, image->resolutionX,
                                   image->resolutionY, IMG_STORE_TILES, &clear, nullptr);
  if (!outline ||
      !ImgBitMorph(image, outline, nullptr, 0, 0, BIT_MORPH_CRACK_TOP | BIT_MORPH_OR)) {
    ImgFree(outline);
    DocNoMemory();
    return nullptr;
  }
  // The source is freed only on success. After a null result it still belongs to the caller, even
  // with freeImage set.
  if (freeImage) ImgFree(image);
  return outline;
}

HBITMAP ImageToDragBitmap(ImageHeader* image) {
  const int32_t w = image->width, h = image->height;
  // The buffer is handed to GDI as DIB rows, which are padded to four bytes, so rowBytes has to
  // match that: a row of 33 one-bit pixels takes 8 bytes. The factors are widened first so the
  // product is not formed in 32 bits.
  const size_t bytes = size_t(image->rowBytes) * size_t(h);
  auto* bits = static_cast<uint8_t*>(MemAllocZero(bytes));
  if (!bits) return 0;
  ImgReadRequest request = {image, 0, 0, w, h, bits};
  HBITMAP bitmap = 0;
  if (ImgReadRect(&request)) {
    // A bottom-up DIB of one bit with black and white entries.
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = w;
    info.header.biHeight = h;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    // Entry 0 stays black from the zeroed struct, so set bits come out white and invert the screen
    // when drawn with SRCINVERT.
    info.colours[1] = {255, 255, 255, 0};
    HDC screen = GetDC(0);
    // The screen's context is used because a bitmap compatible with a fresh memory context would
    // be monochrome.
    bitmap = CreateCompatibleBitmap(screen, w, h);
    if (bitmap) {
      const Selected mem(screen, bitmap);
      if (!mem.ok() ||
          !StretchDIBits(mem.dc(), 0, 0, w, h, 0, 0, w, h, bits,
                         reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY)) {
        DeleteObject(bitmap);
        bitmap = 0;
      }
    }
    ReleaseDC(0, screen);
  }
  MemFree(bits);
  return bitmap;
}

CTrackWnd::CTrackWnd(CWnd* trackedView) : view(trackedView) {
  if (!view || !view->m_hWnd) return;
  RECT client = {};
  ::GetClientRect(view->m_hWnd, &client);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  // The corners are kept in screen coordinates, as GetCursorPos reports them. They are taken once,
  // so a view that moves during the drag is not followed.
  for (POINT& p : corners) ::ClientToScreen(view->m_hWnd, &p);
  viewRect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

LRESULT CTrackWnd::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  // A rect of four zeros stands for no view area known, and the test for the view is then skipped.
  const bool kept = viewRect.left || viewRect.top || viewRect.right || viewRect.bottom;
  POINT cursor;
  if (view && ::GetFocus() == view->m_hWnd && kept && GetCursorPos(&cursor) &&
      cursor.x >= viewRect.left && cursor.x < viewRect.right && cursor.y >= viewRect.top &&
      cursor.y < viewRect.bottom) {
    // Back over its own focused view, the drag is cancelled, and this flag lets the caller tell
    // that from a cancel by Escape. It is tested before Escape, so it is set even if both happen
    // together.
    inside = 1;
    return DRAG_CANCEL;
  }
  if (escapePressed) return DRAG_CANCEL;
  // Releasing the left button is the drop; other keys and buttons do not matter here.
  return keyState & MK_LEFT_BUTTON ? DRAG_CONTINUE : DRAG_DROP;
}
