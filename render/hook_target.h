// The hook target (target type 12): hands the drawing operations of its chain to plain
// callbacks in a caller's hook record. An operation without a callback does what the target
// base does, so composite operations arrive broken down into the hooked simpler ones. The record
// is the caller's and must outlive the chain.
#pragma once
#include <cstdint>

#include "render/devices/target_device.h"

// Every callback takes the user data first, then the operation's arguments; its result is the
// operation's. Any callback may be null; `unused` is never called.
struct HookRecord {
  // Unlike the callbacks after them, open and close have no matching operation in CHookTarget:
  // they follow the life of the target, so a caller can set up and release what hangs on its user
  // data there.
  int32_t (*open)(void* user);   // once, when the target is made
  int32_t (*close)(void* user);  // once, when it is destroyed
  // Gets only the shape and the mode. CHookTarget::PushClip also receives a, b and c, which have
  // no place in this signature, so a callback cannot see them.
  int32_t (*pushClip)(void* user, ClipShape* shape, int32_t mode);
  // Each field is null or set on its own, so filling beginLayer but not endLayer sends the opening
  // to the caller and the closing to the target base. The same holds for the group, page, text and
  // paragraph pairs and for pushClip with popClip.
  int32_t (*beginLayer)(void* user, void* layer);
  int32_t (*beginGroup)(void* user);
  int32_t (*beginPage)(void* user);
  int32_t (*beginTextGroup)(void* user, StyleRec* style, const Matrix2D* matrix,
                            const RectL* bounds);
  int32_t (*beginTextObject)(void* user, void* textObject);
  // The result goes back to the asker as the answer. The record sets no value aside for "not
  // handled", so a callback that cares about one capability still answers for the others.
  int32_t (*queryCapability)(void* user, int32_t capability, intptr_t parameter);
  int32_t (*resetClipShape)(void* user);
  // The length is 16 bits wide, so one call can describe at most 65535 units of data.
  int32_t (*comment)(void* user, const void* data, uint16_t length);
  int32_t (*drawCharCode)(void* user, uint16_t code, const PointL* position);
  // Holds a place in the layout. Removing it would shift the fields after it, userData included,
  // and break callers that fill the record by position or were built against this layout.
  void* unused;
  int32_t (*drawImage)(void* user, StyleRec* style, ImageRef* image, int32_t mode,
                       const RectL* source, const Matrix2D* placement, const RectL* destination,
                       intptr_t a, intptr_t b);
  int32_t (*drawEllipse)(void* user, StyleRec* style, int32_t cx, int32_t cy, int32_t width,
                         int32_t height, int32_t start, int32_t end, int32_t pie, int32_t angle,
                         const RectL* bounds, int32_t flag);
  int32_t (*endLayer)(void* user);
  int32_t (*endGroup)(void* user);
  int32_t (*endPage)(void* user);
  int32_t (*endTextGroup)(void* user);
  int32_t (*endTextObject)(void* user);
  // The count is 16 bits wide, so one path has at most 65535 points. The colour operations further
  // down count in 32 bits, so code shared between the two must check the range before narrowing.
  int32_t (*drawPath)(void* user, StyleRec* style, uint16_t count, const PointL* points,
                      const uint8_t* types, const RectL* bounds, int32_t flag);
  int32_t (*isVisible)(void* user, const RectL* bounds);
  int32_t (*drawRectangle)(void* user, StyleRec* style, int32_t cx, int32_t cy, int32_t width,
                           int32_t height, int32_t radius, int32_t angle, const RectL* bounds,
                           int32_t flag);
  int32_t (*popClip)(void* user);
  int32_t (*setCharAttributes)(void* user, StyleRec* style, int32_t font, int32_t styleBits,
                               int32_t size, int32_t angle);
  // Text in 8-bit units arrives here, text in 16-bit units at drawText. A caller that wants both
  // fills both fields, or depends on what the target base does with the operation left null.
  int32_t (*drawTextNarrow)(void* user, StyleRec* style, int32_t a, int32_t b, int32_t c,
                            int32_t d, const Matrix2D* matrix, const int32_t* positions,
                            const char* text, int32_t length, const RectL* bounds);
  int32_t (*drawText)(void* user, StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                      const Matrix2D* matrix, const int32_t* positions, const uint16_t* text,
                      int32_t length, const RectL* bounds);
  int32_t (*op48)(void* user, intptr_t a, intptr_t b);
  int32_t (*setCallbacks)(void* user, const CallbackBlock* block, CallbackBlock* old);
  int32_t (*askObjectPass)(void* user);
  int32_t (*setOp32)(void* user, intptr_t value);
  int32_t (*setOp33)(void* user, intptr_t value);
  int32_t (*op65)(void* user);
  int32_t (*beginTextStream)(void* user, intptr_t value);
  int32_t (*endTextStream)(void* user);
  int32_t (*textFrameSimple)(void* user, intptr_t a, intptr_t b, intptr_t c, intptr_t d);
  int32_t (*beginParagraph)(void* user, void* paragraph);
  int32_t (*endParagraph)(void* user);
  int32_t (*setCharInfo)(void* user, void* info);
  int32_t (*addCharacters)(void* user, int32_t count, const uint16_t* chars,
                           const int32_t* values);
  // The colour operations take a bare ColorRec where drawPath takes a StyleRec, bounds and a flag,
  // so a callback cannot be shared between the two families without an adapter.
  int32_t (*fillPolygonColor)(void* user, const PointL* points, int32_t count,
                              const ColorRec* color);
  int32_t (*polylineColor)(void* user, const PointL* points, int32_t count,
                           const ColorRec* color);
  int32_t (*fillPathColor)(void* user, const PointL* points, const uint8_t* types,
                           int32_t count, const ColorRec* color);
  int32_t (*notifyClientB)(void* user, int32_t value);
  int32_t (*drawContents)(void* user, int32_t id);
  int32_t (*strokePathColor)(void* user, const PointL* points, const uint8_t* types,
                             int32_t count, const ColorRec* color);
  // The ten arguments come untyped, in the order DrawImageInPath takes them. An intptr_t can hold
  // a pointer or an integer, so the callback must itself know which ones to cast.
  int32_t (*drawImageInPath)(void* user, intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                             intptr_t e, intptr_t f, intptr_t g, intptr_t h, intptr_t i,
                             intptr_t j);
  int32_t (*startChain)(void* user);
  int32_t (*drawCharCodes)(void* user, int32_t count, const uint16_t* codes,
                           const PointL* positions);
  // A field apart from addCharacters because of the extra argument; filling one does not fill the
  // other.
  int32_t (*addCharactersEx)(void* user, int32_t count, const uint16_t* chars,
                             const int32_t* values, intptr_t extra);
  int32_t (*textFrameMid)(void* user, intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                          intptr_t e, intptr_t f);
  // The three text frame callbacks differ in argument count: four, six and seven. Each answers for
  // its own operation only.
  int32_t (*textFrameFull)(void* user, intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                           intptr_t e, intptr_t f, intptr_t g);
  // One value for the whole record, handed to the callbacks as their first argument. Callbacks
  // that need different state must find it through this one pointer.
  void* userData;
};

// From PushClip to TextFrameFull the overrides stand in the same order as the record's callbacks,
// which makes the two lists easy to compare. A further hooked operation needs a field in
// HookRecord as well as an override here; the override keyword makes the compiler reject a
// signature that no longer agrees with the base.
class CHookTarget : public CTargetDevice {
 public:
  // Takes the record by pointer, so its fields must be filled in before the target is made: the
  // open callback is due at that moment.
  CHookTarget(COutputDevice* owner, HookRecord* record);
  // Being an override, it is reached when the target is deleted through a CTargetDevice pointer.
  // The record and whatever its userData points to must still exist then, because close is due.
  ~CHookTarget() override;

  // The only override whose callback has a shorter argument list: a, b and c stay behind when the
  // call goes to the record.
  int32_t PushClip(ClipShape* shape, int32_t mode, int32_t a, int32_t b, int32_t c) override;
  int32_t BeginLayer(void* layer) override;
  int32_t BeginGroup() override;
  int32_t BeginPage() override;
  int32_t BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* bounds) override;
  int32_t BeginTextObject(void* textObject) override;
  int32_t QueryCapability(int32_t capability, intptr_t parameter) override;
  int32_t ResetClipShape() override;
  int32_t Comment(const void* data, uint16_t length) override;
  int32_t DrawCharCode(uint16_t code, const PointL* position) override;
  int32_t DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                    const Matrix2D* placement, const RectL* destination, intptr_t a,
                    intptr_t b) override;
  int32_t DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                      int32_t start, int32_t end, int32_t pie, int32_t angle,
                      const RectL* bounds, int32_t flag) override;
  int32_t EndLayer() override;
  int32_t EndGroup() override;
  int32_t EndPage() override;
  int32_t EndTextGroup() override;
  int32_t EndTextObject() override;
  int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                   const RectL* bounds, int32_t flag) override;
  int32_t IsVisible(const RectL* bounds) override;
  int32_t DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                        int32_t radius, int32_t angle, const RectL* bounds,
                        int32_t flag) override;
  int32_t PopClip() override;
  int32_t SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                            int32_t angle) override;
  int32_t DrawTextNarrow(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                         const Matrix2D* matrix, const int32_t* positions, const char* text,
                         int32_t length, const RectL* bounds) override;
  int32_t DrawText(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                   const Matrix2D* matrix, const int32_t* positions, const uint16_t* text,
                   int32_t length, const RectL* bounds) override;
  int32_t Op48(intptr_t a, intptr_t b) override;
  int32_t SetCallbacks(const CallbackBlock* block, CallbackBlock* old) override;
  int32_t AskObjectPass() override;
  int32_t SetOp32(intptr_t value) override;
  int32_t SetOp33(intptr_t value) override;
  int32_t Op65() override;
  int32_t BeginTextStream(intptr_t value) override;
  int32_t EndTextStream() override;
  int32_t TextFrameSimple(intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
  int32_t BeginParagraph(void* paragraph) override;
  int32_t EndParagraph() override;
  int32_t SetCharInfo(void* info) override;
  int32_t AddCharacters(int32_t count, const uint16_t* chars, const int32_t* values) override;
  int32_t FillPolygonColor(const PointL* points, int32_t count, const ColorRec* color) override;
  int32_t PolylineColor(const PointL* points, int32_t count, const ColorRec* color) override;
  int32_t FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                        const ColorRec* color) override;
  int32_t NotifyClientB(int32_t value) override;
  int32_t DrawContents(int32_t id) override;
  int32_t StrokePathColor(const PointL* points, const uint8_t* types, int32_t count,
                          const ColorRec* color) override;
  int32_t DrawImageInPath(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                          intptr_t f, intptr_t g, intptr_t h, intptr_t i, intptr_t j) override;
  int32_t StartChain() override;
  int32_t DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) override;
  int32_t AddCharactersEx(int32_t count, const uint16_t* chars, const int32_t* values,
                          intptr_t extra) override;
  int32_t TextFrameMid(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                       intptr_t f) override;
  int32_t TextFrameFull(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f,
                        intptr_t g) override;

  // The target's own one-argument operations, after the base's three: the first answers 0, the
  // second its argument.
  virtual int32_t Op111(intptr_t value);
  // Op111 and Op112 are new virtual functions, not overrides, and have no field in HookRecord, so
  // a caller's callbacks never learn of them. Their order of declaration fixes their order in the
  // virtual table.
  virtual int32_t Op112(intptr_t value);

 private:
  // Borrowed, not a copy: the target depends on the caller's record staying in place for as long
  // as the target exists.
  HookRecord* m_record;
};

// The chain factory's maker for target type 12; the target data is the hook record or null.
COutputDevice* HookTargetMake(COutputDevice* owner, void* targetData);
