// The clip device: the first pass of a drawing with lenses. It passes no path and no image on
// but records one render state for every lens object, cut to the containers around it, and has
// the chain draw each container's contents inside the container's outline.
#pragma once
#include "render/devices/clip_entry.h"
#include "render/devices/ring_list.h"
#include "render/filter_device.h"
#include "render/render_state.h"

class CClipDevice : public CFilterDevice {
 public:
  // Empties the list and the table's slots.
  CClipDevice(COutputDevice* owner, COutputDevice* next, RenderStateList* list, RenderStateTable* table);
  ~CClipDevice() override;

  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a, intptr_t key) override;
  int32_t QueryCapability(int32_t capability, intptr_t parameter) override;

 private:
  // Records the lens of style on the shape, cut to the containers; nothing when nothing is left.
  void Record(const StyleRec* style, const ClipShape* shape, uint32_t key, const RectL* bounds);
  void Recombine();

  RenderStateList* m_list;
  RenderStateTable* m_table;
  CClipEntry* m_clips = nullptr;  // the containers' outlines, outermost first
  ClipShape m_combined = {};      // their intersection
  CRingList m_keys;               // the containers' lens keys
};

// True for an 8-bit mask image, which the lens passes treat as a captured bitmap off GDI.
bool ImageIsMask(ImageRef* image);
