// The interface colour context: the classes registered with the first context and gone with the
// last, the counted libraries back where they were, a failed value-field start undone, the
// mixing images' sizes, and the redraw of a dialog item that is not there.
#include <gtest/gtest.h>

#include "color/cms_context.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/picker_wnd.h"
#include "foundation/ui/ui_startup.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "tests/color/ui/picker_fixture.h"
#include "ui/controls/value_field_api.h"

namespace {

const char* const CLASSES[] = {PAL_GRID_CLASS, COLOR_PICKER_CLASS, MIX_AREA_CLASS, PAL_BAR_CLASS,
                               PAL_POPUP_CLASS};

using ColorUiContext = ColorUiTest;

int Registered(HMODULE module) {
  int n = 0;
  WNDCLASSA wc;
  for (const char* name : CLASSES) n += GetClassInfoA(module, name, &wc) ? 1 : 0;
  return n;
}

bool ValueFieldRegistered(HMODULE module) {
  WNDCLASSA wc;
  return GetClassInfoA(module, VALUE_FIELD_CLASS, &wc) != 0;
}

TEST_F(ColorUiContext, TheLastContextUnregistersTheClasses) {
  const int uiCount = UiStartCount();
  ASSERT_EQ(Registered(resources_), 0);
  ASSERT_FALSE(ValueFieldRegistered(resources_));
  ColorContext* first = ColorUiContextCreate(0, Settings().c_str(), 5, nullptr);
  ColorContext* second = ColorUiContextCreate(0, Settings().c_str(), 5, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(g_colorCtrlRefs, 2);
  EXPECT_NE(g_paletteDragCursor, 0u);
  EXPECT_NE(g_buttonClassProc, nullptr);
  EXPECT_GT(g_palBarHeight, 0);
  EXPECT_NE(first->display, nullptr);
  EXPECT_EQ(first->colorView, 0);
  const HCURSOR dragCursor = g_paletteDragCursor;
  EXPECT_TRUE(CursorGetInfo(dragCursor, nullptr, nullptr));

  ColorUiContextFree(first);
  EXPECT_EQ(Registered(resources_), 5);
  EXPECT_TRUE(CursorGetInfo(dragCursor, nullptr, nullptr)) << "still loaded";
  ColorUiContextFree(second);
  EXPECT_EQ(Registered(resources_), 0);
  EXPECT_EQ(g_paletteDragCursor, 0u);
  EXPECT_FALSE(CursorGetInfo(dragCursor, nullptr, nullptr)) << "destroyed";
  EXPECT_EQ(g_colorCtrlRefs, 0);
  EXPECT_EQ(UiStartCount(), uiCount);
  EXPECT_FALSE(ValueFieldRegistered(resources_));
  ColorUiContextFree(nullptr);

  // A value field user of its own keeps the class through a context's life.
  ASSERT_TRUE(VfRegisterClass());
  ColorUiContextFree(ColorUiContextCreate(0, Settings().c_str(), 5, nullptr));
  EXPECT_TRUE(ValueFieldRegistered(resources_));
  VfUnregisterClass();
  EXPECT_FALSE(ValueFieldRegistered(resources_));
}

// A value field class of another procedure takes the name: the start fails and is undone.
TEST_F(ColorUiContext, AFailedValueFieldStartGivesNull) {
  const int uiCount = UiStartCount();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = resources_;
  wc.lpszClassName = VALUE_FIELD_CLASS;
  ASSERT_NE(RegisterClassA(&wc), 0);
  EXPECT_EQ(ColorUiContextCreate(0, Settings().c_str(), 5, nullptr), nullptr);
  EXPECT_EQ(UiStartCount(), uiCount);
  EXPECT_EQ(g_colorCtrlRefs, 0);
  UnregisterClassA(VALUE_FIELD_CLASS, resources_);
  // The classes registered before stay; the next context finds them.
  ColorContext* context = ColorUiContextCreate(0, Settings().c_str(), 5, nullptr);
  ASSERT_NE(context, nullptr);
  ColorUiContextFree(context);
  EXPECT_EQ(Registered(resources_), 0);
}

TEST_F(ColorUiContext, MixingImagesInDialogUnits) {
  SIZE a, b;
  ColorUiMixSizes(MAKELONG(8, 16), &a, &b);
  EXPECT_EQ(a.cx, 148);
  EXPECT_EQ(a.cy, 144);
  EXPECT_EQ(b.cx, 180);
  EXPECT_EQ(b.cy, 122);
  // A context takes the layer's own base units.
  ColorContext* context = ColorUiContextCreate(0, Settings().c_str(), 5, nullptr);
  ASSERT_NE(context, nullptr);
  const LONG units = GetDialogBaseUnits();
  const int bx = LOWORD(units), by = HIWORD(units);
  ASSERT_NE(context->ui->mixA, nullptr);
  ASSERT_NE(context->ui->mixB, nullptr);
  EXPECT_EQ(context->ui->mixA->width, 74 * bx / 4);
  EXPECT_EQ(context->ui->mixA->height, 72 * by / 8);
  EXPECT_EQ(context->ui->mixB->width, 90 * bx / 4);
  EXPECT_EQ(context->ui->mixB->height, 61 * by / 8);
  ColorUiContextFree(context);
}

// The redraw of a dialog item invalidates that child; an id that is no child of the dialog
// (here a grandchild's) changes nothing, and both answer 1.
TEST_F(ColorUiContext, RedrawingADialogItem) {
  const auto child = [](HWND parent, int id) {
    return CreateWindowExA(0, "PickerHost", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 30, parent,
                           HMENU(UINT_PTR(id)), 0, nullptr);
  };
  const HWND item = scope_.Add(child(host_, 50));
  const HWND grandchild = scope_.Add(child(item, 999));
  ASSERT_NE(grandchild, 0u);
  PumpIdle();
  ASSERT_FALSE(GetUpdateRect(item, nullptr, FALSE));
  ASSERT_FALSE(GetUpdateRect(grandchild, nullptr, FALSE));
  EXPECT_EQ(ColorCtrlRedraw(host_, 999), 1);
  EXPECT_FALSE(GetUpdateRect(grandchild, nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(item, nullptr, FALSE));
  EXPECT_EQ(ColorCtrlRedraw(host_, 12345), 1) << "no such item";
  EXPECT_EQ(ColorCtrlRedraw(host_, 50), 1);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(item, &update, FALSE));
  EXPECT_EQ(update.right - update.left, 40);
  EXPECT_EQ(update.bottom - update.top, 30);
}

TEST_F(ColorUiContext, TheOwnerHearsThatTheColourDialogClosed) {
  ColorContext* context = ColorUiContextCreate(host_, Settings().c_str(), 5, nullptr);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(PalCustomFileName(context), context->customList.path);
  log_.Clear();
  ColorUiNotifyOwner(context);
  ASSERT_EQ(log_.Count(host_, COLOR_DIALOG_CLOSED), 1);
  for (const LoggedMsg& m : log_.entries) {
    if (m.message == COLOR_DIALOG_CLOSED) {
      EXPECT_EQ(m.wParam, COLOR_CONTEXT_WPARAM);
    }
  }
  ColorUiContextFree(context);
}

}  // namespace
