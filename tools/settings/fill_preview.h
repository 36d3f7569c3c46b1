// The fill sheet's preview (control 1028): a reduced copy of the document's fill area with the
// sheet's fill laid over it through the transparency, in the merge mode, where the transparency
// gradient's handles are dragged as the gradient tool drags them on the image. It also renders
// the transparency masks: in preview size for the display, in document size for the command,
// and the pane's swatch. The preview owns its images and drawing contexts. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/wnd/wnd.h"
#include "raster/rect.h"

class CFillSheet;
struct DrawContext;
struct FillRec;
struct ImageHeader;

inline constexpr int FS_PREVIEW = 1028;

// The transparency of `type` (0..9) from the handles over `rect` (image coordinates, y up),
// between the grey levels, into `target` of the rectangle's size; types 8 and 9 render the
// context's own fill. 1, or 0 without a transparency or on failure.
int FillRenderTransparency(DrawContext* ctx, ImageHeader* target, int type, const RectL& rect,
                           const POINT* handles, int startLevel, int endLevel);

class CFillPreviewWnd : public CWnd {
 public:
  CFillPreviewWnd();
  ~CFillPreviewWnd() override;

  // From the sheet's initialisation: the control is taken over, the handles laid out for the
  // block's type over the fill area (`editRect`, the document's image coordinates).
  void SetUp(CFillSheet* sheet, HWND control, const RectL& editRect);
  // The transparency mask of the preview made again for the sheet's type and handles (freed
  // for type 0); the preview repaints.
  void RenderTransparency();
  // The sheet's transparency from the preview's handles over the working rectangle into
  // `target` between the grey levels; 1, or 0 on failure.
  int RenderGradient(ImageHeader* target, int type, int startLevel, int endLevel);
  // The default handles of the sheet's type; without `reset` nothing when the type is the one
  // shown, and a change between the centred types keeps the centre and radii.
  void ResetHandles(int reset);
  // The type's default gradient over the whole of `image` between the grey levels.
  void RenderSwatch(ImageHeader* image, int startLevel, int endLevel);
  // The handles in the document's image coordinates.
  void HandlesToDocument(POINT* out) const;
  // The handles from the block (document coordinates) into the preview's.
  void HandlesFromDocument(const POINT* in);
  // The fill the preview lays over the area (not owned; null: none).
  void SetFill(const FillRec* fill) { m_fill = fill; }
  void FreeMask();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int32_t m_handleCount = 0;
  int32_t m_activeHandle = -1;
  POINT m_handles[3] = {};        // preview image coordinates, y up
  POINT m_deviceHandles[3] = {};  // client coordinates
  POINT m_lastPoint = {};
  CFillSheet* m_sheet = nullptr;
  ImageHeader* m_mask = nullptr;  // the transparency over the working rectangle, or null
  ImageHeader* m_previewImage = nullptr;
  ImageHeader* m_previewMask = nullptr;
  ImageHeader* m_selectionMask = nullptr;  // the document's mask over the area, or null
  DrawContext* m_ctx = nullptr;  // its fill serves types 8 and 9
  double m_radius = 0;           // type 3: the other radius at the press
  int32_t m_type = -1;           // the type the handles are laid out for
  RectL m_workRect = {0, 0, -1, 0};
  RectL m_editRect = {0, 0, -1, 0};
  RectL m_previewRect = {0, 0, -1, 0};
  RECT m_client = {};
  double m_scaleX = 1.0, m_scaleY = 1.0;
  int32_t m_newHandles = 0;

 private:
  // The preview images made on first paint, reduced from the area; false when they cannot be
  // (reported once).
  bool BuildPreview();
  void Paint(HDC dc);
  // The mask the fill is laid through: the selection, the transparency and, unless whole
  // objects are edited, where the objects show; null for none, `failed` when out of memory.
  ImageHeader* FillMask(bool* failed) const;
  void DrawHandles(HDC dc);
  POINT ToDevice(POINT p) const;
  POINT ToImage(POINT p) const;
  void Project();
  void Press(POINT at);
  void Drag(POINT at);
  void Release();

  const FillRec* m_fill = nullptr;
  DrawContext* m_fillCtx = nullptr;
  bool m_buildFailed = false;
};
