/*
 * Keeps a brush library as numbered sections of a settings file, with the pictures of image nibs
 * in a companion file of the same path and another extension. The object holds one current brush
 * in its fields: ReadEntry, CopyFrom and TakeFromToolState fill it, WriteEntry stores it in a slot
 * and ApplyToToolState hands it to a tool. Adding, deleting, moving and merging are built from
 * those steps, so they overwrite the current brush. An image index of -1 means that the picture is
 * not in this library's image file yet. Methods that change the number of entries store the count
 * last.
 */
#include "tools/brushes/brush_library.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/install.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/base/codepage.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/mask_stamp.h"
#include "raster/runs/mask_rec.h"
#include "tools/brushes/brush_nib.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CBrushLibrary, CFwObject)

namespace {

constexpr UINT STR_LIBRARY_READ_ONLY = 2048;
constexpr UINT STR_LIBRARY_PROTECTED = 2049;
constexpr UINT STR_LIBRARY_FULL = 2072;
constexpr UINT STR_LIBRARY_SECTION = 7600;
constexpr UINT STR_LIBRARY_COUNT = 7601;
constexpr UINT STR_ENTRY_PREFIX = 7602;
constexpr UINT STR_DEFAULT_LIBRARY = 7603;
constexpr UINT STR_FACTORY_LIBRARY = 7617;
constexpr UINT STR_IMAGE_FILE_EXTENSION = 7614;
constexpr UINT STR_PLACES_SECTION = 7019;
constexpr UINT STR_LIBRARY_PATH = 7610;
constexpr UINT STR_PREFERENCES = 2604;
constexpr UINT STR_PREVIEW_THRESHOLD = 2619;
constexpr UINT KEY_SIZE = 7100, KEY_SHAPE = 7101, KEY_TRANSPARENCY = 7102, KEY_ROUNDNESS = 7108,
               KEY_ANGLE = 7109, KEY_SOFTNESS = 7122, KEY_IMAGE = 7613;

// The section of entry `index`: string 7602 followed by the index.
ToolSection EntrySection(int index) {
  // Belongs to the settings file in use, so callers first make a CNamedSettingsFile for the
  // library.
  char name[TOOL_NAME_BYTES], prefix[64];
  lstrcpynA(prefix, ResLoadString(STR_ENTRY_PREFIX), sizeof prefix);
  std::snprintf(name, sizeof name, "%s%d", prefix, index);
  return ToolSection(name);
}

bool Exists(LPCSTR path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool ReadOnly(LPCSTR path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

void WarnReadOnly(LPCSTR path) {
  char text[MAX_PATH + 256];
  std::snprintf(text, sizeof text, ResLoadString(STR_LIBRARY_READ_ONLY), path);
  FrameWarning(text);
}

// A file that cannot be examined counts as 0 bytes, which makes Open refuse it if it claims any
// entries.
int64_t FileBytes(LPCSTR path) {
  struct stat st;
  return stat(path, &st) == 0 ? int64_t(st.st_size) : 0;
}

// The installation's library, which restoring the default copies from and no save may replace.
bool FactoryLibraryPath(char* path) {
  char folder[MAX_PATH];
  return InstCopyInstallDir(folder, MAX_PATH) > 0 &&
         InstMakePath(folder, ResLoadString(STR_FACTORY_LIBRARY), path, MAX_PATH);
}

// Goes to the settings in use, so it must run while no CNamedSettingsFile is alive.
void NameInSettings(LPCSTR path) { ToolSection(STR_PLACES_SECTION).SetText(STR_LIBRARY_PATH, path); }

int g_previewThreshold = 0;  // 0 until read

}  // namespace

CBrushLibrary::CBrushLibrary(int locate) {
  // With 0 the object starts without a library; other methods use such objects as a second brush
  // holder or as the source or target of a copy.
  if (!locate) return;
  // The library the settings name, else the default one.
  char path[MAX_PATH];
  ToolSection(STR_PLACES_SECTION).GetText(STR_LIBRARY_PATH, "", path, sizeof path);
  if ((!path[0] || !Exists(path)) && !ToolConfigPath(STR_DEFAULT_LIBRARY, path)) return;
  // The first default library of a user holds the installation's brushes.
  if (!Exists(path) && RestoreDefault()) return;
  // Reached with a library that exists, or with the default path when restoring failed; a
  // successful RestoreDefault has already taken the path.
  if (ReadOnly(path)) WarnReadOnly(path);
  Take(path, 1);
}

CBrushLibrary::~CBrushLibrary() { ImgFree(m_image); }

// m_path is set first because GetImageFilePath derives the image file's name from it. The path
// must fit m_path.
void CBrushLibrary::Take(LPCSTR path, int warn) {
  std::strcpy(m_path, path);
  m_file.Open(GetImageFilePath(), warn);
}

// The file is checked before Take, so a refused one leaves the present library open. The count
// must be a whole number: an empty text or "12x" is refused, 0 is accepted.
int CBrushLibrary::Open(LPCSTR path) {
  if (std::strlen(path) >= sizeof m_path) return 0;
  char count[16];
  bool holds;
  {
    const CNamedSettingsFile file(path);
    holds = ToolSection(STR_LIBRARY_SECTION).GetText(STR_LIBRARY_COUNT, "", count, sizeof count);
  }
  // Every entry takes a section of the file: a count beyond its bytes is no library's.
  char* end = nullptr;
  const long entries = std::strtol(count, &end, 10);
  if (!holds || end == count || *end || entries < 0 || entries > FileBytes(path)) return 0;
  Take(path, 1);
  return 1;
}

int CBrushLibrary::GetPath(char* buffer) const {
  std::strcpy(buffer, m_path);
  return m_path[0] != 0;
}

// Returns a static buffer that the next call overwrites, so the result has to be used or copied at
// once. It is empty when the extension cannot be set.
const char* CBrushLibrary::GetImageFilePath() const {
  static char path[MAX_PATH];
  std::strcpy(path, m_path);
  if (!ToolPathSetExtension(path, STR_IMAGE_FILE_EXTENSION)) path[0] = 0;
  return path;
}

// Gives -1 without a library or without a stored count. ReadEntry then refuses any index, and
// callers that append or copy treat it as 0.
int CBrushLibrary::GetCount() const {
  if (!m_path[0]) return -1;
  const CNamedSettingsFile file(m_path);
  return ToolSection(STR_LIBRARY_SECTION).Get(STR_LIBRARY_COUNT, -1);
}

void CBrushLibrary::SetCount(int count) const {
  const CNamedSettingsFile file(m_path);
  ToolSection(STR_LIBRARY_SECTION).Set(STR_LIBRARY_COUNT, count);
}

bool CBrushLibrary::TooLarge() const {
  struct stat st;
  return stat(m_path, &st) == 0 && st.st_size > BRUSH_LIBRARY_BYTES_MAX;
}

int CBrushLibrary::ReadEntry(int index) {
  if (index < 0 || index >= GetCount()) return 0;
  {
    const CNamedSettingsFile file(m_path);
    const ToolSection entry = EntrySection(index);
    m_size = std::clamp(entry.Get(KEY_SIZE, 20), 1, 999);
    m_roundness = std::clamp(entry.Get(KEY_ROUNDNESS, 100), 0, 100);
    m_angle = std::clamp(entry.Get(KEY_ANGLE, 0), 0, 360);
    m_shape = entry.Get(KEY_SHAPE, NIB_ROUND, NIB_ROUND, NIB_IMAGE);
    m_transparency = std::clamp(entry.Get(KEY_TRANSPARENCY, 0), 0, 100);
    m_softness = std::clamp(entry.Get(KEY_SOFTNESS, 25), 0, 100);
    // Other shapes get -1, and the m_image already held is left as it was.
    m_imageIndex = m_shape == NIB_IMAGE ? entry.Get(KEY_IMAGE, -1) : -1;
  }
  if (m_shape == NIB_IMAGE) {
    ImgFree(m_image);
    m_image = m_file.ReadImage(m_imageIndex);
    // A picture that cannot be read turns the brush into a round one, which keeps the size, angle
    // and other settings usable.
    if (!m_image) {
      m_shape = NIB_ROUND;
      m_imageIndex = -1;
    }
  }
  return 1;
}

int CBrushLibrary::WriteEntry(int index) {
  // Only a picture without an index is added to the image file. One that was read from this
  // library keeps its index, so moving an entry to another slot does not store the picture twice.
  if (m_shape == NIB_IMAGE && m_imageIndex == -1) m_imageIndex = m_file.AddImage(m_image);
  const CNamedSettingsFile file(m_path);
  const ToolSection entry = EntrySection(index);
  entry.Set(KEY_SIZE, m_size);
  entry.Set(KEY_ROUNDNESS, m_roundness);
  entry.Set(KEY_ANGLE, m_angle);
  entry.Set(KEY_SHAPE, m_shape);
  entry.Set(KEY_TRANSPARENCY, m_transparency);
  entry.Set(KEY_SOFTNESS, m_softness);
  if (m_shape == NIB_IMAGE)
    entry.Set(KEY_IMAGE, m_imageIndex);
  else
    entry.SetText(KEY_IMAGE, nullptr);
  return 1;
}

int CBrushLibrary::AddFromToolState(const ToolState* state) {
  if (TooLarge()) {
    FrameError(ResLoadString(STR_LIBRARY_FULL));
    return 0;
  }
  TakeFromToolState(state);
  // Entries count from 0, so with 5 of them the new one is written as entry 5 and the count then
  // becomes 6. The count thus covers no entry before it is written.
  const int count = std::max(GetCount(), 0);
  WriteEntry(count);
  SetCount(count + 1);
  return 1;
}

// Deleting entry 2 of 5 copies 3 to 2 and 4 to 3, removes section 4 and sets the count to 4. The
// picture is deleted first, while the fields still describe the entry being removed.
int CBrushLibrary::DeleteEntry(int index) {
  const int count = GetCount();
  if (!ReadEntry(index)) return 0;
  if (m_shape == NIB_IMAGE) m_file.DeleteImage(m_imageIndex);
  // Later entries keep their images: only their slots' numbers move with them.
  for (int i = index; i + 1 < count; ++i) {
    ReadEntry(i + 1);
    WriteEntry(i);
  }
  {
    const CNamedSettingsFile file(m_path);
    EntrySection(count - 1).Remove();
  }
  SetCount(count - 1);
  return 1;
}

int CBrushLibrary::MoveEntry(int from, int to) {
  if (from == to) return 1;
  const int count = GetCount();
  if (from < 0 || from >= count || to < 0 || to >= count) return 0;
  // A second object holds the moving brush, since the loop's ReadEntry calls overwrite this one's
  // fields.
  CBrushLibrary moved(0);
  moved.Take(m_path, 0);
  if (!moved.ReadEntry(from)) return 0;
  const int step = from < to ? 1 : -1;
  // Entries between the two slots shift by one towards `from`. Moving 1 to 3 copies 2 to 1 and 3
  // to 2, then writes the held brush to 3; moving 3 to 1 runs the other way.
  for (int i = from; i != to; i += step) {
    ReadEntry(i + step);
    WriteEntry(i);
  }
  moved.WriteEntry(to);
  return 1;
}

int CBrushLibrary::RestoreDefault() {
  char path[MAX_PATH], factory[MAX_PATH];
  if (!ToolConfigPath(STR_DEFAULT_LIBRARY, path) || !FactoryLibraryPath(factory)) return 0;
  CBrushLibrary source(0);
  // Opened before anything is changed, so a missing or refused factory library leaves the present
  // one as it is.
  if (!source.Open(factory)) return 0;
  NameInSettings(path);
  Take(path, 0);
  const int count = source.GetCount(), old = std::max(GetCount(), 0);
  for (int i = 0; i < count; ++i) {
    // The old entry's picture has to go before its slot is overwritten, as the slot holds the
    // index that finds it.
    if (i < old && ReadEntry(i) && m_shape == NIB_IMAGE) m_file.DeleteImage(m_imageIndex);
    source.ReadEntry(i);
    CopyFrom(source);
    WriteEntry(i);
  }
  // If 10 brushes are restored over 12, entries 0 to 9 are replaced and 10 and 11 are removed here
  // with their pictures.
  for (int i = count; i < old; ++i) {
    if (ReadEntry(i) && m_shape == NIB_IMAGE) m_file.DeleteImage(m_imageIndex);
    const CNamedSettingsFile file(m_path);
    EntrySection(i).Remove();
  }
  SetCount(count);
  return 1;
}

int CBrushLibrary::OpenWithDialog() {
  char path[MAX_PATH] = "";
  // Cancelling the dialog returns 1, so that it does not count as a failure to open.
  if (!BrushLibraryChooseFile(BRUSH_LIBRARY_OPEN, path)) return 1;
  if (ReadOnly(path)) WarnReadOnly(path);
  ShellWaitCursorBegin();
  const int opened = Open(path);
  ShellWaitCursorEnd();
  if (opened) NameInSettings(path);
  return opened;
}

int CBrushLibrary::SaveAs() {
  char path[MAX_PATH] = "", factory[MAX_PATH] = "";
  FactoryLibraryPath(factory);
  for (;;) {
    if (!BrushLibraryChooseFile(BRUSH_LIBRARY_SAVE_AS, path)) return 1;
    if (!factory[0] || std::strcmp(path, factory) != 0) break;
    FrameError(ResLoadString(STR_LIBRARY_PROTECTED));
  }
  // Saving a library onto itself must stop here, because the steps below delete the target before
  // reading the entries.
  if (std::strcmp(path, m_path) == 0) return 1;
  CBrushLibrary copy(0);
  copy.Take(path, 0);
  DeleteFileA(path);
  DeleteFileA(copy.GetImageFilePath());
  // Take opened the image file under this name before it was deleted, so it is opened again to
  // start empty.
  copy.m_file.Open(copy.GetImageFilePath(), 0);
  const int count = std::max(GetCount(), 0);
  for (int i = 0; i < count; ++i) {
    ReadEntry(i);
    copy.CopyFrom(*this);
    copy.WriteEntry(i);
  }
  copy.SetCount(count);
  // Switches to the copy only now, since the loop was still reading the old library.
  if (!Open(path)) return 0;
  NameInSettings(path);
  return 1;
}

int CBrushLibrary::Merge() {
  char path[MAX_PATH] = "";
  if (!BrushLibraryChooseFile(BRUSH_LIBRARY_MERGE, path)) return 1;
  CBrushLibrary other(0);
  if (!other.Open(path)) return 0;
  // The limit applies to the two settings files together. The user has been told by then, so the
  // result is 1; 0 means that the other library did not open.
  if (TooLarge() || FileBytes(m_path) + FileBytes(path) > BRUSH_LIBRARY_BYTES_MAX) {
    FrameError(ResLoadString(STR_LIBRARY_FULL));
    return 1;
  }
  const int count = std::max(GetCount(), 0), added = std::max(other.GetCount(), 0);
  for (int i = 0; i < added; ++i) {
    other.ReadEntry(i);
    CopyFrom(other);
    // With 20 entries here and 5 there, slots 20 to 24 are filled and the count becomes 25. Both
    // counts are taken before the loop.
    WriteEntry(count + i);
  }
  SetCount(count + added);
  return 1;
}

void CBrushLibrary::CopyFrom(const CBrushLibrary& other) {
  m_shape = other.m_shape;
  m_size = other.m_size;
  m_angle = other.m_angle;
  m_roundness = other.m_roundness;
  m_transparency = other.m_transparency;
  m_softness = other.m_softness;
  // The old picture is freed before the other is duplicated, so `other` must be a different
  // object.
  ImgFree(m_image);
  m_image = ImgDuplicate(other.m_image);
  // The other library's index means nothing in this one's image file; -1 makes WriteEntry add the
  // copy.
  m_imageIndex = -1;
}

void CBrushLibrary::TakeFromToolState(const ToolState* state) {
  m_size = ToolStateGetSize(state);
  m_roundness = ToolStateGetAttr7108(state);
  m_angle = ToolStateGetAttr7109(state);
  m_shape = ToolStateGetAttr7101(state);
  m_transparency = ToolStateGetAttr7102(state);
  m_softness = ToolStateGetAttr7122(state);
  ImgFree(m_image);
  m_image = ImgDuplicate(state->nibImage);
  m_imageIndex = -1;
}

int CBrushLibrary::ApplyToToolState(ToolState* state) {
  ToolStateSetSize(state, m_size);
  ToolStateSetAttr7108(state, m_roundness);
  ToolStateSetAttr7109(state, m_angle);
  ToolStateSetAttr7101(state, m_shape);
  ToolStateSetAttr7102(state, m_transparency);
  ToolStateSetAttr7122(state, m_softness);
  int reference = m_imageIndex;
  if (ToolUsesNib(state)) {
    // The setter hands back the picture it replaces, which is freed here; the tool gets a
    // duplicate and the library keeps its own.
    ImgFree(ToolStateSetNibImage(state, ImgDuplicate(m_image)));
  } else {
    // The tool takes a one-bit nib mask: a soft or transparent nib is drawn and kept as an
    // image nib of its own.
    const bool convert =
        (m_softness || m_transparency) && ToolStateGetAttr7101(state) != NIB_IMAGE;
    ImageHeader* drawn = RenderNib(convert);
    MaskRec* mask = drawn ? MaskRecFromGray(drawn, nullptr, 1) : nullptr;
    if (!mask) {
      ImgFree(drawn);
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
      return 0;
    }
    MaskRecFree(ToolStateSetNibMask(state, mask));
    if (convert) {
      // For a converted nib the reference holds shape and softness instead of a picture index:
      // softness 30 gives -30 for a round nib and -130 for a square one.
      reference = m_shape == NIB_SQUARE ? -100 - m_softness : -m_softness;
      ToolStateSetAttr7101(state, NIB_IMAGE);
      // `drawn` now belongs to the tool, so it is freed only in the other branch.
      ImgFree(ToolStateSetNibImage(state, drawn));
    } else {
      ImgFree(drawn);
      ImgFree(ToolStateSetNibImage(state, ImgDuplicate(m_image)));
    }
  }
  state->nibEntryToLoad = reference;
  lstrcpynA(state->nibLibraryPath, GetImageFilePath(), sizeof state->nibLibraryPath);
  state->nibEntry = -1;
  return 1;
}

// The caller owns the returned image. GetDabMask gives the nib's own dab, hence the duplicate:
// `nib` is gone on return. Without transparency in the dab, it is cut to one bit at the preview
// threshold and its pixels get one level: transparency 25 gives 75 * 255 / 100 = 191.
ImageHeader* CBrushLibrary::RenderNib(int withTransparency) {
  CBrushNib nib;
  ImageHeader* dab;
  if (!nib.Build(m_shape, m_image, m_size, 100 - m_roundness, m_angle, m_softness, 1))
    return nullptr;
  if (withTransparency) {
    nib.SetTransparency(m_transparency);
    return nib.GetDabMask(&dab, nullptr) ? ImgDuplicate(dab) : nullptr;
  }
  if (!nib.GetDabMask(&dab, nullptr)) return nullptr;
  MaskRec* record = MaskRecFromGray(dab, nullptr, BrushPreviewThresholdGet());
  ImageHeader* image =
      record ? ImgFromMaskRec(record, (100 - m_transparency) * 255 / 100) : nullptr;
  MaskRecFree(record);
  return image;
}

int BrushPreviewThresholdGet() {
  // Read from the settings once and then kept; 0 can mark "not read" because the setting's range
  // starts at 1.
  if (!g_previewThreshold) {
    g_previewThreshold = ToolSection(STR_PREFERENCES).Get(STR_PREVIEW_THRESHOLD, 1, 1, 255);
  }
  return g_previewThreshold;
}

// Has an effect only after BrushPreviewThresholdGet has read the setting.
void BrushPreviewThresholdSet(int value) {
  if (g_previewThreshold) g_previewThreshold = value;
}

void BrushPreviewThresholdSave() {
  // A threshold that was not read is still 0 and fails this test, so the stored setting stays
  // untouched.
  if (g_previewThreshold >= 1 && g_previewThreshold <= 255)
    ToolSection(STR_PREFERENCES).Set(STR_PREVIEW_THRESHOLD, g_previewThreshold);
}
