// The render-state device: for the replay of one lens object under one recorded render state it
// puts the state's processing devices in front of the chain and draws the object through them,
// clipped to the state's outline. It lives for that one drawing.
#pragma once
#include "render/filter_device.h"
#include "render/render_state.h"

class CRenderStateDevice : public CFilterDevice {
 public:
  CRenderStateDevice(COutputDevice* owner, COutputDevice* next, const RenderStateRec* record);
  // Takes the state's devices out again.
  ~CRenderStateDevice() override;

  // The object without its lens, through the state's devices and inside the state's outline.
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a, intptr_t b) override;

 private:
  // Pushes the state's outline on the remembered next device; its answer.
  int32_t BeginClip();
  void EndClip();

  const RenderStateRec* m_record;
  COutputDevice* m_remembered;  // the next device before the state's devices went in
};
