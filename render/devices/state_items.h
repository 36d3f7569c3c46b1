// Render-state items: the effects a lens puts on what is drawn through it (a matrix, a colour
// filter chain), each able to insert its processing device in front of a chain, and the list
// that holds them in order of application.
#pragma once
#include <cstdint>
#include <vector>

#include "color/filter_chain.h"
#include "geometry/matrix.h"
#include "raster/rect.h"
#include "render/output_device.h"

enum : int32_t { STATE_MATRIX = 1, STATE_COLOR = 2 };

class CStateItem {
 public:
  CStateItem(int32_t kind, intptr_t key, uint32_t value) : kind(kind), key(key), value(value) {}
  CStateItem(const CStateItem&) = delete;
  CStateItem& operator=(const CStateItem&) = delete;
  virtual ~CStateItem() = default;

  virtual CStateItem* Clone() const = 0;
  virtual int AffectsGeometry() const { return 0; }
  virtual int NeedsFlatPaths() const { return 0; }
  // Takes other over (and deletes it) when it can join it; 1 then.
  virtual int Merge(CStateItem*) { return 0; }
  virtual int AdjustColor(int32_t*, int32_t*, int32_t*, int) { return 0; }
  virtual int32_t TransformPoints(PointL*, uint8_t*, int32_t count, int32_t) { return count; }
  // Puts the item's device right behind device; 1 when one was put there (also for null).
  virtual int InsertDevice(COutputDevice*) { return 0; }
  virtual int MapBounds(RectL*) const { return 0; }
  virtual void UnmapBounds(RectL*) const {}

  int32_t kind;
  intptr_t key;
  uint32_t value;
};

class CMatrixStateItem : public CStateItem {
 public:
  // The inverse of a singular matrix is the identity.
  CMatrixStateItem(intptr_t key, const Matrix2D* matrix, uint32_t value);
  CStateItem* Clone() const override;
  int AffectsGeometry() const override { return 1; }
  int32_t TransformPoints(PointL* points, uint8_t* types, int32_t count, int32_t capacity) override;
  int InsertDevice(COutputDevice* device) override;
  int MapBounds(RectL* rect) const override;
  void UnmapBounds(RectL* rect) const override;

  Matrix2D matrix;
  Matrix2D inverse;
};

class CColorStateItem : public CStateItem {
 public:
  // A chain of the filter, which the item takes; the filter's key becomes the item's.
  CColorStateItem(intptr_t key, ClrFilter* filter, uint32_t value);
  // Adopts the chain.
  CColorStateItem(intptr_t key, ClrFilterChain* chain, uint32_t value);
  ~CColorStateItem() override;
  CStateItem* Clone() const override;
  int Merge(CStateItem* other) override;
  int AdjustColor(int32_t* red, int32_t* green, int32_t* blue, int first) override;
  int InsertDevice(COutputDevice* device) override;

  ClrFilterChain* chain;
};

struct StateItemList {
  std::vector<CStateItem*> items;  // owned
  bool geometry = false;           // some item moves points
  bool flatPaths = false;          // some item needs flattened paths
};

void StateListAdd(StateItemList* list, CStateItem* item);
void StateListAddClones(StateItemList* list, const StateItemList* other);
void StateListDeleteAll(StateItemList* list);
// 1 when an item mapped the rectangle (only with the geometry flag).
int StateListMapBounds(const StateItemList* list, RectL* rect);
// The matrix items' inverses from the last item to the first.
void StateListUnmapBounds(const StateItemList* list, RectL* rect);
// The items' devices behind device in the list's order; 1 when any was inserted.
int StateListInsertDevices(const StateItemList* list, COutputDevice* device);
// The new count (the count unchanged without the geometry flag).
int32_t StateListTransformPoints(const StateItemList* list, PointL* points, uint8_t* types, int32_t count,
                                 int32_t capacity);
// Passes the colour through the items from the first whose value is set; *changed as the items
// answered (set by the items passed over). 1 when any item was applied.
int StateListAdjustColor(const StateItemList* list, int32_t* red, int32_t* green, int32_t* blue, int* changed);
