// The pattern editor (22533): a new square two-colour pattern of 16, 32 or 64 pixels painted
// cell by cell, black with the left button and white with the right, with a pen of 1, 2, 4 or
// 8 cells. OK adds it to the pattern library. GUI thread only.
#pragma once
#include "foundation/memory/mem_block.h"
#include "framework/wnd/dialog.h"
#include "tools/settings/pattern_grid.h"

inline constexpr UINT DLG_PATTERN_EDITOR = 22533;

enum : int {
  PE_GRID = 22544,   // where the grid is drawn; hidden
  PE_SIZE_16 = 22545,
  PE_SIZE_32 = 22546,
  PE_SIZE_64 = 22547,
  PE_PEN_1 = 22548,  // pens of 1, 2, 4 and 8 cells
  PE_PEN_2 = 22549,
  PE_PEN_4 = 22550,
  PE_PEN_8 = 22551,
  PE_HELP = 9,
};

class CPatternEditor : public CDialog {
 public:
  // Starts from the pattern when it is square of 16, 32 or 64 pixels (not kept), else white.
  CPatternEditor(CWnd* parent, const MemBlock* pattern);

  BOOL OnInitDialog() override;
  void OnOK() override;

  const PatternGrid& Grid() const { return m_grid; }
  RECT GridRect() const;
  // The library index of the pattern OK added; -1 before or when it could not be added.
  int Added() const { return m_added; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc);
  void PaintAt(LPARAM point, bool black);
  RECT CellsRect(int32_t column, int32_t row, int32_t count) const;

  PatternGrid m_grid{};
  int m_added = -1;
};

// Runs the editor over `parent`, from `pattern` (may be null); the new pattern's index in the
// library, or -1 when cancelled or not added.
int PatternEditorRun(HWND parent, const MemBlock* pattern);
