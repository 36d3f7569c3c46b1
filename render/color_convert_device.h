// The colour-convert device: put in front of a target that cannot filter colours, it passes the
// colours of fills, pens and images through its colour filter chain. A chain emptied by released
// keys makes it pass everything unchanged.
#pragma once
#include "color/filter_chain.h"
#include "render/filter_device.h"
#include "render/style_rec.h"

class CColorConvertDevice : public CFilterDevice {
 public:
  // A chain of a copy of the filter.
  CColorConvertDevice(COutputDevice* owner, COutputDevice* next, const ClrFilter* filter);
  // Adopts the chain.
  CColorConvertDevice(COutputDevice* owner, COutputDevice* next, ClrFilterChain* chain);
  ~CColorConvertDevice() override;

  const ClrFilterChain* Filters() const { return m_chain; }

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
  COutputDevice* FindColorFilterDevice() override { return this; }
  void ReleaseKey(int32_t key) override;
  // A sub-chain whose devices do not take the chain themselves gets a device of a copy of it
  // behind its head.
  int32_t SetCurrentChain(COutputDevice* chain) override;

 private:
  // A style's fill and pen with their colours filtered, in records of the device's own.
  struct FilteredStyle {
    FillDesc fill;
    PenDesc pen;
    StyleRec style;
  };
  // False when a fill's colours cannot be filtered.
  bool FilterStyle(const StyleRec* style, FilteredStyle* out, bool keepFill) const;

  ClrFilterChain* m_chain;
  FilteredStyle m_text = {};  // kept from BeginTextGroup to EndTextGroup
};
