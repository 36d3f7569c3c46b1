// The GDI target variants: type 2 for a GDI of limited coordinates and features (it declines
// nearly every capability, works on the clipping device table and draws only axis-aligned
// images) and type 21 for enhanced-metafile GDI.
#pragma once
#include "render/targets/gdi_target.h"

class CGdi16Target : public CGdiTarget {
 public:
  CGdi16Target(COutputDevice* owner, GdiTargetData* data);
  ~CGdi16Target() override;
  int32_t QueryCapability(int32_t capability, intptr_t parameter) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a,
                    intptr_t b) override;
  int32_t FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                        const ColorRec* color) override;

 private:
  int m_previousTable;
};

class CGdiTarget21 : public CGdiTarget {
 public:
  using CGdiTarget::CGdiTarget;
};

COutputDevice* Gdi16TargetMake(COutputDevice* owner, void* data);
COutputDevice* GdiTarget21Make(COutputDevice* owner, void* data);
