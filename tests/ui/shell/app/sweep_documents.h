// The documents of the replay sweeps: a pattern that tells pixels apart, an object with a mask
// of its own added over a rectangle, a saved mask channel, and the document as the sweeps
// compare it; the commands of a menu, and the answers the sweeps give to the dialogs that come
// up.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "document/coverage.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "effects/effect_dialog.h"
#include "platform/resource/resource.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/accessors.h"

// A hash of bytes that tells pixels apart.
inline uint64_t SweepHash(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Every command below the pop-up, its sub-pop-ups' too, with its text.
inline void SweepMenuCommands(HMENU menu, std::map<UINT, std::string>& out) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      SweepMenuCommands(sub, out);
      continue;
    }
    char text[256] = {};
    GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    if (const UINT id = GetMenuItemID(menu, i)) out[id] = text;
  }
}

// Answers whatever dialog is up with OK (Cancel after a while, for one that refuses its
// defaults), as a timer procedure; a case sets the count to 0 before each command. Effects
// take their dialogs' defaults.
inline int g_sweepDialogTicks = 0;
inline void SweepAnswerDialog(HWND, UINT, UINT_PTR, DWORD) {
  const HWND up = GetForegroundWindow();
  if (!up || up == g_hwndMain || !GetDlgItem(up, IDOK)) return;
  SendMessageA(up, WM_COMMAND, ++g_sweepDialogTicks > 50 ? IDCANCEL : IDOK, 0);
}
inline int SweepEffectDefaults(CEffectCommand*, UINT) { return FX_DIALOG_OK; }

// A small pattern that tells its pixels apart, from the seed (indices of its palette for an
// 8-bit paletted image).
inline void SweepPattern(ImageHeader* image, int seed) {
  const int32_t stride = int32_t(ImgRowBytesFor(image->width, image->bitsPerPixel));
  std::vector<uint8_t> bytes(size_t(stride) * image->height);
  const bool indices = image->type == IMG_PALETTED && image->bitsPerPixel == 8 && image->palette;
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = uint8_t((i * (37 + seed) + seed * 29) % 251);
    if (indices) bytes[i] = uint8_t(bytes[i] % image->palette->count);
  }
  EXPECT_EQ(
      ImgWriteRect(image, 0, 0, image->width, image->height, stride, bytes.data(), COMP_PLAIN), 1);
}

// A selected, editable object of patterned pixels and mask over the rectangle, in RGB or of the
// type (and palette) of the image given.
inline void SweepAddObject(DocRecord* record, const RectL& rect, int seed,
                           const ImageHeader* like = nullptr) {
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  ImageHeader* image = like ? CreateImageLike(like, w, h)
                            : ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  SweepPattern(image, seed);
  ObjectNode* node = NodeCreate(image);
  node->rect = node->box = rect;
  node->editable = node->visible = node->selected = 1;
  node->nodeMask = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  SweepPattern(node->nodeMask, seed + 1);
  DocAppendObject(record, node);
  DocAttachMask(record, node);
}

// A mask that opens the middle of the squares' record.
inline void SweepMaskMiddle(DocRecord* record) {
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  const RectL middle = {20, 48, 70, 12};
  ImgPaintRectSolid(nullptr, DocGetMask(record, 1, 0), &middle, &open);
  DocRedrawMaskAnew(nullptr, record, 0);
  DocMaskChanged(record);
}

// A saved mask channel of patterned pixels, the document's size, named "Sweep" (not from the
// process's running number, which a second copy of the document would not share).
inline void SweepAddChannel(DocRecord* record, int seed) {
  ImageHeader* image =
      ImgCreate(IMG_GRAY8, record->width, record->height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  SweepPattern(image, seed);
  MaskChannel* channel = MaskChannelAdd(record, image);
  ImgFree(image);
  ASSERT_NE(channel, nullptr);
  std::snprintf(channel->name, sizeof channel->name, "Sweep");
}

// The record's saved mask channels: each one's name, whether it is shown, and its pixels.
inline std::string SweepChannelsLook(DocRecord* record) {
  std::ostringstream out;
  for (int i = 0; const MaskChannel* c = MaskChannelAt(record, i); ++i) {
    out << " channel " << c->name << (c->shown ? " shown " : " ")
        << SweepHash(ImagePixels(MaskChannelImage(c)));
  }
  return out.str();
}

// The document as the sweeps compare it: its size, type and pixels, its mask, and each
// object's place, flags, pixels and mask, the saved channels, and the floating object's place and pixels.
inline std::string SweepLook(DocRecord* record) {
  std::ostringstream out;
  const auto hash = SweepHash;
  out << record->width << "x" << record->height << " type " << record->objects->bitmap->type
      << " base " << hash(BasePixels(record));
  out << " mask " << (record->mask ? std::to_string(hash(ImagePixels(record->mask))) : "none")
      << SweepChannelsLook(record);
  for (ObjectNode* n = record->objects->next; n; n = n->next) {
    out << " | (" << n->rect.x0 << "," << n->rect.top << "," << n->rect.x1 << ","
        << n->rect.bottom << ") sel " << n->selected << " ed " << n->editable << " vis "
        << n->visible << " group " << (n->groupId == n->id ? 0 : 1) << " "
        << hash(ImagePixels(n->bitmap));
    if (n->nodeMask) out << " m " << hash(ImagePixels(n->nodeMask));
  }
  if (const ObjectNode* f = record->floating)
    out << " floating (" << f->rect.x0 << "," << f->rect.top << "," << f->rect.x1 << ","
        << f->rect.bottom << ") " << hash(ImagePixels(f->bitmap));
  return out.str();
}
