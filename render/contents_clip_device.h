// The contents-clip device: for one container path drawn to a target that cannot hold contents
// inside shapes, it draws the path's own outline and fill, then clips the chain to each shape
// group in turn and has the chain's last device draw the contents there.
#pragma once
#include "render/filter_device.h"
#include "render/style_rec.h"

class CContentsClipDevice : public CFilterDevice {
 public:
  using CFilterDevice::CFilterDevice;
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;

 private:
  int32_t OutlinePass(const StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                      const RectL* bounds, int32_t flag, bool behind);
  int32_t FillPass(const StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag);
  int32_t ContentsPass(ContentsRec* contents, uint16_t count, const PointL* points, const uint8_t* types);
  // Pushes the path as a clip on the next device; its answer.
  int32_t PushPathClip(uint16_t count, const PointL* points, const uint8_t* types);
};
