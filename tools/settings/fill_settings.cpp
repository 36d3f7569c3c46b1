/*
 * Keeps the application's current fill: one fill record to draw with and, beside it, the
 * parameters of each kind, so switching kinds loses none of them. Load reads the parameters from
 * the settings and creates the record; Save writes them back and frees it. In between, a change
 * goes into the parameters first and the matching Rebuild method then carries it into the record
 * in place. Snapshot and Restore put a fill back after a series of edits. The free functions at
 * the end work on the single shared instance, and after a change they rebuild the swatch before
 * they tell the windows.
 */
#include "tools/settings/fill_settings.h"

#include <cstring>
#include <string>

#include "color/ini_color.h"
#include "color/ui/color_dialog.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/thread/thread.h"
#include "platform/user/queue.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/runs/row_access.h"
#include "render/image_ref.h"
#include "tools/settings/bitmap_fill_dialog.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/fill_swatch.h"
#include "tools/settings/fountain_dialog.h"
#include "tools/settings/fountain_fill.h"
#include "tools/settings/pattern_import.h"
#include "tools/settings/pattern_library.h"
#include "tools/settings/pattern_page.h"
#include "tools/settings/pattern_render.h"
#include "tools/settings/pattern_sources.h"
#include "tools/settings/texture_dialog.h"
#include "tools/settings/texture_library.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"

namespace {

inline constexpr UINT STR_FILL_SECTION = 14;
// The ids run on from 6251, so KEY_COLOR is 6252 and KEY_TWO_COLOUR_BACK 6274. A key put in the
// middle would move all the later ones to other resource strings, and so to other settings
// entries.
enum : UINT {
  KEY_KIND = 6251,
  KEY_COLOR,
  KEY_TYPE,
  KEY_FROM,
  KEY_TO,
  KEY_STEPS,
  KEY_CENTER_X,
  KEY_CENTER_Y,
  KEY_ANGLE,
  KEY_PAD,
  KEY_BLEND,
  KEY_PATTERN_FILE,
  KEY_TILE_WIDTH,
  KEY_TILE_HEIGHT,
  KEY_OFFSET_X,
  KEY_OFFSET_Y,
  KEY_SHIFT,
  KEY_FLAGS,
  KEY_TEXTURE,
  KEY_LIBRARY,
  KEY_BASE,
  KEY_TWO_COLOUR_PATTERN,
  KEY_TWO_COLOUR_FORE,
  KEY_TWO_COLOUR_BACK,
};

// Indexes into m_changed. They are separate from the CURRENT_FILL_ kinds, and MarkChanged
// translates between the two.
enum { CHANGED_UNIFORM, CHANGED_FOUNTAIN, CHANGED_TEXTURE, CHANGED_PATTERN, CHANGED_TWO_COLOUR };

inline constexpr UINT STR_PATTERN_UNREADABLE = 22812;
inline constexpr UINT STR_PATTERN_CAPTION = 22804;

const ColorRec kBlack = ClrPlain(CLR_RGB, 0, 0, 0, 0);
const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);

// Any hook may be null, and all are until FillSetNotifyHooks is called, so every use tests the
// pointer first.
FillNotifyHooks g_hooks{};

FillContext* AppContext() { return g_hooks.appContext ? g_hooks.appContext() : nullptr; }

// The section and key texts are loaded one at a time into the same buffer, so each is copied.
struct Key {
  std::string section, key;
  explicit Key(UINT id) : section(ResLoadString(STR_FILL_SECTION)), key(ResLoadString(id)) {}
};

int GetInt(UINT id, int def) {
  const Key k(id);
  return IniGetInt(k.section.c_str(), k.key.c_str(), def);
}

void SetInt(UINT id, int value) {
  const Key k(id);
  IniSetInt(k.section.c_str(), k.key.c_str(), value);
}

// A key that is not stored is read with an empty text as its default.
void GetText(UINT id, char* out, DWORD size) {
  const Key k(id);
  IniGetString(k.section.c_str(), k.key.c_str(), "", out, size);
}

void SetText(UINT id, const char* value) {
  const Key k(id);
  IniSetString(k.section.c_str(), k.key.c_str(), value);
}

void GetColour(UINT id, ColorRec* out, const ColorRec& def) {
  const Key k(id);
  IniGetColor(k.section.c_str(), k.key.c_str(), out, &def);
}

void SetColour(UINT id, const ColorRec& colour) {
  const Key k(id);
  IniSetColor(k.section.c_str(), k.key.c_str(), &colour);
}

FillSettings g_currentFill;

}  // namespace

// The table is copied, so the caller's need not outlive the call; null takes all the hooks away
// again.
void FillSetNotifyHooks(const FillNotifyHooks* hooks) { g_hooks = hooks ? *hooks : FillNotifyHooks{}; }

FillSettings& CurrentFillSettings() { return g_currentFill; }

// Returns 0 only when the fill record cannot be created. Whatever an earlier load left is released
// before the records are cleared, because the memset would otherwise lose the pointers to it.
int FillSettings::Load() {
  FillUiStartup(1);
  BitmapFillParamsFree(&m_pattern);
  ImageRefRelease(m_patternImage);
  m_patternImage = nullptr;
  MemBlockFree(m_twoColour.pattern);
  m_twoColour.pattern = nullptr;
  std::memset(&m_pattern, 0, sizeof m_pattern);
  m_pattern.tileWidth = m_pattern.tileHeight = PATTERN_ONE_INCH;
  FountainInit(&m_fountain);
  m_fountain.angle = 900;
  std::memset(&m_texture, 0, sizeof m_texture);
  m_context = AppContext();

  GetText(KEY_TEXTURE, m_texture.texture, sizeof m_texture.texture);
  GetText(KEY_LIBRARY, m_texture.library, sizeof m_texture.library);
  GetText(KEY_BASE, m_texture.base, sizeof m_texture.base);
  // TextureResolve is the fallback for stored names that TextureLoad does not accept.
  if (!TextureLoad(&m_texture)) TextureResolve(&m_texture);

  // This is the stored fill code, not a CURRENT_FILL_ kind. Patterns and two-colour patterns have
  // codes of their own here, which the chain at the end of Load turns into m_kind.
  const uint32_t code = static_cast<uint32_t>(GetInt(KEY_KIND, FILL_UNIFORM));
  m_fountain.type = static_cast<uint16_t>(GetInt(KEY_TYPE, FOUNTAIN_LINEAR));
  GetColour(KEY_COLOR, &m_color, kWhite);
  GetColour(KEY_FROM, &m_fountain.stops[0].color, kBlack);
  GetColour(KEY_TO, &m_fountain.stops[1].color, kWhite);
  int steps = GetInt(KEY_STEPS, 10);
  // A stored 10 stays 10, while 1, 0 or a negative number becomes 256.
  if (steps < 2) steps = 256;
  m_fountain.steps = static_cast<uint16_t>(steps);
  m_fountain.centerX = GetInt(KEY_CENTER_X, 50);
  m_fountain.centerY = GetInt(KEY_CENTER_Y, 50);
  m_fountain.angle = GetInt(KEY_ANGLE, 0);
  m_fountain.edgePad = static_cast<uint16_t>(GetInt(KEY_PAD, 0));
  m_fountain.blend = static_cast<uint16_t>(GetInt(KEY_BLEND, 0));

  // A colour the palette does not hold stands at position 0.
  ColorRec stops[2] = {code == FILL_UNIFORM ? m_color : m_fountain.stops[0].color,
                       m_fountain.stops[1].color};
  const uint32_t positions[2] = {0, 100};
  // Has to come before ImgFillFree: SetFillImage also writes to m_fill->image, which after the
  // free would be a write into released memory. It also keeps the old record from holding an image
  // that is gone.
  SetFillImage(nullptr);
  ImgFillFree(m_fill);
  m_fill = ImgFillCreate(code, steps, 2, stops, positions, &kBlack,
                         &kWhite, 0, 0, 0, 0, nullptr, nullptr, 0);
  // With m_fill null, SetKind, SetPattern, Edit and the Rebuild methods return without doing
  // anything.
  if (m_fill == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }

  // The list's current entry is the pattern; its path replaces the stored name.
  char ownFile[FILL_PATH_CHARS] = "";
  // Without a context the path goes into a local buffer that serves only this load. Both buffers
  // are used with the same size, FILL_PATH_CHARS.
  char* patternFile = m_context ? m_context->patternFile : ownFile;
  GetText(KEY_PATTERN_FILE, patternFile, FILL_PATH_CHARS);
  PatternSourceLoadCurrent(&m_pattern, patternFile, FILL_PATH_CHARS);
  // Read after PatternSourceLoadCurrent, which is handed m_pattern, so the stored layout has the
  // last word. The default covers only a missing key; a stored 0 is caught by the tests below.
  m_pattern.tileWidth = GetInt(KEY_TILE_WIDTH, PATTERN_ONE_INCH);
  m_pattern.tileHeight = GetInt(KEY_TILE_HEIGHT, PATTERN_ONE_INCH);
  if (m_pattern.tileWidth == 0) m_pattern.tileWidth = PATTERN_ONE_INCH;
  if (m_pattern.tileHeight == 0) m_pattern.tileHeight = PATTERN_ONE_INCH;
  m_pattern.offsetX = static_cast<int16_t>(GetInt(KEY_OFFSET_X, 0));
  m_pattern.offsetY = static_cast<int16_t>(GetInt(KEY_OFFSET_Y, 0));
  m_pattern.shift = static_cast<int16_t>(GetInt(KEY_SHIFT, 0));
  m_pattern.flags = static_cast<uint16_t>(GetInt(KEY_FLAGS, PATTERN_IMAGE_SIZE));
  // Opened whatever the kind is, so that m_patternImage is ready when the user switches to the
  // pattern later.
  SetFillImage(m_pattern.tempBlock ? OpenBitmapImage(m_pattern.tempBlock) : nullptr);
  m_twoIndex = GetInt(KEY_TWO_COLOUR_PATTERN, 0);
  GetColour(KEY_TWO_COLOUR_FORE, &m_twoColour.fore, kBlack);
  GetColour(KEY_TWO_COLOUR_BACK, &m_twoColour.back, kWhite);

  // A uniform fill needs no rebuild, since the record was created with m_color as its first stop.
  // The fountain test relies on the codes from FILL_LINEAR to FILL_CONICAL being consecutive. A
  // code that fits no branch gives CURRENT_FILL_NONE and leaves the record as created.
  if (code == FILL_UNIFORM) {
    m_kind = CURRENT_FILL_UNIFORM;
  } else if (code >= FILL_LINEAR && code <= FILL_CONICAL) {
    m_kind = CURRENT_FILL_FOUNTAIN;
    FountainToFill(&m_fountain, m_fill, FOUNTAIN_MAX_FILL_STEPS);
  } else if (code == FILL_CODE_PATTERN) {
    m_kind = CURRENT_FILL_PATTERN;
    RebuildBitmap();
  } else if (code == FILL_TEXTURE) {
    m_kind = CURRENT_FILL_TEXTURE;
    RebuildTexture();
  } else if (code == FILL_CODE_TWO_COLOUR) {
    m_kind = CURRENT_FILL_TWO_COLOUR;
    RebuildTwoColour();
  } else {
    m_kind = CURRENT_FILL_NONE;
  }
  return 1;
}

// Ends the use of the settings as well as storing them: the record, images and pattern blocks are
// gone afterwards, and Load must run before the next use. Without a fill record nothing is
// written, but the context is still dropped and the fill UI shut down.
void FillSettings::Save() {
  if (m_fill) {
    // The record cannot tell these kinds apart: both patterns stand in it as FILL_TEXTURE with a
    // callback, or as plain white when their image is lacking. Storing m_fill->kind for them would
    // bring back a texture or a uniform fill at the next load.
    SetInt(KEY_KIND, m_kind == CURRENT_FILL_PATTERN      ? FILL_CODE_PATTERN
                     : m_kind == CURRENT_FILL_TWO_COLOUR ? FILL_CODE_TWO_COLOUR
                                                         : static_cast<int>(m_fill->kind));
    SetInt(KEY_TYPE, m_fountain.type);
    SetInt(KEY_STEPS, m_fountain.steps);
    SetInt(KEY_CENTER_X, m_fountain.centerX);
    SetInt(KEY_CENTER_Y, m_fountain.centerY);
    SetInt(KEY_ANGLE, m_fountain.angle);
    SetInt(KEY_PAD, m_fountain.edgePad);
    SetInt(KEY_BLEND, m_fountain.blend);
    SetColour(KEY_COLOR, m_color);
    SetColour(KEY_FROM, m_fountain.stops[0].color);
    // Only the end colours are stored. With five stops the index is 4, and the three between are
    // not written; with no stops the index is 0 rather than -1.
    const int last = m_fountain.stopCount >= 1 ? m_fountain.stopCount - 1 : 0;
    SetColour(KEY_TO, m_fountain.stops[last].color);
    SetText(KEY_PATTERN_FILE, m_context ? m_context->patternFile : "");
    SetInt(KEY_TILE_WIDTH, m_pattern.tileWidth);
    SetInt(KEY_TILE_HEIGHT, m_pattern.tileHeight);
    SetInt(KEY_OFFSET_X, m_pattern.offsetX);
    SetInt(KEY_OFFSET_Y, m_pattern.offsetY);
    SetInt(KEY_SHIFT, m_pattern.shift);
    SetInt(KEY_FLAGS, m_pattern.flags);
    SetText(KEY_TEXTURE, m_texture.texture);
    SetText(KEY_LIBRARY, m_texture.library);
    SetText(KEY_BASE, m_texture.base);
    SetInt(KEY_TWO_COLOUR_PATTERN, m_twoIndex);
    SetColour(KEY_TWO_COLOUR_FORE, m_twoColour.fore);
    SetColour(KEY_TWO_COLOUR_BACK, m_twoColour.back);
    MemBlockFree(m_twoColour.pattern);
    m_twoColour.pattern = nullptr;
    BitmapFillParamsFree(&m_pattern);
    ImageRefRelease(m_patternImage);
    m_patternImage = nullptr;
    // Before ImgFillFree for the same reason as in Load: the call still writes to the record.
    SetFillImage(nullptr);
    ImgFillFree(m_fill);
    m_fill = nullptr;
  }
  m_context = nullptr;
  FillUiShutdown();
  m_kind = CURRENT_FILL_NONE;
}

// Does nothing for the kind already current, so code that has changed that kind's parameters must
// call its Rebuild method directly. CURRENT_FILL_NONE changes only m_kind; the record keeps its
// last contents.
void FillSettings::SetKind(int32_t kind) {
  if (kind == m_kind || m_fill == nullptr) return;
  m_kind = kind;
  switch (kind) {
    case CURRENT_FILL_UNIFORM: RebuildUniform(); break;
    case CURRENT_FILL_FOUNTAIN: RebuildFountain(); break;
    case CURRENT_FILL_PATTERN: RebuildBitmap(); break;
    case CURRENT_FILL_TEXTURE: RebuildTexture(); break;
    case CURRENT_FILL_TWO_COLOUR: RebuildTwoColour(); break;
    default: break;
  }
}

// Sets m_kind itself instead of calling SetKind, which would return early for a fill that is
// already uniform and leave the old colour in the record. Null is ignored.
void FillSettings::SetColor(const ColorRec* colour) {
  if (colour == nullptr) return;
  m_color = *colour;
  m_kind = CURRENT_FILL_UNIFORM;
  RebuildUniform();
}

void FillSettings::RebuildUniform() {
  if (m_fill == nullptr) return;
  FillRec& f = *m_fill;
  // The two colours are passed by pointer, and the copies keep those pointers from leading into
  // the record that ImgFillSet is changing. The other Rebuild methods do the same. Fields not
  // concerned are passed back as they stand.
  const ColorRec color1 = f.color1, color2 = f.color2;
  ImgFillSet(m_fill, FILL_UNIFORM, f.steps, 1, &m_color, nullptr, &color1, &color2, f.angle,
             f.centerX, f.centerY, f.edgePad, f.image, nullptr, f.fillRule);
}

void FillSettings::RebuildFountain() {
  if (m_fill) FountainToFill(&m_fountain, m_fill, FOUNTAIN_MAX_FILL_STEPS);
}

void FillSettings::RebuildBitmap() {
  if (m_fill == nullptr) return;
  // The texture and two-colour kinds drop the fill's image, but m_patternImage keeps its
  // reference, so the image can be shared again here without reading the file.
  if (ImgHandle* best = m_patternImage ? ImageRefBestHandle(m_patternImage) : nullptr)
    SetFillImage(ImgHandleShareImage(best));
  FillRec& f = *m_fill;
  const ColorRec color1 = f.color1, color2 = f.color2;
  if (f.image) {
    // The callback's data holds the image pointer itself. Each SetFillImage while a pattern is
    // current must therefore be followed by RebuildBitmap, or the callback would be left with the
    // freed image.
    m_patternFill = {f.image, &m_pattern};
    ImgFillSet(m_fill, FILL_TEXTURE, f.steps, f.stopCount, f.stops, f.positions, &color1, &color2,
               f.angle, f.centerX, f.centerY, f.edgePad, f.image, BitmapFillCallback, f.fillRule);
    // Set after ImgFillSet, which takes the callback but no data for it. The address is that of a
    // member, so this object must stay in place as long as the fill is drawn with.
    f.textureData = reinterpret_cast<intptr_t>(&m_patternFill);
    return;
  }
  // Without a pattern image the fill is plain white.
  const ColorRec white = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  // m_kind stays at the pattern, so Save still stores the pattern's code although the record is
  // uniform.
  ImgFillSet(m_fill, FILL_UNIFORM, f.steps, 1, &white, nullptr, &color1, &color2, f.angle,
             f.centerX, f.centerY, f.edgePad, f.image, nullptr, f.fillRule);
}

// The callback gets the address of m_texture, not a copy. The shared image is freed first because
// the record is then set with no image.
void FillSettings::RebuildTexture() {
  if (m_fill == nullptr) return;
  SetFillImage(nullptr);
  FillRec& f = *m_fill;
  const ColorRec color1 = f.color1, color2 = f.color2;
  ImgFillSet(m_fill, FILL_TEXTURE, f.steps, f.stopCount, f.stops, f.positions, &color1, &color2,
             f.angle, f.centerX, f.centerY, f.edgePad, nullptr, TextureFillCallback, f.fillRule);
  f.textureData = reinterpret_cast<intptr_t>(&m_texture);
}

void FillSettings::RebuildTwoColour() {
  if (m_fill == nullptr) return;
  MemBlockFree(m_twoColour.pattern);
  m_twoColour.pattern = PatternLibraryRead(m_twoIndex);
  // The two-colour pattern lies by the same tile record as the full-colour one, so size, offsets,
  // shift and flags set for one kind hold for the other.
  m_twoColour.tile = &m_pattern;
  FillRec& f = *m_fill;
  const ColorRec color1 = f.color1, color2 = f.color2;
  if (m_twoColour.pattern == nullptr) {
    // Without its pattern the fill is plain white, as a full-colour one without its image.
    const ColorRec white = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    ImgFillSet(m_fill, FILL_UNIFORM, f.steps, 1, &white, nullptr, &color1, &color2, f.angle,
               f.centerX, f.centerY, f.edgePad, f.image, nullptr, f.fillRule);
    return;
  }
  SetFillImage(nullptr);
  ImgFillSet(m_fill, FILL_TEXTURE, f.steps, f.stopCount, f.stops, f.positions, &color1, &color2,
             f.angle, f.centerX, f.centerY, f.edgePad, nullptr, TwoColourFillCallback,
             f.fillRule);
  f.textureData = reinterpret_cast<intptr_t>(&m_twoColour);
}

// The index and colours must be in place before RebuildTwoColour, which reads the pattern by
// m_twoIndex. The kind is not marked as changed here; a caller that wants Restore to undo the
// change has to do that.
void FillSettings::SetTwoColour(int32_t index, const ColorRec& fore, const ColorRec& back) {
  m_twoIndex = index;
  m_twoColour.fore = fore;
  m_twoColour.back = back;
  m_kind = CURRENT_FILL_TWO_COLOUR;
  RebuildTwoColour();
}

// Returns a shared image for the caller to hand to SetFillImage, which takes it over. When the
// block has no usable image the result is null and m_patternImage stays as it was.
ImageHeader* FillSettings::OpenBitmapImage(uint32_t block) {
  ImageRef* image = PatternImageOf(block);
  ImgHandle* best = image ? ImageRefBestHandle(image) : nullptr;
  if (best == nullptr) return nullptr;
  // The new reference is taken before the old one is released. Both may be the same image, and the
  // other order could then drop its last reference.
  ImageRefAddRef(image);
  ImageRefRelease(m_patternImage);
  m_patternImage = image;
  return ImgHandleShareImage(best);
}

// The caller gives up its reference to `image` whatever the result: it is released on a refusal
// and otherwise passed on to PatternImageStore. The longest path accepted has FILL_PATH_CHARS - 1
// characters, which leaves room for the final zero when it is copied into the context.
int FillSettings::SetPattern(ImageRef* image, const char* path) {
  if (m_fill == nullptr || std::strlen(path) >= FILL_PATH_CHARS) {
    ImageRefRelease(image);
    return 0;
  }
  const TEMPID block = PatternImageStore(image);
  ImageHeader* shared = block ? OpenBitmapImage(block) : nullptr;
  if (shared == nullptr) {
    PatternImageFree(block);
    return 0;
  }
  // The old block goes only once the new one has been opened, so after a failure the earlier
  // block, path and fill image are still in use.
  PatternImageFree(m_pattern.tempBlock);
  m_pattern.tempBlock = block;
  if (m_context) std::strcpy(m_context->patternFile, path);
  SetFillImage(shared);
  m_kind = CURRENT_FILL_PATTERN;
  RebuildBitmap();
  return 1;
}

// m_fillImage is the owner and m_fill->image a second pointer to the same image, so the two are
// changed together here. The old image is freed unless it is the one passed in, which would
// otherwise be stored after its own release.
void FillSettings::SetFillImage(ImageHeader* image) {
  if (image != m_fillImage) ImgFree(m_fillImage);
  m_fillImage = image;
  if (m_fill) m_fill->image = image;
}

namespace {

inline constexpr UINT STR_UNIFORM_CAPTION = 6600;
inline constexpr int UNIFORM_HELP_CONTEXT = 8585;

// The active document's base image; null without one.
const ImageHeader* ActiveBaseImage() {
  CToolView* view = ToolShell().activeView();
  DocRecord* doc = view ? view->GetRecord() : nullptr;
  return doc && doc->objects ? doc->objects->bitmap : nullptr;
}

// Lends the fill context a small image like the active document's base image for one dialog;
// false after an out-of-memory report. Without a document nothing is lent.
struct LentReference {
  FillContext* context;
  ImageHeader* image = nullptr;
  explicit LentReference(FillContext* c) : context(c) {}
  bool Lend() {
    const ImageHeader* base = ActiveBaseImage();
    if (base == nullptr) return true;
    image = ImgCreateLike(base, 129, 129);
    if (image == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return false;
    }
    context->referenceImage = image;
    return true;
  }
  // Runs on each way out of the dialog's case, Cancel included. The context's pointer is cleared
  // before the image is freed, so it never points at a released one; when nothing was lent the
  // context is left alone.
  ~LentReference() {
    if (image == nullptr) return;
    context->referenceImage = nullptr;
    ImgFreeLike(image);
  }
};

}  // namespace

// Returns 1 when a dialog was confirmed and the record rebuilt, 0 for Cancel, a failure or a kind
// without a dialog here, such as the two-colour pattern. The context is asked for again in case
// the hooks were not yet set when Load ran.
int FillSettings::Edit() {
  if (m_context == nullptr) m_context = AppContext();
  if (m_context == nullptr || m_fill == nullptr) return 0;
  switch (m_kind) {
    case CURRENT_FILL_UNIFORM: {
      // The colour is shown as the document holds it; Cancel keeps that conversion.
      if (const ImageHeader* base = ActiveBaseImage()) {
        const ColorRec before = m_color;
        ClrToImageColor(&m_color, base, &before);
      }
      CWnd* main = AfxGetMainWnd();
      if (!ColorDialogRun(m_context->colors, main ? main->m_hWnd : 0,
                          ResLoadString(STR_UNIFORM_CAPTION), &m_color, nullptr,
                          UNIFORM_HELP_CONTEXT))
        return 0;
      MarkChanged(CURRENT_FILL_UNIFORM);
      RebuildUniform();
      return 1;
    }
    case CURRENT_FILL_PATTERN: {
      // The dialog may change only how the tiles lie. The image is opened again only when the
      // block is a different one.
      const TEMPID before = m_pattern.tempBlock;
      if (!RunBitmapFillDialog(ToolShell().activeFrame(), m_context, &m_pattern)) return 0;
      if (m_pattern.tempBlock != before) SetFillImage(OpenBitmapImage(m_pattern.tempBlock));
      MarkChanged(CURRENT_FILL_PATTERN);
      RebuildBitmap();
      return 1;
    }
    case CURRENT_FILL_FOUNTAIN: {
      LentReference reference(m_context);
      if (!reference.Lend()) return 0;
      // The dialog works on m_fountain directly, so this copy undoes what it changed before it was
      // cancelled.
      const FountainDesc kept = m_fountain;
      CWnd* main = AfxGetMainWnd();
      if (!FountainDialogRun(main ? main->m_hWnd : 0, m_context, &m_fountain)) {
        m_fountain = kept;
        return 0;
      }
      MarkChanged(CURRENT_FILL_FOUNTAIN);
      RebuildFountain();
      return 1;
    }
    case CURRENT_FILL_TEXTURE: {
      LentReference reference(m_context);
      if (!reference.Lend()) return 0;
      CWnd* main = AfxGetMainWnd();
      if (!TextureDialogRun(main ? main->m_hWnd : 0, m_context, &m_texture)) return 0;
      MarkChanged(CURRENT_FILL_TEXTURE);
      RebuildTexture();
      return 1;
    }
    default: return 0;
  }
}

// A mark stays until the next Snapshot, so several edits of one kind count as one.
// CURRENT_FILL_NONE has no mark.
void FillSettings::MarkChanged(int32_t kind) {
  switch (kind) {
    case CURRENT_FILL_UNIFORM: m_changed[CHANGED_UNIFORM] = 1; break;
    case CURRENT_FILL_FOUNTAIN: m_changed[CHANGED_FOUNTAIN] = 1; break;
    case CURRENT_FILL_TEXTURE: m_changed[CHANGED_TEXTURE] = 1; break;
    case CURRENT_FILL_PATTERN: m_changed[CHANGED_PATTERN] = 1; break;
    case CURRENT_FILL_TWO_COLOUR: m_changed[CHANGED_TWO_COLOUR] = 1; break;
    default: break;
  }
}

// Clears the marks and copies the parameters of every kind, since any of them may be edited before
// Restore. Of the full-colour pattern only the path and the tile layout are kept, not the image,
// which is why Restore has to read the file again.
int FillSettings::Snapshot() {
  std::memset(m_changed, 0, sizeof m_changed);
  m_kept.kind = m_kind;
  m_kept.color = m_color;
  m_kept.fountain = m_fountain;
  m_kept.texture = m_texture;
  std::memset(m_kept.patternFile, 0, sizeof m_kept.patternFile);
  if (m_context) std::memcpy(m_kept.patternFile, m_context->patternFile, FILL_PATH_CHARS);
  PatternTilesCopy(&m_kept, m_pattern);
  m_kept.twoIndex = m_twoIndex;
  m_kept.twoFore = m_twoColour.fore;
  m_kept.twoBack = m_twoColour.back;
  return 1;
}

// Each marked kind is made current for a moment so that its record and swatch are rebuilt, and the
// kept kind comes back at the end. If a uniform fill was kept and the fountain edited, the
// fountain is restored first, which leaves m_kind at the fountain, and SetKind then returns to
// uniform and rebuilds it.
int FillSettings::Restore() {
  FillSwatch& swatch = CurrentFillSwatch();
  if (m_changed[CHANGED_UNIFORM]) {
    m_color = m_kept.color;
    m_kind = CURRENT_FILL_UNIFORM;
    RebuildUniform();
    swatch.Rebuild();
  }
  if (m_changed[CHANGED_FOUNTAIN]) {
    m_fountain = m_kept.fountain;
    m_kind = CURRENT_FILL_FOUNTAIN;
    RebuildFountain();
    swatch.Rebuild();
  }
  if (m_changed[CHANGED_TEXTURE]) {
    m_texture = m_kept.texture;
    m_kind = CURRENT_FILL_TEXTURE;
    RebuildTexture();
    swatch.Rebuild();
  }
  if (m_changed[CHANGED_PATTERN]) {
    // The kept file is read again; one that cannot be read leaves the pattern as it is.
    const TEMPID before = m_pattern.tempBlock;
    // Path and image are replaced only when the import has produced a different block.
    if (BitmapImportByName(&m_pattern, m_kept.patternFile) && m_pattern.tempBlock != before) {
      if (m_context) std::memcpy(m_context->patternFile, m_kept.patternFile, FILL_PATH_CHARS);
      SetFillImage(OpenBitmapImage(m_pattern.tempBlock));
    }
    // Done after the import, which is handed m_pattern and may write to it, and done even when the
    // file could not be read.
    PatternTilesCopy(&m_pattern, m_kept);
    m_kind = CURRENT_FILL_PATTERN;
    RebuildBitmap();
    swatch.Rebuild();
  }
  if (m_changed[CHANGED_TWO_COLOUR]) {
    // The tile layout is shared with the full-colour pattern, so it has to be put back here too,
    // and before SetTwoColour rebuilds the fill.
    PatternTilesCopy(&m_pattern, m_kept);
    SetTwoColour(m_kept.twoIndex, m_kept.twoFore, m_kept.twoBack);
    swatch.Rebuild();
  }
  // Comparing the kinds catches a mere switch, which SetKind does not mark. With no mark and the
  // same kind nobody is notified.
  bool any = false;
  for (int32_t changed : m_changed) any = any || changed;
  if (any || m_kind != m_kept.kind) {
    SetKind(m_kept.kind);
    NotifyFillChanged();
  }
  return 1;
}

// The swatch is given the settings only after a successful load, so it is not attached to settings
// without a fill record.
int FillSettingsStartup() {
  const int loaded = g_currentFill.Load();
  if (loaded) CurrentFillSwatch().SetSettings(&g_currentFill);
  return loaded;
}

// Save frees the fill record, so a pointer from GetCurrentFill must not be used after this.
void FillSettingsExit() {
  g_currentFill.Save();
  CurrentFillSwatch().Free();
}

// Call it after the fill and swatch are up to date: the view gets its message by SendMessageA and
// handles it before this returns, while the rollup's is posted. A hook that is not set is passed
// over.
void NotifyFillChanged() {
  if (g_hooks.rollupOpen && g_hooks.rollupOpen() && g_hooks.postToRollup)
    g_hooks.postToRollup(MSG_FILL_CHANGED);
  if (HWND view = g_hooks.activeViewWindow ? g_hooks.activeViewWindow() : 0)
    SendMessageA(view, MSG_FILL_CHANGED, 0, 0);
  if (g_hooks.invalidateStatus) g_hooks.invalidateStatus(STATUS_PANE_FILL);
}

int EditCurrentFill() {
  // The page tells of its own change.
  if (g_currentFill.GetKind() == CURRENT_FILL_TWO_COLOUR) {
    CWnd* main = AfxGetMainWnd();
    return PatternPageRun(main ? main->m_hWnd : 0);
  }
  if (!g_currentFill.Edit()) return 0;
  CurrentFillSwatch().Rebuild();
  NotifyFillChanged();
  return 1;
}

// A null colour leaves the fill as it is, but the swatch is still rebuilt and the windows are
// told.
void SetCurrentFillColor(const ColorRec* colour) {
  g_currentFill.SetColor(colour);
  CurrentFillSwatch().Rebuild();
  NotifyFillChanged();
}

int ImportCurrentFillPattern(char* path, HWND owner) {
  ImageRef* image = nullptr;
  if (!PatternImportFile(PATTERN_IMPORT_PICTURE, nullptr, path, 2, owner, &image)) {
    // Nothing chosen says nothing; a file that was chosen but not read is told of.
    if (path[0]) {
      const std::string caption = ResLoadString(STR_PATTERN_CAPTION);
      FillMessageCaptioned(ResLoadString(STR_PATTERN_UNREADABLE), caption.c_str(),
                           MB_OK | MB_ICONEXCLAMATION);
    }
    return 0;
  }
  // SetPattern takes over the image reference even when it fails, so nothing is released here.
  if (!g_currentFill.SetPattern(image, path)) return 0;
  // A file the list holds already becomes current there.
  int index = -1;
  char entry[MAX_PATH];
  // The loop stops at the first match, since index is then no longer negative: a match at entry 2
  // gives index 2 and nothing is added. The comparison is exact, so a path differing only in case
  // counts as new. If adding fails, the list's current entry stays, but the pattern is used all
  // the same.
  for (int i = 0; index < 0 && i < PatternFileCount(); ++i)
    if (PatternFilePath(i, entry, sizeof entry) && std::strcmp(entry, path) == 0) index = i;
  if (index < 0) index = PatternFileAdd(path);
  if (index >= 0) PatternFileSetCurrent(index);
  CurrentFillSwatch().Rebuild();
  NotifyFillChanged();
  return 1;
}

// The Rebuild methods change the record in place, so the pointer stays good across changes of kind
// or colour; Load and Save free the record. The image inside it can be replaced by any rebuild and
// should not be kept separately.
FillRec* GetCurrentFill() { return g_currentFill.GetFill(); }
