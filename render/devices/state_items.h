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
  // The new count of the points carried through the item.
  virtual int32_t TransformPoints(PointL*, uint8_t*, int32_t count, int32_t) { return count; }
  // Puts the item's device right behind device; 1 when one was put there (also for null).
  virtual int InsertDevice(COutputDevice*) { return 0; }
  // 1 when the rectangle was carried through the item.
  virtual int MapBounds(RectL*) const { return 0; }

  int32_t kind;
  intptr_t key;
  uint32_t value;
};

class CMatrixStateItem : public CStateItem {
 public:
  CMatrixStateItem(intptr_t key, const Matrix2D* matrix, uint32_t value);
  CStateItem* Clone() const override;
  int AffectsGeometry() const override { return 1; }
  int32_t TransformPoints(PointL* points, uint8_t* types, int32_t count, int32_t capacity) override;
  int InsertDevice(COutputDevice* device) override;
  int MapBounds(RectL* rect) const override;

  Matrix2D matrix;
};

class CColorStateItem : public CStateItem {
 public:
  // A chain of the filter, which the item takes; the filter's key becomes the item's.
  CColorStateItem(intptr_t key, ClrFilter* filter, uint32_t value);
  // Adopts the chain.
  CColorStateItem(intptr_t key, ClrFilterChain* chain, uint32_t value);
  ~CColorStateItem() override;
  CStateItem* Clone() const override;
  int InsertDevice(COutputDevice* device) override;

  ClrFilterChain* chain;
};

struct StateItemList {
  std::vector<CStateItem*> items;  // owned
  bool geometry = false;           // some item moves points
};

void StateListAdd(StateItemList* list, CStateItem* item);
void StateListAddClones(StateItemList* list, const StateItemList* other);
void StateListDeleteAll(StateItemList* list);
// 1 when an item mapped the rectangle (only with the geometry flag).
int StateListMapBounds(const StateItemList* list, RectL* rect);
// The items' devices behind device in the list's order; 1 when any was inserted.
int StateListInsertDevices(const StateItemList* list, COutputDevice* device);
// The new count (the count unchanged without the geometry flag).
int32_t StateListTransformPoints(const StateItemList* list, PointL* points, uint8_t* types, int32_t count,
                                 int32_t capacity);
