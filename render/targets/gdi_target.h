// The GDI target (type 1): the end of a device chain that draws on a device record through the
// device layer. It draws natively solid fills, plain pens, boxes, polygons and clip regions, and
// declines the rest through its capabilities so that emulation devices stand in front of it.
// It never owns its target data.
#pragma once
#include "render/devices/target_device.h"
#include "render/targets/gdi_target_data.h"
#include "render/targets/preview_bitmaps.h"

inline constexpr int GDI_SAVED_CLIPS = 10;
// Placeholder brushes: kinds 7 and 8, 10, 9, 11 and 2.
inline constexpr int GDI_PATTERN_BRUSHES = 5;

class CGdiTarget : public CTargetDevice {
 public:
  CGdiTarget(COutputDevice* owner, GdiTargetData* data);
  ~CGdiTarget() override;

  int32_t QueryCapability(int32_t capability, intptr_t parameter) override;
  int32_t IsVisible(const RectL* bounds) override;
  int32_t SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                            int32_t angle) override;
  int32_t DrawCharCode(uint16_t code, const PointL* position) override;
  int32_t DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) override;
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                        int32_t radius, int32_t angle, const RectL* bounds, int32_t flag) override;
  int32_t DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                      int32_t start, int32_t end, int32_t pie, int32_t angle, const RectL* bounds,
                      int32_t flag) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a,
                    intptr_t b) override;
  int32_t DrawWinMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b) override;
  int32_t DrawEnhMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b) override;
  int32_t SetClipShape(ClipShape* shape) override;
  int32_t ResetClipShape() override;
  int32_t FillPolygonColor(const PointL* points, int32_t count, const ColorRec* color) override;
  int32_t PolylineColor(const PointL* points, int32_t count, const ColorRec* color) override;
  int32_t FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                        const ColorRec* color) override;
  int32_t StrokePathColor(const PointL* points, const uint8_t* types, int32_t count,
                          const ColorRec* color) override;
  int32_t MapPoints(int32_t count, const PointL* in, PointL* out) override;
  int32_t UnmapPoints(int32_t count, const PointL* in, PointL* out) override;
  // A view map is the device context's mapping: pushing one maps its source onto its destination.
  void SetViewMap(const ViewMap* map) override;
  int32_t GetViewMap(ViewMap* out) override;
  int32_t GetVisibleBounds(RectL* out) override;
  int32_t SetFillRule(int32_t rule) override;
  void* GetColorContext() override;
  int32_t GetDeviceValue() override;
  // Draws the client's picture through a fresh type-1 chain on a copy of the data that draws on
  // `deviceRecord`; the client's answer.
  int32_t RunClientCallback(void* deviceRecord, intptr_t value) override;
  int32_t NotifyClientA(int32_t value) override;
  int32_t NotifyClientB(int32_t value) override;

  // The target's own operations.
  virtual int32_t FillRectColor(const RectL* rect, const ColorRec* color);
  virtual int32_t FillPathFill(const PointL* points, const uint8_t* types, int32_t count,
                               const FillDesc* fill, const RectL* bounds);
  // Stands in for a fill the target cannot render, over the polygons just flattened.
  virtual int32_t FillPlaceholder(const FillDesc* fill, const RectL* rect);
  virtual int32_t DrawBox(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                          const RectL* bounds, int32_t ellipse);
  // Window origin, window extent, viewport origin, viewport extent: eight integers.
  virtual int32_t SetMapping(const int32_t* mapping);
  int32_t GetMapping(int32_t* mapping);
  // Moves `point` so that it lies a whole number of device pixels from `origin`.
  int32_t SnapToPixels(const PointL* origin, PointL* point);

  // Renders the request's main picture and its passes into images of their own (the request
  // receives them, the caller frees them); 1, or 0 with no image made.
  virtual int32_t RenderToBitmaps(PreviewRequest* request);

  int32_t SavedClipCount() const { return m_clipCount; }

 protected:
  GdiTargetData* m_data;
  CallbackBlock m_client = {};  // the caller's callbacks, as the data held them

 private:
  // Strokes the outline with its plain pen along every subpath.
  int32_t StrokeOutline(const PenDesc* pen, const PointL* points, const uint8_t* types,
                        int32_t count);
  // Flattens the subpath at `at` into the engine's polygon buffers as a polyline; its point
  // count, the subpath's length in `length`.
  int32_t FlatSubpath(const PointL* points, const uint8_t* types, int32_t at, int32_t count,
                      int32_t* length);
  // Flattens into the engine's polygon buffers; false when nothing closed came out.
  bool Flatten(const PointL* points, const uint8_t* types, int32_t count);
  HBRUSH MakeBrush(const ColorRec* color);
  // The placeholder brush of a fill kind, made on first use and kept; 0 for other kinds.
  HBRUSH PatternBrush(uint16_t kind);
  int32_t RenderPreview(PreviewRequest* request);

  HRGN m_savedClips[GDI_SAVED_CLIPS] = {};
  HBRUSH m_patternBrushes[GDI_PATTERN_BRUSHES] = {};
  int32_t m_clipCount = 0;
};

COutputDevice* GdiTargetMake(COutputDevice* owner, void* data);
int32_t GdiTargetAngle(const void* data);
