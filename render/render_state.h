// Render states of lens objects: the lens descriptor a drawing operation carries, one record per
// lens (and per place where lenses overlap) with its outline and its effect items, the list of
// records in drawing order with a cursor for the replay, and the table of the images that
// captured-bitmap lenses fill.
#pragma once
#include <cstdint>
#include <vector>

#include "color/color_rec.h"
#include "raster/rect.h"
#include "render/devices/clip_shape.h"
#include "render/devices/ring_list.h"
#include "render/devices/state_items.h"
#include "render/style_rec.h"

struct ImageRef;

enum : uint8_t {
  LENS_COLOR = 1,
  LENS_MAGNIFY = 2,
  LENS_RADIAL = 3,
  LENS_RECTS = 4,
  LENS_BITMAP = 5,
};

// The magnify lens scales by its amount times this factor (an amount of 20 doubles).
inline constexpr double LENS_MAGNIFY_FACTOR = 0.1;

struct LensDesc {
  uint8_t kind;  // LENS_*; other values record a lens without an effect
  uint32_t key;  // the lens object; the replay matches objects by it
  int16_t amount;  // magnify factor, distortion amount, or the colour filter's kind
  int16_t rate;    // the colour filter's amount
  ColorRec color;
  ColorRec color2;
  int32_t rects[8];  // two rectangles of the rectangle-pair lens
  int32_t viewpointSet;
  int32_t viewpointX, viewpointY;
  uint32_t itemFlags;  // handed to every state item made for the lens
};

struct RenderStateRec {
  uint32_t key = 0, key2 = 0;
  std::vector<uint32_t> keys;  // of a combined record: all its lenses, the upper one first
  uint16_t bitmapDepth = 0;
  ClipShape shape = {};
  RectL bounds = {};
  bool container = false;
  bool bitmap = false;  // a captured-bitmap lens, with its table slot
  int32_t slot = -1;
  RectL bitmapBounds = {}, ownBounds = {};
  bool containsBitmap = false;
  int32_t innerSlot = -1;
  uint32_t innerKey = 0;
  int32_t nesting = 0;  // n(n + 1) / 2 for the n containers around the lens
  CRingList keyStack;   // the keys of those containers
  uint32_t itemFlags = 0;
  StateItemList items;   // in order of application
  StateItemList second;  // of an overlap with a bitmap lens
  std::vector<uint32_t> covered;  // keys of the lenses beneath that this one overlaps

  RenderStateRec() = default;
  RenderStateRec(const RenderStateRec&) = delete;
  RenderStateRec& operator=(const RenderStateRec&) = delete;
  ~RenderStateRec();
};

struct RenderStateList {
  std::vector<RenderStateRec*> records;  // owned, in drawing order
  size_t cursor = 0;
};

struct RenderStateEntry {
  ImageRef* image;
  ImageRef* mask;
  RectL rect;
  int32_t rectSet;
};

struct RenderStateTable {
  intptr_t value = 0;  // nonzero: the table belongs to the pipeline's caller
  int32_t marked = 0;
  int32_t replay[2] = {};
  std::vector<RenderStateEntry> entries;
  int32_t inUse = 0;
  int32_t stop = 1;  // ends the overlap search at its question
};

// Keys pushed on a ring list as items.
inline void* RenderKeyItem(uint32_t key) { return reinterpret_cast<void*>(uintptr_t(key)); }

void RenderStateListClear(RenderStateList* list);
void RenderStateListFree(RenderStateList* list);
void RenderStateListRewind(RenderStateList* list);
// The bounds of the first record whose two keys are key; false when there is none.
bool RenderStateListFindBounds(const RenderStateList* list, RectL* out, uint32_t key);

RenderStateTable* RenderStateTableCreate(intptr_t value);
// Releases the images and frees the table; null accepted.
void RenderStateTableFree(RenderStateTable* table);
int32_t RenderStateTableAddSlot(RenderStateTable* table);
void RenderStateTableReleaseAll(RenderStateTable* table);
// Unites rect into the slot's rectangle (sets it when not yet set).
void RenderStateTableUnionRect(RenderStateTable* table, int32_t slot, const RectL* rect);
// Marks the table and unites the visible parts of the bitmap lenses' bounds into their slots.
void RenderStateTableCollectRects(RenderStateTable* table, const RenderStateList* list, const RectL* area);

// A record of the lens of the style with its outline, bounds (null: the shape's) and the
// containers around it; null when memory runs out.
RenderStateRec* RenderStateRecCreate(const StyleRec* style, const ClipShape* shape, uint32_t key,
                                     RenderStateTable* table, const RectL* bounds, int32_t nesting,
                                     const CRingList* keyStack);
// The record of upper seen over lower on shape (copied).
RenderStateRec* RenderStateRecCombine(const RenderStateRec* upper, const RenderStateRec* lower,
                                      RenderStateTable* table, const ClipShape* shape);
// r's outline seen through q, cut to q's; null when nothing is left.
RenderStateRec* RenderStateRecIntersect(const RenderStateRec* r, const RenderStateRec* q, RenderStateTable* table);
bool RenderStateRecOverlap(const RenderStateRec* r, const RenderStateRec* q);

// Asked after every 100 combinations of a round: true ends the search.
using RenderStateAsk = bool (*)(void* context);
// Adds the records of every overlap of the lenses, each after the records of its upper lens.
// With ask given the question decides after every 100 combinations of a round; without it the
// search runs to its end.
bool RenderStateListResolveOverlaps(RenderStateList* list, RenderStateTable* table, RenderStateAsk ask,
                                    void* context);

// Puts the record's item devices right behind device; 0 without items.
int RenderStateRecApplyItems(const RenderStateRec* record, COutputDevice* device);
