// The shortcut key field: the keys it takes and shows by name, the ones it refuses with a beep,
// the binding of the page's range the keys clash with, and the page's labels giving way to
// hints while it has the focus.
#include "ui/menus/hotkey_edit.h"

#include <string>
#include <vector>

#include "platform/backend/keys.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"
#include "tests/ui/menus/menus_fixture.h"
#include "ui/menus/key_names.h"

namespace {

// 21805 is the button text shown while the field has the focus; 21814 stands in for a binding's
// name when the typed keys only begin a longer sequence.
constexpr char SCRIPT[] = R"lrc(
strings {
  21805 "Assign"
  21814 "(longer)"
}
)lrc";

// Global because the beep hook is a lambda without captures and has no other place to count. It
// keeps adding up, so each case that checks it must set it to 0 first.
int g_beeps = 0;

class HotKeyEdit : public MenusTest {
 protected:
  HotKeyEdit() : MenusTest(SCRIPT) {}
  void SetUp() override {
    MenusTest::SetUp();
    g_beeps = 0;
    MessageBeepSetHook([](UINT) { ++g_beeps; });
    page_ = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, 0, 0, 0, nullptr);
    info_ = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 40, 200, 16, page_,
                            HMENU(HOTKEY_CONFLICT_TEXT), 0, nullptr);
    assign_ = CreateWindowExA(0, "Button", "&Assign", WS_CHILD | WS_VISIBLE, 0, 60, 60, 20, page_,
                              HMENU(HOTKEY_ASSIGN), 0, nullptr);
    ASSERT_TRUE(field_.Create(WS_CHILD | WS_VISIBLE, {0, 0, 200, 20}, CWnd::FromHandle(page_), 1016));
    // One sequence of three keys and one single key, enough for a clash in either direction: typed
    // keys that begin a binding, and a binding that begins the typed keys.
    Fill(&db_, {Bind(1, 0, 0, {'K', 'B', 'C'}, 110, "Edit", "Three"),
                Bind(1, 0, 0, {'J'}, 111, "Edit", "Jay")});
    field_.AttachDatabase(&db_);
    field_.SetRange(SHORTCUT_RANGE_MAIN);
  }
  // The windows go first and the base fixture last, the reverse of SetUp. The hook is removed so
  // that later tests do not count beeps here.
  void TearDown() override {
    field_.DestroyWindow();
    DestroyWindow(page_);
    MessageBeepSetHook(nullptr);
    MenusTest::TearDown();
  }
  // Keys go straight to the handler with no key-up between them. Modifiers are therefore entries
  // in the list, such as VK_CONTROL before 'K', and hold for all the keys after them.
  void Press(std::vector<UINT> keys) {
    field_.Clear();
    for (UINT vk : keys) field_.OnKeyDown(vk);
  }
  std::string Text(HWND window) {
    char text[100] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
  }
  std::vector<uint16_t> Keys() {
    int32_t ctrl, shift, alt;
    uint16_t keys[4];
    field_.GetKeys(&ctrl, &shift, &alt, keys);
    std::vector<uint16_t> out;
    // Unused slots of the four are 0 and are left out, so an empty result means that no key was
    // stored, even if a modifier is showing.
    for (uint16_t k : keys)
      if (k) out.push_back(k);
    return out;
  }

  CommandDatabase db_;
  CHotKeyEdit field_;
  HWND page_ = 0, info_ = 0, assign_ = 0;
};

TEST_F(HotKeyEdit, TakesShortcutsShowsThemByNameAndBeepsAtTheOthers) {
  // A refused key costs one beep and leaves what was there: after Ctrl+A, B, C, D the fifth key E
  // changes nothing. Shift with keypad 5 still shows "Shift+" but stores no key.
  const struct {
    std::vector<UINT> keys;
    const char* text;
    std::vector<uint16_t> stored;
    int beeps;
    const char* what;
  } cases[] = {
      {{VK_CONTROL, 'K', 'B'}, "Ctrl+K, B", {'K', 'B'}, 0, "a sequence"},
      {{'K'}, "", {}, 1, "a plain letter needs Ctrl or Alt"},
      {{VK_F5}, "F5", {VK_F5}, 0, "a function key does not"},
      {{VK_SHIFT, VK_NUMPAD0 + 5}, "Shift+", {}, 1, "Shift with the keypad"},
      {{VK_CONTROL, 'A', 'B', 'C', 'D', 'E'}, "Ctrl+A, B, C, D", {'A', 'B', 'C', 'D'}, 1,
       "a fifth key"},
      {{VK_F5, VK_BACK}, "", {}, 0, "Backspace alone clears"},
      {{VK_CONTROL, VK_BACK}, "Ctrl+", {VK_BACK}, 0, "Ctrl+Backspace is a key (no name here)"},
      {{VK_CONTROL, VK_SHIFT, VK_OEM_1}, "Ctrl+Shift+:", {KEY_CHAR + ':'}, 0,
       "a punctuation key by the character it types"},
      {{VK_CONTROL, VK_MULTIPLY}, "Ctrl+", {VK_MULTIPLY}, 0, "keypad operators keep their code"},
      {{VK_CONTROL, VK_CAPITAL, 'Q'}, "Ctrl+Q", {'Q'}, 0, "Caps Lock is passed over"},
  };
  for (const auto& c : cases) {
    g_beeps = 0;
    Press(c.keys);
    EXPECT_EQ(Text(field_.m_hWnd), c.text) << c.what;
    EXPECT_EQ(Keys(), c.stored) << c.what;
    EXPECT_EQ(g_beeps, c.beeps) << c.what;
  }
}

TEST_F(HotKeyEdit, ShowsTheBindingTheKeysClashWith) {
  // Exactly equal keys can still be assigned. A sequence that begins another, in either direction,
  // disables the button: Ctrl+K, B is the start of Ctrl+K, B, C, and Ctrl+J would be complete
  // before X is pressed. Modifiers are part of the comparison, so Ctrl+Shift+J clashes with
  // nothing.
  const struct {
    std::vector<UINT> keys;
    const char* info;
    bool assignable;
  } cases[] = {
      {{VK_CONTROL, 'J'}, "Jay", true},                 // the same keys
      {{VK_CONTROL, 'K', 'B'}, "(longer)", false},      // the beginning of a longer one
      {{VK_CONTROL, 'J', 'X'}, "Jay", false},           // a shorter one begins them
      {{VK_CONTROL, VK_SHIFT, 'J'}, "", true},          // other modifiers
  };
  for (const auto& c : cases) {
    Press(c.keys);
    EXPECT_EQ(Text(info_), c.info) << Text(field_.m_hWnd);
    EXPECT_EQ(IsWindowEnabled(assign_) != 0, c.assignable) << Text(field_.m_hWnd);
  }
  // An empty field has nothing to assign, so the button is disabled although there is no clash.
  field_.Clear();
  EXPECT_EQ(Text(info_), "");
  EXPECT_FALSE(IsWindowEnabled(assign_));
}

TEST_F(HotKeyEdit, ThePagesLabelsShowHintsWhileItHasTheFocus) {
  field_.SetFocus();
  EXPECT_EQ(Text(assign_), "Assign");
  // Moving the focus away must bring back the label's own text, with its '&', in place of the
  // hint.
  SetFocus(page_);
  EXPECT_EQ(Text(assign_), "&Assign");
}

}  // namespace
