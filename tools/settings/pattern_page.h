// The pattern fill page (23001) over the current fill's pattern, of two kinds: the full-colour
// pattern with the pattern file list to choose from, import into and delete from, and the
// two-colour pattern with the pattern library, its two colours, import from a picture, the
// pattern editor and delete. Both share the tile size (three sizes at a click, in length units
// or in percent of the area), the origin offsets, the row or column shift and a preview. OK
// makes it the current fill, which keeps it in the settings file. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/wnd/dialog.h"
#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "tools/settings/fill_records.h"

struct DRAWITEMSTRUCT;
struct ImageRef;

inline constexpr UINT DLG_PATTERN_PAGE = 23001;

enum : int {
  PP_TWO_COLOUR = 200,  // the vector kind, which the current fill does not have, is disabled
  PP_VECTOR = 201,
  PP_FULL_COLOUR = 202,
  PP_PREVIEW = 203,
  PP_IMPORT = 204,
  PP_DELETE = 205,
  PP_COLOURS_FIRST = 206,  // the two-colour kind's labels and colours, 206 to 210
  PP_BACK = 208,
  PP_FORE = 210,
  PP_COLOURS_LAST = 210,
  PP_EDIT = 211,
  PP_SMALL = 212,
  PP_MEDIUM = 213,
  PP_LARGE = 214,
  PP_WIDTH = 215,
  PP_WIDTH_UNITS = 216,
  PP_WIDTH_PERCENT = 217,
  PP_WIDTH_PERCENT_LABEL = 218,
  PP_HEIGHT = 219,
  PP_HEIGHT_UNITS = 220,
  PP_HEIGHT_PERCENT = 221,
  PP_HEIGHT_PERCENT_LABEL = 222,
  PP_LIST = 223,
  PP_MORE = 224,
  PP_LESS = 225,
  PP_EXTENDED_FIRST = 230,
  PP_OFFSET_X = 232,
  PP_OFFSET_Y = 235,
  PP_ROWS = 238,
  PP_COLUMNS = 239,
  PP_SHIFT = 240,
  PP_RELATIVE = 242,
  PP_WITH_OBJECT = 243,
  PP_EXTENDED_LAST = 243,
  PP_HELP = 9,
};

// The delete question of the full-colour kind and its caption.
inline constexpr UINT STR_PP_DELETE_TEXT = 22806, STR_PP_DELETE_CAPTION = 22807;
// The two-colour kind's messages: no pattern chosen, the delete question, their caption, and
// the library not written.
inline constexpr UINT STR_PP_CHOOSE = 22794, STR_PP_TWO_DELETE = 22798,
                      STR_PP_TWO_CAPTION = 22799, STR_PP_NOT_WRITTEN = 22814;

// The three tile sizes of the size buttons: absolute (1/254000 inch) and relative (percent).
inline constexpr int32_t PP_SIZES[3] = {63500, 127000, 254000};
inline constexpr int32_t PP_PERCENTS[3] = {25, 50, 100};

class CPatternPage : public CDialog {
 public:
  explicit CPatternPage(CWnd* parent);
  ~CPatternPage() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  const BitmapFillParams& Working() const { return m_work; }
  int ListIndex() const { return m_index; }
  int Kind() const { return m_kind; }
  int TwoColourIndex() const { return m_twoIndex; }
  ImageRef* CurrentImage() const { return m_image; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FillList();
  void ShowSize();
  void SetSize(int32_t width, int32_t height);
  void ReadSize(bool relative);
  void ReplaceImage(ImageRef* image, bool borrowed);
  void Layout();
  void OnImport();
  void OnDelete();
  void OnListSelection();
  void ShowKind();
  void SelectTwoColour(int index);
  void OnImportTwoColour();
  void OnDeleteTwoColour();
  void OnEdit();
  void OnColour(int id, WPARAM wParam, LPARAM lParam);
  void DrawPreview(const DRAWITEMSTRUCT* item);
  void TwoColourMessage(UINT text, UINT flags);

  BitmapFillParams m_work{};  // the tile values only
  ImageRef* m_image = nullptr;
  bool m_borrowed = false;  // the current fill's own image
  int m_index = -1;         // in the pattern file list
  char m_file[260] = "";
  bool m_setting = false;   // the fields are being set, not edited
  int m_fullHeight = 0, m_okOffset = 0;
  int m_kind = PP_FULL_COLOUR;       // the kind being edited
  int m_twoIndex = -1;               // in the pattern library
  MemBlock* m_twoPattern = nullptr;  // its record, owned
  ColorRec m_fore{}, m_back{};
};

// Runs the page over `owner` on the current fill; 1 when OK made the page's pattern the
// current fill (one notice of the change), 0 when cancelled.
int PatternPageRun(HWND owner);
