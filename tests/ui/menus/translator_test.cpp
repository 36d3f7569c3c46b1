// The key translator with keys given to the screen: a frame whose pre-translation asks the UI
// container first notes the commands that reach it and the keys that pass on.
#include "framework/doc/frame.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/msgbox.h"
#include "tests/ui/menus/menus_fixture.h"
#include "ui/menus/ui_manager.h"

namespace {

// Notes the keys the translator lets pass (to whichever window has the focus) and the
// commands it sends.
class KeyFrame : public CFrameWnd {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    const BOOL consumed = ui->UiPreTranslateMessage(msg);
    // With Alt held, a key arrives as WM_SYSKEYDOWN, so both kinds count. The modifiers themselves
    // are left out: Ctrl+X, when let pass, is noted as X alone.
    const bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const WPARAM vk = msg->wParam;
    if (!consumed && key && vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU)
      passed.push_back(static_cast<UINT>(vk));
    return consumed;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_COMMAND) return CFrameWnd::WindowProc(message, wParam, lParam);
    // The command's id is the low word. The message ends here, so the framework does not act on
    // the made-up ids of the cases.
    commands.push_back(LOWORD(wParam));
    return 0;
  }
  CUIManager* ui = nullptr;
  std::vector<UINT> commands;
  std::vector<UINT> passed;
};

// Bits to be joined: C | S is 3, Ctrl and Shift together.
constexpr int C = 1, S = 2, A = 4;
// Both lie above 0xFFFF, far from any virtual key code, so a Stroke can hold them in the place of
// a key.
constexpr UINT CLICK = 0x10000, FOCUS_AWAY = 0x20000;  // not keys: a click, the focus moved
struct Stroke {
  int mods;
  UINT vk;
};

class Translator : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    ui_.commandDatabase = new CommandDatabase;
    // Without the reserved keys the Alt+Tab case would have nothing to hold back its binding.
    ui_.commandDatabase->InitReservedKeys();
    ui_.messageWindow.AttachDatabase();
    frame_ = new KeyFrame;
    // Set before the window is created, since PreTranslateMessage uses the pointer without a test
    // for null.
    frame_->ui = &ui_;
    ASSERT_TRUE(frame_->Create(nullptr, "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(100, 100, 500, 400)));
    app_->m_pMainWnd = frame_;
    // A second place for the focus. As a child of the frame, it still has its keys seen by the
    // frame's pre-translation, as the case of the moving focus expects.
    away_.Create("Static", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame_, 5);
    ::SetFocus(frame_->m_hWnd);
    Pump();
  }
  void Type(const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes) {
      if (s.vk == CLICK) {
        // The point lies inside the frame, which covers 100 to 500 across and 100 to 400 down, and
        // away from the small child in its corner.
        HeadlessClick(300, 300);
      } else if (s.vk == FOCUS_AWAY) {
        ::SetFocus(away_.m_hWnd);
      } else {
        // Modifiers go down around the key and come up in the reverse order, as a hand would do
        // it, so none stays held for the next stroke.
        if (s.mods & C) HeadlessKey(VK_CONTROL, true);
        if (s.mods & S) HeadlessKey(VK_SHIFT, true);
        if (s.mods & A) HeadlessKey(VK_MENU, true);
        HeadlessPress(s.vk);
        if (s.mods & A) HeadlessKey(VK_MENU, false);
        if (s.mods & S) HeadlessKey(VK_SHIFT, false);
        if (s.mods & C) HeadlessKey(VK_CONTROL, false);
      }
      // Each stroke is handled before the next is made, so a click or a change of focus falls
      // between two keys of a sequence. After the last one the focus returns to the frame, ready
      // for the next case.
      Pump();
    }
    ::SetFocus(frame_->m_hWnd);
    Pump();
  }
  CommandDatabase& Db() { return *ui_.commandDatabase; }

  CUIManager ui_;
  KeyFrame* frame_ = nullptr;
  CWnd away_;
};

TEST_F(Translator, TheStatesOfASequence) {
  struct Case {
    const char* what;
    std::vector<KeyBinding> bindings;
    std::vector<Stroke> strokes;
    std::vector<UINT> commands;
    std::vector<UINT> passed;  // keys the translator let pass
    int beeps;
  };
  // Ctrl belongs to the first key only: the C that follows completes the sequence with Ctrl or
  // without it.
  const KeyBinding ctrlKC = Bind(1, 0, 0, {'K', 'C'}, 1);
  // A sequence that cannot go on is dropped with a beep: after Ctrl+K, X sends no command and
  // passes on. When Ctrl+K is bound alone as well, 2 is sent at once and the C that follows is an
  // ordinary key. 0x21 in 0x8021 is the character code of '!'.
  const Case cases[] = {
      {"Ctrl+K then C", {ctrlKC}, {{C, 'K'}, {0, 'C'}}, {1}, {}, 0},
      {"Ctrl+K then Ctrl+C", {ctrlKC}, {{C, 'K'}, {C, 'C'}}, {1}, {}, 0},
      {"Ctrl+K bound alone fires at once", {ctrlKC, Bind(1, 0, 0, {'K'}, 2)},
       {{C, 'K'}, {0, 'C'}}, {2}, {'C'}, 0},
      {"Ctrl+K then X", {ctrlKC}, {{C, 'K'}, {0, 'X'}}, {}, {'X'}, 1},
      {"an unbound Ctrl+X", {ctrlKC}, {{C, 'X'}}, {}, {'X'}, 0},
      {"a plain letter", {Bind(0, 0, 0, {'A'}, 3)}, {{0, 'A'}}, {}, {'A'}, 0},
      {"a bound F5", {Bind(0, 0, 0, {VK_F5}, 4)}, {{0, VK_F5}}, {4}, {}, 0},
      {"Alt+Tab, reserved", {Bind(0, 0, 1, {VK_TAB}, 5)}, {{A, VK_TAB}}, {}, {VK_TAB}, 0},
      {"Shift+1 is '!'", {Bind(0, 1, 0, {0x8021}, 6)}, {{S, '1'}}, {}, {'1'}, 0},
      {"Ctrl+Shift+1 is Ctrl+'!'", {Bind(1, 1, 0, {0x8021}, 6)}, {{C | S, '1'}}, {6}, {}, 0},
      {"three keys", {Bind(1, 0, 0, {'K', 'C', VK_F5}, 7)}, {{C, 'K'}, {0, 'C'}, {0, VK_F5}},
       {7}, {}, 0},
      {"a click ends Ctrl+K", {ctrlKC}, {{C, 'K'}, {0, CLICK}, {0, 'C'}}, {}, {'C'}, 0},
      {"so does the focus moving", {ctrlKC}, {{C, 'K'}, {0, FOCUS_AWAY}, {0, 'C'}}, {}, {'C'}, 0},
  };
  // Static, so that the lambda needs no capture and can serve as a plain function for the hook.
  static int beeps;
  MessageBeepSetHook([](UINT) { ++beeps; });
  for (const Case& c : cases) {
    Fill(&Db(), c.bindings);
    frame_->commands.clear();
    frame_->passed.clear();
    beeps = 0;
    Type(c.strokes);
    EXPECT_EQ(frame_->commands, c.commands) << c.what;
    EXPECT_EQ(frame_->passed, c.passed) << c.what;
    EXPECT_EQ(beeps, c.beeps) << c.what;
  }
  // The hook is taken off so that later tests do not count their beeps here.
  MessageBeepSetHook(nullptr);
}

// Mode 2 looks at the main group only; UiSetKeyMode(0) takes both groups, as the text tool does.
TEST_F(Translator, TheModeChoosesTheGroups) {
  // J is in the first group and L in the main one. The database starts in mode 2, so of the two
  // strokes only L's 11 is sent.
  Fill(&Db(), {Bind(1, 0, 0, {'J'}, 10), Bind(1, 0, 0, {'L'}, 11)}, 1);
  Type({{C, 'J'}, {C, 'L'}});
  EXPECT_EQ(frame_->commands, std::vector<UINT>{11});
  ui_.UiSetKeyMode(0);
  EXPECT_EQ(Db().mode, 1);
  Type({{C, 'J'}});
  // The list is not cleared in between: 11 is from the first strokes, and 10 shows that J is now
  // found.
  EXPECT_EQ(frame_->commands, (std::vector<UINT>{11, 10}));
  ui_.UiSetKeyMode(1);
  EXPECT_EQ(Db().mode, 2);
}

// While the program is edited in place, a key of a container item passes to the container.
TEST_F(Translator, ContainerKeysPassWhileInPlace) {
  KeyBinding ctrlN = Bind(1, 0, 0, {'N'}, 12);
  ctrlN.containerKey = 1;
  Fill(&Db(), {ctrlN});
  // Static, so that the lambda below reads today's value at each key without a capture.
  static BOOL inPlace = FALSE;
  ui_.messageWindow.inPlaceActive = [] { return inPlace; };
  Type({{C, 'N'}});
  inPlace = TRUE;
  Type({{C, 'N'}});
  // Two strokes of the same key, one result each: the first sends 12, the second sends nothing and
  // shows up among the passed keys.
  EXPECT_EQ(frame_->commands, std::vector<UINT>{12});
  EXPECT_EQ(frame_->passed, std::vector<UINT>{'N'});
}

}  // namespace
