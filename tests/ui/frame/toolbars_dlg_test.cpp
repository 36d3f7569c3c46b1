// The Toolbars dialog over a frame with three built-in toolbars and one of the user's: ticks
// that show and hide, new toolbars named, renamed and deleted, built-in ones reset and never
// renamed, the size and margin of every toolbar, the floating caption, the Customize button,
// the short form, and what the toolbar file keeps of it all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/settings.h"
#include "framework/wnd/cmd_ui.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/comctl/listview.h"
#include "platform/comctl/trackbar.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "tests/ui/frame/bar_layout_fixture.h"
#include "ui/frame/toolbars/bar_item.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/toolbar_set.h"
#include "ui/frame/toolbars/toolbars_dlg.h"

namespace {

using Dlg = CToolbarsDlg;
// These ids are given at registration and serve afterwards to find the same toolbar in any frame,
// since FindBarById takes the frame as well.
constexpr int BAR_TOOLS = 202, BAR_FLOATING = 203;

const std::string RES = std::string(LIMNER_TEST_DATA) + "/../../res/";

// A frame whose Customize command is there (or greyed) as the case wants.
bool g_customizeOn = true;
// Counts the Customize commands that arrive. Its update handler reads g_customizeOn whenever it is
// asked, so a test can turn the command off without making a new frame.
class CCustomizeFrame : public CMDIFrameBase {
 public:
  int customized = 0;

 protected:
  void OnCustomize() { ++customized; }
  void OnUpdateCustomize(CCmdUI* ui) { ui->Enable(g_customizeOn); }
  DECLARE_MESSAGE_MAP()
};

// The command needs both entries: the first delivers it, the second lets the frame grey it while
// the handler is still there.
BEGIN_MESSAGE_MAP(CCustomizeFrame, CMDIFrameBase)
  ON_COMMAND(0xD066, &CCustomizeFrame::OnCustomize)
  ON_UPDATE_COMMAND_UI(0xD066, &CCustomizeFrame::OnUpdateCustomize)
END_MESSAGE_MAP()

std::function<void()> g_step;
void RunStep(HWND, UINT, UINT_PTR id, DWORD) {
  // The timer is killed before the step runs. A step may run message loops of its own, in which a
  // timer still alive would start the same step again.
  KillTimer(0, id);
  g_step();
}

// Each test starts with three registered toolbars and "Mine" loaded into site_. Run then opens the
// modal dialog and works it from a timer, and the test looks at the frame's toolbars once the
// dialog has closed.
class ToolbarsDialog : public BarLayoutTest {
 protected:
  ToolbarsDialog()
      : BarLayoutTest("include \"" + RES + "styles.lrc\"\ninclude \"" + RES +
                      "toolbars_dialog.lrc\"\n") {}
  void SetUp() override {
    BarLayoutTest::SetUp();
    g_customizeOn = true;
    ini_ = root_ / "limner.ini";
    // The settings path is redirected before any toolbar is loaded, so loading and saving stay in
    // the test's own folder.
    IniSetPathOverride(ini_.c_str(), 1);
    // The 0 between the commands takes a place of its own: it counts towards the 4 registered and
    // appears as 0 in what Commands returns.
    const int standard[] = {int(CMD_A), int(CMD_B), 0, int(CMD_C)};
    const int tools[] = {int(CMD_TOGGLE), int(CMD_TOOL)};
    const POINT floatSize = {120, 60};
    // The lowest flag bit makes each of the three start visible; the higher bits choose where it
    // starts.
    RegisterToolbar("Standard", BAR_STANDARD, standard, 4, 0x1, nullptr, 0);
    RegisterToolbar("Tools", BAR_TOOLS, tools, 2, 0x201, nullptr, 0);
    RegisterToolbar("Floating", BAR_FLOATING, tools, 1, 0x801, &floatSize, 0);
    site_ = NewSite();
    // Registration has to come first, because loading gives the frame the toolbars that are
    // registered at that time.
    ToolbarsLoad(site_);
    // This one is made without being registered, so the dialog treats it as the user's own: it can
    // be renamed and deleted.
    ASSERT_TRUE(ToolbarCreateNew(site_, "Mine", 24, 22, 300, 200, true, nullptr));
    Pump();
  }
  void TearDown() override {
    // The redirection is global and is taken back before the base fixture is torn down.
    IniSetPathOverride(ini_.c_str(), 0);
    BarLayoutTest::TearDown();
  }

  CCustomizeFrame* NewSite() {
    auto* frame = new CCustomizeFrame;
    EXPECT_TRUE(frame->LoadFrame(100));
    frame->MoveWindow(20, 20, 640, 480);
    SetFrameBarList(frame, frame);  // as the program's frames, which show once it is there
    frame->ShowWindow(SW_SHOW);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frames_.push_back(frame->m_hWnd);
    Pump();
    return frame;
  }

  // Runs the dialog for the site; `step` gets it once it is up, and must end it.
  void Run(std::function<void(Dlg&)> step) {
    // The step is copied into the global function, so it is still there when the timer fires
    // inside the dialog's loop.
    g_step = [step] {
      // Once the modal loop runs, the dialog is the active window. The cast gives null if some
      // other window is, and the step is then not run.
      auto* dialog = dynamic_cast<Dlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
      ASSERT_NE(dialog, nullptr);
      step(*dialog);
    };
    // The timer has to be set first: the next call returns only when the dialog has ended, and the
    // timer fires in that dialog's message loop.
    SetTimer(0, 0, 10, RunStep);
    RunToolbarsDialog(site_);
    // Messages the dialog posted on closing, such as the Customize command, arrive here, before
    // the test checks their effect.
    Pump();
  }

  static HWND List(Dlg& d) { return GetDlgItem(d.m_hWnd, Dlg::ID_LIST); }
  static void Press(Dlg& d, int id) {
    // The command is sent straight to the dialog, so it arrives even when the button is disabled.
    SendMessageA(d.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(d.m_hWnd, id)));
  }
  static void Select(Dlg& d, int index) {
    LVITEMA item = {};
    // The mask names the bits to change and the state gives their new values; setting both to the
    // same bits selects the entry and gives it the focus.
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(List(d), LVM_SETITEMSTATE, WPARAM(index), LPARAM(&item));
  }
  static void ClickCheckBox(Dlg& d, int index) {
    // LVM_GETITEMRECT reads the wanted part from the left field of the rectangle it then fills.
    RECT r = {LVIR_BOUNDS, 0, 0, 0};
    SendMessageA(List(d), LVM_GETITEMRECT, WPARAM(index), LPARAM(&r));
    // Four pixels from the left edge falls on the check box, and the middle of the row keeps the
    // click on this entry.
    SendMessageA(List(d), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, (r.top + r.bottom) / 2));
  }
  static void Key(Dlg& d, UINT key) { SendMessageA(List(d), WM_KEYDOWN, key, 0); }
  // Types `text` into the open label editor and ends the edit with `key`.
  static void Type(Dlg& d, const char* text, UINT key = VK_RETURN) {
    // The editor is asked for on every call, since a refused name opens a new edit and an older
    // handle may no longer be valid.
    const HWND edit = HWND(SendMessageA(List(d), LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, 0u) << "an edit is open";
    SetWindowTextA(edit, text);
    SendMessageA(edit, WM_KEYDOWN, key, 0);
  }
  static bool Editing(Dlg& d) { return SendMessageA(List(d), LVM_GETEDITCONTROL, 0, 0) != 0; }
  static std::vector<std::string> Entries(Dlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < int(SendMessageA(List(d), LVM_GETITEMCOUNT, 0, 0)); ++i)
      out.push_back(d.EntryText(i).GetString());
    return out;
  }
  static std::string Text(Dlg& d, int id) {
    char text[64] = {};
    GetDlgItemTextA(d.m_hWnd, id, text, sizeof text);
    return text;
  }
  static bool Enabled(Dlg& d, int id) { return IsWindowEnabled(GetDlgItem(d.m_hWnd, id)); }
  // The titles come from the frame's toolbars and not from the dialog's list, so they show what
  // was really applied.
  std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (CAppToolbar* bar : FrameToolbars(site_)) out.push_back(bar->GetBarTitle().GetString());
    return out;
  }

  CCustomizeFrame* site_ = nullptr;
  std::filesystem::path ini_;
};

TEST_F(ToolbarsDialog, TicksShowAndHideTheToolbarsAtOkAndCancelLeavesThemBe) {
  std::vector<std::string> listed;
  bool toolsTicked = false;
  Run([&](Dlg& d) {
    // The step copies what it needs into the test's variables, because the dialog is gone by the
    // time Run returns.
    listed = Entries(d);
    // The tick is read before the click, so it tells how the dialog opened.
    const int tools = d.FindEntryByName("Tools", &toolsTicked, nullptr);
    ClickCheckBox(d, tools);  // unticked by its box
    Select(d, d.FindEntryByName("Mine", nullptr, nullptr));
    Key(d, VK_SPACE);  // and by Space
    Press(d, IDOK);
  });
  EXPECT_EQ(listed, (std::vector<std::string>{"Standard", "Tools", "Floating", "Mine"}));
  EXPECT_TRUE(toolsTicked);
  EXPECT_FALSE(FindBarById(BAR_TOOLS, site_)->IsWindowVisible());
  EXPECT_FALSE(FindBarByName("Mine", site_)->IsWindowVisible());
  EXPECT_TRUE(FindBarById(BAR_STANDARD, site_)->IsWindowVisible());

  // Ticked again: shown; a tick taken away and then Cancel: nothing changes.
  Run([&](Dlg& d) {
    // Tools was hidden by the first run, so its entry now opens unticked and a click ticks it.
    const int tools = d.FindEntryByName("Tools", &toolsTicked, nullptr);
    ClickCheckBox(d, tools);
    ClickCheckBox(d, d.FindEntryByName("Standard", nullptr, nullptr));
    Press(d, IDOK);
  });
  EXPECT_FALSE(toolsTicked);
  EXPECT_TRUE(FindBarById(BAR_TOOLS, site_)->IsWindowVisible());
  EXPECT_FALSE(FindBarById(BAR_STANDARD, site_)->IsWindowVisible());
  Run([&](Dlg& d) {
    ClickCheckBox(d, d.FindEntryByName("Tools", nullptr, nullptr));
    Press(d, IDCANCEL);
  });
  EXPECT_TRUE(FindBarById(BAR_TOOLS, site_)->IsWindowVisible());
}

TEST_F(ToolbarsDialog, AHiddenToolbarShownOnlyWhileVisibleIsNotListed) {
  CAppToolbar* tools = FindBarById(BAR_TOOLS, site_);
  tools->barFlags |= BAR_MENU_WHEN_VISIBLE;
  // The toolbar is hidden before the dialog opens, because the flag keeps it out of the list only
  // while it is not visible.
  ShowBar(tools, FALSE, FALSE);
  std::vector<std::string> listed;
  Run([&](Dlg& d) {
    listed = Entries(d);
    Press(d, IDOK);
  });
  EXPECT_EQ(listed, (std::vector<std::string>{"Standard", "Floating", "Mine"}));
  EXPECT_FALSE(tools->IsWindowVisible()) << "OK leaves an unlisted toolbar alone";
}

TEST_F(ToolbarsDialog, NewGivesAFloatingToolbarOfTheFreeNameAndTheChosenSize) {
  bool editing = false;
  std::vector<std::string> listed;
  Run([&](Dlg& d) {
    // New adds the entry and opens its label for editing, which is why the next call can type
    // straight away.
    Press(d, Dlg::ID_NEW);
    editing = Editing(d);
    Type(d, "Bar 1");  // left with its suggested name
    Press(d, Dlg::ID_NEW);
    // The spaces around the name are trimmed, and the list shows "Second".
    Type(d, "  Second  ");
    listed = Entries(d);
    // Position 1 on the size control is the 32 x 30 class, so both new toolbars end up 32 wide.
    SendDlgItemMessageA(d.m_hWnd, Dlg::ID_SIZE, TBM_SETPOS, TRUE, 1);
    Press(d, IDOK);
  });
  EXPECT_TRUE(editing) << "the new entry's name is edited at once";
  EXPECT_EQ(listed, (std::vector<std::string>{"Standard", "Tools", "Floating", "Mine", "Bar 1",
                                              "Second"}));
  EXPECT_TRUE(app_->boxes.empty());
  // New floating toolbars are stepped by the height of a small caption. With a height of 15, the
  // first would be at 115, 115 and the second at 130, 130.
  const int s = GetSystemMetrics(SM_CYSMCAPTION);
  int n = 0;
  for (const char* name : {"Bar 1", "Second"}) {
    ++n;
    CAppToolbar* bar = FindBarByName(name, site_);
    ASSERT_NE(bar, nullptr) << name;
    EXPECT_TRUE(bar->IsFloating());
    EXPECT_TRUE(bar->IsWindowVisible());
    // Without the built-in flag the toolbar can later be renamed and deleted in this dialog.
    EXPECT_FALSE(bar->barFlags & TBD_BUILTIN);
    // A toolbar without buttons may have no set at all, so null counts as size 0.
    EXPECT_EQ(bar->GetCurrentSet() ? bar->GetCurrentSet()->GetSize() : 0, 0) << "no buttons";
    EXPECT_EQ(bar->buttonWidth, 32);
    RECT r;
    bar->GetParentFrame()->GetWindowRect(&r);
    EXPECT_EQ(r.left, 100 + n * s) << name;
    EXPECT_EQ(r.top, 100 + n * s) << name;
  }
}

TEST_F(ToolbarsDialog, NamesMustBeFreeAndNotBlankAndBuiltInOnesStay) {
  Run([&](Dlg& d) {
    const int mine = d.FindEntryByName("Mine", nullptr, nullptr);
    Select(d, mine);
    Key(d, VK_F2);
    // Return would normally close the edit; a refused name raises a message box and leaves an
    // editor open for the next try.
    Type(d, "Tools");  // taken: the box, and the edit opens again
    EXPECT_TRUE(Editing(d));
    Type(d, "   ");  // blank
    EXPECT_TRUE(Editing(d));
    // The search for a name in use must leave out the entry being edited, or an unchanged name
    // would be refused.
    Type(d, "Mine");  // its own name may stay
    EXPECT_FALSE(Editing(d));
    Key(d, VK_F2);
    Type(d, " Yours ");
    EXPECT_EQ(d.EntryText(mine), "Yours");
    // The list already shows "Yours", but the toolbar itself keeps its title until OK.
    EXPECT_EQ(FindBarByName("Mine", site_)->GetBarTitle(), "Mine") << "not before OK";

    Select(d, d.FindEntryByName("Tools", nullptr, nullptr));
    Key(d, VK_F2);
    EXPECT_FALSE(Editing(d)) << "a built-in toolbar keeps its name";
    Press(d, IDOK);
  });
  // There are three boxes, in the order of the three refusals. The unchanged name and the trimmed
  // " Yours " raised none.
  EXPECT_EQ(app_->boxes, (std::vector<std::string>{
                             "There is already a toolbar named \"Tools\". Please choose another name.",
                             "A toolbar needs a name.", "A built-in toolbar cannot be renamed."}));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Standard", "Tools", "Floating", "Yours"}));
  RECT r;
  CString caption;
  // A floating toolbar's parent is its own small frame, whose caption has to change along with the
  // toolbar's title.
  FindBarByName("Yours", site_)->GetParentFrame()->GetWindowText(caption);
  EXPECT_EQ(caption, "Yours") << "the floating frame's caption follows";
  (void)r;
}

TEST_F(ToolbarsDialog, DeleteTakesAUserToolbarAtOkAndResetActsAtOnce) {
  std::vector<std::string> buttonTexts;
  Run([&](Dlg& d) {
    const int mine = d.FindEntryByName("Mine", nullptr, nullptr);
    Select(d, mine);
    buttonTexts.push_back(Text(d, Dlg::ID_DELETE));
    Press(d, Dlg::ID_DELETE);
    EXPECT_EQ(d.FindEntryByName("Mine", nullptr, nullptr), -1);
    // Mine was the last entry, index 3, so the selection moves to index 2 and does not point past
    // the end.
    EXPECT_EQ(d.GetSelected(), mine - 1) << "the one before the last";
    Press(d, IDCANCEL);
  });
  EXPECT_NE(FindBarByName("Mine", site_), nullptr) << "Cancel keeps the toolbar";

  // A built-in toolbar with a button taken away gets its default buttons back, before OK and
  // whatever follows.
  CAppToolbar* standard = FindBarById(BAR_STANDARD, site_);
  standard->ToolbarRemoveItem(Item(standard, 0));
  // The button must really be gone first, or the reset below would have nothing to bring back.
  ASSERT_EQ(Commands(standard), (std::vector<UINT>{CMD_B, 0, CMD_C}));
  // The answer is laid ready before the question is asked, because the message box takes it while
  // the step is still running.
  app_->answers = {IDYES};
  std::vector<UINT> afterReset;
  Run([&](Dlg& d) {
    Select(d, d.FindEntryByName("Standard", nullptr, nullptr));
    buttonTexts.push_back(Text(d, Dlg::ID_DELETE));
    EXPECT_TRUE(Enabled(d, Dlg::ID_DELETE));
    Press(d, Dlg::ID_DELETE);
    // The commands are read while the dialog is still open, which shows that the reset did not
    // wait for OK.
    afterReset = Commands(standard);
    EXPECT_NE(d.FindEntryByName("Standard", nullptr, nullptr), -1) << "still listed";
    Select(d, d.FindEntryByName("Mine", nullptr, nullptr));
    // A deletion asks nothing and is only noted in the list, so the Cancel that follows drops it.
    // The single box below is the one for the reset.
    Press(d, Dlg::ID_DELETE);
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(afterReset, (std::vector<UINT>{CMD_A, CMD_B, 0, CMD_C}));
  EXPECT_EQ(Commands(standard), afterReset) << "Cancel does not undo a reset";
  EXPECT_EQ(app_->boxes,
            (std::vector<std::string>{"Reset the toolbar \"Standard\" to its default buttons?"}));
  // The same button changes its label with the kind of toolbar selected: Delete for the user's
  // own, Reset for a built-in one.
  EXPECT_EQ(buttonTexts, (std::vector<std::string>{"&Delete", "&Reset"}));

  Run([&](Dlg& d) {
    Select(d, d.FindEntryByName("Mine", nullptr, nullptr));
    Press(d, Dlg::ID_DELETE);
    Press(d, IDOK);
  });
  EXPECT_EQ(FindBarByName("Mine", site_), nullptr);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Standard", "Tools", "Floating"}));
}

TEST_F(ToolbarsDialog, TheEntrysMenuOffersRenameAndDeleteOrReset) {
  std::vector<std::string> boxes;
  Run([&](Dlg& d) {
    // From the keyboard, for the user's toolbar: Rename, the first of Rename and Delete.
    Select(d, d.FindEntryByName("Mine", nullptr, nullptr));
    // The keys are queued before the menu opens, since the menu runs its own loop and the send
    // does not return until a choice is made. Down moves to the first entry and Return takes it.
    HeadlessPress(VK_DOWN);
    HeadlessPress(VK_RETURN);
    // A position of -1, -1 is how Windows marks a context menu asked for from the keyboard.
    SendMessageA(d.m_hWnd, WM_CONTEXTMENU, WPARAM(List(d)), MAKELPARAM(-1, -1));
    Pump();  // the chosen command comes posted
    // This works only if Rename was chosen, since Type needs an open label editor.
    Type(d, "Renamed");
    // For a built-in one only Reset: the question, answered No.
    Select(d, d.FindEntryByName("Tools", nullptr, nullptr));
    // The same two keys now reach Reset, because it is the first entry of a built-in toolbar's
    // menu.
    HeadlessPress(VK_DOWN);
    HeadlessPress(VK_RETURN);
    // The question appears when the posted command is handled in the Pump below, so the answer
    // must be set before that.
    app_->answers = {IDNO};
    SendMessageA(d.m_hWnd, WM_CONTEXTMENU, WPARAM(List(d)), MAKELPARAM(-1, -1));
    Pump();
    Press(d, IDOK);
  });
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Standard", "Tools", "Floating", "Renamed"}));
  EXPECT_EQ(app_->boxes,
            (std::vector<std::string>{"Reset the toolbar \"Tools\" to its default buttons?"}));
}

TEST_F(ToolbarsDialog, AFixedToolbarCannotBeResetNorDeleted) {
  CAppToolbar* tools = FindBarById(BAR_TOOLS, site_);
  // The label still reads Reset, as for other built-in toolbars, but the flag disables the button.
  tools->barFlags |= TBD_FIXED;
  Run([&](Dlg& d) {
    Select(d, d.FindEntryByName("Tools", nullptr, nullptr));
    EXPECT_EQ(Text(d, Dlg::ID_DELETE), "&Reset");
    EXPECT_FALSE(Enabled(d, Dlg::ID_DELETE));
    // The press reaches the dialog although the button is greyed, so the handler has to refuse it
    // as well: no question and no change.
    Press(d, Dlg::ID_DELETE);
    Press(d, IDOK);
  });
  EXPECT_TRUE(app_->boxes.empty());
  EXPECT_NE(FindBarById(BAR_TOOLS, site_), nullptr);
}

TEST_F(ToolbarsDialog, SizeMarginAndCaptionReachEveryToolbarAndTheFileKeepsThem) {
  int shownSize = -1, marginMax = -1;
  Run([&](Dlg& d) {
    shownSize = int(SendDlgItemMessageA(d.m_hWnd, Dlg::ID_SIZE, TBM_GETPOS, 0, 0));
    marginMax = int(SendDlgItemMessageA(d.m_hWnd, Dlg::ID_MARGIN, TBM_GETRANGEMAX, 0, 0));
    // The dialog opens in its short form, where size, margin and captions are disabled, so the
    // full form comes first.
    Press(d, Dlg::ID_MORE);  // the full form: the three controls may change
    // Position 2 is the largest class, 40 x 38, as position 0 was 24 x 22.
    SendDlgItemMessageA(d.m_hWnd, Dlg::ID_SIZE, TBM_SETPOS, TRUE, 2);
    SendDlgItemMessageA(d.m_hWnd, Dlg::ID_MARGIN, TBM_SETPOS, TRUE, 4);
    CheckDlgButton(d.m_hWnd, Dlg::ID_CAPTIONS, BST_UNCHECKED);
    Press(d, IDOK);
  });
  EXPECT_EQ(shownSize, 0) << "24 x 22";
  EXPECT_EQ(marginMax, 10);
  EXPECT_EQ(g_toolbarMargin, 4);
  EXPECT_EQ(g_floatingCaptions, 0);
  // The loop covers docked and floating toolbars alike, since size and margin belong to all of
  // them; the caption is looked at only where a floating frame exists.
  for (CAppToolbar* bar : FrameToolbars(site_)) {
    EXPECT_EQ(bar->buttonWidth, 40) << bar->GetBarTitle().GetString();
    EXPECT_EQ(bar->buttonHeight, 38);
    EXPECT_EQ(bar->marginX, 4);
    EXPECT_EQ(bar->marginY, 4);
    if (bar->IsFloating()) {
      EXPECT_FALSE(bar->GetParentFrame()->GetStyle() & WS_CAPTION) << bar->GetBarTitle().GetString();
    }
  }

  // Saved and loaded into another frame, the toolbars come back as the dialog left them.
  ASSERT_EQ(ToolbarsSave(site_), 1);
  // Both globals are set to other values, so 4 and 0 can come back only from the file.
  g_toolbarMargin = 0;
  g_floatingCaptions = 1;
  // The first frame and its toolbars are still there, so every lookup below names the second
  // frame.
  CCustomizeFrame* second = NewSite();
  ToolbarsLoad(second);
  Pump();
  EXPECT_EQ(g_toolbarMargin, 4);
  EXPECT_EQ(g_floatingCaptions, 0);
  ASSERT_NE(FindBarByName("Mine", second), nullptr);
  EXPECT_EQ(FindBarByName("Mine", second)->buttonWidth, 40);
  EXPECT_EQ(FindBarById(BAR_STANDARD, second)->buttonWidth, 40);
  EXPECT_EQ(FindBarById(BAR_STANDARD, second)->marginX, 4);
}

TEST_F(ToolbarsDialog, TheShortFormIsRememberedAndKeepsTheOptionsOff) {
  struct Seen {
    int height;
    bool sizeOn, marginOn, captionOn;
  };
  // Three looks are taken: the first opening, the same dialog after More, and the second opening.
  std::vector<Seen> seen;
  auto look = [&](Dlg& d) {
    RECT r;
    GetWindowRect(d.m_hWnd, &r);
    seen.push_back({int(r.bottom - r.top), Enabled(d, Dlg::ID_SIZE) != 0,
                    Enabled(d, Dlg::ID_MARGIN) != 0, Enabled(d, Dlg::ID_CAPTIONS) != 0});
  };
  Run([&](Dlg& d) {
    look(d);
    Press(d, Dlg::ID_MORE);
    look(d);
    // The form is remembered even though the dialog is cancelled; Cancel applies to the toolbars,
    // not to this choice.
    Press(d, IDCANCEL);
  });
  Run([&](Dlg& d) {
    look(d);
    // The second run opens full, so this press goes back to the short form and leaves 0 in the
    // settings.
    Press(d, Dlg::ID_MORE);
    Press(d, IDCANCEL);
  });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(seen[0].sizeOn || seen[0].marginOn || seen[0].captionOn) << "short at first";
  EXPECT_TRUE(seen[1].sizeOn && seen[1].marginOn && seen[1].captionOn);
  EXPECT_GT(seen[1].height, seen[0].height);
  EXPECT_EQ(seen[2].height, seen[1].height) << "the full form came back";
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(IniGetInt("Toolbars Dialog", "Full", -1), 0);
}

TEST_F(ToolbarsDialog, CustomizeAppliesTheChangesAndPostsTheCommand) {
  Run([&](Dlg& d) {
    ClickCheckBox(d, d.FindEntryByName("Tools", nullptr, nullptr));
    // This press also closes the dialog, so the step needs no OK after it. The command is posted
    // and reaches the frame in the Pump at the end of Run.
    Press(d, Dlg::ID_CUSTOMIZE);
  });
  EXPECT_FALSE(FindBarById(BAR_TOOLS, site_)->IsWindowVisible()) << "applied as OK";
  EXPECT_EQ(site_->customized, 1) << "the posted Customize command came";

  // Without the Customize command, nothing that changes the toolbars is offered.
  g_customizeOn = false;
  std::vector<bool> enabled;
  Run([&](Dlg& d) {
    for (int id : {Dlg::ID_NEW, Dlg::ID_DELETE, Dlg::ID_CUSTOMIZE, IDOK})
      enabled.push_back(Enabled(d, id));
    Press(d, IDOK);
  });
  // OK stays enabled, so the dialog can still be closed the ordinary way.
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(site_->customized, 1) << "OK posts nothing";
}

TEST_F(ToolbarsDialog, TheBarMenusToolbarsEntryOpensTheDialog) {
  CAppToolbar* standard = FindBarById(BAR_STANDARD, site_);
  bool opened = false;
  // Run is not used here, since the menu command and not the test opens the dialog. The step only
  // notes which window came up.
  g_step = [&] {
    opened = dynamic_cast<Dlg*>(CWnd::FromHandlePermanent(GetActiveWindow())) != nullptr;
    // Without this Cancel the modal dialog would stay open and RunBarMenuCommand would not return.
    SendMessageA(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
  };
  // The timer is started before the menu command for the same reason as in Run: that call blocks
  // until the dialog ends.
  SetTimer(0, 0, 10, RunStep);
  const HMENU menu = BuildBarMenu(standard, "Toolbars...\nMore...");
  EXPECT_FALSE(GetMenuState(menu, BAR_MENU_CUSTOMIZE, MF_BYCOMMAND) & MF_GRAYED);
  RunBarMenuCommand(standard, menu, BAR_MENU_TOOLBARS);
  DestroyMenu(menu);
  EXPECT_TRUE(opened);
  // Customize is greyed while the frame cannot take it.
  g_customizeOn = false;
  // Greying is decided while the menu is built, so the changed flag needs a new menu to show.
  const HMENU greyed = BuildBarMenu(standard, "Toolbars...\nMore...");
  EXPECT_TRUE(GetMenuState(greyed, BAR_MENU_CUSTOMIZE, MF_BYCOMMAND) & MF_GRAYED);
  DestroyMenu(greyed);
}

}  // namespace
