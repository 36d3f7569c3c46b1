// The effect dialogs' grid columns: made from their run-time classes; a colour row drawn into
// a memory context (an empty row a white cell with a black cross inside the raised edge, a
// colour through the display's conversion), the column's width; value rows with their ranges,
// and the edges of inserting, deleting and initialising rows.
#include <gtest/gtest.h>

#include <vector>

#include "color/cms_context.h"
#include "color/cms_convert.h"
#include "effects/grid_columns.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0);

// A 32-bit memory context of 16 x 15 pixels, grey, holding the cell of row 0 drawn.
class Cell {
 public:
  Cell() {
    dc_ = CreateCompatibleDC(0);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = -15;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, 0, 0);
    old_ = SelectObject(dc_, bitmap_);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x) SetPixel(dc_, x, y, RGB(128, 128, 128));
  }
  ~Cell() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  COLORREF Draw(CColorGridColumn& column, int x, int y) {
    column.DrawCell(dc_, 0, 0, 0);
    return GetPixel(dc_, x, y);
  }
  COLORREF At(int x, int y) { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST(GridColumns, AreMadeByTheirRunTimeClasses) {
  for (const CRuntimeClass* cls : {RUNTIME_CLASS(CColorGridColumn), RUNTIME_CLASS(CValueGridColumn)}) {
    CFwObject* made = cls->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CGridColumn)));
    delete made;
  }
  EXPECT_EQ(CColorGridColumn().width, 16);
}

TEST(GridColumns, AColourRowIsAnEmptyCellUntilItHasAColour) {
  CColorGridColumn column;
  ASSERT_EQ(column.AddRows(2), 1);
  ASSERT_EQ(column.RowCount(), 2);
  Cell cell;
  // Margins 2: the edge at 2..12 across and 2..11 down, the cell inside it.
  EXPECT_EQ(cell.Draw(column, 7, 10), WHITE);
  EXPECT_EQ(cell.At(3, 3), BLACK);    // a diagonal's end
  EXPECT_EQ(cell.At(3, 11), BLACK);   // the other's
  EXPECT_EQ(cell.At(1, 7), RGB(128, 128, 128));  // the margin stays
  EXPECT_NE(cell.At(2, 7), WHITE);    // the edge
  EXPECT_NE(cell.At(2, 7), RGB(128, 128, 128));

  // An RGB colour fills the cell without a cross; a CMYK one shows as the display shows it.
  ColorCellItem item = {ClrPlain(CLR_RGB, 40, 90, 200, 0), 1};  // blue, green, red
  ASSERT_EQ(column.SetItem(0, &item), 1);
  EXPECT_EQ(cell.Draw(column, 7, 10), RGB(200, 90, 40));
  EXPECT_EQ(cell.At(3, 3), RGB(200, 90, 40));
  item = {ClrPlain(CLR_CMYK, 0, 255, 0, 0), 1};
  ASSERT_EQ(column.SetItem(0, &item), 1);
  ColorRec shown = {};
  ASSERT_EQ(CmsConvertColor(CmsCurrentContext(), &shown, CLR_RGB, &item.cellColour), 1);
  const COLORREF drawn = cell.Draw(column, 7, 10);
  EXPECT_EQ(drawn, RGB(shown.comp[2], shown.comp[1], shown.comp[0]));
  EXPECT_NE(drawn, RGB(0, 255, 0));  // not its components

  EXPECT_EQ(column.SetItem(2, &item), 0);
  EXPECT_EQ(column.SetItem(0, nullptr), 0);
  EXPECT_EQ(column.InsertRow(2), 0);
  EXPECT_EQ(column.InsertRow(0), 1);
  EXPECT_EQ(column.GetItem(1)->hasColour, 1);
  EXPECT_EQ(column.GetItem(0)->hasColour, 0);
  EXPECT_EQ(column.GetItem(7)->hasColour, 0) << "the copy of the last row asked";
  EXPECT_EQ(column.DeleteRow(3), 0);
  EXPECT_EQ(column.DeleteRow(0), 1);
  EXPECT_EQ(column.RowCount(), 2);
}

TEST(GridColumns, ValueRowsKeepTheirRanges) {
  CValueGridColumn column;
  ASSERT_EQ(column.AddRows(2), 1);
  const ValueGridItem* row = column.GetRow(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ((std::vector<int>{row->range.minValue, row->range.maxValue, row->range.editable}),
            (std::vector<int>{1, 100, 1}));
  EXPECT_EQ(column.GetRow(2), nullptr);
  // Appending is AddRows' work.
  EXPECT_EQ(column.InsertRow(2), 0);
  EXPECT_EQ(column.RowCount(), 2);
  const ValueGridItem set = {{42.5, 3, 0}, {-5, 5, 0}};
  EXPECT_EQ(column.SetRow(2, &set), 0);
  EXPECT_EQ(column.SetRow(0, &set), 1);
  EXPECT_EQ(column.InsertRow(0), 1);
  EXPECT_EQ(column.GetRow(1)->range.minValue, -5);
  EXPECT_EQ(column.GetRow(1)->value.value, 42.5);
  EXPECT_EQ(column.GetRow(0)->range.maxValue, 100);
  EXPECT_EQ(column.DeleteRow(0), 1);
  EXPECT_EQ(column.GetRow(0)->range.editable, 0);

  const ValueGridItem rows[2] = {{{1, -1, 0}, {0, 10, 1}}, {{7, 2, 0}, {5, 9, 0}}};
  GridColumnDesc desc = {};
  desc.rowCount = 2;
  desc.items = rows;
  column.Init(nullptr, &desc, 0);
  EXPECT_EQ(column.RowCount(), 2);
  EXPECT_EQ(column.GetRow(1)->range.maxValue, 9);
  EXPECT_EQ(column.GetRow(1)->value.unit, 2);
  desc.rowCount = 0;
  column.Init(nullptr, &desc, 0);
  EXPECT_TRUE(column.values.empty());
  EXPECT_TRUE(column.ranges.empty());
}

}  // namespace
