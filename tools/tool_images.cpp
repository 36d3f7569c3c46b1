/*
 * Moves the custom nib, the brush texture and the stamp sheet between their files and the tool
 * state, freeing the image that each load replaces. Nib images come from a brush library file,
 * addressed by the pair nibLibraryPath and nibEntryToLoad. Textures and sheets are imported as
 * whole documents, and the image taken from one is copied before the document is freed. Failed
 * reads end in a null pointer, which the loaders store or answer with a fallback.
 */
#include "tools/tool_images.h"

#include <cstring>

#include "document/doc_list_grid.h"
#include "document/doc_record.h"
#include "document/object_node.h"
#include "document/render.h"
#include "io/filter/filter_request.h"
#include "io/import/import_run.h"
#include "platform/base/codepage.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/palettes/palette.h"
#include "raster/runs/row_access.h"
#include "tools/brush_presets.h"
#include "tools/brushes/brush_library_file.h"
#include "tools/brushes/brush_nib.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_shell.h"
#include "tools/tool_settings_io.h"

namespace {

constexpr UINT STR_NIB_ENTRY = 7613;
constexpr UINT STR_NIB_LIBRARY = 7113;
constexpr UINT STR_NIB_LIBRARY_ENTRY = 7152;
constexpr UINT STR_STANDARD_FAMILY_FILES[] = {6542, 6543, 6544};
constexpr UINT STR_OTHER_FAMILY_FILE = 7612;
constexpr UINT STR_IMAGE_FILE_EXTENSION = 7614;

bool ImageNib(const ToolState* s) { return ToolStateGetAttr7101(s) == NIB_IMAGE; }

bool NoPreset(const ToolState* s) { return s->presetIndex == -1 || s->presetIndex == 0; }

// The section that holds the library reference: a brush family's variant section.
void RefSection(const ToolState* s, LPCSTR section, char* out) {
  if (ToolIsBrushFamily(s))
    BrushVariantSection(s, out);
  else
    std::strcpy(out, section);
}

// A copy that owns its palette, the document it came from about to go.
ImageHeader* OwnCopy(const ImageHeader* image) {
  ImageHeader* copy = ImgDuplicate(image);
  // A duplicate may still point at its source's palette, which is what the flag says. Copying the
  // palette and clearing the flag makes the image its owner, so it can outlive the document.
  if (copy && copy->palette && (copy->flags & IMG_FLAG_PALETTE_NOT_OWNED)) {
    copy->palette = PalCopy(copy->palette);
    copy->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
    if (!copy->palette) {
      ImgFree(copy);
      return nullptr;
    }
  }
  return copy;
}

// The file's document record through the import driver, asking nothing; null when it cannot
// be read (the driver has said why).
DocRecord* Import(LPCSTR path) {
  // Lives until the function returns, so the main settings file stays in use for the whole import.
  const CMainSettingsFile main;
  char name[MAX_PATH];
  std::strcpy(name, path);
  FilterRequest request = {};
  request.size = sizeof request;
  request.fileName = name;
  request.flags = FRQ_NO_DIALOG;
  DocRecord* record = ImportRun(nullptr, &request, IMPORT_PROGRESS_WAIT, 0);
  // Runs before the result is looked at, so a failed import releases its request blocks too.
  FreeRequestBlocks(&request);
  return record;
}

// The visible objects of a record of several, else its base image.
ImageHeader* Picture(DocRecord* record) {
  const ImageHeader* base = NodeGetBitmap(record, record->objects);
  if (!base) return nullptr;
  // A single object needs no rendering and keeps its own size; several are composed on an image of
  // the record's size.
  if (!record->objects->next) return OwnCopy(base);
  ImageHeader* like = ImgCreateLike(base, record->width, record->height);
  ImageHeader* picture = nullptr;
  if (like && DocRender(like, 0, 0, record, nullptr, DOC_RENDER_VISIBLE, DOC_BACK_PAPER))
    picture = OwnCopy(like);
  ImgFree(like);
  return picture;
}

}  // namespace

void NibLibraryPath(const ToolState* s, char* out) {
  char family[MAX_PATH], standard[MAX_PATH];
  BrushFamilyFilePath(s, family);
  bool isStandard = false;
  for (UINT id : STR_STANDARD_FAMILY_FILES)
    isStandard |= ToolConfigPath(id, standard) && std::strcmp(standard, family) == 0;
  // The standard families share one image file: a family file named by string 6543 still gives the
  // name of string 6542, here with the image extension. An empty result means that no path could
  // be made, and callers test for it.
  const UINT name = isStandard ? STR_STANDARD_FAMILY_FILES[0] : STR_OTHER_FAMILY_FILE;
  if (!ToolConfigPath(name, out) || !ToolPathSetExtension(out, STR_IMAGE_FILE_EXTENSION))
    out[0] = 0;
}

void NibLoadCustom(ToolState* s, LPCSTR section) {
  if (ImageNib(s)) NibLibraryPath(s, s->nibLibraryPath);
  // For a brush family nibEntry is used as it stands, since no entry is kept in the section.
  if (!ToolIsBrushFamily(s)) s->nibEntry = ToolSection(section).Get(STR_NIB_ENTRY, -1);
  s->nibEntryToLoad = s->nibEntry;
  NibLoadImage(s);
  // Must come last: it may overwrite the path and entry that NibLoadImage has just read from.
  NibLoadLibraryRef(s, section);
}

void NibLoadImage(ToolState* s) {
  if (!ImageNib(s)) return;
  ImageHeader* image = NibReadImage(s->nibLibraryPath, s->nibEntryToLoad);
  // The setter hands back the image to free. A failed read therefore drops the old nib as well,
  // and the shape turns round so that no image nib is left without its image.
  ImgFree(ToolStateSetNibImage(s, image));
  if (!image) ToolStateSetAttr7101(s, NIB_ROUND);
}

ImageHeader* NibReadImage(LPCSTR path, int entry) {
  CBrushLibraryFile file;
  return path[0] && file.Open(path, 0) ? file.ReadImage(entry) : nullptr;
}

void NibImageSource(const ToolState* s, char* path, int* entry) {
  if (ImageNib(s) && s->nibEntry >= 0) {
    NibLibraryPath(s, path);
    *entry = s->nibEntry;
    if (path[0]) return;
  }
  // Reached without a stored entry or a family path. With nibEntry -1, nibEntryToLoad 2 and a
  // library path set, the answer is that path and 2; with both at -1 it is -1.
  lstrcpynA(path, s->nibLibraryPath, TOOL_PATH_CHARS);
  *entry = ImageNib(s) && s->nibEntryToLoad >= 0 && path[0] ? s->nibEntryToLoad : s->nibEntry;
}

void NibLoadLibraryRef(ToolState* s, LPCSTR section) {
  if (!NoPreset(s) || !ImageNib(s)) return;
  char name[TOOL_NAME_BYTES];
  RefSection(s, section, name);
  const ToolSection ref(name);
  // Missing keys give an empty path and entry -1, from which NibReadImage reads nothing.
  ref.GetText(STR_NIB_LIBRARY, "", s->nibLibraryPath, sizeof s->nibLibraryPath);
  s->nibEntryToLoad = ref.Get(STR_NIB_LIBRARY_ENTRY, -1);
}

int NibSaveCustom(ToolState* s, LPCSTR section) {
  if (!s || s->toolId == TOOL_IMAGE_STAMP) return -1;
  char path[MAX_PATH];
  NibLibraryPath(s, path);
  CBrushLibraryFile file;
  const ToolSection own(section);
  const bool family = ToolIsBrushFamily(s);
  if (path[0] && file.Open(path, 0)) {
    // Entry -1 marks an image not stored yet. If the section still names entry 3, that one is
    // deleted, the new image is added and its entry replaces the 3. An image nib that already has
    // an entry matches neither branch and the file stays as it is.
    if (ImageNib(s) && s->nibEntry == -1) {
      if (!family) file.DeleteImage(own.Get(STR_NIB_ENTRY, -1));
      s->nibEntry = s->nibImage ? file.AddImage(s->nibImage) : -1;
    } else if (!ImageNib(s)) {
      // The presets of a family may share an image: theirs stay.
      if (!family) file.DeleteImage(s->nibEntry);
      s->nibEntry = -1;
    }
  }
  // Written only after the old entry was read above, and also when the image file could not be
  // opened.
  if (!family) own.Set(STR_NIB_ENTRY, s->nibEntry);
  // Needs the final nibEntry, which it may copy into nibEntryToLoad.
  NibSaveLibraryRef(s, section);
  return s->nibEntry;
}

void NibSaveLibraryRef(ToolState* s, LPCSTR section) {
  if (!NoPreset(s) || !ImageNib(s)) {
    s->nibEntryToLoad = s->nibEntry;
    return;
  }
  char name[TOOL_NAME_BYTES];
  RefSection(s, section, name);
  const ToolSection ref(name);
  ref.SetText(STR_NIB_LIBRARY, s->nibLibraryPath);
  ref.Set(STR_NIB_LIBRARY_ENTRY, s->nibEntryToLoad);
}

void BrushTextureLoad(ToolState* s) {
  ImgFree(s->nib.textureImage);
  s->nib.textureImage = BrushTextureRead(s->nib.texturePath);
}

ImageHeader* BrushTextureRead(LPCSTR path) {
  DocRecord* record = path[0] ? Import(path) : nullptr;
  if (!record) return nullptr;
  // Only the base image is taken, whatever other objects the file has; the copy must be made
  // before DocFree.
  ImageHeader* image = OwnCopy(NodeGetBitmap(record, record->objects));
  DocFree(&record);
  return image;
}

bool Image34531Load(ToolState* s, int showFlag, DocListGrid* grid) {
  ImgFree(s->image34531);
  // Cleared at once, so that every failure below leaves no sheet.
  s->image34531 = nullptr;
  DocRecord* record = s->imagePath34531[0] ? Import(s->imagePath34531) : nullptr;
  if (grid && !DocGetListGrid(record, grid)) grid->rows = 0;
  if (record) {
    ImageHeader* picture = Picture(record);
    // The sheet's mask: the file's, else every pixel in.
    ImageHeader* mask = picture ? (record->mask ? ImgDuplicate(record->mask)
                                                : NibMaskCreate(picture->width, picture->height))
                                : nullptr;
    if (mask && !record->mask) ImgFill(mask, 255);
    if (mask) {
      // The picture's own copy of the file's mask gives way to the sheet's.
      ImageHeader* previous = nullptr;
      // The picture takes the new mask, and the one it had comes back in previous to be freed
      // here.
      ImgSetMask(&previous, nullptr, picture, mask, nullptr);
      ImgFree(previous);
      s->image34531 = picture;
    } else {
      ImgFree(picture);
    }
    DocFree(&record);
  }
  // The change is marked and announced after a failed load too, because the former sheet is gone
  // either way.
  s->presetChanged = 1;
  if (showFlag)
    ToolShell().refreshBrushPreview();
  else
    ToolShell().notifyPanelsMaskChanged(1);
  return s->image34531 != nullptr;
}
