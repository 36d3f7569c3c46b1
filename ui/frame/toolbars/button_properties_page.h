// The page of a tool button's properties: its text, whether it shows the text or its image,
// and the 16 x 16 image in the 16 colours of the button glyphs, painted cell by cell in a
// magnified grid with two colour grids, shifted inside a 48 x 48 canvas, cleared, reset to
// the button's built-in image, with undo and redo of whole strokes. GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/core/fw_string.h"
#include "ui/controls/cell_list.h"
#include "ui/controls/help_sheet.h"
#include "ui/frame/toolbars/button_image_edit.h"

class CButtonPropertiesPage;

// One of the page's two colour grids: grid 0 shows entries 0..11, grid 1 entries 12..15.
class CButtonColorGrid : public CCellListCtrl {
 public:
  void DrawCell(HDC dc, int index, int left, int top, int right, int bottom) override;
  void NotifyCommit(int how) override;

  CButtonPropertiesPage* m_page = nullptr;
  int m_number = 0;
};

// The window in the place of the cell grid: it takes dropped files and hands the mouse to the
// page, which draws the grid itself.
class CButtonImageCanvas : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CButtonPropertiesPage* m_page = nullptr;
};

// The glyph header: an information header and the 16 colours.
struct ButtonGlyphHeader {
  BITMAPINFOHEADER header;
  RGBQUAD colors[16];
};

class CButtonPropertiesPage : public CHelpPage {
  DECLARE_DYNAMIC(CButtonPropertiesPage)
 public:
  static constexpr UINT TEMPLATE = 21792, MENU_UNDO = 21784;
  static constexpr int ID_GRID0 = 1053, ID_GRID1 = 1054, ID_HSCROLL = 1055, ID_VSCROLL = 1056,
                       ID_CELLS = 1058, ID_TEXT_OPTION = 1059, ID_TEXT = 1060,
                       ID_IMAGE_OPTION = 1061, ID_PREVIEW = 1062, ID_CLEAR = 1064,
                       ID_RESET = 1065, ID_COPY = 1066, ID_PASTE = 1067, ID_UNDO = 100,
                       ID_REDO = 101;
  // Each a caption, a newline and the text: the questions before clear, paste and reset, the
  // clipboard refused for copying, no bitmap to paste, the two questions before a large
  // bitmap is shrunk, and a dropped file that is no bitmap.
  static constexpr UINT STR_CLEAR = 21983, STR_NO_CLIPBOARD = 21984, STR_PASTE = 21985,
                        STR_NO_BITMAP = 21986, STR_RESET = 21987, STR_SHRINK_LARGE = 21988,
                        STR_SHRINK = 21989, STR_BAD_FILE = 21990;
  static constexpr UINT WM_APPLY_STEP = 1124;  // WM_USER + 100: wParam the action, lParam the value

  CButtonPropertiesPage();

  // Before the sheet runs. `customImage` (`size` bytes) is written on OK; `defaultImage` is
  // what reset brings back.
  void SetImage(const BITMAPINFO* header, uint8_t* customImage, const uint8_t* defaultImage,
                int size);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnUndo();
  void OnRedo();
  void OnClear();
  // The built-in text and image again (after a question).
  void OnResetButton();
  void OnCopy();
  void OnPaste();
  // A bitmap into the image (or the whole canvas, when it is larger than the image and kept).
  void ImportBitmap(HBITMAP bitmap);
  // A bitmap file read and imported; false (after telling the user) when it is none.
  bool LoadBitmapFile(const char* path);
  void OnHScroll(UINT code, int pos, CWnd* bar);
  void OnVScroll(UINT code, int pos, CWnd* bar);
  // The cells with their lines, in page coordinates.
  void DrawGrid(HDC dc);
  // A cell of colour grid `grid` was chosen.
  void OnColorChosen(int grid, int cell);
  void OnSysColorChange();

  // The mouse over the grid, in page coordinates.
  void OnGridButtonDown(POINT point);
  void OnGridMouseMove(UINT flags, POINT point);
  void OnGridButtonUp();
  // The cell under `point` becomes the current colour; `strokeStart` begins a stroke.
  void PaintCell(POINT point, bool strokeStart);

  CString m_text, m_defaultText;
  int32_t m_textOption = 1;

  CButtonColorGrid m_grids[2];
  CButtonImageCanvas m_canvasWnd;
  CGlyphPalette m_palette = {};
  ButtonGlyphHeader m_header = {};
  uint8_t* m_customImage = nullptr;
  const uint8_t* m_defaultImage = nullptr;
  std::vector<uint8_t> m_image, m_canvas;
  int m_size = 0;
  int16_t m_viewX = BUTTON_VIEW_START, m_viewY = BUTTON_VIEW_START;
  COLORREF m_color = 0;
  uint8_t m_colorIndex = 0;
  int32_t m_modified = 0, m_canvasStale = 0, m_dragging = 0, m_reset = 0;
  RECT m_gridRect = {0, 0, 0, 0}, m_previewRect = {0, 0, 0, 0}, m_clientRect = {0, 0, 0, 0};
  CButtonPageList m_history;

 private:
  int CellSize() const { return (m_gridRect.right - m_gridRect.left) / BUTTON_IMAGE_SIDE; }
  int FaceIndex() const;
  void ClearBuffer(uint8_t* buffer, int pixels) const;
  void UpdateScrollBars();
  void Shift(bool horizontal, UINT code, int pos);
  void ApplyStep(int32_t action, int value);
  void SetTextOption(bool on);
  void InvalidateGrid(const RECT& area);
  void InvalidateCell(int cell);
  void InvalidateImage();
  // Message `id` with its caption; the button chosen.
  int Tell(UINT id, UINT buttons);
  void DrawPreview(HDC dc);
  void OnPaint();
  void OnContextMenu(HWND window, POINT screen);

  int16_t m_trackStart = -1;  // the offset where a thumb drag began
  bool m_ready = false;       // the text edit's changes are the user's
};
