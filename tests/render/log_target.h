// A target for the chain tests: it answers the capabilities it is told it lacks with 0, records
// every capability question and the drawing operations that reach it, and is registered as the
// maker of one target type for the factory.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "color/filter_chain.h"
#include "render/devices/clip_shape.h"
#include "render/devices/target_device.h"
#include "render/image_ref.h"
#include "render/pipeline.h"

// Register passes this number to the factory and the tests give it to RpCreate, so both sides must
// use the same one.
inline constexpr int32_t kLogTargetType = 13;

class CLogTarget : public CTargetDevice {
 public:
  // RpCreate hands back the head of a chain, so tests reach the target through s_last. The
  // destructor clears it whichever target dies, so read it while a single target is alive.
  explicit CLogTarget(COutputDevice* owner) : CTargetDevice(owner) { s_last = this; }
  ~CLogTarget() override { s_last = nullptr; }

  // The question is recorded before it is answered, repeats included, so asked keeps the exact
  // order. The answer comes from the shared s_lacking, which is why Register has to run before
  // RpCreate.
  int32_t QueryCapability(int32_t capability, intptr_t) override {
    asked.push_back(capability);
    return s_lacking.count(capability) ? 0 : 1;
  }
  int32_t BeginLayer(void*) override { return Log("BeginLayer"); }
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t*,
                   const RectL* bounds, int32_t) override {
    // The fill and pen are copied by value because the caller's may be temporaries; the pointers
    // inside lastStyle can dangle after the call. A null fill or pen leaves the earlier lastFill
    // or lastPen standing.
    if (style != nullptr) {
      lastStyle = *style;
      if (style->fill) lastFill = *style->fill;
      if (style->pen) lastPen = *style->pen;
    }
    lastPoints.assign(points, points + count);
    if (bounds) lastBounds = *bounds;
    return Log("DrawPath " + std::to_string(count));
  }
  int32_t IsVisible(const RectL* bounds) override {
    lastBounds = *bounds;
    return visible ? visible(*bounds) : CTargetDevice::IsVisible(bounds);
  }
  int32_t PopClip() override { return Log("PopClip"); }
  // Logs the call even when it refuses it. With clipRefusals at 2, two calls return RP_UNHANDLED
  // while the count falls to 1 and 0, and the third returns 0.
  int32_t SetClipShape(ClipShape* shape) override {
    lastClip = *shape;
    Log("SetClipShape " + std::to_string(shape->state));
    if (clipRefusals == 0) return 0;
    --clipRefusals;
    return RP_UNHANDLED;
  }
  int32_t ResetClipShape() override { return Log("ResetClipShape"); }
  int32_t DrawContents(int32_t id) override {
    Log("DrawContents " + std::to_string(id));
    return contentsAnswer;
  }
  int32_t PushClip(ClipShape* shape, int32_t, int32_t, int32_t, int32_t) override {
    lastClip = *shape;
    // The point array is read for a polygon alone. Any other state copies an empty range, so a
    // rectangle with null points leaves lastClipPoints empty instead of keeping the previous
    // polygon.
    lastClipPoints.assign(shape->points, shape->points + (shape->state == CLIP_POLYGON ? shape->count : 0));
    return Log("PushClip");
  }
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL*, intptr_t, intptr_t) override {
    lastStyle = *style;
    if (style->fill) lastFill = *style->fill;
    if (style->pen) lastPen = *style->pen;
    lastMode = mode;
    // Type, depth and filter count are read during the call, so a test can release the image
    // before it checks them.
    ImgHandle* handle = ImageRefBestHandle(image);
    lastType = ImgHandleType(handle);
    lastBits = ImgHandleBitsPerPixel(handle);
    lastSource = *source;
    lastPlacement = *placement;
    lastFilterCount = ClrFilterChainCount(ImageRefGetFilter(image));
    return Log("DrawImage");
  }
  int32_t DrawCharCode(uint16_t code, const PointL*) override {
    return Log("DrawCharCode " + std::to_string(code));
  }
  int32_t BeginTextGroup(StyleRec*, const Matrix2D*, const RectL*) override { return 0; }
  int32_t EndTextGroup() override { return 0; }
  int32_t SetCharAttributes(StyleRec*, int32_t, int32_t, int32_t, int32_t) override { return 0; }

  // Returns 0 so that an operation can record itself and report success in one statement.
  int32_t Log(std::string line) {
    log.push_back(std::move(line));
    return 0;
  }

  static COutputDevice* Make(COutputDevice* owner, void*) { return new CLogTarget(owner); }
  // Registers the maker; the targets made next lack these capabilities.
  static void Register(std::set<int32_t> lacking) {
    // Replaces the whole set: it is static and would otherwise carry one test's missing
    // capabilities into the next.
    s_lacking = std::move(lacking);
    RpRegisterTarget(kLogTargetType, Make, nullptr);
  }

  std::vector<int32_t> asked;
  std::vector<std::string> log;
  StyleRec lastStyle = {};
  FillDesc lastFill = {};
  PenDesc lastPen = {};
  int32_t lastMode = -1;
  int32_t lastType = 0;
  int32_t lastBits = 0;
  RectL lastSource = {};
  Matrix2D lastPlacement = {};
  int32_t lastFilterCount = 0;
  int32_t (*visible)(const RectL&) = nullptr;  // IsVisible's answer when set
  int32_t contentsAnswer = 1;
  int32_t clipRefusals = 0;  // SetClipShape calls still to refuse
  std::vector<PointL> lastPoints;
  RectL lastBounds = {};
  ClipShape lastClip = {};  // its arrays are the caller's: read lastClipPoints
  std::vector<PointL> lastClipPoints;

  static inline CLogTarget* s_last = nullptr;
  static inline std::set<int32_t> s_lacking;
};
