/*
 * Translates between a FILL_TEXTURE record and the plain TextureFillCall, in both directions, and
 * owns what a fill rebuilt from such a call draws with. TextureFillMake builds that data on the
 * heap and stores it in the record's textureData beside a matching callback. The callback then
 * serves as the type tag: TextureFillDescribe and TextureFillDrop compare it to learn what
 * textureData points to. TextureFillDrop is for fills made here, since it frees more than the
 * callback itself is given.
 */
#include "tools/settings/texture_fill_calls.h"

#include <cstring>
#include <new>

#include "foundation/memory/memory.h"
#include "platform/base/codepage.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "render/image_handle.h"
#include "render/image_ref.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pattern_import.h"
#include "tools/settings/pattern_render.h"
#include "tools/settings/texture_library.h"

namespace {

// A pattern the server made: what its fill draws with first, then what that lends.
struct MadePattern {
  // Has to stay the first member: textureData holds the address of `draw`, and TextureFillDrop
  // casts that address back to MadePattern.
  PatternFillContext draw;
  BitmapFillParams tile;
  ImageRef* image;  // one reference
};

void SetTexture(FillRec* fill, ImageHeader* image, FillTextureProc proc, intptr_t data) {
  // Local copies, so that the colour pointers handed to ImgFillSet do not lead into the record it
  // is setting.
  const ColorRec color1 = fill->color1, color2 = fill->color2;
  ImgFillSet(fill, FILL_TEXTURE, fill->steps, fill->stopCount, fill->stops, fill->positions,
             &color1, &color2, fill->angle, fill->centerX, fill->centerY, fill->edgePad, image,
             proc, fill->fillRule);
  fill->textureData = data;
}

int MakeLibraryTexture(FillRec* fill, const TextureFillCall& call) {
  auto* selection = new (std::nothrow) TextureSelection{};
  if (!selection) return 0;
  std::memcpy(selection->library, call.names[0], TEXTURE_NAME_CHARS);
  std::memcpy(selection->texture, call.names[1], TEXTURE_NAME_CHARS);
  std::memcpy(selection->base, call.names[2], TEXTURE_NAME_CHARS);
  // The names are copied as whole arrays, so a zero is forced into the last byte to end a name
  // that fills its array.
  selection->library[TEXTURE_NAME_CHARS - 1] = selection->texture[TEXTURE_NAME_CHARS - 1] =
      selection->base[TEXTURE_NAME_CHARS - 1] = 0;
  // Runs before SetTexture, so a texture that cannot be loaded leaves the fill as it was.
  if (!TextureLoad(selection)) {
    delete selection;
    return 0;
  }
  SetTexture(fill, nullptr, TextureFillCallback, reinterpret_cast<intptr_t>(selection));
  return 1;
}

int MakeImagePattern(FillRec* fill, const TextureFillCall& call) {
  // The pattern keeps the file's name where a pattern source keeps it.
  if (strnlen(call.path, sizeof call.path) >= size_t(PATTERN_NAME_CHARS)) return 0;
  // Each step runs only if the one before gave a result, so testing `name` at the end covers every
  // failure, and the fill is still unchanged there.
  ImageRef* image = BitmapImportFile(call.path, 0);
  ImgHandle* best = image ? ImageRefBestHandle(image) : nullptr;
  ImageHeader* shared = best ? ImgHandleShareImage(best) : nullptr;
  auto* made = shared ? new (std::nothrow) MadePattern{} : nullptr;
  auto* name = made ? static_cast<PatternName*>(MemAlloc(sizeof(PatternName))) : nullptr;
  if (!name) {
    delete made;
    ImgFree(shared);
    ImageRefRelease(image);
    return 0;
  }
  *name = {};
  std::strcpy(name->fileName, call.path);
  made->tile.name = name;
  made->tile.tileWidth = call.tileWidth;
  made->tile.tileHeight = call.tileHeight;
  made->tile.offsetX = call.offsetX;
  made->tile.offsetY = call.offsetY;
  made->tile.shift = call.shift;
  made->tile.flags = call.flags;
  made->image = image;
  made->draw = {shared, &made->tile};
  SetTexture(fill, shared, BitmapFillCallback, reinterpret_cast<intptr_t>(&made->draw));
  return 1;
}

}  // namespace

int32_t TextureFillDescribe(const FillRec* fill, TextureFillCall* out) {
  // `out` is left alone here, but a texture fill with another callback returns further down with
  // `out` already cleared.
  if (!fill || fill->kind != FILL_TEXTURE || !fill->textureData) return TEXTURE_FILL_UNKNOWN;
  *out = {};
  if (fill->textureProc == TextureFillCallback) {
    const auto* selection = reinterpret_cast<const TextureSelection*>(fill->textureData);
    std::memcpy(out->names[0], selection->library, TEXTURE_NAME_CHARS);
    std::memcpy(out->names[1], selection->texture, TEXTURE_NAME_CHARS);
    std::memcpy(out->names[2], selection->base, TEXTURE_NAME_CHARS);
    return out->kind = TEXTURE_FILL_LIBRARY;
  }
  if (fill->textureProc != BitmapFillCallback) return TEXTURE_FILL_UNKNOWN;
  // Reads textureData as a PatternFillContext, not as a MadePattern, so nothing here depends on
  // TextureFillMake having built the fill.
  const BitmapFillParams& tile =
      *reinterpret_cast<const PatternFillContext*>(fill->textureData)->tile;
  // The file the pattern was read from: its own, else the current pattern's.
  const FillContext* context = CurrentFillSettings().Context();
  const char* path = tile.name && tile.name->fileName[0] ? tile.name->fileName
                     : context                           ? context->patternFile
                                                         : "";
  lstrcpynA(out->path, path, sizeof out->path);
  out->tileWidth = tile.tileWidth;
  out->tileHeight = tile.tileHeight;
  out->offsetX = tile.offsetX;
  out->offsetY = tile.offsetY;
  out->shift = tile.shift;
  out->flags = tile.flags;
  return out->kind = TEXTURE_FILL_IMAGE;
}

int TextureFillMake(FillRec* fill, const TextureFillCall* call) {
  if (!fill || !call) return 0;
  if (call->kind == TEXTURE_FILL_LIBRARY) return MakeLibraryTexture(fill, *call);
  if (call->kind == TEXTURE_FILL_IMAGE) return MakeImagePattern(fill, *call);
  return 0;
}

void TextureFillDrop(FillRec* fill) {
  if (!fill || fill->kind != FILL_TEXTURE || !fill->textureData) return;
  if (fill->textureProc == TextureFillCallback) {
    delete reinterpret_cast<TextureSelection*>(fill->textureData);
  } else if (fill->textureProc == BitmapFillCallback) {
    // The cast holds for fills from MakeImagePattern, whose PatternFillContext sits at the start
    // of a MadePattern.
    auto* made = reinterpret_cast<MadePattern*>(fill->textureData);
    ImgFree(made->draw.image);
    ImageRefRelease(made->image);
    BitmapFillParamsFree(&made->tile);
    delete made;
  }
  // With textureData at 0 a second call returns at once, although the kind is still FILL_TEXTURE.
  fill->textureData = 0;
  fill->image = nullptr;
}
