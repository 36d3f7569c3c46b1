/*
 * Sets up and takes down what the colour control tests share: control classes, the resource
 * module, a logging host window and, for pickers, a colour context. Set-up goes from the host to
 * the context, and take-down destroys the windows before it frees the context they are attached
 * to. The helpers then make pickers on the host and read back their posted notifications, pixels
 * and palette names.
 */
#include "tests/color/ui/picker_fixture.h"

#include <cstring>

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/picker_setup.h"
#include "framework/core/module_state.h"
#include "platform/controls/controls.h"
#include "platform/resource/resource.h"
#include "platform/user/metrics.h"
#include "platform/user/snapshot.h"
#include "tests/color/install_fixture.h"

void ColorUiTest::SetUp() {
  ASSERT_TRUE(ControlsRegisterClasses());
  resources_ = ResModuleOpen(LIMNER_RES_PATH);
  ASSERT_NE(resources_, 0u);
  previousResources_ = AfxGetResourceHandle();
  AfxSetResourceHandle(resources_);
  // Logging starts before the host exists, so its creation messages are logged too.
  logScope_ = std::make_unique<LogScope>(&log_);
  RegisterLoggingClass("PickerHost", 0, 0, 0, HBRUSH(COLOR_BTNFACE + 1));
  host_ = scope_.Add(CreateWindowExA(0, "PickerHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 440, 320,
                                     0, 0, 0, nullptr));
  ASSERT_NE(host_, 0u);
  PumpIdle();
}

void ColorUiTest::TearDown() {
  // Destroying the host sends it messages, and a test's handler may use members of a derived class
  // that is already being taken down.
  log_.handler = nullptr;
  DestroyWindow(host_);
  PumpIdle();
  logScope_.reset();
  AfxSetResourceHandle(previousResources_);
}

std::string ColorUiTest::Settings() const { return InstallFixtureFolder() + "colors.ini"; }

void PickerTest::SetUp() {
  ColorUiTest::SetUp();
  context_ = ColorUiContextCreate(0, Settings().c_str(), 5, nullptr);
  ASSERT_NE(context_, nullptr);
}

void PickerTest::TearDown() {
  ColorUiTest::TearDown();
  ColorUiContextFree(context_);
}

// The picker is attached before its model is set. Both calls name it by host and ID, so a second
// picker alive under the same ID would be ambiguous.
HWND PickerTest::Make(int mode, int model, int width, int height, const PickerSetup* setup) {
  const HWND picker = scope_.Add(CreateWindowExA(0, "LimnerColorPicker", "", WS_CHILD | WS_VISIBLE,
                                                 10, 10, width, height, host_,
                                                 HMENU(UINT_PTR(ID)), resources_, nullptr));
  EXPECT_NE(picker, 0u);
  EXPECT_TRUE(PickerAttach(context_, host_, 0, ID, resources_, context_->display));
  ColorPickerSetModel(host_, ID, mode, setup, model);
  return picker;
}

std::vector<LPARAM> PickerTest::TakeChanges() {
  std::vector<LPARAM> keys;
  MSG msg;
  // Notifications from pickers with another ID are taken off the queue as well, but not returned.
  while (PeekMessageA(&msg, host_, PICKER_NOTIFY_CHANGE, PICKER_NOTIFY_CHANGE, PM_REMOVE))
    if (msg.wParam == WPARAM(ID)) keys.push_back(msg.lParam);
  return keys;
}

Surface PickerTest::Pixels(HWND window) {
  Surface s;
  EXPECT_TRUE(WindowSnapshot(window, false, &s));
  return s;
}

POINT PickerTest::OnScreen(HWND picker, POINT client) {
  ClientToScreen(picker, &client);
  return client;
}

bool SamePixels(const Surface& a, const Surface& b) {
  if (a.width != b.width || a.height != b.height) return false;
  // Rows are compared one by one, four bytes a pixel, because the strides may differ and the
  // padding does not count.
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(a.pixels + y * a.stride, b.pixels + y * b.stride, a.width * 4) != 0)
      return false;
  return true;
}

std::vector<std::string> PickerTest::CustomNames() const {
  std::vector<std::string> names;
  const int n = PalKindCount(context_, PAL_KIND_CUSTOM);
  PalEntry* entries = PalKindLock(context_, PAL_KIND_CUSTOM);
  // A null lock gives an empty list. The names are copied out before the unlock.
  for (int i = 0; entries && i < n; ++i) names.emplace_back(entries[i].name);
  PalKindUnlock(context_, PAL_KIND_CUSTOM);
  return names;
}
