// The bitmap fill dialog (12190): chooses the full-colour pattern of a pattern source record
// from the pattern file list (thumbnails in an item-list window, files imported or deleted) and
// how its tiles lie, with a preview drawn by the pattern fill's own callback. GUI thread only;
// one dialog at a time.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/wnd/dialog.h"
#include "tools/settings/fill_records.h"

struct FillContext;
struct ImageHeader;
struct ImageRef;

inline constexpr UINT DLG_BITMAP_FILL = 12190;

// The dialog's items.
enum : int {
  BFD_LIST = 101,
  BFD_SPARE = 103,  // hidden
  BFD_IMPORT = 104,
  BFD_EXPAND = 105,
  BFD_WIDTH = 106,
  BFD_WIDTH_UNITS = 107,
  BFD_HEIGHT = 109,
  BFD_HEIGHT_UNITS = 110,
  BFD_OFFSET_X = 112,
  BFD_OFFSET_X_LABEL = 114,
  BFD_OFFSET_X_UNIT = 115,
  BFD_OFFSET_Y = 116,
  BFD_OFFSET_Y_LABEL = 118,
  BFD_OFFSET_Y_UNIT = 119,
  BFD_ROWS = 120,
  BFD_COLUMNS = 121,
  BFD_SHIFT = 122,
  BFD_SHIFT_LABEL = 123,
  BFD_SHIFT_UNIT = 124,
  BFD_ORIGIN_GROUP = 126,
  BFD_SHIFT_GROUP = 127,
  BFD_DELETE = 128,
  BFD_FIT = 129,
  BFD_KEEP_PROPORTIONS = 130,
  BFD_OWN_SIZE = 131,
  BFD_HELP = 9,
};

// Texts: the delete question's caption and text, the failed import, the missing list.
inline constexpr UINT STR_BFD_DELETE_CAPTION = 6290, STR_BFD_DELETE_TEXT = 6291,
                      STR_BFD_IMPORT_FAILED = 6292, STR_BFD_NO_LIST = 6293;

// Thumbnails of the list's first entries, in list order.
inline constexpr int BFD_THUMBS_KEPT = 20;
inline constexpr int BFD_CELL = 51;
inline constexpr int BFD_PREVIEW = 100;

// Removes, from the last entry to the first, every entry whose path is empty or whose file is
// missing; the count left.
int BitmapHistoryPrune();

class CFillDlg : public CDialog {
 public:
  CFillDlg(CWnd* parent, FillContext* context, BitmapFillParams* params);
  ~CFillDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // What the dialog works on, for its callbacks and for those who look at it.
  const BitmapFillParams& Working() const { return m_work; }
  int ListIndex() const { return m_listIndex; }
  ImageRef* CurrentImage() const { return m_image; }
  // Draws the current image with the working settings into `cell` (a white cell crossed from
  // corner to corner without one).
  void DrawPreview(HDC dc, const RECT& cell);
  // Draws the list's entry fitted into `cell`, its thumbnail kept for the first entries.
  void DrawEntry(HDC dc, int entry, const RECT& cell);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowSettings();
  void NewPattern();
  void ReplaceImage(ImageRef* image);
  void ReadFields(int changed);
  void Proportional();
  void ImageTileSize(int32_t* width, int32_t* height) const;
  void ShowTileFields(bool show);
  void Layout();
  void Repaint();
  void OnList(UINT code);
  void OnImport();
  void OnDelete();
  void OnFit();
  void OnKeepProportions();
  void OnOwnSize();

  FillContext* m_context;
  BitmapFillParams* m_params;
  BitmapFillParams m_work{};  // the tile values only
  bool m_initialising = false, m_editing = false;
  bool m_drawing = false;
  ImageRef* m_image = nullptr;
  bool m_borrowed = false;  // m_image is the caller's block's
  ImageRef* m_takenOver = nullptr;
  char m_fileName[260] = "";
  int m_listIndex = -1;
  int m_fullHeight = 0, m_okOffset = 0;
  std::vector<ImageRef*> m_thumbs;
};

// Runs the dialog over the frame for the record: 1 when confirmed, the record then holding the
// chosen image's block and tile values and the context the file name; 0 when cancelled, when
// it cannot open, or for a null context or record.
int RunBitmapFillDialog(HWND frame, FillContext* context, BitmapFillParams* params);
