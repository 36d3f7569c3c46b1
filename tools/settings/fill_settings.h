// The current fill: one object holding the settings of every fill kind (a colour, a fountain, a
// full-colour pattern, a texture and a two-colour pattern), the kind in use and the fill record the views, tools and
// fill commands take. The fill record is the object's, alive from Load to Save and changed in
// place; callers never free it.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "tools/settings/fill_context.h"
#include "tools/settings/fill_records.h"
#include "tools/settings/fountain_desc.h"
#include "tools/settings/pattern_render.h"
#include "tools/settings/two_colour_fill.h"

struct FillRec;
struct ImageHeader;
struct ImageRef;

// Kinds of the current fill.
enum : int32_t {
  CURRENT_FILL_NONE = 0,  // before loading and after saving
  CURRENT_FILL_UNIFORM = 1,
  CURRENT_FILL_FOUNTAIN = 2,
  CURRENT_FILL_PATTERN = 3,
  CURRENT_FILL_TEXTURE = 4,
  CURRENT_FILL_TWO_COLOUR = 5,  // a library pattern in two colours, tiled as the full-colour one
};

// The codes the pattern kinds are stored under (the other kinds store their record's kind).
inline constexpr int32_t FILL_CODE_PATTERN = 8;
inline constexpr int32_t FILL_CODE_TWO_COLOUR = 10;

class FillSettings {
 public:
  // 1 when the fill record exists afterwards; 0 after an out-of-memory report.
  int Load();
  // Writes the settings, frees the record and its images and sets the kind to 0.
  void Save();
  int32_t GetKind() const { return m_kind; }
  // Nothing when the kind is current or there is no record.
  void SetKind(int32_t kind);
  void SetColor(const ColorRec* colour);
  FillRec* GetFill() const { return m_fill; }
  // Nonzero when the dialog of the current kind was confirmed: the colour selection dialog for
  // the uniform colour (first converted to the active document's colour model, which Cancel
  // keeps), the fountain, full-colour pattern and texture dialogs for the others. The
  // two-colour pattern is edited on the pattern fill page (EditCurrentFill).
  int Edit();
  int Snapshot();
  int Restore();
  void RebuildUniform();
  void RebuildFountain();
  void RebuildBitmap();
  void RebuildTexture();
  // The library's pattern of the two-colour kind read anew; without it the fill is plain white.
  void RebuildTwoColour();
  // A new image sharing the pixels of the best resolution of the block's image, which the
  // settings keep open as the pattern's image; null for a block without one.
  ImageHeader* OpenBitmapImage(uint32_t block);
  // Makes the image (its reference taken over) the full-colour pattern read from `path`, and
  // the fill a pattern fill. 0, with the image released and nothing changed, when it cannot be
  // kept.
  int SetPattern(ImageRef* image, const char* path);
  // Makes library pattern `index` in the colours (fore for its 0 bits) the two-colour pattern,
  // and the fill a two-colour fill.
  void SetTwoColour(int32_t index, const ColorRec& fore, const ColorRec& back);
  int32_t TwoColourIndex() const { return m_twoIndex; }
  const ColorRec& TwoColourFore() const { return m_twoColour.fore; }
  const ColorRec& TwoColourBack() const { return m_twoColour.back; }

  const ColorRec& Color() const { return m_color; }
  FountainDesc& Fountain() { return m_fountain; }
  TextureSelection& Texture() { return m_texture; }
  BitmapFillParams& Pattern() { return m_pattern; }
  void MarkChanged(int32_t kind);  // a confirmed edit of the kind's settings
  FillContext* Context() const { return m_context; }

 private:
  int32_t m_kind = CURRENT_FILL_NONE;
  ColorRec m_color{};
  FountainDesc m_fountain{};
  int32_t m_textureBlock[11]{};
  TextureSelection m_texture{};
  BitmapFillParams m_pattern{};
  PatternFillContext m_patternFill{};
  int32_t m_twoIndex = 0;         // in the pattern library
  TwoColourFill m_twoColour{};    // its pattern block owned; null when unread
  // The fill record's image, which the settings own (null: none).
  void SetFillImage(ImageHeader* image);

  FillRec* m_fill = nullptr;
  ImageHeader* m_fillImage = nullptr;
  ImageRef* m_patternImage = nullptr;  // one reference
  FillContext* m_context = nullptr;
  struct Kept {
    int32_t kind;
    ColorRec color;
    FountainDesc fountain;
    TextureSelection texture;
    char patternFile[FILL_PATH_CHARS];
    int32_t tileWidth, tileHeight;
    int16_t offsetX, offsetY, shift;
    uint16_t flags;
    int32_t twoIndex;
    ColorRec twoFore, twoBack;
  } m_kept{};
  int32_t m_changed[5]{};  // uniform, fountain, texture, pattern, two-colour pattern
};

// What the current fill tells the rest of the program through; the shell installs them. Until
// then, and for every entry left null, there is no roll-up, no view and no status bar.
struct FillNotifyHooks {
  FillContext* (*appContext)();       // the application's fill context
  int (*rollupOpen)();                // the tool settings roll-up is shown
  void (*postToRollup)(UINT message);
  HWND (*activeViewWindow)();
  void (*invalidateStatus)(int pane);
};
void FillSetNotifyHooks(const FillNotifyHooks* hooks);

inline constexpr UINT MSG_FILL_CHANGED = 1231;
inline constexpr int STATUS_PANE_FILL = 4;

// The one current fill.
FillSettings& CurrentFillSettings();
// Loads the current fill; the load's result.
int FillSettingsStartup();
// Saves it and frees the swatches.
void FillSettingsExit();
// Tells the roll-up, the active view and the status bar that the current fill changed.
void NotifyFillChanged();
// Runs the dialog of the current kind (the pattern fill page for a two-colour pattern); a
// confirmed edit rebuilds the swatch and notifies.
int EditCurrentFill();
// Makes the current fill a uniform fill of the colour and notifies.
void SetCurrentFillColor(const ColorRec* colour);
// Reads the picture (chosen in the open dialog when `path`, MAX_PATH bytes, is empty) as the
// current fill's full-colour pattern: the file joins the pattern list as its current entry and
// the fill tiles it, then notifies. A file that cannot be read is reported to `owner` and
// changes nothing. 1 when the pattern changed.
int ImportCurrentFillPattern(char* path, HWND owner);
// The current fill record (null before load); the caller must not free it.
FillRec* GetCurrentFill();
