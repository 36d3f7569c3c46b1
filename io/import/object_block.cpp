/*
 * Turns an object's packed block into a plain structure and puts that onto a node. A fixed
 * descriptor comes first, then text, links and tone curves, each read from where the last ended,
 * with a bit set for each section read successfully. Applying copies text and links into
 * allocations the node holds; tone curves stay a pointer into the block and are not applied here.
 */
#include "io/import/object_block.h"

#include <cstring>

#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "io/import/block_cursor.h"
#include "platform/base/codepage.h"
#include "raster/image_rec.h"

namespace {

constexpr unsigned STR_BACKGROUND_NAME = 6474;
constexpr int32_t MERGE_NORMAL = 6350;
// The text record's word that the TIFF flavour leaves out, and its value.
constexpr uint32_t FLAVOUR_TEXT_WORD_AT = 80;
constexpr int32_t FLAVOUR_TEXT_WORD = 100;
// Offsets in the text record of the words the node keeps beside it (second, third, first).
constexpr uint32_t TEXT_WORDS_AT = 88;

// Takes codes up to a zero or until fewer than two bytes are left. The closing zero is added
// either way, so the result is never empty: the bytes 41 00 42 00 00 00 give 0x41, 0x42, 0.
void ReadText(BlockCursor* c, ObjectBlock* out) {
  while (c->Left() >= 2) {
    const uint16_t code = LeGetU16(c->data + c->at);
    c->at += 2;
    if (code == 0) break;
    out->text.push_back(code);
  }
  out->text.push_back(0);
}

bool ReadTextSection(BlockCursor* c, int32_t formatId, ObjectBlock* out) {
  std::memset(out->textRecord, 0, sizeof out->textRecord);
  if (formatId == NB_FORMAT_OWN_TIFF) {
    if (!c->Bytes(out->textRecord, NB_TEXT_RECORD_TIFF_BYTES)) return false;
    // Written after the read, so it replaces whatever the read put there; bytes the read does not
    // reach stay zero from the clearing above.
    LePutU32(out->textRecord + FLAVOUR_TEXT_WORD_AT, uint32_t(FLAVOUR_TEXT_WORD));
  } else {
    if (!c->Bytes(out->textRecord, NB_TEXT_RECORD_BYTES)) return false;
  }
  out->textWords[1] = int32_t(LeGetU32(out->textRecord + TEXT_WORDS_AT));
  out->textWords[2] = int32_t(LeGetU32(out->textRecord + TEXT_WORDS_AT + 4));
  out->textWords[0] = int32_t(LeGetU32(out->textRecord + TEXT_WORDS_AT + 8));
  ReadText(c, out);
  return true;
}

bool ReadLinkSection(BlockCursor* c, ObjectBlock* out) {
  if (!c->I32(&out->hotSpotShape) || c->Left() == 0) return false;
  out->url = c->Text();
  out->altText = c->Left() ? c->Text() : std::string();
  return true;
}

char* TextCopy(const std::string& text) {
  char* copy = static_cast<char*>(MemAlloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

bool ObjectBlockRead(const void* block, int32_t formatId, ObjectBlock* out) {
  *out = {};
  BlockCursor c;
  if (!BlockCursorOf(block, &c) || c.Left() < NB_OBJ_DESCRIPTOR_BYTES) return false;
  const uint8_t* b = c.data;
  auto word = [b](uint32_t at) { return int32_t(LeGetU32(b + at)); };
  out->rect = {word(NB_OBJ_RECT_AT), word(NB_OBJ_RECT_AT + 4), word(NB_OBJ_RECT_AT + 8),
               word(NB_OBJ_RECT_AT + 12)};
  out->groupId = word(NB_OBJ_GROUP_AT);
  out->editable = word(NB_OBJ_EDITABLE_AT);
  out->visible = word(NB_OBJ_VISIBLE_AT);
  out->selected = word(NB_OBJ_SELECTED_AT);
  out->opacity = word(NB_OBJ_OPACITY_AT);
  out->mergeMode = word(NB_OBJ_MERGE_AT);
  char name[NB_OBJ_NAME_BYTES + 1] = {};
  // The buffer's extra zero byte ends a name that fills its whole field; the copy below then cuts
  // it to the size kept.
  std::memcpy(name, b + NB_OBJ_NAME_AT, NB_OBJ_NAME_BYTES);
  lstrcpynA(out->name, name, sizeof out->name);
  out->hasText = word(NB_OBJ_HAS_TEXT_AT);
  out->feather = word(NB_OBJ_FEATHER_AT);
  c.Skip(NB_OBJ_DESCRIPTOR_BYTES);
  // The section flags follow the descriptor in every format but the TIFF flavour.
  uint32_t flags = 0;
  if (formatId != NB_FORMAT_OWN_TIFF && !c.U32(&flags)) flags = 0;
  // The descriptor's own text word also calls for a text section; in the TIFF flavour, where no
  // flags are read, it is the only sign of one.
  if (out->hasText) flags |= NB_OBJ_TEXT;
  if (flags & NB_OBJ_TEXT) {
    if (!ReadTextSection(&c, formatId, out)) {
      // Still true, because the descriptor is usable; later sections are skipped since their start
      // is unknown.
      out->damaged = true;
      return true;
    }
    out->sections |= NB_OBJ_TEXT;
  }
  if (formatId == NB_FORMAT_OWN_TIFF) return true;
  if (flags & NB_OBJ_LINKS) {
    if (!ReadLinkSection(&c, out)) {
      out->damaged = true;
      return true;
    }
    out->sections |= NB_OBJ_LINKS;
  }
  if (flags & NB_OBJ_TONE_CURVES) {
    out->toneCurves = c.data + c.at;
    if (c.Skip(NB_TONE_BYTES)) out->sections |= NB_OBJ_TONE_CURVES;
    else out->damaged = true;
  }
  return true;
}

void ObjectBlockDefault(int32_t width, int32_t height, ObjectBlock* out) {
  *out = {};
  // Edges are inclusive, with the larger row second: 640 by 480 gives 0, 479, 639, 0.
  out->rect = {0, height - 1, width - 1, 0};
  out->editable = 1;
  out->visible = 1;
  out->opacity = 100;
  out->mergeMode = MERGE_NORMAL;
  lstrcpynA(out->name, ResLoadString(STR_BACKGROUND_NAME), sizeof out->name);
}

// Returns 0 only when an allocation fails, and the node then keeps what was set so far. Text and
// link pointers are overwritten without being freed, so the node must not hold any yet.
int ObjectBlockApply(const ObjectBlock& b, ObjectNode* node) {
  const int32_t type = node->bitmap ? node->bitmap->type : 0;
  // Paletted and 1-bit images ignore the block's blending: a stored opacity of 40 becomes 100, and
  // the merge mode becomes 0.
  const bool plain = type == IMG_PALETTED || type == IMG_BITS1;
  node->opacity = int16_t(plain ? 100 : b.opacity);
  node->mergeMode = plain ? 0 : b.mergeMode;
  node->rect = b.rect;
  node->box = b.rect;
  // A group of -1, like an empty name below, leaves the node's own value in place.
  if (b.groupId != -1) node->groupId = b.groupId;
  node->selected = b.selected;
  node->editable = b.editable;
  node->visible = b.visible;
  if (b.name[0]) std::memcpy(node->name, b.name, sizeof node->name);
  if (b.sections & NB_OBJ_TEXT) {
    node->textStyle = MemAlloc(NB_TEXT_RECORD_BYTES);
    node->textCodes = static_cast<uint16_t*>(MemAlloc(b.text.size() * sizeof(uint16_t)));
    if (node->textStyle == nullptr || node->textCodes == nullptr) return 0;
    std::memcpy(node->textStyle, b.textRecord, NB_TEXT_RECORD_BYTES);
    node->textStyleBytes = NB_TEXT_RECORD_BYTES;
    std::memcpy(node->textCodes, b.text.data(), b.text.size() * sizeof(uint16_t));
    node->textFlag = b.textWords[0];
    node->textValue1 = b.textWords[1];
    node->textValue2 = b.textWords[2];
  }
  if (b.sections & NB_OBJ_LINKS) {
    node->hotSpotShape = b.hotSpotShape;
    if (!b.url.empty() && (node->linkUrl = TextCopy(b.url)) == nullptr) return 0;
    if (!b.altText.empty() && (node->linkAltText = TextCopy(b.altText)) == nullptr) return 0;
  }
  return 1;
}
