// The keyboard follows the user: a press in the drawing view takes the focus back from a field
// of the frame's bars, so that the view's shortcuts work again; while the field holds the focus
// the keys it is typed are its own.
#include "document/tool_ids.h"
#include "platform/user/input.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tools/tool_state.h"
#include "ui/shell/zoom_box.h"

namespace {

TEST_F(DocWindowTest, APressInTheViewTakesTheKeyboardBackFromABarField) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  CWnd* zoomBox = g_app->m_pMainWnd->GetDescendantWindow(ID_ZOOM_BOX, TRUE);
  ASSERT_NE(zoomBox, nullptr);
  zoomBox->SetFocus();
  const HWND field = ::GetFocus();
  ASSERT_TRUE(field == zoomBox->m_hWnd || ::IsChild(zoomBox->m_hWnd, field));
  const int tool = g_currentToolId;
  ASSERT_NE(tool, TOOL_ZOOM);

  // Typed into the field, Z is the field's.
  PressKey('Z');
  EXPECT_EQ(g_currentToolId, tool);
  EXPECT_EQ(::GetFocus(), field);

  RECT r;
  view->GetWindowRect(&r);
  HeadlessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Pump();
  EXPECT_EQ(::GetFocus(), view->m_hWnd);
  HeadlessKey('Z', true);
  Pump();
  EXPECT_EQ(g_currentToolId, TOOL_ZOOM);
  HeadlessKey('Z', false);
  Pump();
  EXPECT_EQ(g_currentToolId, tool);  // the momentary tool ends with its key
}

}  // namespace
