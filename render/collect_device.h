// The collect device: the second pass of a drawing with lenses. Each lens object that comes by
// is drawn once for every render state the first pass recorded for it, through a render-state
// device; the objects must come in the order of the first pass.
#pragma once
#include "render/filter_device.h"
#include "render/render_state.h"

class CCollectDevice : public CFilterDevice {
 public:
  CCollectDevice(COutputDevice* owner, COutputDevice* next, RenderStateList* list, RenderStateTable* table);
  // Releases the table's images after a replay; a pipeline's own list and table go with it.
  ~CCollectDevice() override;

  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a, intptr_t key) override;

  // True when the list and table go with the device.
  bool OwnsRecords() const { return m_table->value == 0; }

 private:
  // Draws through a render-state device for each record of key from the cursor on.
  template <typename Draw>
  int32_t Replay(uint32_t key, Draw draw);

  RenderStateList* m_list;
  RenderStateTable* m_table;
  int32_t m_nesting = 0;
};
