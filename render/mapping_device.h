// The mapping device: put in front of a target that takes no transforms or view maps, it carries
// every coordinate, fill and pen through its matrix. Suspended while a texture fill draws (its
// sub-chain's drawing is already mapped) and inactive once its key is released.
#pragma once
#include <vector>

#include "render/filter_device.h"
#include "render/style_rec.h"

class CMappingDevice : public CFilterDevice {
 public:
  CMappingDevice(COutputDevice* owner, COutputDevice* next, const Matrix2D* matrix, int32_t id);
  // Maps source onto destination: their left-bottom corners together, then scaled about it.
  CMappingDevice(COutputDevice* owner, COutputDevice* next, const RectL* source, const RectL* destination);

  const Matrix2D& Matrix() const { return m_matrix; }
  bool Active() const { return m_active && m_suspended == 0; }

  int32_t IsVisible(const RectL* bounds) override;
  int32_t BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) override;
  int32_t EndTextGroup() override;
  int32_t SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                            int32_t angle) override;
  int32_t DrawText(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d, const Matrix2D* matrix,
                   const int32_t* advances, const uint16_t* text, int32_t length, const RectL* bounds) override;
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a, intptr_t b) override;
  int32_t DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                        int32_t radius, int32_t angle, const RectL* bounds, int32_t flag) override;
  int32_t DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height, int32_t start,
                      int32_t end, int32_t pie, int32_t angle, const RectL* bounds, int32_t flag) override;
  int32_t PushClip(ClipShape* shape, int32_t mode, int32_t a, int32_t b, int32_t c) override;
  void ReleaseKey(int32_t key) override;
  int32_t MapPoints(int32_t count, const PointL* in, PointL* out) override;
  // Forwarded, then the answer carried back through the inverse matrix.
  int32_t UnmapPoints(int32_t count, const PointL* in, PointL* out) override;
  COutputDevice* FindMappingDevice() override { return this; }

 private:
  // A style's fill and pen carried through the matrix, in records of the device's own.
  struct MappedStyle {
    FillDesc fill;
    PenDesc pen;
    StyleRec style;
  };
  void MapStyle(const StyleRec* style, MappedStyle* out) const;
  RectL MapBounds(const RectL& bounds) const;

  Matrix2D m_matrix;
  int32_t m_id = 0;
  int32_t m_suspended = 0;
  bool m_active = true;
  // Kept from BeginTextGroup to EndTextGroup.
  Matrix2D m_textMatrix = {};
  RectL m_textBounds = {};
  MappedStyle m_text = {};
};
