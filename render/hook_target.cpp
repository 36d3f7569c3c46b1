/*
 * Turns device operations into calls through a record of function pointers, falling back to the
 * target base class where the record has none. The HOOKED macro does the choosing: it returns from
 * the method with the callback's result, so the base call beneath it runs just when the record or
 * the field is null. Callbacks receive the record's userData first, then the operation's
 * arguments. The record's open and close callbacks frame the life of the device, and the two
 * operations at the end answer without consulting the record.
 */
#include "render/hook_target.h"

// The callback when the record has one, else what the target base does.
#define HOOKED(field, ...) \
  if (m_record && m_record->field) return m_record->field(m_record->userData __VA_OPT__(, ) __VA_ARGS__)

// The record is kept by pointer and not copied. It must outlive the device, since the destructor
// still reads it, and a field changed later takes effect at the next call.
CHookTarget::CHookTarget(COutputDevice* owner, HookRecord* record)
    : CTargetDevice(owner), m_record(record) {
  // The callback's result, if it has one, is not looked at, so it cannot stop the construction.
  if (m_record && m_record->open) m_record->open(m_record->userData);
}

CHookTarget::~CHookTarget() {
  // Runs before the base destructor, and the record itself is not freed here.
  if (m_record && m_record->close) m_record->close(m_record->userData);
}

int32_t CHookTarget::PushClip(ClipShape* shape, int32_t mode, int32_t a, int32_t b, int32_t c) {
  // The callback gets just the shape and the mode; a, b and c reach the base alone. The other
  // hooked operations pass on all their arguments.
  HOOKED(pushClip, shape, mode);
  return CTargetDevice::PushClip(shape, mode, a, b, c);
}

int32_t CHookTarget::BeginLayer(void* layer) {
  // Begin and end are looked up separately. A record with beginLayer but no endLayer takes the
  // begin itself and leaves the end to the base, so a record normally fills in both or neither;
  // the same goes for groups, pages and text.
  HOOKED(beginLayer, layer);
  return CTargetDevice::BeginLayer(layer);
}

int32_t CHookTarget::BeginGroup() {
  // With no arguments after the field, __VA_OPT__ drops the comma and the callback is called with
  // userData alone.
  HOOKED(beginGroup);
  return CTargetDevice::BeginGroup();
}

int32_t CHookTarget::BeginPage() {
  HOOKED(beginPage);
  return CTargetDevice::BeginPage();
}

int32_t CHookTarget::BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* bounds) {
  HOOKED(beginTextGroup, style, matrix, bounds);
  return CTargetDevice::BeginTextGroup(style, matrix, bounds);
}

int32_t CHookTarget::BeginTextObject(void* textObject) {
  HOOKED(beginTextObject, textObject);
  return CTargetDevice::BeginTextObject(textObject);
}

int32_t CHookTarget::QueryCapability(int32_t capability, intptr_t parameter) {
  // A callback here answers for all capabilities. Its result is final, even for a capability it
  // does not know, because a returned value is not checked and the base is not asked afterwards.
  HOOKED(queryCapability, capability, parameter);
  return CTargetDevice::QueryCapability(capability, parameter);
}

int32_t CHookTarget::ResetClipShape() {
  HOOKED(resetClipShape);
  return CTargetDevice::ResetClipShape();
}

int32_t CHookTarget::Comment(const void* data, uint16_t length) {
  // The length is 16 bits wide, so one call carries at most 65535.
  HOOKED(comment, data, length);
  return CTargetDevice::Comment(data, length);
}

int32_t CHookTarget::DrawCharCode(uint16_t code, const PointL* position) {
  HOOKED(drawCharCode, code, position);
  return CTargetDevice::DrawCharCode(code, position);
}

int32_t CHookTarget::DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source, const Matrix2D* placement, const RectL* destination, intptr_t a, intptr_t b) {
  HOOKED(drawImage, style, image, mode, source, placement, destination, a, b);
  return CTargetDevice::DrawImage(style, image, mode, source, placement, destination, a, b);
}

int32_t CHookTarget::DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height, int32_t start, int32_t end, int32_t pie, int32_t angle, const RectL* bounds, int32_t flag) {
  HOOKED(drawEllipse, style, cx, cy, width, height, start, end, pie, angle, bounds, flag);
  return CTargetDevice::DrawEllipse(style, cx, cy, width, height, start, end, pie, angle, bounds, flag);
}

int32_t CHookTarget::EndLayer() {
  HOOKED(endLayer);
  return CTargetDevice::EndLayer();
}

int32_t CHookTarget::EndGroup() {
  HOOKED(endGroup);
  return CTargetDevice::EndGroup();
}

int32_t CHookTarget::EndPage() {
  HOOKED(endPage);
  return CTargetDevice::EndPage();
}

int32_t CHookTarget::EndTextGroup() {
  HOOKED(endTextGroup);
  return CTargetDevice::EndTextGroup();
}

int32_t CHookTarget::EndTextObject() {
  HOOKED(endTextObject);
  return CTargetDevice::EndTextObject();
}

int32_t CHookTarget::DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types, const RectL* bounds, int32_t flag) {
  // The count comes before the points here and is 16 bits wide, whereas the path calls that take a
  // color put a 32-bit count after the types. A callback written for one order does not fit the
  // other.
  HOOKED(drawPath, style, count, points, types, bounds, flag);
  return CTargetDevice::DrawPath(style, count, points, types, bounds, flag);
}

int32_t CHookTarget::IsVisible(const RectL* bounds) {
  HOOKED(isVisible, bounds);
  return CTargetDevice::IsVisible(bounds);
}

int32_t CHookTarget::DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height, int32_t radius, int32_t angle, const RectL* bounds, int32_t flag) {
  HOOKED(drawRectangle, style, cx, cy, width, height, radius, angle, bounds, flag);
  return CTargetDevice::DrawRectangle(style, cx, cy, width, height, radius, angle, bounds, flag);
}

int32_t CHookTarget::PopClip() {
  // A record that handles pushClip keeps the clip stack itself, since the base did not see the
  // push; without popClip the base would be asked to pop an entry it was not given.
  HOOKED(popClip);
  return CTargetDevice::PopClip();
}

int32_t CHookTarget::SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size, int32_t angle) {
  HOOKED(setCharAttributes, style, font, styleBits, size, angle);
  return CTargetDevice::SetCharAttributes(style, font, styleBits, size, angle);
}

int32_t CHookTarget::DrawTextNarrow(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d, const Matrix2D* matrix, const int32_t* positions, const char* text, int32_t length, const RectL* bounds) {
  // Narrow and wide text have separate fields. A record with just drawText does not see this call,
  // which then goes to the base with its 8-bit characters.
  HOOKED(drawTextNarrow, style, a, b, c, d, matrix, positions, text, length, bounds);
  return CTargetDevice::DrawTextNarrow(style, a, b, c, d, matrix, positions, text, length, bounds);
}

int32_t CHookTarget::DrawText(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d, const Matrix2D* matrix, const int32_t* positions, const uint16_t* text, int32_t length, const RectL* bounds) {
  HOOKED(drawText, style, a, b, c, d, matrix, positions, text, length, bounds);
  return CTargetDevice::DrawText(style, a, b, c, d, matrix, positions, text, length, bounds);
}

int32_t CHookTarget::Op48(intptr_t a, intptr_t b) {
  HOOKED(op48, a, b);
  return CTargetDevice::Op48(a, b);
}

int32_t CHookTarget::SetCallbacks(const CallbackBlock* block, CallbackBlock* old) {
  // When hooked, the base does not see the new block, and filling in old is left to the callback.
  HOOKED(setCallbacks, block, old);
  return CTargetDevice::SetCallbacks(block, old);
}

int32_t CHookTarget::AskObjectPass() {
  HOOKED(askObjectPass);
  return CTargetDevice::AskObjectPass();
}

int32_t CHookTarget::SetOp32(intptr_t value) {
  HOOKED(setOp32, value);
  return CTargetDevice::SetOp32(value);
}

int32_t CHookTarget::SetOp33(intptr_t value) {
  HOOKED(setOp33, value);
  return CTargetDevice::SetOp33(value);
}

int32_t CHookTarget::Op65() {
  HOOKED(op65);
  return CTargetDevice::Op65();
}

int32_t CHookTarget::BeginTextStream(intptr_t value) {
  HOOKED(beginTextStream, value);
  return CTargetDevice::BeginTextStream(value);
}

int32_t CHookTarget::EndTextStream() {
  HOOKED(endTextStream);
  return CTargetDevice::EndTextStream();
}

int32_t CHookTarget::TextFrameSimple(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  // The three text frame operations differ in how many values they pass, 4 here and 6 and 7
  // further down, and each has its own field; none of them tries another's callback.
  HOOKED(textFrameSimple, a, b, c, d);
  return CTargetDevice::TextFrameSimple(a, b, c, d);
}

int32_t CHookTarget::BeginParagraph(void* paragraph) {
  HOOKED(beginParagraph, paragraph);
  return CTargetDevice::BeginParagraph(paragraph);
}

int32_t CHookTarget::EndParagraph() {
  HOOKED(endParagraph);
  return CTargetDevice::EndParagraph();
}

int32_t CHookTarget::SetCharInfo(void* info) {
  HOOKED(setCharInfo, info);
  return CTargetDevice::SetCharInfo(info);
}

int32_t CHookTarget::AddCharacters(int32_t count, const uint16_t* chars, const int32_t* values) {
  // The variant with the extra value is looked up on its own field, so a record that wants both
  // kinds of character runs sets both.
  HOOKED(addCharacters, count, chars, values);
  return CTargetDevice::AddCharacters(count, chars, values);
}

int32_t CHookTarget::FillPolygonColor(const PointL* points, int32_t count, const ColorRec* color) {
  HOOKED(fillPolygonColor, points, count, color);
  return CTargetDevice::FillPolygonColor(points, count, color);
}

int32_t CHookTarget::PolylineColor(const PointL* points, int32_t count, const ColorRec* color) {
  HOOKED(polylineColor, points, count, color);
  return CTargetDevice::PolylineColor(points, count, color);
}

int32_t CHookTarget::FillPathColor(const PointL* points, const uint8_t* types, int32_t count, const ColorRec* color) {
  // Points and types are parallel arrays, and the one count follows them.
  HOOKED(fillPathColor, points, types, count, color);
  return CTargetDevice::FillPathColor(points, types, count, color);
}

int32_t CHookTarget::NotifyClientB(int32_t value) {
  HOOKED(notifyClientB, value);
  return CTargetDevice::NotifyClientB(value);
}

int32_t CHookTarget::DrawContents(int32_t id) {
  HOOKED(drawContents, id);
  return CTargetDevice::DrawContents(id);
}

int32_t CHookTarget::StrokePathColor(const PointL* points, const uint8_t* types, int32_t count, const ColorRec* color) {
  HOOKED(strokePathColor, points, types, count, color);
  return CTargetDevice::StrokePathColor(points, types, count, color);
}

int32_t CHookTarget::DrawImageInPath(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f, intptr_t g, intptr_t h, intptr_t i, intptr_t j) {
  // The ten values are passed through in order without being interpreted here.
  HOOKED(drawImageInPath, a, b, c, d, e, f, g, h, i, j);
  return CTargetDevice::DrawImageInPath(a, b, c, d, e, f, g, h, i, j);
}

int32_t CHookTarget::StartChain() {
  HOOKED(startChain);
  return CTargetDevice::StartChain();
}

int32_t CHookTarget::DrawCharCodes(int32_t count, const uint16_t* codes, const PointL* positions) {
  // A record with just drawCharCode is not called once per character from here; the whole batch
  // goes to the base instead.
  HOOKED(drawCharCodes, count, codes, positions);
  return CTargetDevice::DrawCharCodes(count, codes, positions);
}

int32_t CHookTarget::AddCharactersEx(int32_t count, const uint16_t* chars, const int32_t* values, intptr_t extra) {
  HOOKED(addCharactersEx, count, chars, values, extra);
  return CTargetDevice::AddCharactersEx(count, chars, values, extra);
}

int32_t CHookTarget::TextFrameMid(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f) {
  HOOKED(textFrameMid, a, b, c, d, e, f);
  return CTargetDevice::TextFrameMid(a, b, c, d, e, f);
}

int32_t CHookTarget::TextFrameFull(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f, intptr_t g) {
  HOOKED(textFrameFull, a, b, c, d, e, f, g);
  return CTargetDevice::TextFrameFull(a, b, c, d, e, f, g);
}

// Answers 0 whatever the argument, and no field of the record can change that.
int32_t CHookTarget::Op111(intptr_t) { return 0; }
// Hands the argument back cut to 32 bits: on a 64-bit platform 4294967301 comes back as 5.
int32_t CHookTarget::Op112(intptr_t value) { return int32_t(value); }

// The caller receives a new device. targetData is taken to be a HookRecord without a check, so
// another type must not be passed; null is accepted and leaves the hooked operations to the base.
COutputDevice* HookTargetMake(COutputDevice* owner, void* targetData) {
  return new CHookTarget(owner, static_cast<HookRecord*>(targetData));
}
