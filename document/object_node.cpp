/*
 * Builds, copies, crops and frees object nodes and keeps their names, text and link data. Nodes
 * start zero-filled, so a copy that fails halfway can go to the same freeing routine as a complete
 * one, its unset pointers being null. New ids come from one shared counter, while plain duplicates
 * and crops keep the id of their source. Freeing a node joins its neighbours but knows no list
 * head, so whoever holds the head must move it first.
 */
#include "document/object_node.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_report.h"
#include "document/doc_strings.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/node_images.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/image_color.h"

namespace {

// The program-wide id counter: every new id takes its value and moves it on.
std::atomic<int32_t> g_nextId{1};

// fetch_add answers the value before the increment, so the first id is 1 and concurrent callers
// get different ones.
int32_t TakeId() { return g_nextId.fetch_add(1); }

ObjectNode* NewNode() { return static_cast<ObjectNode*>(MemAllocZero(sizeof(ObjectNode))); }

void GiveIdentity(ObjectNode* node) {
  node->id = TakeId();
  // A new node starts as a group of its own.
  node->groupId = node->id;
}

// Null comes back both for a null text and for a failed allocation, so the caller has to look at
// the source to tell them apart.
char* CopyText(const char* text) {
  if (!text) return nullptr;
  const size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(MemAlloc(n));
  if (copy) memcpy(copy, text, n);
  return copy;
}

// The pointers are nulled because this can run twice on one node: once when CopyTextData fails and
// again when the half-made copy is discarded.
void FreeTexts(ObjectNode* node) {
  MemFree(node->textStyle);
  MemFree(node->textCodes);
  node->textStyle = nullptr;
  node->textStyleBytes = 0;
  node->textCodes = nullptr;
}

void FreeLink(ObjectNode* node) {
  MemFree(node->linkUrl);
  MemFree(node->linkAltText);
  node->linkUrl = nullptr;
  node->linkAltText = nullptr;
}

// The text data of `from` copied into `to` (whose own text pointers are null); false, with
// nothing kept, when out of memory.
bool CopyTextData(ObjectNode* to, const ObjectNode* from) {
  // These values are copied even when the source has no text style.
  to->textFlag = from->textFlag;
  to->textValue1 = from->textValue1;
  to->textValue2 = from->textValue2;
  if (!from->textStyle) return true;
  // The codes end with a zero, which is copied too: three codes take (3 + 1) * 2 = 8 bytes. A node
  // with a text style must therefore have codes.
  size_t codes = 0;
  while (from->textCodes[codes]) ++codes;
  to->textStyle = MemAlloc(size_t(from->textStyleBytes));
  to->textCodes = static_cast<uint16_t*>(MemAlloc((codes + 1) * sizeof(uint16_t)));
  // Tested together, so if only one allocation succeeded it is freed here.
  if (!to->textStyle || !to->textCodes) {
    FreeTexts(to);
    return false;
  }
  memcpy(to->textStyle, from->textStyle, size_t(from->textStyleBytes));
  memcpy(to->textCodes, from->textCodes, (codes + 1) * sizeof(uint16_t));
  to->textStyleBytes = from->textStyleBytes;
  return true;
}

bool CopyLink(ObjectNode* to, const ObjectNode* from) {
  // No link to copy is a success and leaves the target's link fields as they are.
  if (!from->linkUrl) return true;
  to->linkUrl = CopyText(from->linkUrl);
  to->linkAltText = CopyText(from->linkAltText);
  to->hotSpotShape = from->hotSpotShape;
  // A missing alternative text is a failure only if the source has one.
  if (!to->linkUrl || (from->linkAltText && !to->linkAltText)) {
    FreeLink(to);
    return false;
  }
  return true;
}

// Frees what a node holds apart from its links in the list.
void FreeContents(ObjectNode* node) {
  ImgFree(node->nodeMask);
  // A mask image attached to either bitmap is left alone; the node's own mask is freed above, and
  // a document mask is not the node's to free.
  ImageFreeKeepMask(&node->bitmap);
  ImageFreeKeepMask(&node->fullColor);
  ImgFree(node->thumbnail);
  FreeTexts(node);
  FreeLink(node);
}

// What every copy of a node takes over: how it is selected, grouped and drawn.
void CopyLook(ObjectNode* to, const ObjectNode* from) {
  // Id, name, place, editable and visible are left out because the callers treat them differently.
  to->selected = from->selected;
  to->groupId = from->groupId;
  to->opacity = from->opacity;
  to->mergeMode = from->mergeMode;
}

}  // namespace

ObjectNode* NodeCreate(ImageHeader* image) {
  ObjectNode* node = NewNode();
  if (!node) return nullptr;
  node->bitmap = image;
  // Without an image the rect stays all zero from the allocation.
  if (image) RectOfImage(&node->rect, image);
  node->box = node->rect;
  GiveIdentity(node);
  // The zero fill would otherwise leave the node locked, hidden and at opacity 0.
  node->editable = 1;
  node->visible = 1;
  node->opacity = 100;
  return node;
}

ObjectNode* NodeCreateBlank(int colorMode, int32_t width, int32_t height, int32_t xResolution,
                            int32_t yResolution, PaletteRec* palette) {
  ImageHeader* image = colorMode == DOC_MODE_PALETTED
                           ? ImgCreatePaletted(palette, width, height, 8, 1, xResolution,
                                               yResolution, IMG_STORE_TILES, nullptr, nullptr)
                           : ImgCreate(ColorModeToImageType(colorMode), width, height, xResolution,
                                       yResolution, IMG_STORE_TILES, nullptr, nullptr);
  ColorRec paper, pixel;
  DocHooksOf().getCurrentColor(0, &paper);
  ObjectNode* node = nullptr;
  if (image) {
    ClrToPixelColor(&pixel, image, &paper);
    if (ImgFillColor(image, &pixel)) node = NodeCreate(image);
  }
  // NodeCreate does not free the image when it fails, so one release here serves a failed image,
  // fill or node alike.
  if (!node) {
    ImgFree(image);
    DocNoMemory();
  }
  return node;
}

ObjectNode* NodeCreateLike(DocRecord* record, ObjectNode* node, const RectL* rect, int detached) {
  if (!rect || !node || !node->bitmap) return nullptr;
  RectL area = *rect;
  // A detached node skips the test, so the record is not read for it.
  if (!detached && (DocObjectModes(record) & DOC_OBJECTS_WHOLE)) {
    // The edges are inclusive and y grows upwards: a 640 x 480 document gives x from 0 to 639,
    // bottom 0 and top 479.
    area = {0, record->height - 1, record->width - 1, 0};
  }
  ImageHeader* image = CreateImageLike(node->bitmap, RectWidth(area), RectHeight(area));
  if (!image) return nullptr;
  ObjectNode* made = NodeCreate(image);
  if (!made) {
    ImgFree(image);
    DocNoMemory();
    return nullptr;
  }
  // NodeCreate placed the node at the origin with the size of the image; this moves it to its
  // area.
  made->rect = area;
  made->box = area;
  if (!detached) {
    // Linking waits until nothing more can fail, so a failure leaves the list unchanged. Standing
    // above an existing node, the new one never becomes the head.
    made->prev = node;
    made->next = node->next;
    if (node->next) node->next->prev = made;
    node->next = made;
    NodeMakeDefaultName(record, made, 1);
  }
  return made;
}

ObjectNode* NodeCopy(const ObjectNode* node, int newIdentity) {
  ObjectNode* copy = NewNode();
  if (!copy) return nullptr;
  copy->bitmap = ImageCopyAlone(node->bitmap);
  bool ok = copy->bitmap != nullptr;
  // Once `ok` is false the remaining copies are skipped, and their pointers stay null for the
  // cleanup.
  if (ok && node->fullColor) ok = (copy->fullColor = ImageCopyAlone(node->fullColor)) != nullptr;
  if (ok && node->nodeMask) ok = (copy->nodeMask = ImageCopyAlone(node->nodeMask)) != nullptr;
  ok = ok && CopyTextData(copy, node) && CopyLink(copy, node);
  if (!ok) {
    FreeContents(copy);
    MemFree(copy);
    DocNoMemory();
    return nullptr;
  }
  copy->rect = node->rect;
  copy->box = node->box;
  copy->editable = node->editable;
  copy->visible = 1;
  CopyLook(copy, node);
  if (newIdentity) {
    // Only the id is new: the group id taken over by CopyLook keeps the copy in the source's
    // group. The name stays empty, so DocAppendObject will give it a default one.
    copy->id = TakeId();
  } else {
    copy->id = node->id;
    memcpy(copy->name, node->name, sizeof copy->name);
  }
  return copy;
}

ObjectNode* NodeDuplicate(const ObjectNode* node) { return NodeCopy(node, 0); }
ObjectNode* NodeCopyNewId(const ObjectNode* node) { return NodeCopy(node, 1); }

ObjectNode* NodeCropToRect(const ObjectNode* node, const RectL* rect) {
  RectL part;
  if (!node || !rect || !RectIntersect(&part, &node->rect, rect)) return nullptr;
  RectL local = part;
  // Turns document coordinates into the node's own: with the node at x0 100 and bottom 50, a part
  // from x 120 to 150 and y 60 to 80 becomes 20 to 50 and 10 to 30.
  RectOffset(&local, -node->rect.x0, -node->rect.bottom);
  ObjectNode* crop = NewNode();
  if (!crop) return nullptr;
  // The image copies report their own failures.
  NodeImages images;
  bool ok = NodeCopyImages(&images, nullptr, node, local);
  // Handed over before the result is tested, so the crop owns the images and one cleanup covers a
  // later text failure; a failed image copy hands over nulls.
  crop->bitmap = images.bitmap;
  crop->nodeMask = images.mask;
  crop->fullColor = images.fullColor;
  if (ok && !CopyTextData(crop, node)) {
    ok = false;
    DocNoMemory();
  }
  if (!ok) {
    FreeContents(crop);
    MemFree(crop);
    return nullptr;
  }
  crop->rect = part;
  crop->box = part;
  crop->editable = 1;
  crop->visible = 1;
  CopyLook(crop, node);
  crop->id = node->id;
  memcpy(crop->name, node->name, sizeof crop->name);
  return crop;
}

void NodeNewIdentity(ObjectNode* node) { GiveIdentity(node); }

void NodeFree(ObjectNode** node) {
  ObjectNode* n = node ? *node : nullptr;
  if (!n) return;
  // Only the neighbours are mended. DocReplaceNode, for one, unhooks the node first so that the
  // record's head is right.
  if (n->prev) n->prev->next = n->next;
  if (n->next) n->next->prev = n->prev;
  FreeContents(n);
  MemFree(n);
  *node = nullptr;
}

int NodeFreeList(ObjectNode** head) {
  ObjectNode* n = *head;
  // When freeing starts in the middle of a list, the part below is ended here and stays usable.
  if (n && n->prev) n->prev->next = nullptr;
  while (n) {
    ObjectNode* next = n->next;
    // Cleared so that NodeFree does not write to a neighbour; the next node is already saved.
    n->prev = n->next = nullptr;
    NodeFree(&n);
    n = next;
  }
  *head = nullptr;
  return 1;
}

ObjectNode* NodeNth(ObjectNode* node, int n) {
  while (node && n-- > 0 && node->next) node = node->next;
  return node;
}

ImageHeader* NodeGetBitmap(const DocRecord*, const ObjectNode* node) {
  return node ? node->bitmap : nullptr;
}

ObjectNode* NodeTop(ObjectNode* node) {
  while (node && node->next) node = node->next;
  return node;
}

void NodeMakeDefaultName(DocRecord* record, ObjectNode* node, int forced) {
  if (!forced && node->name[0]) return;
  // Taking a document number uses it up, while reading the counter takes no id.
  const int number = record && record->document ? DocHooksOf().takeObjectNumber(record->document)
                                                : g_nextId.load();
  // The extra 16 bytes leave room for the number, at most 11 characters with its sign; snprintf
  // cuts anything longer.
  char text[RES_STRING_MAX + 16];
  snprintf(text, sizeof text, ResLoadString(DOC_STR_OBJECT_NAME), number);
  NodeSetName(node, text);
}

void NodeSetName(ObjectNode* node, LPCSTR name) { lstrcpynA(node->name, name, sizeof node->name); }

void NodeMoveBy(ObjectNode* node, int32_t dx, int32_t dy) {
  RectOffset(&node->rect, dx, dy);
  RectOffset(&node->box, dx, dy);
  // Two zero values count as no anchor and are not moved.
  if (node->textStyle && (node->textValue1 || node->textValue2)) {
    node->textValue1 += dx;
    node->textValue2 += dy;
  }
}

int NodeCopyAttributes(ObjectNode* to, const ObjectNode* from) {
  to->editable = from->editable;
  to->visible = from->visible;
  to->isOriginal = from->isOriginal;
  CopyLook(to, from);
  memcpy(to->name, from->name, sizeof to->name);
  // Freed before copying, as CopyTextData overwrites the pointers. If the source has no text, the
  // target loses its own.
  FreeTexts(to);
  bool ok = CopyTextData(to, from);
  // Unlike the text, the target's link is kept when the source has none.
  if (from->linkUrl) {
    FreeLink(to);
    // CopyLink stands first so that it runs even after the text copy has failed.
    ok = CopyLink(to, from) && ok;
  }
  if (!ok) DocNoMemory();
  return ok ? 1 : 0;
}

int NodeListBounds(const ObjectNode* node, RectL* rect) {
  *rect = node->rect;
  // Only nodes above are added, so what lies below the starting node does not count.
  for (const ObjectNode* n = node->next; n; n = n->next) RectUnion(rect, rect, &n->rect);
  return 1;
}

int DocNodeNeedsChannelCache(const DocRecord* record, const ObjectNode* node) {
  return record->shownChannel != -1 && !node->fullColor;
}
