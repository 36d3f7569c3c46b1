// The texture fill dialog (22538): chooses a texture library and a texture, edits the texture's
// parameters (numbers in value fields, colours in colour drop-downs, laid out in a grid of six
// columns and two rows), tries random variations in a 129 x 129 preview and deletes user
// textures. It works on a copy of the selection, which replaces the caller's only on OK.
// GUI thread only; one dialog at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "framework/wnd/dialog.h"
#include "tools/settings/texture_library.h"

struct FillContext;
struct ImageHeader;

inline constexpr UINT DLG_TEXTURE_FILL = 22538;

// The dialog's items; cell i of the grid (column + 6 x row) owns the four items of each range.
enum : int {
  TXD_LIBRARY = 50,
  TXD_TEXTURES = 51,
  TXD_VALUE = 100,        // value fields
  TXD_VALUE_LABEL = 150,
  TXD_COLOR_LABEL = 200,
  TXD_COLOR = 250,        // colour drop-downs
  TXD_VARY = 300,         // vary toggles
  TXD_PREVIEW = 651,
  TXD_TRY = 653,          // the Preview button
  TXD_HELP = 654,
  TXD_DELETE = 656,
  TXD_OPTIONS = 657,
  TXD_SAVE_AS = 655,
  TXD_BASE = 661,
  TXD_PARAMS_TITLE = 663,
};

// The texture options dialog (22540): the resolution and largest tile width.
inline constexpr UINT DLG_TEXTURE_OPTIONS = 22540;
enum : int {
  TXO_RESOLUTION = 62,
  TXO_TILE_WIDTH = 63,
  TXO_DEFAULTS = 64,
  TXO_BITMAP_SIZE = 65,
};
inline constexpr UINT STR_TXO_BITMAP_SIZE = 22873;

// The save texture as dialog (22539): a user library (chosen or typed) and a texture name.
inline constexpr UINT DLG_TEXTURE_SAVE_AS = 22539;
enum : int { TXS_NAME = 60, TXS_LIBRARY = 61 };
inline constexpr UINT STR_TXS_REPLACE = 22869, STR_TXS_FAILED = 22890, STR_TXS_BUILTIN = 22892;

inline constexpr int TXD_CELLS = 12;
inline constexpr UINT STR_TXD_BASE = 22866, STR_TXD_DELETE = 22871, STR_TXD_NO_LIBRARY = 22879,
                      STR_TXD_CAPTION = 22864;

// The colour model a preview of an image of `type` shows colours in; 0 when colours are left
// as they are.
int TextureColorModelOf(int type);
// The colour record of a colour parameter's values (kinds 1 to 3, percentages) and back.
ColorRec TextureColorOf(int kind, const int16_t* values);
void TextureValuesOf(int kind, const ColorRec& colour, int16_t* values);

// Edits the resolution (1..10000) and the largest tile width (33..65535) of a selection; OK is
// enabled while both hold a valid number.
class CTextureOptionsDlg : public CDialog {
 public:
  CTextureOptionsDlg(CWnd* parent, TextureSelection* selection);
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The number in the drop-down's edit when it lies in [low, high], else -1.
  int Read(int id, int low, int high) const;
  void Check();
  TextureSelection* m_selection;
};

// Asks where to save a texture: OK with a user library and a name, after asking before a texture
// of that name is replaced; the built-in library is refused.
class CTextureSaveAsDlg : public CDialog {
 public:
  CTextureSaveAsDlg(CWnd* parent, const char* library, const char* texture);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const char* Library() const { return m_library; }
  const char* Texture() const { return m_texture; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  char m_library[TEXTURE_NAME_CHARS] = "";
  char m_texture[TEXTURE_NAME_CHARS] = "";
};

class CTextureDlg : public CDialog {
 public:
  CTextureDlg(CWnd* parent, FillContext* context, const TextureSelection& selection);
  ~CTextureDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  const TextureSelection& Working() const { return m_work; }
  const TextureParam& Param(int n) const { return m_params[n]; }
  bool Dirty() const { return m_dirty; }
  // The preview as the control shows it: the texture at 129 x 129 in the reference image's
  // type (when one is lent), or null.
  ImageHeader* RenderPreview();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void FillLibraries();
  void SelectLibrary(bool makeCurrent);
  void ShowTexture(bool chosen);
  void ShowColor(int cell);
  void ReadValues();
  void VaryValues();
  void ShowValues();
  void EnableActions(bool loaded);
  void OnLibrary();
  void OnTexture();
  void OnTry();
  void OnDelete();
  void OnOptions();
  void OnSaveAs();
  bool SaveAs(const char* library, const char* texture);
  void FillTextures(const char* library);
  void OnColor(int cell, WPARAM wParam, LPARAM lParam);
  bool UserLibrary() const { return m_work.library[0] != 0; }
  int CellOf(int n) const;

  FillContext* m_context;
  TextureSelection m_work;
  TextureParam m_params[TEXTURE_MAX_PARAMS]{};
  ColorRec m_colors[TXD_CELLS]{};
  int m_paramOfCell[TXD_CELLS]{};  // -1: no parameter shown there
  std::vector<std::string> m_bases;  // of the built-in list, in list order
  ImageHeader* m_reference = nullptr;  // the context's, with raster previews
  WNDPROC m_previewProc = nullptr;
  uint32_t m_seed = 0;
  int m_textureCount = 0;
  bool m_dirty = false, m_showing = false;
};

// Runs the dialog over `parent` on the selection: 1 on OK with the selection replaced (its three
// names padded with zeros), 0 otherwise. Without the built-in library file it tells so and
// does not open.
int TextureDialogRun(HWND parent, FillContext* context, TextureSelection* selection);
