/*
 * Fills the pipeline's slots of the host service table with wrappers that check a module's call
 * before passing it to the Rp functions. Create records each new chain in g_chains and Destroy
 * takes it out again. The other wrappers accept a recorded chain or the drawing target of the
 * request being called on this thread. The chain is checked before the arguments, so a call wrong
 * in both gets the answer for an unknown chain.
 */
#include "io/filter/host_pipeline.h"

#include <algorithm>
#include <mutex>
#include <type_traits>
#include <vector>

#include "io/filter/filter_state.h"
#include "render/devices/clip_shape.h"
#include "render/rp_calls.h"

namespace {

// These tie the Rp functions to the slot types, so a changed signature stops the build. Slot casts
// the types away, so a wrapper below must be kept to the same signature by hand.
static_assert(std::is_same_v<decltype(&RpCreate), HostRpCreateProc>);
static_assert(std::is_same_v<decltype(&RpDestroy), HostRpDestroyProc>);
static_assert(std::is_same_v<decltype(&RpPlayExchangeStream), HostRpPlayExchangeStreamProc>);
static_assert(std::is_same_v<decltype(&RpGetTargetType), HostRpGetTargetTypeProc>);
static_assert(std::is_same_v<decltype(&RpIsVisible), HostRpIsVisibleProc>);
static_assert(std::is_same_v<decltype(&RpDrawRasterImage), HostRpDrawRasterProc>);
static_assert(std::is_same_v<decltype(&RpPushClip), HostRpPushClipProc>);
static_assert(std::is_same_v<decltype(&RpPopClip), HostRpPopClipProc>);
static_assert(std::is_same_v<decltype(&RpDrawText), HostRpDrawTextProc>);
static_assert(std::is_same_v<decltype(&RpDrawPath), HostRpDrawPathProc>);
static_assert(std::is_same_v<decltype(&RpDrawImage), HostRpDrawImageProc>);

// The chains made through the table and not yet destroyed; requests run on several threads.
std::mutex g_chainsLock;
// Used for comparing addresses only; nothing is read through these pointers.
std::vector<const COutputDevice*> g_chains;

bool Made(const COutputDevice* chain) {
  std::lock_guard<std::mutex> hold(g_chainsLock);
  return std::find(g_chains.begin(), g_chains.end(), chain) != g_chains.end();
}

// A chain a module may draw into: one it made, or its request's drawing target.
bool Known(const COutputDevice* chain) {
  if (chain == nullptr) return false;
  // Null when no module call runs on this thread; then only recorded chains pass.
  const FilterRequest* request = FltCurrentRequest();
  return (request != nullptr && request->drawing == chain) || Made(chain);
}

COutputDevice* Create(int32_t targetType, void* targetData) {
  // Runs outside the lock, so a slow start does not hold up other threads; a null chain is not
  // recorded.
  COutputDevice* chain = RpCreate(targetType, targetData);
  if (chain != nullptr) {
    std::lock_guard<std::mutex> hold(g_chainsLock);
    g_chains.push_back(chain);
  }
  return chain;
}

int32_t Destroy(COutputDevice* chain) {
  {
    std::lock_guard<std::mutex> hold(g_chainsLock);
    const auto at = std::find(g_chains.begin(), g_chains.end(), chain);
    // Also the answer for a chain destroyed before and for the request's own drawing target, which
    // Create did not record.
    if (at == g_chains.end()) return 0;
    // Removed before RpDestroy runs: of two threads destroying the same chain only one finds it,
    // and a new chain at the same address cannot lose its record.
    g_chains.erase(at);
  }
  return RpDestroy(chain);
}

int32_t PlayExchangeStream(COutputDevice* chain, void* stream) {
  if (!Known(chain)) return RP_NO_DEVICE;
  return stream ? RpPlayExchangeStream(chain, stream) : RP_MISSING;
}

int32_t GetTargetType(COutputDevice* chain) { return Known(chain) ? RpGetTargetType(chain) : 0; }

int32_t IsVisible(COutputDevice* chain, const RectL* bounds) {
  return Known(chain) && bounds ? RpIsVisible(chain, bounds) : 0;
}

int32_t DrawRaster(COutputDevice* chain, ImageHeader* image, const RectL* rect) {
  if (!Known(chain)) return RP_NO_DEVICE;
  return image && rect ? RpDrawRasterImage(chain, image, rect) : RP_MISSING;
}

int32_t PushClip(COutputDevice* chain, ClipShape* shape, int32_t mode) {
  if (!Known(chain)) return RP_NO_DEVICE;
  // Only a polygon with points needs its arrays: one with count 4 must have both, while count 0 or
  // another state passes without them.
  const bool whole = shape != nullptr && (shape->state != CLIP_POLYGON || shape->count <= 0 ||
                                          (shape->points != nullptr && shape->types != nullptr));
  return whole ? RpPushClip(chain, shape, mode) : RP_MISSING;
}

int32_t PopClip(COutputDevice* chain) { return Known(chain) ? RpPopClip(chain) : RP_NO_DEVICE; }

int32_t DrawText(COutputDevice* chain, StyleRec* style, int32_t font, int32_t styleBits,
                 int32_t size, int32_t angle, const Matrix2D* matrix, const int32_t* positions,
                 const uint16_t* text, int32_t length, const RectL* bounds) {
  if (!Known(chain)) return RP_NO_DEVICE;
  // Tests for nonzero because a negative length reads to the terminator and needs the text as
  // well. `matrix` and `bounds` go on unchecked.
  if (style == nullptr || (length != 0 && (text == nullptr || positions == nullptr)))
    return RP_MISSING;
  return RpDrawText(chain, style, font, styleBits, size, angle, matrix, positions, text, length,
                    bounds);
}

int32_t DrawPath(COutputDevice* chain, StyleRec* style, uint16_t count, const GeoPoint* points,
                 const uint8_t* types, const RectL* bounds, int32_t flag) {
  if (!Known(chain)) return RP_NO_DEVICE;
  // An empty path may come without arrays.
  if (style == nullptr || (count != 0 && (points == nullptr || types == nullptr)))
    return RP_MISSING;
  return RpDrawPath(chain, style, count, points, types, bounds, flag);
}

int32_t DrawImage(COutputDevice* chain, StyleRec* style, ImageRef* image, int32_t mode,
                  const RectL* source, const Matrix2D* placement, const RectL* destination,
                  intptr_t a, intptr_t b) {
  if (!Known(chain)) return RP_NO_DEVICE;
  // `placement` is not tested, so a null one reaches RpDrawImage.
  if (style == nullptr || image == nullptr || source == nullptr || destination == nullptr)
    return RP_MISSING;
  return RpDrawImage(chain, style, image, mode, source, placement, destination, a, b);
}

template <typename Fn>
HostProc Slot(Fn* fn) {
  // The pointer loses its type here; a module has to call it through the slot's own type, which
  // HostService casts back to.
  return reinterpret_cast<HostProc>(fn);
}

}  // namespace

void FltFillPipelineSlots(HostServiceTable* table) {
  // Only the slots named below are written; the rest of the table stays as the caller left it.
  HostProc* s = table->slot;
  s[HOST_RP_CREATE] = Slot(Create);
  s[HOST_RP_DESTROY] = Slot(Destroy);
  s[HOST_RP_PLAY_EXCHANGE_STREAM] = Slot(PlayExchangeStream);
  s[HOST_RP_GET_TARGET_TYPE] = Slot(GetTargetType);
  s[HOST_RP_IS_VISIBLE] = Slot(IsVisible);
  s[HOST_RP_DRAW_RASTER] = Slot(DrawRaster);
  s[HOST_RP_PUSH_CLIP] = Slot(PushClip);
  s[HOST_RP_POP_CLIP] = Slot(PopClip);
  s[HOST_RP_DRAW_TEXT] = Slot(DrawText);
  s[HOST_RP_DRAW_PATH] = Slot(DrawPath);
  s[HOST_RP_DRAW_IMAGE] = Slot(DrawImage);
}
