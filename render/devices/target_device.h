// The target device base: what every target at the end of a device chain keeps (saved view maps,
// the colour filters in force with their suspension depth, three chain-wide settings) and the
// break-down of text runs, character runs, rectangles and ellipses into simpler operations of
// the same target. A target never owns its target data.
#pragma once
#include <cstdint>

#include "color/filter_chain.h"
#include "render/devices/ring_list.h"
#include "render/output_device.h"


// A saved view map: a target maps x as (x - sourceX) * destWidth / sourceWidth + destX, and y
// likewise with the heights.
struct ViewMap {
  int32_t sourceX, sourceY, sourceWidth, sourceHeight;
  int32_t destX, destY, destWidth, destHeight;
};

// Saved view maps, most recent first; records left on it when it goes are freed by its target.
class CViewMapStack : public CRingList {};

inline constexpr int32_t RP_EXCHANGE_ERROR = 350;

class CTargetDevice : public COutputDevice {
 public:
  explicit CTargetDevice(COutputDevice* owner);
  ~CTargetDevice() override;

  int32_t IsVisible(const RectL* bounds) override;
  int32_t DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) override;
  // Text runs: positions arrive as one point (two values) per character.
  int32_t DrawTextNarrow(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                         const Matrix2D* matrix, const int32_t* positions, const char* text,
                         int32_t length, const RectL* bounds) override;
  int32_t DrawText(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                   const Matrix2D* matrix, const int32_t* positions, const uint16_t* text,
                   int32_t length, const RectL* bounds) override;
  int32_t DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                        int32_t radius, int32_t angle, const RectL* bounds,
                        int32_t flag) override;
  int32_t DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                      int32_t start, int32_t end, int32_t pie, int32_t angle,
                      const RectL* bounds, int32_t flag) override;
  int32_t PushColorFilter(const ClrFilter* filter) override;  // null suspends filtering
  int32_t PopColorFilter() override;
  int32_t SetOp32(intptr_t value) override;
  int32_t SetOp33(intptr_t value) override;
  int32_t PushViewMap(const RectL* source, const RectL* destination) override;
  int32_t PopViewMap() override;
  int32_t PlayExchangeStream(void* stream) override;
  int32_t MapPoints(int32_t count, const PointL* in, PointL* out) override;
  int32_t UnmapPoints(int32_t count, const PointL* in, PointL* out) override;
  int32_t Op65() override;
  int32_t Op93() override;
  int32_t ExactFills() override;
  int32_t SetTargetFlagA(int32_t value) override;
  int32_t GetFillRule() override;
  int32_t SetFillRule(int32_t rule) override;
  int32_t GetTargetLevel() override;
  int32_t SetTargetLevel(int32_t value) override;

  // Slots 108 to 110: the current mapping and the filters applied to every colour drawn.
  virtual void SetViewMap(const ViewMap* map);
  virtual int32_t GetViewMap(ViewMap* out);
  virtual void SetColorFilters(ClrFilterChain* chain);

  // Copies of the chain's filters, or (while suspended) only a deeper suspension; 201 when the
  // target's chain cannot be made.
  int32_t PushColorFilters(const ClrFilterChain* chain);
  int32_t PopColorFilters(int32_t count);

  int32_t SuspensionDepth() const { return m_suspension; }
  int32_t ViewMapDepth() const;

  int32_t valueA = 1;
  int32_t valueB = 100;

 private:
  // Text object, group, attributes and characters for one pass over a text run.
  int32_t DrawTextPass(StyleRec* passStyle, StyleRec* style, int32_t a, int32_t b, int32_t c,
                       int32_t d, const Matrix2D* matrix, const PointL* positions,
                       const uint16_t* codes, int32_t count, const RectL* bounds);
  bool AppendFilter(ClrFilter* filter, bool owned);
  void RemoveLastFilter();  // freed when it is a copy the target made
  void ApplyFilters();

  CViewMapStack* m_viewMaps;
  ViewMap m_viewMap = {};
  ClrFilterChain* m_filters = nullptr;
  bool m_ownsFilter[CLR_FILTER_CHAIN_MAX] = {};  // per filter of m_filters: a copy the target made
  int32_t m_suspension = 0;
  int32_t m_quality = 1;
  int32_t m_fillRule = 1;
  int32_t m_imageResolution = 120;
};
