/*
 * Turns clipboard text into a text object, for an existing record or on a new one of the text's
 * size. The bytes are bounded and decoded to codes, the codes fill an edit block, and the block is
 * measured before it is rendered. Measuring and rendering must use the same font, block and
 * smoothing, or the object would not fit the measured area. The edit block is temporary and is
 * freed once the node has been rendered.
 */
#include "document/transfer/paste_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "document/dialogs/new_image.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/image_like.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/data_object.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "tools/text_layout.h"
#include "tools/tool_state.h"

namespace {

constexpr UINT STR_TEXT_TOO_LONG = 1327;
constexpr int MAX_TEXT_BYTES = 1000;
constexpr uint16_t LINE_FEED = 10;
constexpr int DEFAULT_POINTS = 12;

const ToolState* SettingsOf(const ToolState* state) { return state ? state : GetToolState(); }

// A size of zero or less in the settings falls back to 12 points.
int PointsOf(const ToolState* s) { return s->textSize > 0 ? s->textSize : DEFAULT_POINTS; }

// The tool's font at its point size for the resolution.
LOGFONTA FontFor(const ToolState* s, int32_t resolution) {
  LOGFONTA font = s->textFont;
  TextFontHeight(&font, PointsOf(s), resolution);
  return font;
}

// A context that paints in the paint colour over the paper colour; null when out of memory
// (reported).
DrawContext* PaintContext() {
  DrawContext* ctx = DocNewContext();
  if (!ctx) return nullptr;
  ColorRec paint, paper;
  // Index 1 supplies the foreground and index 0 the background of the context.
  DocHooksOf().getCurrentColor(1, &paint);
  DocHooksOf().getCurrentColor(0, &paper);
  CtxSetForeColor(nullptr, ctx, &paint);
  CtxSetBackColor(nullptr, ctx, &paper);
  return ctx;
}

// The text object for the record with the block's anchor where it is.
ObjectNode* RenderNode(DocRecord* record, const ToolState* s, const LOGFONTA& font,
                       TextEditBuffer* block) {
  DrawContext* ctx = PaintContext();
  if (!ctx) return nullptr;
  ObjectNode* node = TextRenderNode(record, ctx, &font, block, 0, PointsOf(s), s->textAntiAlias);
  CtxFree(ctx);
  return node;
}

// Puts the block's anchor where its coverage's lower-left corner lands at (0, 0); 0 when the
// block shows nothing.
int AnchorAtOrigin(const LOGFONTA& font, TextEditBuffer* block, int antiAlias, RectL* area) {
  // The block is first measured at (0, 0) and then shifted by the opposite of what came out:
  // coverage starting at x -2 and y -5 puts the anchor at (2, 5). The area is shifted along, so
  // its width and height stay as measured.
  block->anchor = {0, 0};
  if (!TextRenderArea(&font, block, antiAlias, area)) return 0;
  block->anchor = {-area->x0, -area->bottom};
  RectOffset(area, -area->x0, -area->bottom);
  return 1;
}

}  // namespace

std::vector<uint16_t> ReadClipboardText(const IDataObject& clip, int warn) {
  const HGLOBAL block = clip.Get(CF_TEXT);
  const auto* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  // No text on the clipboard and a block that cannot be locked both give an empty result.
  if (!bytes) return {};
  // The text ends at its first 0 or at the end of its block, whichever comes first.
  const size_t size = GlobalSize(block);
  // The search stops at the block's end, so text without a closing 0 is not read past it.
  const void* zero = std::memchr(bytes, 0, size);
  std::string text(bytes, zero ? static_cast<const char*>(zero) - bytes : size);
  GlobalUnlock(block);
  // The limit counts bytes, not characters, so it is applied before decoding.
  if (text.size() > size_t(MAX_TEXT_BYTES)) {
    text.resize(size_t(CharCutLength(text.c_str(), MAX_TEXT_BYTES)));
    if (warn) DocHooksOf().frameWarning(ResLoadString(STR_TEXT_TOO_LONG));
  }
  return TextCodesFromUtf8(text.c_str());
}

std::vector<uint16_t> PasteTextCodes(const std::vector<uint16_t>& codes) {
  std::vector<uint16_t> kept;
  for (const uint16_t c : codes) {
    // Only kept codes count towards the limit; dropped line feeds do not use it up. The codes 13,
    // 10, 65 become 13, 65.
    if (kept.size() == size_t(TEXT_MAX_CHARS)) break;
    if (c != LINE_FEED) kept.push_back(c);
  }
  return kept;
}

int TextBlockFromCodes(const std::vector<uint16_t>& codes, const ToolState* state,
                       TextEditBuffer* block) {
  const std::vector<uint16_t> kept = PasteTextCodes(codes);
  if (kept.empty()) return 0;
  // Two bytes for each code and two more: 5 codes reserve 12 bytes. The room must be there before
  // the insertion.
  if (!TextBlockReserve(block, int32_t(kept.size()) * 2 + 2)) return 0;
  TextBlockInsert(block, kept.data(), int(kept.size()));
  const int align = SettingsOf(state)->textAlign;
  // Any alignment other than centre or right becomes left, whatever the settings hold.
  block->align = align == TEXT_ALIGN_CENTRE || align == TEXT_ALIGN_RIGHT ? align : TEXT_ALIGN_LEFT;
  block->charSpacing = 0;
  block->lineSpacing = 100;
  return 1;
}

DocRecord* PasteTextAsDocument(const std::vector<uint16_t>& codes, const ToolState* state) {
  const ToolState* s = SettingsOf(state);
  TextEditBuffer block = {};
  if (!TextBlockFromCodes(codes, s, &block)) return nullptr;
  // Measured as it will be rendered on a record of the settings' colour mode.
  NewImageSpec spec = NewImageSpecFromSettings(0, 0);
  const LOGFONTA font = FontFor(s, int32_t(spec.resolutionY));
  const int antiAlias =
      TextAntiAliasFor(ColorModeToImageType(int(spec.colorMode)), spec.colorMode, 0, s->textAntiAlias);
  RectL area;
  DocRecord* record = nullptr;
  // Text that covers no pixels leaves the record null, and the null then passes through the steps
  // below.
  if (AnchorAtOrigin(font, &block, antiAlias, &area)) {
    spec.width = uint32_t(RectWidth(area));
    spec.height = uint32_t(RectHeight(area));
    record = DocFromNewImageSpec(&spec);
  }
  ObjectNode* node = record ? RenderNode(record, s, font, &block) : nullptr;
  // Rendering was the last use of the block, so it is freed here whether or not that gave a node.
  TextBlockFree(&block);
  if (!node) {
    // A record made for text that could not be rendered is dropped, so no blank document is
    // returned.
    DocFree(&record);
    return nullptr;
  }
  DocAppendObject(record, node);
  return record;
}

ObjectNode* PasteTextAsObject(const std::vector<uint16_t>& codes, DocRecord* target,
                              const ToolState* state) {
  if (!target) return nullptr;
  const ToolState* s = SettingsOf(state);
  TextEditBuffer block = {};
  if (!TextBlockFromCodes(codes, s, &block)) return nullptr;
  const LOGFONTA font = FontFor(s, target->yResolution);
  // The smoothing depends on the type of the topmost node's bitmap; a node without a bitmap counts
  // as type 0.
  const ImageHeader* top = NodeTop(target->objects)->bitmap;
  const int antiAlias = TextAntiAliasFor(top ? top->type : 0, target->colorMode,
                                         target->editMode, s->textAntiAlias);
  RectL area;
  // The anchor puts the coverage at the origin, so the caller can place the node by moving it from
  // (0, 0).
  ObjectNode* node = AnchorAtOrigin(font, &block, antiAlias, &area)
                         ? RenderNode(target, s, font, &block)
                         : nullptr;
  TextBlockFree(&block);
  return node;
}

DocRecord* PasteReadTextAsDocument(const IDataObject& clip, const ToolState* state,
                                   std::vector<uint16_t>* read) {
  std::vector<uint16_t> codes = ReadClipboardText(clip, 1);
  DocRecord* record = PasteTextAsDocument(codes, state);
  // The codes are moved out only after the layout has used them, and also when no record came of
  // it.
  if (read) *read = std::move(codes);
  return record;
}

ObjectNode* PasteReadTextAsObject(const IDataObject& clip, DocRecord* target,
                                  const ToolState* state, std::vector<uint16_t>* read) {
  // Tested before the clipboard is read, so without a target there is no length warning and `read`
  // stays as it was.
  if (!target) return nullptr;
  std::vector<uint16_t> codes = ReadClipboardText(clip, 1);
  ObjectNode* node = PasteTextAsObject(codes, target, state);
  if (read) *read = std::move(codes);
  return node;
}
