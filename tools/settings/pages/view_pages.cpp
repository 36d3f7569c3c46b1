/*
 * Describes three tool pages as tables of settings and callbacks, which ToolPageRun works through;
 * the dialog procedures only pass their messages on with the matching table. Read callbacks carry
 * the tool state into the controls. The command callbacks for the settings go the other way: they
 * store the new value, set `changed` and then refresh the current tool.
 */
#include "tools/settings/pages/view_pages.h"

#include "document/docclass/shell_hooks.h"
#include "foundation/res_string.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/tool_state.h"

HWND g_page12064 = 0, g_page12086 = 0, g_page12074 = 0;

namespace {

constexpr int SAMPLE_CHOICES = 4, COLOR_MODE_6 = 6;

void ReadRightButton(HWND page, const ToolState* state) {
  // The box shows the inverse of the stored flag.
  CheckDlgButton(page, PAGE_RIGHT_BUTTON, state->rightButtonMenu ? BST_UNCHECKED : BST_CHECKED);
}

// False means the command belongs to another control. The eyedropper hands on whatever is not its
// combo, and the zoom page uses this function directly.
bool RightButtonCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  if (LOWORD(wParam) != PAGE_RIGHT_BUTTON) return false;
  // Inverted as in ReadRightButton: a checked box stores false. The two must change together.
  state->rightButtonMenu = IsDlgButtonChecked(page, PAGE_RIGHT_BUTTON) != BST_CHECKED;
  *changed = true;
  ShellHooksOf().refreshCurrentTool();
  return true;
}

// The sample choice is disabled where the merge combo would be.
void SampleRule(HWND page) {
  // Runs at every read of the page, so the combo follows the image: a one-bit image or a document
  // in mode 6 greys it.
  EnableWindow(GetDlgItem(page, PAGE_SAMPLE),
               !(ToolImageIsOneBit() || ToolDocumentInMode(COLOR_MODE_6)));
}

void EyedropperInit(HWND page, ToolState*) {
  // The position in the combo is what `sampleSize` stores, so the strings must stay in the order
  // of its values; position 2 shows string 4304.
  for (int i = 0; i < SAMPLE_CHOICES; ++i)
    SendDlgItemMessageA(page, PAGE_SAMPLE, CB_ADDSTRING, 0,
                        LPARAM(ResLoadString(STR_SAMPLE_FIRST + UINT(i))));
}

void EyedropperRead(HWND page, const ToolState* state) {
  SendDlgItemMessageA(page, PAGE_SAMPLE, CB_SETCURSEL, WPARAM(state->sampleSize), 0);
  ReadRightButton(page, state);
  SampleRule(page);
}

bool EyedropperCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  if (LOWORD(wParam) != PAGE_SAMPLE) return RightButtonCommand(page, wParam, state, changed);
  const int at = ToolPageComboChoice(page, wParam);
  // A notification without a choice still counts as handled, but leaves the state and `changed`
  // alone.
  if (at < 0) return true;
  state->sampleSize = int16_t(at);
  *changed = true;
  ShellHooksOf().refreshCurrentTool();
  return true;
}

const ToolPageSpec kEyedropper = {PAGE_EYEDROPPER, PAGE_EYEDROPPER, PAGE_EYEDROPPER,
                                  &g_page12064, PageStore::kEveryChange, 0, 5, EyedropperInit,
                                  EyedropperCommand, EyedropperRead, nullptr};
const ToolPageSpec kZoom = {PAGE_ZOOM, PAGE_ZOOM, PAGE_ZOOM, &g_page12086,
                            PageStore::kEveryChange, 0, 5, nullptr, RightButtonCommand,
                            ReadRightButton, nullptr};

// The command is posted, so it runs from the message loop after this handler has returned. Without
// a main window nothing is posted, yet the button counts as handled.
bool ReplaceCommand(HWND, WPARAM wParam, ToolState*, bool*) {
  if (LOWORD(wParam) != PAGE_REPLACE_COMMAND) return false;
  if (CWnd* main = AfxGetMainWnd())
    PostMessageA(main->m_hWnd, WM_COMMAND, MAKEWPARAM(CMD_REPLACE_TOOL, 1), 0);
  return true;
}

const ToolPageSpec kReplace = {PAGE_REPLACE, PAGE_REPLACE, PAGE_REPLACE, &g_page12074,
                               PageStore::kEveryChange, COLOR_MODE_6, 5, nullptr,
                               ReplaceCommand, nullptr, nullptr};

}  // namespace

INT_PTR ToolPage12064Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kEyedropper);
}

INT_PTR ToolPage12086Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kZoom);
}

INT_PTR ToolPage12074Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kReplace);
}
