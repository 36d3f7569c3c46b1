// The picture that follows the cursor while the user drags a selection, an object or the mask:
// a colour picture with a transparency mask drawn over a saved copy of the screen, or a 1-bit
// outline drawn by exclusive-or; the bitmaps made from the dragged selection; and the window the
// mask tools keep over the view while a drag leaves it. A feedback owns its picture. GUI thread
// only.
#pragma once
#include <cstdint>

#include "framework/wnd/wnd.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"
#include "raster/rect.h"

struct DocRecord;
struct DrawContext;
struct ImageHeader;

// A colour picture (black where the mask is) and its mask (black transparent, white opaque).
struct DragImage {
  int32_t hotX, hotY;
  HBITMAP colour;
  HBITMAP mask;
};

// A 1-bit outline.
struct DragShape {
  int32_t hotX, hotY;
  HBITMAP bitmap;
};

class CXorFeedback {
 public:
  CXorFeedback() = default;
  virtual ~CXorFeedback() = default;
  CXorFeedback(const CXorFeedback&) = delete;
  CXorFeedback& operator=(const CXorFeedback&) = delete;

  virtual void Begin(const POINT* point);
  // A null point: the cursor's position in the window.
  virtual void Move(const POINT* point);
  virtual void End();
  // Nested: the first lock takes the picture off the screen.
  virtual void Lock();
  virtual void Unlock();
  virtual void FreePicture() {}

  int32_t shown = 0;
  int32_t lockCount = 0;
};

class CXorImageFeedback : public CXorFeedback {
 public:
  // The rectangle is not consulted by the drawing.
  CXorImageFeedback(HWND window, const RECT& rect);
  ~CXorImageFeedback() override;

  // Takes the picture (freeing the one before) and blackens its colour bitmap where the mask
  // is black, once.
  void SetPicture(DragImage* picture);
  DragImage* Picture() const { return m_picture; }
  // The picture at the point less its hot spot, over a saved copy of the screen there.
  void Begin(const POINT* point) override;
  // Nothing while locked; a move within reach of the old place goes in one copy of the union of
  // both places, a move beyond it restores the old place and draws at the new one.
  void Move(const POINT* point) override;
  void End() override;
  void Lock() override;
  // The last unlock shows the picture again at the cursor.
  void Unlock() override;
  void FreePicture() override;

  RECT placed() const { return m_placed; }

 private:
  // The picture at (x, y) through its mask over the background; false when a step fails.
  bool DrawPicture(HDC dc, HBITMAP background, int x, int y);

  DragImage* m_picture = nullptr;
  SIZE m_size = {0, 0};
  HBITMAP m_saved = 0;
  POINT m_position = {0, 0};
  RECT m_placed = {0, 0, 0, 0};
  int32_t m_locks = 0;
  HWND m_window;
};

class CXorOutlineFeedback : public CXorFeedback {
 public:
  // The rectangle is not consulted by the drawing.
  CXorOutlineFeedback(HWND window, const RECT& rect);
  ~CXorOutlineFeedback() override;

  void SetPicture(DragShape* shape);
  DragShape* Picture() const { return m_shape; }
  void Begin(const POINT* point) override;
  // The outline off the old place and on at the new one; nothing while locked.
  void Move(const POINT* point) override;
  void End() override;
  void FreePicture() override;

 private:
  void Draw(HDC dc) const;

  DragShape* m_shape = nullptr;
  SIZE m_size = {0, 0};
  int32_t m_drawn = 0;
  POINT m_position = {0, 0};
  HWND m_window;
};

// The 1-bit image of the selected objects' masks inside the rect (null when there are none).
ImageHeader* DocSelectionDragImage(DocRecord* record, const RectL* rect);
// The image at the context's device size: the image itself at 1:1, for a size of one pixel or
// less, or (reported) when the new image cannot be made; else a new image the caller frees.
ImageHeader* ImgScaleToDevice(DrawContext* ctx, ImageHeader* image);
// A new 1-bit image of the image's crack outline; null for a size of one pixel or less or when
// out of memory (reported). The image is freed with `freeImage`.
ImageHeader* ImgOutlineImage(DrawContext* ctx, ImageHeader* image, int freeImage);
// A bitmap compatible with the screen holding a 1-bit image's pixels; 0 on failure.
HBITMAP ImageToDragBitmap(ImageHeader* image);

// The answers of a drag's drop source (the low words of the platform's codes).
inline constexpr LRESULT DRAG_CONTINUE = 0;
inline constexpr LRESULT DRAG_DROP = 0x40100;
inline constexpr LRESULT DRAG_CANCEL = 0x40101;

// The window over the view while a drag of the mask tools leaves it: the drag stops (cancelled)
// as soon as the cursor comes back into the view while the view has the focus.
class CTrackWnd : public CWnd {
 public:
  explicit CTrackWnd(CWnd* view);
  // Whether the drag goes on: cancelled (the inside flag set) when the cursor is back over the
  // focused view; else cancelled with Esc, dropped when the left button is up, else going on.
  LRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState);

  int32_t inside = 0;
  RECT viewRect = {0, 0, 0, 0};  // the view's client area on the screen
  CWnd* view;
};
