// The device pipeline: the head of every device chain and, through its constructor, the chain
// factory that builds the target of a target type and puts emulation devices in front of it. The
// pipeline guards drawing with a stop flag, counts the primitives drawn and inserts processing
// devices where the chain lacks a capability. Targets of libraries above this one register
// their makers with RpRegisterTarget when their library starts.
#pragma once
#include <cstdint>
#include <vector>

#include "render/output_device.h"

struct RenderStateList;
struct RenderStateTable;
class CCollectDevice;

inline constexpr int32_t RP_DEFAULT_ANGLE = 45000000;

using RpTargetMaker = COutputDevice* (*)(COutputDevice* owner, void* targetData);
using RpAngleReader = int32_t (*)(const void* targetData);

// Makes `maker` build the targets of `type`; `reader` (or null for RP_DEFAULT_ANGLE) gives the
// default angle from the target data. 0 for a type that has no target device.
int RpRegisterTarget(int32_t type, RpTargetMaker maker, RpAngleReader reader);

class CDevicePipeline : public COutputDevice {
 public:
  CDevicePipeline();  // the empty pipeline that Clone makes
  CDevicePipeline(int32_t targetType, void* targetData);

  // The clip device of a first pass behind the pipeline, over the caller's list and table or,
  // without both, over ones of the pipeline's own. A collect device left from an earlier page
  // goes first. 200 when a clip device is in or the table is in use, or given one of the two.
  int32_t InsertClipDevice(RenderStateList* list, RenderStateTable* table);
  // Takes the clip device out and, when it recorded lenses, puts the collect device of the
  // second pass in its place. `window` is asked whether a long overlap search goes on (null:
  // the search runs to its end). 200 when the clip device is not first.
  int32_t RemoveClipDevice(int32_t key, intptr_t window);
  ~CDevicePipeline() override;

  void Abort() override;
  COutputDevice* Clone(int flag) override;
  int32_t IsVisible(const RectL* bounds) override;
  int32_t GetItemCount() override;
  int32_t SetItemCount(int32_t count) override;
  int32_t BeginTextObject(void* textObject) override;
  int32_t BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) override;
  int32_t EndTextGroup() override;
  int32_t SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                            int32_t angle) override;
  int32_t DrawCharCode(uint16_t code, const PointL* position) override;
  int32_t DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) override;
  int32_t DrawTextNarrow(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                         const Matrix2D* matrix, const int32_t* advances, const char* text,
                         int32_t length, const RectL* bounds) override;
  int32_t DrawText(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                   const Matrix2D* matrix, const int32_t* advances, const uint16_t* text,
                   int32_t length, const RectL* bounds) override;
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a,
                    intptr_t b) override;
  int32_t DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                        int32_t radius, int32_t angle, const RectL* bounds,
                        int32_t flag) override;
  int32_t DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                      int32_t start, int32_t end, int32_t pie, int32_t angle,
                      const RectL* bounds, int32_t flag) override;
  int32_t DrawWinMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b) override;
  int32_t DrawEnhMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b) override;
  int32_t PushClip(ClipShape* shape, int32_t mode, int32_t a, int32_t b, int32_t c) override;
  int32_t PopClip() override;
  int32_t ResetClipShape() override;
  int32_t PushColorFilter(const ClrFilter* filter) override;
  int32_t PopColorFilter() override;
  int32_t PushViewMap(const RectL* source, const RectL* destination) override;
  int32_t PopViewMap() override;
  int32_t BeginPage() override;
  int32_t EndPage() override;
  int32_t EndLayer() override;
  int32_t BeginGroup() override;
  int32_t EndGroup() override;
  int32_t Comment(const void* data, uint16_t length) override;
  int32_t Op48(intptr_t a, intptr_t b) override;
  int32_t PlayExchangeStream(void* stream) override;
  int32_t LookupProcedure(int32_t id, int32_t* handle) override;
  int32_t ReleaseProcedure(int32_t handle) override;
  int32_t GetTargetType() override;
  int32_t PushTransform(const Matrix2D* matrix) override;
  int32_t PopTransform() override;
  int32_t BeginTextStream(intptr_t value) override;
  int32_t EndTextStream() override;
  int32_t TextFrameFull(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f,
                        intptr_t g) override;
  int32_t TextFrameMid(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                       intptr_t f) override;
  int32_t TextFrameSimple(intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
  int32_t BeginParagraph(void* paragraph) override;
  int32_t EndParagraph() override;
  int32_t AddCharactersEx(int32_t count, const uint16_t* chars, const int32_t* values,
                          intptr_t extra) override;
  int32_t AddCharacters(int32_t count, const uint16_t* chars, const int32_t* values) override;

  int32_t targetType = 0;
  int32_t stopped = 0;
  int32_t itemCount = 0;
  int32_t clipInserted = 0;
  COutputDevice* clipDevice = nullptr;
  RenderStateList* renderList = nullptr;
  RenderStateTable* renderTable = nullptr;
  int32_t ownsRenderRecords = 0;

 private:
  // Takes the device out of the chain and deletes it; 200 when there is none.
  int32_t RemoveDevice(COutputDevice* device);
  // True when the first device does view maps itself.
  bool ViewMapsNative();
  // Takes out the collect device of an earlier page when it is first, with the records it owns.
  void RemoveCollectDevice();

  // One entry per view-map push not yet popped: true for a push of equal rectangles, which
  // changed nothing and whose pop changes nothing either.
  std::vector<bool> m_viewMapPushes;
  CCollectDevice* m_collectDevice = nullptr;
};
