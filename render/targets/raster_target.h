// The raster target (type 11): the end of a device chain that renders into a raster image of
// the raster engine, a new one of a pixel kind or the caller's, through a drawing context that
// maps the data's drawing rectangle onto the whole image. Paths become engine polygons,
// outlines one-pixel polylines or, for wider pens, bands with round joins and ends, text the
// glyph outlines of the font service filled in the text's colour, and clip shapes the image's
// transparency. It starts the rendering engine for itself and never owns its target data.
#pragma once
#include "render/devices/target_device.h"
#include "render/targets/raster_target_data.h"

struct DrawContext;
struct FsFont;
struct MaskRec;

// The first setting that smooths the resampling of images.
inline constexpr int32_t RASTER_SMOOTH = 2;

class CRasterDevice : public CTargetDevice {
 public:
  CRasterDevice(COutputDevice* owner, RasterTargetData* data);
  ~CRasterDevice() override;

  int32_t QueryCapability(int32_t capability, intptr_t parameter) override;
  int32_t SetCallbacks(const CallbackBlock* block, CallbackBlock* old) override;
  int32_t StartChain() override;
  int32_t IsVisible(const RectL* bounds) override;
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                        const ColorRec* color) override;
  int32_t StrokePathColor(const PointL* points, const uint8_t* types, int32_t count,
                          const ColorRec* color) override;
  int32_t FillPolygonColor(const PointL* points, int32_t count, const ColorRec* color) override;
  int32_t PolylineColor(const PointL* points, int32_t count, const ColorRec* color) override;
  // Axis-aligned, unmasked images: `source` is where the whole image lies and `destination` the
  // part drawn, both through the placement; an upside-down source stands upright.
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a,
                    intptr_t b) override;
  int32_t FillTargetColor(int32_t zero, const ColorRec* color) override;
  // Rectangles and polygons become the image's transparency: only their inside is drawn.
  int32_t SetClipShape(ClipShape* shape) override;
  int32_t ResetClipShape() override;
  // Strokes are drawn as their parts come; nothing is collected between these two.
  int32_t BeginStroke(const PenDesc* pen) override;
  int32_t EndStroke() override;
  int32_t BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* bounds) override;
  int32_t EndTextGroup() override;
  int32_t SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                            int32_t angle) override;
  int32_t DrawCharCode(uint16_t code, const PointL* position) override;
  int32_t DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) override;
  int32_t DrawContents(int32_t id) override;
  int32_t NotifyClientA(int32_t value) override;
  int32_t NotifyClientB(int32_t value) override;
  int32_t GetDeviceValue() override;
  int32_t GetFlatness() override;
  int32_t MapPoints(int32_t count, const PointL* in, PointL* out) override;
  int32_t UnmapPoints(int32_t count, const PointL* in, PointL* out) override;
  int32_t SetTargetFlagA(int32_t value) override;

 private:
  // The new image of the data's kind, or the caller's image or its working copy; false when
  // the kind or type cannot be drawn or memory runs out.
  bool MakeDestination();
  // The path flattened into the engine's polygon buffers.
  void Flatten(const PointL* points, const uint8_t* types, int32_t count, int32_t* pointCount,
               int32_t* polygonCount);
  // Every subpath's outline in the colour, a pen of `width` drawing units; one pixel wide when
  // the width maps to little more.
  int32_t StrokePath(const PointL* points, const uint8_t* types, int32_t count, const ColorRec* color,
                     int32_t width);
  bool StrokeWide(const PointL* points, int32_t count, int32_t width);
  // A one-bit picture of the path's inside set as the image's transparency; false on failure.
  bool ClipToPath(const PointL* points, const uint8_t* types, int32_t count);
  // The image pixels a drawing rectangle covers after the placement, bottom-left first.
  RectL PixelsOf(const RectL* rect, const Matrix2D* placement);
  void SetFillColor(const ColorRec* color);
  void ClearFill();
  int32_t CallClient(int which, int32_t argument);

  RasterTargetData* m_data;
  bool m_engine = false;  // the rendering engine was started for this device
  bool m_valid = false;
  bool m_madeImage = false;
  ImageHeader* m_image = nullptr;  // the image drawn into
  ImageHeader* m_working = nullptr;  // a copy of the caller's image, written back at the end
  DrawContext* m_ctx = nullptr;
  CallbackBlock m_client = {};
  StyleRec m_textStyle = {};
  Matrix2D m_textMatrix = {1, 0, 0, 0, 1, 0};
  FsFont* m_font = nullptr;
  // The transparency the image had before the first clip, given back at the end.
  MaskRec* m_ownTransparency = nullptr;
  bool m_transparencyKept = false;
};

COutputDevice* RasterTargetMake(COutputDevice* owner, void* data);
int32_t RasterTargetAngle(const void* data);
