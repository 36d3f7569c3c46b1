/*
 * Gives the device chain its links and its pass-through behaviour. A call enters at some device
 * and travels along next until a device overrides the operation; if none does, the last device
 * returns the fallback written in its FORWARD line. The fallback is therefore part of the
 * contract: 202 tells the caller that nobody drew, 0 or 1 lets optional steps and questions pass
 * unnoticed, and null means nothing was found. A few operations answer on the spot and do not
 * travel. The links run forward only, so looking backward or for the end starts from owner, which
 * has to point at the head.
 */
#include "render/output_device.h"

// Every default operation: the same slot on the next device, or the default at the end.
#define FORWARD(fallback, call) return next ? next->call : (fallback)

namespace {

// Lets plain code that knows only a function and a context reach a virtual method: the context is
// the device, as MakeCallbackRecord stores it.
int32_t RunCallbackEntry(intptr_t first, intptr_t second, void* device) {
  return static_cast<COutputDevice*>(device)->RunClientCallback(reinterpret_cast<void*>(first),
                                                                second);
}

}  // namespace

// With A before C, A.InsertAfter(B) gives A, B, C. The old next of B is overwritten, so B must
// come alone and not sit on another chain. It takes over this device's owner, which FindPrev later
// relies on, and from here on the chain deletes it.
void COutputDevice::InsertAfter(COutputDevice* device) {
  device->owner = owner;
  device->next = next;
  next = device;
}

// The caller now owns the device returned. Its next is cleared so that deleting it leaves the rest
// of the chain alive, while its owner still names the old head. Null when this device is the last.
COutputDevice* COutputDevice::UnlinkNext() {
  COutputDevice* taken = next;
  if (!taken) return nullptr;
  next = taken->next;
  taken->next = nullptr;
  return taken;
}

// Walks from the head, as there is no back link. The answer is null for the head itself, for a
// device without an owner and for one that its owner's chain does not contain.
COutputDevice* COutputDevice::FindPrev() {
  COutputDevice* walk = owner;
  while (walk && walk->next && walk->next != this) walk = walk->next;
  return walk && walk->next == this ? walk : nullptr;
}

// Starts at the head and not at this device, so all devices with the same owner get the same
// answer, which may be this device itself. Null without an owner.
COutputDevice* COutputDevice::DevPipelineLast() {
  COutputDevice* walk = owner;
  while (walk && walk->next) walk = walk->next;
  return walk;
}

// The record holds a bare pointer to this device, so it must not be used after the device is
// deleted. The result is 1 in all cases.
int COutputDevice::MakeCallbackRecord(CallbackBlock* record) {
  record->callbacks[0] = RunCallbackEntry;
  record->callbacks[1] = nullptr;
  record->callbacks[2] = nullptr;
  record->context = this;
  return 1;
}

// Each device deletes the next, so the calls nest as deep as the chain is long. To delete one
// device alone, first take it out with UnlinkNext on the one before it.
COutputDevice::~COutputDevice() {
  delete next;
  next = nullptr;
}

// Does nothing and does not travel: a device that must react has to override it and be called
// itself.
void COutputDevice::Abort() {}

// Copies this device and all behind it, each through its own override. A class that does not
// override this is replaced in the copy by a plain pass-through device, losing its behaviour and
// state. The copies have no owner, so FindPrev and DevPipelineLast answer null on them until one
// is set.
COutputDevice* COutputDevice::Clone(int flag) {
  auto* copy = new COutputDevice;
  copy->next = next ? next->Clone(flag) : nullptr;
  return copy;
}

// Answered here without asking the next device, like the two item counts below. A device further
// back that could tell more is not heard unless the devices in front pass the question on.
int32_t COutputDevice::IsVisible(const RectL*) { return 1; }
int32_t COutputDevice::GetItemCount() { return 0; }
int32_t COutputDevice::SetItemCount(int32_t) { return 0; }
// The end answers 0, the value of RP_OK, so a chain that does not care about text objects does not
// make the caller fail. EndTextObject matches it.
int32_t COutputDevice::BeginTextObject(void* textObject) {
  FORWARD(0, BeginTextObject(textObject));
}
int32_t COutputDevice::EndTextObject() { FORWARD(0, EndTextObject()); }
// Unlike the text object calls above, this ends in 202, so the caller learns that no device took
// the group and can draw the text another way.
int32_t COutputDevice::BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) {
  FORWARD(RP_UNHANDLED, BeginTextGroup(style, matrix, rect));
}
int32_t COutputDevice::EndTextGroup() { FORWARD(RP_UNHANDLED, EndTextGroup()); }
int32_t COutputDevice::SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits,
                                         int32_t size, int32_t angle) {
  FORWARD(RP_UNHANDLED, SetCharAttributes(style, font, styleBits, size, angle));
}
int32_t COutputDevice::DrawCharCode(uint16_t code, const PointL* position) {
  FORWARD(RP_UNHANDLED, DrawCharCode(code, position));
}
// Not broken up into DrawCharCode calls: a device that handles single codes only still leaves this
// one unhandled.
int32_t COutputDevice::DrawCharCodes(int32_t count, const uint16_t* codes,
                                     const PointL* positions) {
  FORWARD(RP_UNHANDLED, DrawCharCodes(count, codes, positions));
}
// Narrow text ends here on the base; filter devices pass it on.
int32_t COutputDevice::DrawTextNarrow(StyleRec*, int32_t, int32_t, int32_t, int32_t,
                                      const Matrix2D*, const int32_t*, const char*, int32_t,
                                      const RectL*) {
  // 0 is also the value of RP_OK, so the result does not show that the text went nowhere.
  return 0;
}
int32_t COutputDevice::DrawText(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                                const Matrix2D* matrix, const int32_t* advances,
                                const uint16_t* text, int32_t length, const RectL* bounds) {
  FORWARD(RP_UNHANDLED, DrawText(style, a, b, c, d, matrix, advances, text, length, bounds));
}
int32_t COutputDevice::SetTextStyle(const StyleRec* style) {
  FORWARD(RP_UNHANDLED, SetTextStyle(style));
}
// The count is 16 bits wide, so one call carries at most 65535 points.
int32_t COutputDevice::DrawPath(StyleRec* style, uint16_t count, const PointL* points,
                                const uint8_t* types, const RectL* bounds, int32_t flag) {
  FORWARD(RP_UNHANDLED, DrawPath(style, count, points, types, bounds, flag));
}
int32_t COutputDevice::DrawImage(StyleRec* style, ImageRef* image, int32_t mode,
                                 const RectL* source, const Matrix2D* placement,
                                 const RectL* destination, intptr_t a, intptr_t b) {
  FORWARD(RP_UNHANDLED, DrawImage(style, image, mode, source, placement, destination, a, b));
}
int32_t COutputDevice::FillTargetColor(int32_t zero, const ColorRec* color) {
  FORWARD(RP_UNHANDLED, FillTargetColor(zero, color));
}
int32_t COutputDevice::DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width,
                                     int32_t height, int32_t radius, int32_t angle,
                                     const RectL* bounds, int32_t flag) {
  FORWARD(RP_UNHANDLED, DrawRectangle(style, cx, cy, width, height, radius, angle, bounds, flag));
}
int32_t COutputDevice::DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width,
                                   int32_t height, int32_t start, int32_t end, int32_t pie,
                                   int32_t angle, const RectL* bounds, int32_t flag) {
  FORWARD(RP_UNHANDLED,
          DrawEllipse(style, cx, cy, width, height, start, end, pie, angle, bounds, flag));
}
int32_t COutputDevice::DrawWinMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b) {
  FORWARD(RP_UNHANDLED, DrawWinMetafile(metafile, a, rect, b));
}
int32_t COutputDevice::DrawEnhMetafile(void* metafile, int32_t a, const RectL* rect, int32_t b) {
  FORWARD(RP_UNHANDLED, DrawEnhMetafile(metafile, a, rect, b));
}
// A device that overrides this should override PopClip too. Otherwise its pushes stop here while
// the pops travel on and reach a later device that saw no push. The same holds for the colour
// filter, view map and transform pairs.
int32_t COutputDevice::PushClip(ClipShape* shape, int32_t mode, int32_t a, int32_t b, int32_t c) {
  FORWARD(RP_UNHANDLED, PushClip(shape, mode, a, b, c));
}
int32_t COutputDevice::PopClip() { FORWARD(RP_UNHANDLED, PopClip()); }
int32_t COutputDevice::SetClipShape(ClipShape* shape) {
  FORWARD(RP_UNHANDLED, SetClipShape(shape));
}
int32_t COutputDevice::ResetClipShape() { FORWARD(RP_UNHANDLED, ResetClipShape()); }
int32_t COutputDevice::BlocksViewMapA() { FORWARD(0, BlocksViewMapA()); }
int32_t COutputDevice::BlocksViewMapB() { FORWARD(0, BlocksViewMapB()); }
// The fallback is the this of the last device reached: on a chain A, B, C without overrides, a
// call on A returns C. A lone device returns itself, so the default is not null.
COutputDevice* COutputDevice::GetTargetDevice() { FORWARD(this, GetTargetDevice()); }
int32_t COutputDevice::PushColorFilter(const ClrFilter* filter) {
  FORWARD(RP_UNHANDLED, PushColorFilter(filter));
}
int32_t COutputDevice::PopColorFilter() { FORWARD(RP_UNHANDLED, PopColorFilter()); }
int32_t COutputDevice::SetOp32(intptr_t value) { FORWARD(RP_UNHANDLED, SetOp32(value)); }
int32_t COutputDevice::SetOp33(intptr_t value) { FORWARD(RP_UNHANDLED, SetOp33(value)); }
int32_t COutputDevice::SetOp34(intptr_t value) { FORWARD(RP_UNHANDLED, SetOp34(value)); }
// Null when no device of the chain answers, so test the result before use.
COutputDevice* COutputDevice::FindColorFilterDevice() {
  FORWARD(nullptr, FindColorFilterDevice());
}
int32_t COutputDevice::PushViewMap(const RectL* source, const RectL* destination) {
  FORWARD(RP_UNHANDLED, PushViewMap(source, destination));
}
int32_t COutputDevice::PopViewMap() { FORWARD(RP_UNHANDLED, PopViewMap()); }
// The end of the chain says 1, that is yes, to any number. A device that lacks something has to
// deny it in its own override, and that answer hides those of the devices behind it.
int32_t COutputDevice::QueryCapability(int32_t capability, intptr_t parameter) {
  FORWARD(1, QueryCapability(capability, parameter));
}
int32_t COutputDevice::BeginPage() { FORWARD(0, BeginPage()); }
int32_t COutputDevice::EndPage() { FORWARD(0, EndPage()); }
int32_t COutputDevice::BeginLayer(void* layer) { FORWARD(0, BeginLayer(layer)); }
int32_t COutputDevice::EndLayer() { FORWARD(0, EndLayer()); }
int32_t COutputDevice::BeginGroup() { FORWARD(0, BeginGroup()); }
int32_t COutputDevice::EndGroup() { FORWARD(0, EndGroup()); }
int32_t COutputDevice::BeginBlend(const FillDesc* fill1, const FillDesc* fill2,
                                  const PenDesc* pen1, const PenDesc* pen2, int32_t steps,
                                  int32_t flag) {
  FORWARD(0, BeginBlend(fill1, fill2, pen1, pen2, steps, flag));
}
int32_t COutputDevice::EndBlend() { FORWARD(0, EndBlend()); }
int32_t COutputDevice::Comment(const void* data, uint16_t length) {
  FORWARD(0, Comment(data, length));
}
int32_t COutputDevice::Op48(intptr_t a, intptr_t b) { FORWARD(0, Op48(a, b)); }
int32_t COutputDevice::PlayExchangeStream(void* stream) {
  FORWARD(RP_UNHANDLED, PlayExchangeStream(stream));
}
// At the end of the chain the result is 0 and handle is not written, so it still holds whatever
// the caller put there.
int32_t COutputDevice::LookupProcedure(int32_t id, int32_t* handle) {
  FORWARD(0, LookupProcedure(id, handle));
}
int32_t COutputDevice::ReleaseProcedure(int32_t handle) { FORWARD(0, ReleaseProcedure(handle)); }
// Written out because FORWARD returns a value and this operation has none.
void COutputDevice::ReleaseKey(int32_t key) {
  if (next) next->ReleaseKey(key);
}
// Ends in 1, unlike the drawing operations, whose good result is 0, so the two kinds of result
// must not be tested the same way.
int32_t COutputDevice::StartChain() { FORWARD(1, StartChain()); }
int32_t COutputDevice::GetTargetType() { FORWARD(0, GetTargetType()); }
// With no mapping device the result is 0 and out is left untouched. The points are not copied
// across, so a caller that wants them unchanged has to use in. UnmapPoints behaves alike.
int32_t COutputDevice::MapPoints(int32_t count, const PointL* in, PointL* out) {
  FORWARD(0, MapPoints(count, in, out));
}
int32_t COutputDevice::UnmapPoints(int32_t count, const PointL* in, PointL* out) {
  FORWARD(0, UnmapPoints(count, in, out));
}
int32_t COutputDevice::Op57(intptr_t a, intptr_t b) { FORWARD(0, Op57(a, b)); }
int32_t COutputDevice::GetFlatness() { FORWARD(0, GetFlatness()); }
int32_t COutputDevice::GetDeviceValue() { FORWARD(0, GetDeviceValue()); }
// When no device takes the block, old is not filled in, so there is nothing to restore from it
// later.
int32_t COutputDevice::SetCallbacks(const CallbackBlock* block, CallbackBlock* old) {
  FORWARD(0, SetCallbacks(block, old));
}
int32_t COutputDevice::Op61(intptr_t value) { FORWARD(RP_UNHANDLED, Op61(value)); }
int32_t COutputDevice::PushTransform(const Matrix2D* matrix) {
  FORWARD(RP_UNHANDLED, PushTransform(matrix));
}
int32_t COutputDevice::PopTransform() { FORWARD(RP_UNHANDLED, PopTransform()); }
COutputDevice* COutputDevice::FindMappingDevice() { FORWARD(nullptr, FindMappingDevice()); }
int32_t COutputDevice::Op65() { FORWARD(0, Op65()); }
int32_t COutputDevice::BeginTextStream(intptr_t value) { FORWARD(0, BeginTextStream(value)); }
int32_t COutputDevice::EndTextStream() { FORWARD(0, EndTextStream()); }
// The three text frame calls are separate operations. A device that handles one does not receive
// the others through it, and each ends in 0 by itself.
int32_t COutputDevice::TextFrameFull(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                                     intptr_t f, intptr_t g) {
  FORWARD(0, TextFrameFull(a, b, c, d, e, f, g));
}
int32_t COutputDevice::TextFrameMid(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                                    intptr_t f) {
  FORWARD(0, TextFrameMid(a, b, c, d, e, f));
}
int32_t COutputDevice::TextFrameSimple(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  FORWARD(0, TextFrameSimple(a, b, c, d));
}
int32_t COutputDevice::BeginParagraph(void* paragraph) { FORWARD(0, BeginParagraph(paragraph)); }
int32_t COutputDevice::EndParagraph() { FORWARD(0, EndParagraph()); }
int32_t COutputDevice::SetCharInfo(void* info) { FORWARD(0, SetCharInfo(info)); }
int32_t COutputDevice::AddCharactersEx(int32_t count, const uint16_t* chars,
                                       const int32_t* values, intptr_t extra) {
  FORWARD(0, AddCharactersEx(count, chars, values, extra));
}
int32_t COutputDevice::AddCharacters(int32_t count, const uint16_t* chars,
                                     const int32_t* values) {
  FORWARD(0, AddCharacters(count, chars, values));
}
// Ends in 1, so a chain in which nobody has an opinion gives a yes here, not a 0.
int32_t COutputDevice::AskObjectPass() { FORWARD(1, AskObjectPass()); }
int32_t COutputDevice::FillPolygonColor(const PointL* points, int32_t count,
                                        const ColorRec* color) {
  FORWARD(RP_UNHANDLED, FillPolygonColor(points, count, color));
}
int32_t COutputDevice::PolylineColor(const PointL* points, int32_t count, const ColorRec* color) {
  FORWARD(RP_UNHANDLED, PolylineColor(points, count, color));
}
int32_t COutputDevice::FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                                     const ColorRec* color) {
  FORWARD(RP_UNHANDLED, FillPathColor(points, types, count, color));
}
int32_t COutputDevice::StrokePathColor(const PointL* points, const uint8_t* types, int32_t count,
                                       const ColorRec* color) {
  FORWARD(RP_UNHANDLED, StrokePathColor(points, types, count, color));
}
int32_t COutputDevice::PatternFill(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                                   intptr_t f, intptr_t g, intptr_t h) {
  FORWARD(RP_UNHANDLED, PatternFill(a, b, c, d, e, f, g, h));
}
int32_t COutputDevice::DrawImageInPathRect(ImageRef* image, int32_t count, const PointL* points,
                                           const uint8_t* types, const ColorRec* color1,
                                           const ColorRec* color2, const RectL* tile) {
  FORWARD(RP_UNHANDLED, DrawImageInPathRect(image, count, points, types, color1, color2, tile));
}
int32_t COutputDevice::DrawImageInPath(intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                       intptr_t e, intptr_t f, intptr_t g, intptr_t h,
                                       intptr_t i, intptr_t j) {
  FORWARD(RP_UNHANDLED, DrawImageInPath(a, b, c, d, e, f, g, h, i, j));
}
// Null when no device makes texture chains. The calls that follow take the chain returned here, so
// a null ends the sequence.
COutputDevice* COutputDevice::CreateTextureChain(const FillDesc* fill) {
  FORWARD(nullptr, CreateTextureChain(fill));
}
int32_t COutputDevice::SetCurrentChain(COutputDevice* chain) {
  FORWARD(0, SetCurrentChain(chain));
}
// 202 means that no device took the chain and nothing was deleted. FreeTextureImage below reports
// an image that was not freed in the same way.
int32_t COutputDevice::DeleteTextureChain(COutputDevice* chain) {
  FORWARD(RP_UNHANDLED, DeleteTextureChain(chain));
}
ImageHeader* COutputDevice::TakeTextureImage(COutputDevice* chain) {
  FORWARD(nullptr, TakeTextureImage(chain));
}
int32_t COutputDevice::DrawTiledImage(ImageHeader* image, const TileSpec* tile, int32_t count,
                                      const PointL* points, const uint8_t* types, const RectL* a,
                                      const RectL* b) {
  FORWARD(RP_UNHANDLED, DrawTiledImage(image, tile, count, points, types, a, b));
}
int32_t COutputDevice::FreeTextureImage(ImageHeader* image) {
  FORWARD(RP_UNHANDLED, FreeTextureImage(image));
}
int32_t COutputDevice::RenderTexture(int32_t texture) { FORWARD(0, RenderTexture(texture)); }
int32_t COutputDevice::Op91(intptr_t a, intptr_t b) { FORWARD(0, Op91(a, b)); }
int32_t COutputDevice::Op92(intptr_t value) { FORWARD(0, Op92(value)); }
int32_t COutputDevice::Op93() { FORWARD(0, Op93()); }
int32_t COutputDevice::DrawContents(int32_t id) { FORWARD(0, DrawContents(id)); }
int32_t COutputDevice::NotifyClientA(int32_t value) { FORWARD(0, NotifyClientA(value)); }
int32_t COutputDevice::NotifyClientB(int32_t value) { FORWARD(0, NotifyClientB(value)); }
// On the default path out keeps its old contents, so read it only after a nonzero result.
int32_t COutputDevice::GetVisibleBounds(RectL* out) { FORWARD(0, GetVisibleBounds(out)); }
int32_t COutputDevice::ExactFills() { FORWARD(1, ExactFills()); }
int32_t COutputDevice::SetTargetFlagA(int32_t value) { FORWARD(1, SetTargetFlagA(value)); }
int32_t COutputDevice::GetFillRule() { FORWARD(1, GetFillRule()); }
// The end of the chain stores nothing: after SetFillRule(0) on a chain without overrides,
// GetFillRule still answers 1.
int32_t COutputDevice::SetFillRule(int32_t rule) { FORWARD(1, SetFillRule(rule)); }
int32_t COutputDevice::GetTargetLevel() { FORWARD(120, GetTargetLevel()); }
// The value is dropped at the end of the chain and 120 comes back, the same as from
// GetTargetLevel, whatever was passed in.
int32_t COutputDevice::SetTargetLevel(int32_t value) { FORWARD(120, SetTargetLevel(value)); }
void* COutputDevice::GetColorContext() { FORWARD(nullptr, GetColorContext()); }
int32_t COutputDevice::BeginStroke(const PenDesc* pen) { FORWARD(0, BeginStroke(pen)); }
int32_t COutputDevice::EndStroke() { FORWARD(0, EndStroke()); }
// RunCallbackEntry enters the chain at the device that made the record, so devices in front of it
// are not asked. With no handler the client gets 0.
int32_t COutputDevice::RunClientCallback(void* deviceRecord, intptr_t value) {
  FORWARD(0, RunClientCallback(deviceRecord, value));
}
