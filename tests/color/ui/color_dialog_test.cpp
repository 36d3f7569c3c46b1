// The colour selection dialog run modally over a host window: the view a colour opens in, the
// values typed into the fields becoming the colour OK gives back, Cancel keeping the caller's
// colour and the context as they were, the readouts, the announcements to the parent, and how
// the model views look.
#include "color/ui/color_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "color/cms_context.h"
#include "color/ui/color_dialog_help.h"
#include "color/ui/color_dialog_menus.h"
#include "color/ui/color_dialog_search.h"
#include "color/ui/color_dialog_views.h"
#include "color/ui/instrument.h"
#include "color/ui/mix_area.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "color/ui/named_color_dialog.h"
#include "color/ui/screen_dialog.h"
#include "color/ui/color_ui_context.h"
#include "foundation/res_module.h"
#include "foundation/ui/slider.h"
#include "foundation/ui/window_data.h"
#include "foundation/units.h"
#include "platform/comctl/tooltip.h"
#include "platform/help/help.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/snapshot.h"
#include "platform/user/window.h"
#include "color/cms_state.h"
#include "color/cms_context_settings.h"
#include "platform/comdlg/commdlg.h"
#include "color/cms_convert.h"
#include "color/convert.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "color/ui/cms_ui.h"
#include "platform/profile/profile.h"
#include "tests/color/cms_fixture.h"
#include "tests/color/cms_icc_profiles.h"
#include "tests/color/install_fixture.h"
#include "tests/color/pal_fixture.h"
#include "color/pal_file.h"
#include "color/ui/picker_palette.h"
#include "tests/color/ui/picker_fixture.h"
#include "tests/platform/user/golden.h"
#include "ui/controls/value_field_api.h"

namespace {

// Drives the modal colour dialog from inside its own message loop. A test hands Run a callback;
// when the dialog announces itself, the host window posts itself a message, and the callback then
// types, presses and reads in the dialog and ends it with OK or Cancel. Message boxes and inner
// dialogs are answered the same way, by a message posted before they open. Results are copied into
// locals and mostly checked after Run returns, when the dialog's windows are gone. Further
// fixtures add a real engine, palette files or a logging engine, and two tests call plain
// functions without a window.
constexpr UINT WM_STEPS = WM_APP + 40, WM_BOX = WM_APP + 41;

// What a box the dialog showed said, and its default button.
struct BoxSeen {
  // The text is the longest one among the box's child windows. Both strings stay empty when no box
  // was read, because AnswerTheBox clears the record first.
  std::string caption, text;
  int defaultButton = 0;
};

// ClrPlain takes the components as blue, green, red, so the arguments are turned round here.
// Rgb(200, 30, 40) holds comp {40, 30, 200}: in the checks below comp[0] is blue and comp[2] is
// red.
ColorRec Rgb(int r, int g, int b) { return ClrPlain(CLR_RGB, b, g, r, 0); }

// One run passes through three places. Run stores the steps, the opening dialog sends its help
// context number to the host, and the handler set in SetUp posts WM_STEPS with the dialog's
// handle. The dialog's own loop then delivers that message and the steps run. Values a test wants
// to check later have to be copied out by the steps.
class ColorDialogTest : public PickerTest {
 protected:
  // The resource module is switched before the slider class is registered from it, and TearDown
  // undoes the two in the opposite order. The handler goes in last, when the base fixture has
  // already made the host window it compares against.
  void SetUp() override {
    PickerTest::SetUp();
    previousStrings_ = g_resModule;
    g_resModule = resources_;
    // The interface started under the colour texts: the template's slider wants its class here.
    ASSERT_TRUE(SliderRegisterClass(resources_));
    log_.handler = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
      if (window != host_) return false;
      if (message == COLOR_DIALOG_HELP_CONTEXT) {
        // A number other than 0 means a window has opened, and 0 that it has closed, so an
        // ordinary run leaves two entries.
        announced_.push_back(lParam);
        // Posted rather than called, so the steps start from the dialog's message loop, after the
        // announcement has returned, and not in the middle of the dialog's opening.
        if (lParam) PostMessageA(host_, WM_STEPS, wParam, 0);
      } else if (message == WM_BOX) {
        // WM_BOX was posted before the box existed. It is delivered by the box's own loop, and by
        // then the box is the active window.
        const HWND box = GetActiveWindow();
        // Captions and texts are read up to 255 characters; a longer one would be cut and fail the
        // comparison with the whole text.
        char buffer[256] = "";
        GetWindowTextA(box, buffer, sizeof buffer);
        box_.caption = buffer;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
          GetWindowTextA(c, buffer, sizeof buffer);
          // Keeping the longest child text picks out the message, since the captions of the
          // buttons are shorter.
          if (std::strlen(buffer) > box_.text.size()) box_.text = buffer;
        }
        box_.defaultButton = LOWORD(SendMessageA(box, DM_GETDEFID, 0, 0));
        SendMessageA(box, WM_COMMAND, WPARAM(wParam), 0);
      } else if (message == WM_STEPS && steps_) {
        // The steps are moved out and the member cleared before the call, because steps may store
        // new ones for an inner dialog. Assigning to steps_ while it was still the function being
        // run would destroy that function under its own feet. Clearing it also means that a
        // further announcement in the same run does nothing.
        auto steps = std::move(steps_);
        steps_ = nullptr;
        steps(HWND(wParam));
      }
      return false;
    };
  }
  // Undoes SetUp backwards: the slider class goes while the test's resource module is still the
  // current one, and the base fixture goes last.
  void TearDown() override {
    SliderUnregisterClass(resources_);
    g_resModule = previousStrings_;
    PickerTest::TearDown();
  }

  // Runs the dialog for the colour with the steps once it shows; the dialog's answer.
  bool Run(ColorRec* colour, std::function<void(HWND)> steps, int contextNumber = 8586) {
    // The steps have to end the dialog themselves, with IDOK or IDCANCEL; otherwise the modal loop
    // goes on and Run does not return.
    steps_ = std::move(steps);
    // A context number of 0 still starts the steps, because the dialog then announces 270480 in
    // its place. No screen record is passed here, so a test that needs one calls ColorDialogRun
    // itself.
    return ColorDialogRun(context_, host_, nullptr, colour, nullptr, contextNumber);
  }

  static void Type(HWND dialog, int id, double value) {
    // Setting the value changes the field alone. The dialog takes it into the colour on the
    // committed notification, which a user would cause by leaving the field, so it is sent by
    // hand.
    VfSetValue(dialog, id, value, UNIT_PLAIN);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, VFN_COMMITTED), LPARAM(GetDlgItem(dialog, id)));
  }
  // The new-named-colour dialog given red 10, green 20, blue 30 and the name "Mint", then OK.
  static void EnterMint(HWND named) {
    Type(named, NAMED_RED, 10);
    Type(named, NAMED_GREEN, 20);
    Type(named, NAMED_BLUE, 30);
    SetDlgItemTextA(named, NAMED_NAME, "Mint");
    SendMessageA(named, WM_COMMAND, IDOK, 0);
  }
  // The number as the field holds it, without conversion to another unit. In the RGB view the
  // fields 20, 22 and 24 are red, green and blue, the reverse of the order in the record.
  static double Field(HWND dialog, int id) { return VfGetValue(dialog, id, UNIT_PLAIN); }
  // Reads a signed number, as the a and b readouts of Lab can be negative. A text that is no
  // number gives 0, because the success flag is not looked at.
  static int Number(HWND dialog, int id) {
    BOOL ok = FALSE;
    return int(GetDlgItemInt(dialog, id, &ok, TRUE));
  }
  static void ChooseView(HWND dialog, int entry) {
    // CB_SETCURSEL moves the selection without telling the parent, so the selection change has to
    // be sent after it. The entry is a position in the list on show and not a view number; EntryOf
    // turns a view of the model list into its position.
    SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_SETCURSEL, entry, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CDLG_VIEW_LIST, CBN_SELCHANGE),
                 LPARAM(GetDlgItem(dialog, CDLG_VIEW_LIST)));
  }
  // The entry of the model list that shows the view.
  static int EntryOf(HWND dialog, int view) {
    const int count = int(SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_GETCOUNT, 0, 0));
    // A blank state is enough for the lookup, which needs to know only whether colour management
    // is on. That is read off the list's length: the model list has 9 entries without it, so fewer
    // than 10 means it is off.
    ColorDlgState probe = {};
    probe.noColorManagement = count < 10;
    for (int i = 0; i < count; ++i)
      if (ColorDlgModelListView(&probe, i) == view) return i;
    // No entry shows the view. Passed on to ChooseView, -1 would clear the list's selection.
    return -1;
  }

  // The dialog in the view for (200, 30, 40) against the golden: empty when it matches.
  std::string Shot(int view, const char* golden) {
    ColorRec colour = Rgb(200, 30, 40);
    // An empty string means a match, so the text starts as something else. A dialog that never ran
    // its steps, or a snapshot that failed, then reads as a failure and not as a match.
    std::string compared = "not shown";
    // The dialog prints the palette's file name in a label, so the picture would differ with
    // whatever path an earlier test left in the context.
    std::strcpy(context_->customList.path, "/colours/Custom.pal");  // whatever ran before
    Run(&colour, [&](HWND dialog) {
      ChooseView(dialog, EntryOf(dialog, view));
      // Brings the painting up to date before the snapshot; without it the picture could still
      // show parts of the view the dialog opened in.
      UpdateWindow(dialog);
      PumpIdle();
      Surface s;
      if (WindowSnapshot(dialog, false, &s)) compared = CompareGolden(s, "color/ui", golden);
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    return compared;
  }

  // The next box the dialog shows is read and answered with the button.
  void AnswerTheBox(int button) {
    // Has to come before the command that opens the box. That command does not return until the
    // box is answered, so a message posted after it would be too late. Clearing the record means
    // that what is read later belongs to this box, and a test that answers two boxes copies the
    // first record out in between.
    box_ = {};
    PostMessageA(host_, WM_BOX, WPARAM(button), 0);
  }
  static void Command(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, WPARAM(id), 0); }

  std::function<void(HWND)> steps_;
  BoxSeen box_;
  std::vector<LPARAM> announced_;
  HMODULE previousStrings_ = 0;
};

// The low byte of the kind is looked at together with the model. With the plain kind 5, a palette
// number in the high byte takes over: 5 | (7 << 8) opens view 10, just as kind 7 does, and 5 | (15
// << 8) opens view 26. With nothing in the high byte the model decides, so plain RGB opens view 1.
TEST(ColorDialogViews, AColourOpensInTheViewOfItsModelAndKind) {
  struct Case {
    int model, kind;
    bool managed;
    int view;
  };
  const Case cases[] = {
      {CLR_CATALOG, 5, true, 11},      {CLR_SPOT_LAB, 5, true, 23},
      {CLR_TINT_ENTRY, 5, true, 27},   {CLR_REGISTRATION, 5, true, 21},
      {CLR_HSB, 5, true, 2},           {CLR_HLS, 5, true, 7},
      {CLR_BW, 5, true, 4},            {CLR_GRAY, 5, true, 4},
      {CLR_YIQ, 5, true, 6},           {CLR_RGB, 7, true, 10},
      {CLR_RGB, 5 | (7 << 8), true, 10}, {CLR_RGB, 5, true, 1},
      {CLR_CMYK_PERCENT, 1, true, 13}, {CLR_CMYK, 2, true, 12},
      {CLR_CMY, 8, true, 17},          {CLR_CMYK_ALT, 10, true, 15},
      {CLR_CMYK_PERCENT, 11, true, 16}, {CLR_CMYK, 14, true, 25},
      {CLR_CMYK, 5 | (15 << 8), true, 26}, {CLR_CMYK_PERCENT, 5, true, 0},
      {CLR_CMYK, 5, true, 5},          {CLR_CMY, 5, true, 8},
      {CLR_LAB, 9, true, 14},          {CLR_LAB_OFFSET, 13, true, 24},
      {CLR_LAB, 5, true, 3},           {CLR_LAB, 5, false, 9},  // the saved view
      {CLR_XYZ, 5, true, 9},
  };
  for (const Case& c : cases) {
    // The components stay 0 in each row, so a difference between two views can come only from the
    // model, the kind or the colour management flag.
    ColorRec colour = ClrPlain(c.model, 0, 0, 0, 0);
    colour.kind = int16_t(c.kind);
    EXPECT_EQ(ColorDlgViewOf(&colour, 9, c.managed), c.view) << c.model << " kind " << c.kind;
  }
  // With no colour at all the answer is the saved view, here 9. The same 9 comes back for XYZ, and
  // for Lab when colour management is off.
  EXPECT_EQ(ColorDlgViewOf(nullptr, 9, true), 9);
  EXPECT_EQ(ReadoutGroupIndex(180), 0);
  EXPECT_EQ(ReadoutGroupIndex(219), 3);
  // Only the first id of a group counts. 180 opens group 0 and 219 opens group 3, but 181 lies
  // inside the first group and gives -1.
  EXPECT_EQ(ReadoutGroupIndex(181), -1);
}

// Each text is tried against the whole list, and the result is an index. The ranking matters more
// than the order: a number that stands alone beats the same digits inside a longer number, even
// when the longer one comes first.
TEST(ColorDialogSearch, ATextFindsTheNameThatHoldsIt) {
  const char* names[] = {"Warm Red", "Reflex Blue", "Blue 072", "Grey 1072", "Yellow-012", "072 Green"};
  struct Case {
    const char* text;
    int found;
  };
  const Case cases[] = {
      {"blue", 1},         // the first match, any case
      {"RED", 0},          // "Warm Red" comes before "Reflex"
      {"072", 2},          // after a space, before the one that starts a name
      {"1072", 3},
      {"w012", 4},         // the name's hyphen is skipped
      {"w-0", 4},          // a typed hyphen is kept
      {"w-012x", 9},       // nothing: the current index
      {"", 9},
  };
  // The current index passed in is 9, outside the six names, so a 9 in the result can only be that
  // index handed back.
  for (const Case& c : cases) EXPECT_EQ(ColorDlgFindNameIn(names, 6, c.text, 9), c.found) << c.text;
  // A match inside a longer number only serves when nothing better does: the last such entry.
  const char* numbers[] = {"Grey 1072", "Tan 20722", "Pink 30721"};
  // All three names hold 072 only within a longer number: 1072, 20722 and 30721. None is a proper
  // match, so the last of them, index 2, is taken. The current index -1 would show that they had
  // been ignored.
  EXPECT_EQ(ColorDlgFindNameIn(numbers, 3, "072", -1), 2);
  const char* mixed[] = {"Grey 1072", "Tan 072"};
  // Entry 0 has a digit right before the 072 and is only a fallback. Entry 1 has it as a number of
  // its own and wins, although it comes later.
  EXPECT_EQ(ColorDlgFindNameIn(mixed, 2, "072", -1), 1);
}

TEST_F(ColorDialogTest, TypedValuesBecomeTheColourOkGivesBack) {
  ColorRec colour = Rgb(10, 20, 30);
  double shown[3] = {};
  int readouts[3] = {};
  bool swatchWritten = false;
  EXPECT_TRUE(Run(&colour, [&](HWND dialog) {
    // Read before anything is typed, so these are the caller's 10, 20, 30 as the dialog opened
    // with them.
    for (int i = 0; i < 3; ++i) shown[i] = Field(dialog, 20 + 2 * i);
    Type(dialog, 20, 200);
    Type(dialog, 22, 30);
    Type(dialog, 24, 40);
    // Group 180 shows CMYK percent, 198 HSB, 210 Lab.
    for (int i = 0; i < 3; ++i) readouts[i] = Number(dialog, 198 + 3 * i + 1);
    PickerState* swatch = PickerFromWindow(GetDlgItem(dialog, CDLG_SWATCH_NEW));
    // The swatch has to follow the typing at once, before OK. The first three component bytes are
    // compared, here {40, 30, 200}, and a missing swatch state gives false.
    swatchWritten = swatch && std::memcmp(swatch->swatches[PICKER_SWATCH_NEW].color.comp,
                                          Rgb(200, 30, 40).comp, 3) == 0;
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_EQ(shown[0], 10);
  EXPECT_EQ(shown[1], 20);
  EXPECT_EQ(shown[2], 30);
  EXPECT_TRUE(swatchWritten);
  EXPECT_EQ(colour.model, CLR_RGB);
  EXPECT_EQ(colour.comp[2], 200);
  EXPECT_EQ(colour.comp[1], 30);
  EXPECT_EQ(colour.comp[0], 40);
  // (200, 30, 40): hue 356 degrees, saturation 85 %, brightness 78 %.
  EXPECT_EQ(readouts[0], 356);
  // Worked out for (200, 30, 40): the spread is 200 - 30 = 170. The hue is 60 * (30 - 40) / 170 =
  // -3.5, which is 356.5 on the circle and shows as 356. Saturation is 170 / 200 = 85 %, and
  // brightness 200 / 255 = 78.4 %.
  EXPECT_EQ(readouts[1], 85);
  EXPECT_EQ(readouts[2], 78);
  EXPECT_EQ(announced_, (std::vector<LPARAM>{8586, 0}));
}

TEST_F(ColorDialogTest, CancelKeepsTheColourAndTheContext) {
  ColorRec colour = Rgb(1, 2, 3);
  const uint8_t viewBefore = context_->colorView;
  // The dialog works on the caller's context while it is open, so both the view and the palette
  // path are noted here, to be compared after Cancel.
  char pathBefore[MAX_PATH];
  std::memcpy(pathBefore, context_->customList.path, MAX_PATH);
  EXPECT_FALSE(Run(&colour, [&](HWND dialog) {
    Type(dialog, 20, 99);
    ChooseView(dialog, EntryOf(dialog, 5));
    // Written straight into the context, as if another palette had been loaded during the run.
    // Cancel has to bring back the path as well as the view, which the line above changed.
    std::strcpy(context_->customList.path, "/elsewhere/other.lcp");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }, 0));
  // The colour comes back in its first model too, although the run had moved on to a CMYK view.
  EXPECT_EQ(colour.model, CLR_RGB);
  EXPECT_EQ(colour.comp[2], 1);
  EXPECT_EQ(colour.comp[0], 3);
  EXPECT_EQ(context_->colorView, viewBefore);
  EXPECT_STREQ(context_->customList.path, pathBefore);
  EXPECT_EQ(announced_, (std::vector<LPARAM>{270480, 0})) << "context number 0";
}

// The owner hears of a changed custom palette (18435) and, on OK, of the closing (18437).
TEST_F(ColorDialogTest, CancelGivesThePaletteBackAndOkKeepsIt) {
  ASSERT_TRUE(CmsUiStartup());
  context_->owner = host_;
  const ColorRec red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
  ASSERT_EQ(PalSetCustomEntry(context_, 0, &red, "first"), 0);
  // Setting the first entry was itself a change. With both marks cleared, the runs below start
  // from a palette that counts as unchanged.
  context_->customList.modified = context_->customList.touched = 0;
  const int before = PalKindCount(context_, PAL_KIND_CUSTOM);
  // What the owner heard after the steps (each edit tells the owner of its own).
  auto heard = [&](UINT message) { return log_.Of(host_, {message}).size(); };
  ColorRec colour = Rgb(1, 2, 3);
  EXPECT_FALSE(Run(&colour, [&](HWND dialog) {
    // One entry is overwritten and one appended, so Cancel has to restore the contents and the
    // count; checking the count alone would miss the renamed entry.
    PalSetCustomEntry(context_, 0, &blue, "renamed");
    PalCustomAppend(context_, &red, "added");
    log_.entries.clear();
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_EQ(PalKindCount(context_, PAL_KIND_CUSTOM), before);
  ColorRec entry;
  char name[33] = "";
  ASSERT_TRUE(PalKindEntry(context_, PAL_KIND_CUSTOM, 0, &entry, name));
  EXPECT_STREQ(name, "first");
  // Component 2 is red. The run had put blue there, which would read 0.
  EXPECT_EQ(entry.comp[2], 255);
  EXPECT_EQ(heard(0x4803), 1u) << "the palette changed during the run";
  EXPECT_EQ(heard(COLOR_DIALOG_CLOSED), 0u);

  EXPECT_TRUE(Run(&colour, [&](HWND dialog) {
    PalCustomAppend(context_, &red, "added");
    log_.entries.clear();
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  // The entry added in the run that ended with OK stays, one more than before.
  EXPECT_EQ(PalKindCount(context_, PAL_KIND_CUSTOM), before + 1);
  EXPECT_EQ(heard(0x4803), 1u);
  EXPECT_EQ(heard(COLOR_DIALOG_CLOSED), 1u);
  // After OK the palette still counts as changed, so the marks are cleared again. The third run
  // edits nothing and must send the closing message without the one about the palette.
  context_->customList.modified = context_->customList.touched = 0;
  EXPECT_TRUE(Run(&colour, [&](HWND dialog) {
    log_.entries.clear();
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_EQ(heard(0x4803), 0u) << "nothing changed";
  EXPECT_EQ(heard(COLOR_DIALOG_CLOSED), 1u) << "always on OK";
  CmsUiShutdown();
  context_->owner = 0;
}

TEST_F(ColorDialogTest, TheSearchFieldTakesTheCustomColourItFinds) {
  const ColorRec ochre = Rgb(204, 119, 34), teal = Rgb(0, 128, 128);
  // Two entries, so that the search has something to pass over: "tea" occurs in "Teal" but not in
  // "Ochre".
  ASSERT_GE(PalCustomAppend(context_, &ochre, "Ochre"), 0);
  ASSERT_GE(PalCustomAppend(context_, &teal, "Teal"), 0);
  ColorRec colour = Rgb(1, 2, 3);
  char name[33] = "";
  double red = -1;
  EXPECT_TRUE(Run(&colour, [&](HWND dialog) {
    SetDlgItemTextA(dialog, CDLG_FIND, "tea");
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CDLG_FIND, EN_CHANGE), LPARAM(GetDlgItem(dialog, CDLG_FIND)));
    GetDlgItemTextA(dialog, CDLG_NAME, name, sizeof name);
    // Field 22 is green in the RGB view. Teal gives 128 there, where ochre would give 119 and the
    // starting colour 2, so the number shows which colour was taken.
    red = Field(dialog, 22);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_STREQ(name, "Teal");
  EXPECT_EQ(red, 128) << "green of the view's fields";
  EXPECT_EQ(colour.comp[0], 128);
  EXPECT_EQ(colour.comp[2], 0);
}

TEST_F(ColorDialogTest, TheCustomPaletteCommands) {
  context_->owner = host_;
  std::strcpy(context_->customList.path, "/colours/mine.lcp");
  ColorRec colour = Rgb(10, 20, 30);
  int countAfterAdd = 0, countAfterRefusal = 0, countAfterNo = 0, countAfterYes = 0;
  BoxSeen refusal, question;
  EXPECT_TRUE(Run(&colour, [&](HWND dialog) {
    // The command takes the entry's name from the name field, so the name is typed first. The
    // question about deleting it then quotes the same word.
    SetDlgItemTextA(dialog, CDLG_NAME, "Dusk");
    Command(dialog, CDLG_CMD_ADD_COLOUR);
    countAfterAdd = PalKindCount(context_, PAL_KIND_CUSTOM);
    // Deleting asks, No first; Yes deletes and the owner hears the palette is empty.
    AnswerTheBox(IDNO);
    Command(dialog, CDLG_CMD_DELETE);
    // Copied now, because the next AnswerTheBox clears the record.
    question = box_;
    countAfterNo = PalKindCount(context_, PAL_KIND_CUSTOM);
    // Emptied after the answer No, so the one message counted at the end belongs to the deletion
    // that really took place.
    log_.entries.clear();
    AnswerTheBox(IDYES);
    Command(dialog, CDLG_CMD_DELETE);
    countAfterYes = PalKindCount(context_, PAL_KIND_CUSTOM);
    // A full palette takes no more (3005 entries).
    const ColorRec grey = Rgb(9, 9, 9);
    // Fills the palette directly up to its capacity. The command that follows wants one place more
    // than there is, hence the "1 colours too many" in the box, and the count has to stay at the
    // capacity.
    for (int i = PalKindCount(context_, PAL_KIND_CUSTOM); i < CDLG_CUSTOM_CAPACITY; ++i)
      PalCustomAppend(context_, &grey, nullptr);
    AnswerTheBox(IDOK);
    Command(dialog, CDLG_CMD_ADD_COLOUR);
    refusal = box_;
    countAfterRefusal = PalKindCount(context_, PAL_KIND_CUSTOM);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_EQ(countAfterAdd, 1);
  EXPECT_EQ(question.text, "Delete Dusk from the custom palette?");
  EXPECT_EQ(question.defaultButton, IDNO);
  EXPECT_EQ(countAfterNo, 1);
  EXPECT_EQ(countAfterYes, 0);
  EXPECT_EQ(log_.Of(host_, {COLOR_PALETTE_EMPTIED}).size(), 1u);
  EXPECT_EQ(refusal.text, "The custom palette is full: 1 colours too many.");
  EXPECT_EQ(countAfterRefusal, CDLG_CUSTOM_CAPACITY);
  context_->owner = 0;
}

TEST_F(ColorDialogTest, OkAsksBeforeATextPaletteLosesItsChanges) {
  // A quoted text file is loaded as the custom palette: two entries, and a format that the dialog
  // will not write changes back to.
  const std::string path = InstallFixtureFolder() + "mine.txt";
  const std::string text = "\"Sky\" 60 10 0 0\n\"Sand\" 0 10 40 0\n";
  InstallFixtureWrite("mine.txt", &text);
  ASSERT_EQ(PalKindLoad(context_, PAL_KIND_CUSTOM, path.c_str()), 1);
  ASSERT_EQ(PalKindCount(context_, PAL_KIND_CUSTOM), 2);
  ColorRec colour = Rgb(10, 20, 30);
  BoxSeen asked;
  int keptAfterNo = 0;
  // Changed without a menu command (its announcement would start the next run's steps).
  EXPECT_FALSE(Run(&colour, [&](HWND dialog) {
    PalCustomAppend(context_, &colour, "Dusk");
    AnswerTheBox(IDNO);
    // Answering No leaves the dialog open, so the steps go on after this line and have to cancel
    // it themselves. In the second run the answer is Yes, and this same command ends the dialog.
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    asked = box_;
    // Counted while the dialog is still open: the file's two entries and the one appended.
    keptAfterNo = PalKindCount(context_, PAL_KIND_CUSTOM);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_TRUE(Run(&colour, [&](HWND dialog) {
    PalCustomAppend(context_, &colour, "Dusk");
    AnswerTheBox(IDYES);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_EQ(asked.text, "The custom palette " + path +
                            " is a quoted text palette (.txt), which cannot keep its changes; save it as a .lcp "
                            "palette to keep them. Close without the changes?");
  EXPECT_EQ(asked.defaultButton, IDNO);
  EXPECT_EQ(keptAfterNo, 3) << "No keeps the dialog and the change";
  EXPECT_EQ(PalKindCount(context_, PAL_KIND_CUSTOM), 2) << "Yes: the palette as its file holds it";
  // With the palette back to what its file holds, it no longer counts as changed, and a later run
  // would not ask again.
  EXPECT_FALSE(context_->customList.modified);
  InstallFixtureWrite("mine.txt", nullptr);
}

TEST_F(ColorDialogTest, TheOptionsCommands) {
  ColorRec colour = Rgb(10, 20, 30);
  double redAfterSwap = -1;
  int displayOn = -1, displayOff = -1, styleMode = 0, stripOn = -1;
  std::string label;
  std::strcpy(context_->customList.path, "/colours/Mine.lcp");
  EXPECT_TRUE(Run(&colour, [&](HWND dialog) {
    Type(dialog, 20, 99);
    Command(dialog, CDLG_CMD_SWAP_REFERENCE);
    // The reference is the colour the dialog opened with, so the typed 99 gives way to 10. OK then
    // returns the swapped colour, which is why the caller's red is 10 as well.
    redAfterSwap = Field(dialog, 20);
    Command(dialog, CDLG_CMD_DISPLAY_OPTION);
    // The same command switches the corrected display on and off. It is read after each of the two
    // calls, and from the strip too, since both pickers have to change together.
    displayOn = PickerFromWindow(GetDlgItem(dialog, CDLG_PICKER))->displayOption;
    stripOn = PickerFromWindow(GetDlgItem(dialog, CDLG_STRIP))->displayOption;
    Command(dialog, CDLG_CMD_DISPLAY_OPTION);
    displayOff = PickerFromWindow(GetDlgItem(dialog, CDLG_PICKER))->displayOption;
    Command(dialog, 124);  // the RGB cube
    styleMode = PickerFromWindow(GetDlgItem(dialog, CDLG_PICKER))->mode;
    char text[64] = "";
    GetDlgItemTextA(dialog, CDLG_PALETTE_LABEL, text, sizeof text);
    label = text;
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_EQ(redAfterSwap, 10) << "the reference came back";
  EXPECT_EQ(colour.comp[2], 10);
  EXPECT_EQ(displayOn, PICKER_DISPLAY_CORRECTED);
  EXPECT_EQ(stripOn, PICKER_DISPLAY_CORRECTED) << "the strip shows the same display";
  EXPECT_EQ(displayOff, 0);
  EXPECT_EQ(styleMode, 1);
  EXPECT_EQ(label, "Palette: Mine.lcp") << "the file name keeps its case";
}

// Without colour management a Lab colour opens as the RGB colour it stands for.
TEST_F(ColorDialogTest, TheButtonsTellWhatTheyDo) {
  ColorRec colour = Rgb(10, 20, 30);
  int tools = 0;
  // Starts as a word no control would answer, so the empty text at the end shows that the dialog
  // was asked and had nothing to say.
  std::string models, options, none = "unasked";
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    const auto* state = static_cast<const ColorDlgState*>(WndDataLock(dialog));
    const HWND tip = state->tooltip;
    WndDataUnlock(dialog);
    // These controls are registered with the tooltip by window handle, so the handle serves as the
    // tool's id in the query. The message answers true for a tool it knows, which makes the sum 11
    // when each of the eleven ids has one.
    for (int id : {53, 54, 55, 60, 65, 66, 67, 74, 75, 78, 79}) {
      TOOLINFO info = {};
      info.cbSize = sizeof info;
      info.hwnd = dialog;
      info.uId = UINT_PTR(GetDlgItem(dialog, id));
      tools += SendMessageA(tip, TTM_GETTOOLINFOA, 0, LPARAM(&info)) ? 1 : 0;
    }
    // Sends the dialog the notification a tooltip sends when it needs its text. The pointer starts
    // at the structure's own empty buffer, so it makes no difference whether the dialog fills the
    // buffer or points elsewhere, and a control without a tip gives an empty string.
    auto ask = [&](int id) {
      NMTTDISPINFOA info = {};
      info.hdr = {tip, UINT_PTR(GetDlgItem(dialog, id)), TTN_NEEDTEXTA};
      info.lpszText = info.szText;
      SendMessageA(dialog, WM_NOTIFY, 0, LPARAM(&info));
      return std::string(info.lpszText ? info.lpszText : "");
    };
    models = ask(CDLG_MODELS);
    options = ask(CDLG_OPTIONS);
    none = ask(CDLG_NAME);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_EQ(tools, 11);
  EXPECT_EQ(models, "Colour models");
  EXPECT_EQ(options, "Options");
  EXPECT_EQ(none, "") << "the name field has no tip";
}

TEST_F(ColorDialogTest, HelpFollowsTheViewAndTheSwatchUnderThePointer) {
  ColorRec colour = Rgb(10, 20, 30);
  std::vector<uint32_t> rgb, reference, cmyk;
  HelpRecorder recorder;
  // The recorder is a local object, so it has to be taken out again before the test returns.
  HelpSetRecorder(&recorder);
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    auto* state = static_cast<ColorDlgState*>(WndDataLock(dialog));
    RECT old;
    GetWindowRect(GetDlgItem(dialog, CDLG_SWATCH_OLD), &old);
    // The table is a row of pairs, control id and help topic, closed by two zeros. The point
    // (-1000, -1000) is meant to lie off the swatches, so this call gives the view's ordinary
    // topics.
    rgb = ColorDlgHelpTable(state, {-1000, -1000});
    // The same view with the pointer in the middle of the reference swatch. Only the topic of the
    // second pair, index 3, is compared, as that is where the swatch shows.
    reference = ColorDlgHelpTable(state, {(old.left + old.right) / 2, (old.top + old.bottom) / 2});
    WndDataUnlock(dialog);
    ChooseView(dialog, EntryOf(dialog, 0));
    // The state is fetched again after the view has changed; its picker topic at index 1 now
    // differs from the one in the RGB view.
    state = static_cast<ColorDlgState*>(WndDataLock(dialog));
    cmyk = ColorDlgHelpTable(state, {-1000, -1000});
    WndDataUnlock(dialog);
    // F1 on the picker reaches the help engine with the table.
    HELPINFO info = {};
    info.cbSize = sizeof info;
    info.iCtrlId = CDLG_PICKER;
    info.hItemHandle = HANDLE(GetDlgItem(dialog, CDLG_PICKER));
    SendMessageA(dialog, WM_HELP, 0, LPARAM(&info));
    WinHelpA(0, nullptr, HELP_QUIT, 0);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  HelpSetRecorder(nullptr);
  const std::vector<uint32_t> expected = {CDLG_PICKER, 0x38000417, 82, 0x380003fd, 0, 0};
  EXPECT_EQ(rgb, expected);
  ASSERT_EQ(reference.size(), 6u);
  EXPECT_EQ(reference[3], 0x380003fcu) << "the reference swatch";
  ASSERT_EQ(cmyk.size(), 6u);
  EXPECT_EQ(cmyk[1], 0x38000415u);
  EXPECT_EQ(recorder.popups.size(), 1u);
}

TEST_F(ColorDialogTest, ALabColourWithoutColourManagementOpensAsRgb) {
  ASSERT_FALSE(CmsEnabled());
  ColorRec lab = ClrPlain(CLR_LAB, 128, 40, 0, 0);
  ColorRec rgb;
  // The expected RGB value comes from the plain conversion, done before the run because the run
  // replaces the caller's Lab colour.
  ClrConvert(&rgb, CLR_RGB, &lab);
  int view = -1;
  EXPECT_TRUE(Run(&lab, [&](HWND dialog) {
    view = context_->colorView;
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_EQ(view, 1);
  // OK alone changes the model: no value was typed, yet the caller gets RGB back.
  EXPECT_EQ(lab.model, CLR_RGB);
  EXPECT_EQ(std::memcmp(lab.comp, rgb.comp, 3), 0);
}

// The view and the two picker styles in the settings: a negative view reads 0, the CMYK views
// take the CMYK style, and OK writes both styles back unparked.
TEST_F(ColorDialogTest, TheSettingsKeepTheViewAndTheStyles) {
  const std::string file = context_->settingsFile;
  WritePrivateProfileStringA("ColourDialog", "View", "-3", file.c_str());
  WritePrivateProfileStringA("ColourDialog", "Style", "1", file.c_str());
  WritePrivateProfileStringA("ColourDialog", "CmykStyle", "2", file.c_str());
  context_->colorView = 0;
  // XYZ has no view of its own here, so the dialog reads the saved view. The stored -3 is taken as
  // view 0, which is a CMYK view and therefore shows style 2 from the CMYK key.
  ColorRec xyz = ClrPlain(CLR_XYZ, 1, 2, 3, 0);  // a model that takes the saved view
  int view = -1, cmykMode = 0, rgbMode = 0;
  EXPECT_TRUE(Run(&xyz, [&](HWND dialog) {
    view = context_->colorView;
    cmykMode = PickerFromWindow(GetDlgItem(dialog, CDLG_PICKER))->mode;
    ChooseView(dialog, EntryOf(dialog, 1));
    rgbMode = PickerFromWindow(GetDlgItem(dialog, CDLG_PICKER))->mode;
    ChooseView(dialog, EntryOf(dialog, 5));
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_EQ(view, 0);
  EXPECT_EQ(cmykMode, 2);
  EXPECT_EQ(rgbMode, 1);
  // The last view chosen was 5, and that is what is stored. The two styles come back as 1 and 2,
  // although both were in use during the same run.
  EXPECT_EQ(GetPrivateProfileIntA("ColourDialog", "View", -1, file.c_str()), 5);
  EXPECT_EQ(GetPrivateProfileIntA("ColourDialog", "Style", -1, file.c_str()), 1);
  EXPECT_EQ(GetPrivateProfileIntA("ColourDialog", "CmykStyle", -1, file.c_str()), 2);
  context_->colorView = 0;
  // A null key removes the whole section, so the tests that follow find no saved view or style.
  WritePrivateProfileStringA("ColourDialog", nullptr, nullptr, file.c_str());
}

// For HSB (120, 50, 100) the hue takes the first two bytes as 120 and 0. The 50 % becomes 127.5,
// rounded to 128 in the third byte, and 100 % becomes 255 in the fourth. In view 5 the typed
// numbers are the bytes themselves, without any scaling.
TEST_F(ColorDialogTest, EachModelViewEditsItsOwnModel) {
  struct Case {
    int view;
    double values[4];
    int model;
    uint8_t comp[4];
  };
  const Case cases[] = {
      {0, {0, 100, 100, 0}, CLR_CMYK_ALT, {}},  // percent, held as CMYK bytes
      {5, {10, 20, 30, 40}, CLR_CMYK, {10, 20, 30, 40}},
      {2, {120, 50, 100}, CLR_HSB, {120, 0, 128, 255}},
      {8, {1, 2, 3}, CLR_CMY, {1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    ColorRec colour = Rgb(255, 255, 255);
    ASSERT_TRUE(Run(&colour, [&](HWND dialog) {
      ChooseView(dialog, EntryOf(dialog, c.view));
      const int ids[4] = {20, 22, 24, 26};
      // The two CMYK views have four fields, the others three. The table's fourth value is 0 for
      // those and is not typed.
      for (int i = 0; i < (c.view == 0 || c.view == 5 ? 4 : 3); ++i) Type(dialog, ids[i], c.values[i]);
      SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    }));
    EXPECT_EQ(colour.model, c.model) << c.view;
    // View 0 takes percent and has no expected bytes in its row, so two components are checked on
    // their own: 100 % must be 255, and 0 % must be 0.
    if (c.view == 0) {
      EXPECT_EQ(colour.comp[1], 255) << "magenta 100 %";
      EXPECT_EQ(colour.comp[3], 0);
    } else {
      EXPECT_EQ(std::memcmp(colour.comp, c.comp, 3), 0)
          << c.view << ": " << int(colour.comp[0]) << " " << int(colour.comp[1]) << " "
          << int(colour.comp[2]);
    }
  }
}

// The readouts leave out the model being edited. View 1 shows models 2, 6 and 12. In the HSB view
// the 6 gives way to 5, in the CMYK percent view the 2 does, and the grey and registration views
// show none.
TEST_F(ColorDialogTest, FieldsOfTheViews) {
  struct Case {
    int view;
    int shownFields;  // bit i: field 20 + 2i
    double max0, min1;
    bool enabled;
    int readouts[4];  // the models of the four groups
  };
  const Case cases[] = {
      {1, 0x7, 255, 0, true, {2, 6, 12, 0}},
      {2, 0x7, 360, 0, true, {2, 5, 12, 0}},
      {0, 0xF, 100, 0, true, {5, 6, 12, 0}},
      {4, 0x8, 255, 0, true, {0, 0, 0, 0}},  // the grey field is 26
      {21, 0xF, 100, 0, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ColorRec colour = Rgb(0, 0, 0);
    int shown = 0;
    double max0 = 0, min1 = 0, value0 = -1;
    bool enabled = false;
    int readouts[4] = {-1, -1, -1, -1};
    Run(&colour, [&](HWND dialog) {
      ChooseView(dialog, EntryOf(dialog, c.view));
      for (int i = 0; i < 5; ++i)
        if (IsWindowVisible(GetDlgItem(dialog, 20 + 2 * i))) shown |= 1 << i;
      // The grey view has one field, number 26, which is bit 3 of the mask. The limits and the
      // value are read from that one, while min1 comes from field 22 whether it is visible or not.
      const int first = c.view == 4 ? 26 : 20;
      if (CValueField* f = VfFromItem(dialog, first)) max0 = f->GetMax(UNIT_PLAIN);
      if (CValueField* f = VfFromItem(dialog, 22)) min1 = f->GetMin(UNIT_PLAIN);
      value0 = Field(dialog, first);
      enabled = IsWindowEnabled(GetDlgItem(dialog, first));
      const auto* state = static_cast<const ColorDlgState*>(WndDataLock(dialog));
      // Copied out of the locked state while the dialog is alive, since the state goes with the
      // dialog.
      for (int g = 0; g < 4; ++g) readouts[g] = state->readoutModels[g];
      WndDataUnlock(dialog);
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(shown, c.shownFields) << c.view;
    EXPECT_EQ(max0, c.max0) << c.view;
    EXPECT_EQ(min1, c.min1) << c.view;
    EXPECT_EQ(enabled, c.enabled) << c.view;
    if (c.view == 21) { EXPECT_EQ(value0, 100) << "the registration colour's four 100s"; }
    for (int g = 0; g < 4; ++g) EXPECT_EQ(readouts[g], c.readouts[g]) << c.view << " group " << g;
  }
}

// The dialog over the real engine: the Lab fields and readout show the colour's Lab values
// (L in percent, a and b by the byte-to-field factor 60 / 128) and typed Lab values give the
// colour back.
class LabDialogTest : public ColorDialogTest {
 protected:
  // The engine goes in before the base fixture is set up and comes out after it has been torn
  // down, so the context is used with the same engine from beginning to end.
  void SetUp() override {
    UseRealEngine(LIMNER_CMS_MODULE);
    ColorDialogTest::SetUp();
  }
  void TearDown() override {
    ColorDialogTest::TearDown();
    StopRealEngine();
  }
};

TEST_F(LabDialogTest, TheLabFieldsShowTheColoursLabValues) {
  ASSERT_TRUE(CmsEnabled());
  // Turns a signed byte into field units: 128 becomes 60. An a of 79 is therefore shown as 37.0,
  // and one of -49 as -23.0.
  constexpr double AB = 60.0 / 128.0;
  struct Case {
    int r, g, b;
    // Where this is false, the colour is checked against the engine's own conversion alone, and l,
    // a and bb keep their zeros unused.
    bool known;  // the Lab values below hold under either white point within 3
    double l = 0, a = 0, bb = 0;
  };
  const Case cases[] = {
      {255, 255, 255, true, 100, 0, 0},   {0, 0, 0, true, 0, 0, 0},
      {128, 128, 128, true, 53.6, 0, 0},  {0, 255, 255, true, 91, -49, -14.5},
      {250, 0, 41, true, 53, 79, 56},     {255, 0, 0, false},
      {0, 255, 0, false},                 {0, 0, 255, false},
  };
  for (const Case& c : cases) {
    const ColorRec rgb = Rgb(c.r, c.g, c.b);
    ColorRec lab;
    ClrConvert(&lab, CLR_LAB, &rgb);
    // L is an unsigned byte, 0 to 255 for 0 to 100 %. The a and b bytes are signed, so the cast
    // comes before the scaling: byte 200 is -56 and shows as -26.25.
    const double engine[3] = {lab.comp[0] * 100.0 / 255.0, int8_t(lab.comp[1]) * AB,
                              int8_t(lab.comp[2]) * AB};
    double fields[3] = {}, readouts[3] = {};
    ColorRec colour = rgb;
    Run(&colour, [&](HWND dialog) {
      // Read in the view the RGB colour opens in, before the Lab view is chosen. The ids are 211,
      // 214 and 217.
      for (int i = 0; i < 3; ++i) readouts[i] = Number(dialog, 211 + 3 * i);  // group 210
      ChooseView(dialog, EntryOf(dialog, 3));
      for (int i = 0; i < 3; ++i) fields[i] = Field(dialog, 20 + 2 * i);
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    const std::string name = std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    for (int i = 0; i < 3; ++i) {
      // The fields keep one decimal and the readouts whole numbers, so rounding can move them by
      // 0.05 and 0.5. Each limit adds just a little for the floating-point arithmetic.
      EXPECT_NEAR(fields[i], engine[i], 0.051) << name << " field " << i;
      EXPECT_NEAR(readouts[i], engine[i], 0.51) << name << " readout " << i;
    }
    if (c.known) {
      EXPECT_NEAR(fields[0], c.l, 3) << name;
      // The table gives a and b in byte units, so both the value and the allowance of 3 are
      // scaled. L is given in percent already.
      EXPECT_NEAR(fields[1], c.a * AB, 3 * AB) << name;
      EXPECT_NEAR(fields[2], c.bb * AB, 3 * AB) << name;
    }

    // The shown values typed back give the same Lab colour, and so the RGB the engine makes
    // of it (near black a Lab byte moves red, green or blue by many levels).
    colour = rgb;
    ASSERT_TRUE(Run(&colour, [&](HWND dialog) {
      ChooseView(dialog, EntryOf(dialog, 3));
      // One decimal is fine enough to get the bytes back. A step of one byte is 0.39 in L and 0.47
      // in a and b, while the shown value is off by 0.05 at most, so it rounds to the byte it came
      // from.
      for (int i = 0; i < 3; ++i) Type(dialog, 20 + 2 * i, fields[i]);
      SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    }));
    ColorRec offset;
    // The dialog returns Lab with a and b offset by 128, so the engine's Lab colour is brought
    // into that model before the bytes are compared.
    ClrConvert(&offset, CLR_LAB_OFFSET, &lab);
    EXPECT_EQ(colour.model, CLR_LAB_OFFSET) << name;
    EXPECT_EQ(std::memcmp(colour.comp, offset.comp, 3), 0) << name;
    ColorRec back, expected;
    ClrConvert(&back, CLR_RGB, &colour);
    ClrConvert(&expected, CLR_RGB, &lab);
    EXPECT_EQ(std::memcmp(back.comp, expected.comp, 3), 0) << name;
  }
}

// Stands in for the program's list of screens. The dialog puts these two after its three own
// entries, so id 501 is list entry 3 and id 502 is entry 4.
void TwoScreens(ScreenListAdd add, void* list) {
  add(list, 501, "Lines 45");
  add(list, 502, "Dots 60");
}

TEST_F(ColorDialogTest, TheScreenDialog) {
  ScreenDialogSetSource(TwoScreens);
  struct Shown {
    LRESULT entries = 0, selected = -1;
    // The starting values differ from the expected ones, so steps that never ran cannot pass as a
    // right answer.
    double frequencyMax = 0, angleMin = 0, frequency = 0, angle = 0;
    bool enabled = true;
  } shown, reset;
  // Kind 3 refers to a listed screen by its id. The angle is kept in millionths of a degree, so
  // 30000000 is 30 degrees; the next two numbers are the frequency and the id.
  ScreenRec screen = {3, 0, 0, 30000000, 100, 501};
  steps_ = [&](HWND dialog) {
    shown.entries = SendDlgItemMessageA(dialog, SCREEN_LIST, LB_GETCOUNT, 0, 0);
    shown.selected = SendDlgItemMessageA(dialog, SCREEN_LIST, LB_GETCURSEL, 0, 0);
    shown.frequencyMax = VfFromItem(dialog, SCREEN_FREQUENCY)->GetMax(UNIT_COUNT_WHOLE);
    shown.angleMin = VfFromItem(dialog, SCREEN_ANGLE)->GetMin(UNIT_PLAIN);
    // The fifth entry, the second screen of the list, at 80 lines and 15.5 degrees.
    SendDlgItemMessageA(dialog, SCREEN_LIST, LB_SETCURSEL, 4, 0);
    // LB_SETCURSEL does not notify the dialog, so the change is sent by hand. It comes before the
    // values are typed, because choosing an entry can put its own values into the fields, as the
    // first entry does further down.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(SCREEN_LIST, LBN_SELCHANGE), 0);
    VfSetValue(dialog, SCREEN_FREQUENCY, 80, UNIT_COUNT_WHOLE);
    VfSetValue(dialog, SCREEN_ANGLE, 15.5, UNIT_PLAIN);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
  ASSERT_TRUE(ScreenDialogRun(host_, &screen, 1, 0));
  EXPECT_EQ(shown.entries, 5);
  EXPECT_EQ(shown.selected, 3) << "kind 3 finds its screen by its id";
  EXPECT_EQ(shown.frequencyMax, 1500);
  EXPECT_EQ(shown.angleMin, -360);
  EXPECT_EQ(screen.kind, 3);
  EXPECT_EQ(screen.screenId, 502);
  EXPECT_EQ(screen.frequency, 80);
  // 15.5 degrees in millionths of a degree.
  EXPECT_EQ(screen.angle, 15500000);

  // The first entry resets the record to the default screen.
  steps_ = [&](HWND dialog) {
    SendDlgItemMessageA(dialog, SCREEN_LIST, LB_SETCURSEL, 0, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(SCREEN_LIST, LBN_SELCHANGE), 0);
    // The fields are read right after the choice: the first entry fills in 60 lines and 45 degrees
    // and locks the frequency field.
    reset.frequency = VfGetValue(dialog, SCREEN_FREQUENCY, UNIT_COUNT_WHOLE);
    reset.angle = VfGetValue(dialog, SCREEN_ANGLE, UNIT_PLAIN);
    reset.enabled = IsWindowEnabled(GetDlgItem(dialog, SCREEN_FREQUENCY));
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
  ASSERT_TRUE(ScreenDialogRun(host_, &screen, 1, 0));
  EXPECT_EQ(reset.frequency, 60);
  EXPECT_EQ(reset.angle, 45);
  EXPECT_FALSE(reset.enabled);
  EXPECT_EQ(screen.kind, 0);
  EXPECT_EQ(screen.angle, 45000000);
  EXPECT_EQ(screen.frequency, 60);
  EXPECT_EQ(screen.screenId, 0);

  // Cancel leaves the record.
  steps_ = [&](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0); };
  // A record with numbers none of the entries above would give, so a Cancel that wrote anything
  // would show.
  screen = {1, 0, 0, 7, 8, 0};
  EXPECT_FALSE(ScreenDialogRun(host_, &screen, 1, 0));
  EXPECT_EQ(screen.kind, 1);
  EXPECT_EQ(screen.angle, 7);
  EXPECT_EQ(announced_.back(), 0) << "the help context ends with 0";
  // The source is a setting that outlives the dialog, so it is taken back for the tests that
  // follow.
  ScreenDialogSetSource(nullptr);
}

TEST_F(ColorDialogTest, ANewNamedColourIsATintListColour) {
  // The steps are posted by the test itself, before the inner dialog is opened. The message waits
  // in the queue until that dialog's loop delivers it, and the dialog is then the active window;
  // the handle passed along is 0 and is ignored.
  steps_ = [&](HWND) { EnterMint(GetActiveWindow()); };
  PostMessageA(host_, WM_STEPS, 0, 0);
  ColorRec colour = {};
  char name[33] = "";
  ASSERT_NE(ColorDlgNewNamedColor(host_, &colour, name, context_), 0);
  EXPECT_EQ(colour.model, CLR_RGB_TINT);
  EXPECT_EQ(colour.kind, CLR_KIND_TINT_LIST);
  EXPECT_EQ(colour.comp[0], 30);
  EXPECT_EQ(colour.comp[1], 20);
  EXPECT_EQ(colour.comp[2], 10);
  // The fourth component is the tint's value, which starts at 100.
  EXPECT_EQ(colour.comp[3], 100);
  EXPECT_STREQ(name, "Mint");
}

TEST_F(ColorDialogTest, TheInstrumentSettingsAndPorts) {
  const std::string file = context_->settingsFile;
  struct Case {
    const char *kind, *port;
    int expectedKind, expectedPort;
  };
  // A kind outside the range spoils the whole setting: with 7 or -4 both numbers come back as -1,
  // although the port beside them is a usable one. Null as the value removes the key, which gives
  // the same answer.
  const Case cases[] = {{"2", "3", 2, 3}, {"7", "3", -1, -1}, {"-4", "1", -1, -1}, {nullptr, nullptr, -1, -1}};
  for (const Case& c : cases) {
    WritePrivateProfileStringA("Instrument", "Kind", c.kind, file.c_str());
    WritePrivateProfileStringA("Instrument", "Port", c.port, file.c_str());
    // Both start at 9, a number that is expected nowhere, so the load has to write each of them
    // even when it finds nothing.
    int kind = 9, port = 9;
    CalLoadInstrument(file.c_str(), &port, &kind);
    EXPECT_EQ(kind, c.expectedKind) << (c.kind ? c.kind : "none");
    EXPECT_EQ(port, c.expectedPort) << (c.kind ? c.kind : "none");
  }
  // The port comes before the kind here and in the load, the reverse of the order in the table
  // above.
  CalSaveInstrument(file.c_str(), 4, 1);
  int kind = 0, port = 0;
  CalLoadInstrument(file.c_str(), &port, &kind);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(port, 4);
  WritePrivateProfileStringA("Instrument", nullptr, nullptr, file.c_str());

  // The port dialog: OK only for a port; an instrument that cannot be opened leaves none.
  bool okAtFirst = true, okForPort = false;
  int portShown = -1;
  LRESULT entries = 0;
  steps_ = [&](HWND) {
    const HWND dialog = GetActiveWindow();
    // Sent with the choice the dialog opens with, which is no port, so OK has to be disabled after
    // it.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CAL_PORT_LIST, CBN_SELCHANGE), 0);
    entries = SendDlgItemMessageA(dialog, CAL_PORT_LIST, CB_GETCOUNT, 0, 0);
    okAtFirst = IsWindowEnabled(GetDlgItem(dialog, IDOK));
    SendDlgItemMessageA(dialog, CAL_PORT_LIST, CB_SETCURSEL, 2, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CAL_PORT_LIST, CBN_SELCHANGE), 0);
    okForPort = IsWindowEnabled(GetDlgItem(dialog, IDOK));
    // Entry 0 is the dash, so an entry's position in the list is the port's number: entry 2 is
    // port 2.
    portShown = CalPortFromList(dialog, CAL_PORT_LIST, 0);
    // Pressing OK tries to open the instrument and runs into the error box before it returns, so
    // the answer is posted first.
    AnswerTheBox(IDOK);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
  PostMessageA(host_, WM_STEPS, 0, 0);
  int chosen = -1;
  CalSession* link = nullptr;
  CalChooseInstrument(&chosen, &link, host_, 0, 0, 0);
  EXPECT_EQ(entries, 5) << "- and four serial ports";
  EXPECT_FALSE(okAtFirst);
  EXPECT_TRUE(okForPort);
  EXPECT_EQ(portShown, 2) << "COM2";
  EXPECT_EQ(box_.text, "The measuring instrument cannot be reached.");
  EXPECT_EQ(chosen, -1);
  EXPECT_EQ(link, nullptr);
}

// The palette views over a greys palette (kind 7) and a tint list (kind 16) of the shared folder.
class PaletteDialogTest : public ColorDialogTest {
 protected:
  // Three greys at the indices 0, 1 and 2, with the values 20, 128 and 240. The first argument
  // pair of the packed text carries the number of records, so it has to agree with the entries
  // that follow.
  void SetUp() override {
    ColorDialogTest::SetUp();
    const std::string greys = Packed(PAL_MARK_CURRENT, 3) + Current(Rgb(20, 20, 20), "Dark") +
                              Current(Rgb(128, 128, 128), "Mid") + Current(Rgb(240, 240, 240), "Light");
    InstallFixtureWrite("grey101.pal", &greys);
  }
  void TearDown() override {
    ColorDialogTest::TearDown();
    InstallFixtureWrite("grey101.pal", nullptr);
  }
  // The kind marks the colour as coming from the greys, so the dialog opens in their palette view.
  // Without it the same three bytes would open the plain RGB view.
  static ColorRec Grey(int v) {
    ColorRec c = Rgb(v, v, v);
    c.kind = 7;
    return c;
  }
  static std::string Text(HWND dialog, int id) {
    char text[80] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  static std::string ListText(HWND dialog) {
    char text[80] = "";
    const LRESULT at = SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_GETCURSEL, 0, 0);
    SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_GETLBTEXT, WPARAM(at), LPARAM(text));
    return text;
  }
  // Asks the context, which holds the view the dialog is in at the moment. After Cancel the same
  // field is back at the value from before the run, so it has to be read while the dialog is open.
  static int View(HWND dialog) {
    const auto* state = static_cast<const ColorDlgState*>(WndDataLock(dialog));
    const int view = state->context->colorView;
    WndDataUnlock(dialog);
    return view;
  }
  // A left click in the middle of the picker's palette cell.
  void ClickEntry(HWND dialog, int entry, int id = CDLG_PICKER) {
    const HWND picker = GetDlgItem(dialog, id);
    const PickerState* p = State(picker);
    // At least one column is assumed, so an unset layout cannot lead to a division by zero. With 3
    // cells across, entry 5 is column 2 of row 1, and half a cell is added each way to hit its
    // middle.
    const int across = std::max(1, int(p->across));
    const LPARAM at = MAKELPARAM(entry % across * p->viewCellWidth + p->viewCellWidth / 2,
                                 entry / across * p->viewCellHeight + p->viewCellHeight / 2);
    SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(picker, WM_LBUTTONUP, 0, at);
    PumpIdle();
  }
  static void Press(HWND dialog, int button) {
    // CheckDlgButton only sets the mark. The dialog acts on the click notification, which is sent
    // after it, in the order a real click would produce.
    CheckDlgButton(dialog, button, BST_CHECKED);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(dialog, button)));
  }
};

TEST_F(PaletteDialogTest, APaletteColourOpensItsPaletteAndAnotherEntryBecomesTheColour) {
  ColorRec colour = Grey(128);
  // The selection starts at -2, so a -1 read from the picker could still be told from steps that
  // never ran.
  struct Seen {
    int view = -1, mode = -1, selection = -2, count = 0, readout = -1;
    bool palettesDown = false;
    std::string list, name;
  } open, picked, models, back;
  auto look = [&](HWND dialog, Seen* seen) {
    seen->view = View(dialog);
    seen->mode = State(GetDlgItem(dialog, CDLG_PICKER))->mode;
    seen->selection = int(SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_GET_SELECTION, 0, 0));
    seen->count = int(SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_GETCOUNT, 0, 0));
    seen->palettesDown = IsDlgButtonChecked(dialog, CDLG_PALETTES) == BST_CHECKED;
    seen->list = ListText(dialog);
    seen->name = Text(dialog, CDLG_NAME);
    const auto* state = static_cast<const ColorDlgState*>(WndDataLock(dialog));
    seen->readout = state->readoutModels[0];
    WndDataUnlock(dialog);
  };
  ASSERT_TRUE(Run(&colour, [&](HWND dialog) {
    look(dialog, &open);
    // Entry 2 is the light grey, 240. It stays the working colour while the buttons below switch
    // to the models and back, so the palette has to find it again by itself.
    ClickEntry(dialog, 2);
    look(dialog, &picked);
    Press(dialog, CDLG_MODELS);
    look(dialog, &models);
    Press(dialog, CDLG_PALETTES);
    look(dialog, &back);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_EQ(open.view, 10);
  EXPECT_EQ(open.mode, 4);
  EXPECT_EQ(open.selection, 1) << "the working colour selected";
  EXPECT_EQ(open.count, 9) << "without colour management the Lab palettes are not offered";
  EXPECT_TRUE(open.palettesDown);
  EXPECT_EQ(open.list, "Greys");
  EXPECT_EQ(open.name, "Grey Mid") << "the kind's word before the entry's name";
  EXPECT_EQ(open.readout, CLR_CMYK_PERCENT);
  EXPECT_EQ(picked.selection, 2);
  EXPECT_EQ(picked.name, "Grey Light");
  EXPECT_EQ(models.view, 1) << "the model list corrects a palette view to its first entry";
  EXPECT_EQ(models.count, 9);
  EXPECT_EQ(models.mode, 3);
  EXPECT_EQ(back.view, 10);
  EXPECT_EQ(back.selection, 2) << "the entry picked is still the colour";
  EXPECT_EQ(colour.model, CLR_RGB);
  // The grey picked, 240, and not the 128 the dialog was opened with.
  EXPECT_EQ(colour.comp[0], 240);
  EXPECT_EQ(colour.comp[2], 240);
}

TEST_F(PaletteDialogTest, TheListLayoutCommandTurnsEveryPaletteViewIntoAList) {
  ColorRec colour = Grey(128);
  int listed = -1, listedAfterSwitch = -1, back = -1, selection = -2;
  UINT marked = 0;
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    Command(dialog, CDLG_CMD_LIST_LAYOUT);
    const HWND picker = GetDlgItem(dialog, CDLG_PICKER);
    listed = State(picker)->settings.listLayout;
    selection = int(SendMessageA(picker, PICKER_GET_SELECTION, 0, 0));
    auto* state = static_cast<ColorDlgState*>(WndDataLock(dialog));
    // The mark is read from a freshly built options menu, since that is where the user sees
    // whether the layout is on.
    marked = GetMenuState(ColorDlgBuildOptionsMenu(state), CDLG_CMD_LIST_LAYOUT, MF_BYCOMMAND);
    WndDataUnlock(dialog);
    // Entry 1 of the palette list, not view 1: the list holds palettes at this point.
    ChooseView(dialog, 1);  // another palette keeps the layout
    listedAfterSwitch = State(picker)->settings.listLayout;
    Command(dialog, CDLG_CMD_LIST_LAYOUT);
    back = State(picker)->settings.listLayout;
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(selection, 1) << "the working colour stays selected";
  EXPECT_TRUE(marked & MF_CHECKED);
  EXPECT_EQ(listedAfterSwitch, 1);
  EXPECT_EQ(back, 0);
}

// OK adds a colour only when its name says something new. An empty name adds nothing, and neither
// does "Grey Mid", which is what the greys call that colour already. The same grey under "Ash" is
// added.
TEST_F(PaletteDialogTest, OkAddsAColourUnderANameNoPaletteKnowsItBy) {
  const struct {
    ColorRec colour;
    const char* name;
    int added;
  } cases[] = {
      {Rgb(10, 20, 30), "", 0},
      {Rgb(10, 20, 30), "Dusk", 1},
      {Grey(128), "Grey Mid", 0},  // the name its own palette gives it
      {Grey(128), "Ash", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from an empty custom palette, so the count after it is 0 or 1.
    PalKindClear(context_, PAL_KIND_CUSTOM);
    ColorRec colour = c.colour;
    ASSERT_TRUE(Run(&colour, [&](HWND dialog) {
      SetDlgItemTextA(dialog, CDLG_NAME, c.name);
      SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    }));
    ASSERT_EQ(PalKindCount(context_, PAL_KIND_CUSTOM), c.added);
    if (!c.added) continue;
    ColorRec held = {};
    char name[PAL_NAME_BYTES] = "";
    PalKindEntry(context_, PAL_KIND_CUSTOM, 0, &held, name);
    EXPECT_STREQ(name, c.name);
    // The shift is done before the bitwise or. For the grey, the 7 of its own palette moves into
    // the high byte, and the low byte says custom.
    EXPECT_EQ(held.kind, int16_t(PAL_KIND_CUSTOM | (c.colour.kind & 0xFF) << 8)) << "its kind kept in the high byte";
    EXPECT_EQ(std::memcmp(held.comp, c.colour.comp, 3), 0);
  }
  PalKindClear(context_, PAL_KIND_CUSTOM);
}

TEST_F(PaletteDialogTest, ThePaletteListChoosesTheView) {
  ColorRec colour = Grey(20);
  // The grey opens its palette view whatever is saved. Cancel therefore has to return to this 4,
  // and not to the view the dialog opened in.
  context_->colorView = 4;
  int view = -1;
  std::string name = "not read";
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    // The entry after the greys: RGB Colours (kind 1, view 13), whose file is missing.
    SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_SETCURSEL, 1, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CDLG_VIEW_LIST, CBN_SELCHANGE), 0);
    // The view changes even though the palette has no entries to show.
    view = View(dialog);
    name = Text(dialog, CDLG_NAME);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_EQ(view, 13);
  EXPECT_EQ(name, "") << "no entry of that palette holds the colour";
  EXPECT_EQ(context_->colorView, 4) << "Cancel gives the view back";
}

TEST_F(PaletteDialogTest, TheGreysViewLooks) {
  ColorRec colour = Grey(128);
  std::string compared = "not shown";
  std::strcpy(context_->customList.path, "/colours/Custom.pal");
  Run(&colour, [&](HWND dialog) {
    UpdateWindow(dialog);
    PumpIdle();
    Surface s;
    if (WindowSnapshot(dialog, false, &s)) compared = CompareGolden(s, "color/ui", "color_dialog_view10");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(compared, "");
}

TEST_F(PaletteDialogTest, TheStripShowsTheCustomPaletteAndAPickedSpotColourOpensTheSpotView) {
  ColorRec spot = ClrPlain(CLR_CATALOG, 0, 0, 0, 0);
  // A spot colour is a reference: the word at byte 0 is the entry's number in the catalogue, here
  // 5, and the word at byte 2 is 100. Its kind is plain with the catalogue in the high byte, the
  // form in which a custom entry remembers where it came from.
  ClrSetWord(&spot, 0, 5);
  ClrSetWord(&spot, 2, 100);
  spot.kind = CLR_KIND_PLAIN | (CLR_KIND_CATALOG << 8);
  const ColorRec soot = Rgb(9, 9, 9);
  ColorRec colour = Rgb(1, 2, 3);
  ASSERT_GE(PalCustomAppend(context_, &soot, "Soot"), 0);
  ASSERT_GE(PalCustomAppend(context_, &spot, "Spot five"), 0);
  // The third entry equals the colour the dialog is opened with, so the strip has to start with
  // index 2 selected.
  ASSERT_GE(PalCustomAppend(context_, &colour, "Dusk"), 0);
  int opened = -2, view = -1, selection = -2;
  bool palettesDown = false;
  std::string name;
  ASSERT_TRUE(Run(&colour, [&](HWND dialog) {
    opened = int(SendDlgItemMessageA(dialog, CDLG_STRIP, PICKER_GET_SELECTION, 0, 0));
    ClickEntry(dialog, 1, CDLG_STRIP);
    view = View(dialog);
    palettesDown = IsDlgButtonChecked(dialog, CDLG_PALETTES) == BST_CHECKED;
    selection = int(SendDlgItemMessageA(dialog, CDLG_STRIP, PICKER_GET_SELECTION, 0, 0));
    name = Text(dialog, CDLG_NAME);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_EQ(opened, 2) << "the working colour selected in the strip";
  EXPECT_EQ(view, 11) << "a custom entry from the spot colours opens the spot view";
  EXPECT_TRUE(palettesDown);
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(name, "Spot five");
  EXPECT_EQ(colour.model, CLR_CATALOG);
  // The reference itself is returned, still pointing at catalogue entry 5, and not an RGB colour
  // made from it.
  EXPECT_EQ(ClrGetWord(colour, 0), 5);
}

TEST_F(PaletteDialogTest, ACustomColourFromThePaletteOnShowIsSelectedThere) {
  ColorRec light = Grey(240);
  // A custom entry that came from the greys. Since their palette is on show, picking it in the
  // strip must select 240 there, at index 2, and leave the view alone.
  light.kind = CLR_KIND_PLAIN | (7 << 8);
  ASSERT_GE(PalCustomAppend(context_, &light, "Light"), 0);
  ColorRec colour = Grey(20);
  int before = -2, after = -2, view = -1;
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    before = int(SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_GET_SELECTION, 0, 0));
    ClickEntry(dialog, 0, CDLG_STRIP);
    after = int(SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_GET_SELECTION, 0, 0));
    view = View(dialog);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_EQ(before, 0);
  EXPECT_EQ(view, 10) << "the greys stay on show";
  EXPECT_EQ(after, 2) << "the greys' entry of the custom colour";
}

TEST_F(PaletteDialogTest, ATintListColourKeepsTheValueTypedWhenItsEntryIsPickedAgain) {
  // The fourth component is the entry's value: 100 for a and b, 60 for c. The differing 60 shows
  // whether picking an entry brings its own value along.
  auto tint = [](int v, int value) {
    ColorRec c = ClrPlain(CLR_RGB_TINT, v, v, v, value);
    c.kind = CLR_KIND_TINT_LIST;
    return c;
  };
  const std::string tints = Packed(PAL_MARK_CURRENT, 3) + Current(tint(1, 100), "a") +
                            Current(tint(4, 100), "b") + Current(tint(7, 60), "c");
  InstallFixtureWrite("tints.pal", &tints);
  ColorRec colour;
  ASSERT_TRUE(PalKindEntry(context_, CLR_KIND_TINT_LIST, 1, &colour, nullptr));
  // The record goes into the dialog without a name; the name expected later has to come from the
  // tint list.
  colour.name = nullptr;
  int view = -1;
  bool fieldShown = false, fieldEnabled = false;
  double opened = -1, other = -1, kept = -1;
  std::string openedName, otherName;
  ASSERT_TRUE(Run(&colour, [&](HWND dialog) {
    view = View(dialog);
    fieldShown = IsWindowVisible(GetDlgItem(dialog, 28));
    fieldEnabled = IsWindowEnabled(GetDlgItem(dialog, 28));
    opened = Field(dialog, 28);
    openedName = Text(dialog, CDLG_NAME);
    ClickEntry(dialog, 2);
    other = Field(dialog, 28);
    otherName = Text(dialog, CDLG_NAME);
    ClickEntry(dialog, 1);
    // Picking c and then b has reset the value to the entry's own. Now 40 is typed, and b is
    // clicked once more: as it is already the colour, the 40 must stay and not jump back to 100.
    Type(dialog, 28, 40);
    ClickEntry(dialog, 1);
    kept = Field(dialog, 28);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  InstallFixtureWrite("tints.pal", nullptr);
  EXPECT_EQ(view, 27);
  EXPECT_TRUE(fieldShown);
  EXPECT_TRUE(fieldEnabled) << "a tint list colour's value can be typed";
  EXPECT_EQ(opened, 100);
  EXPECT_EQ(openedName, "b");
  EXPECT_EQ(other, 60);
  EXPECT_EQ(otherName, "c");
  EXPECT_EQ(kept, 40) << "picking the colour's own entry keeps its value";
  EXPECT_EQ(colour.model, CLR_TINT_ENTRY);
  // The colour returned names entry 1 of the list, and its value stands in component 2.
  EXPECT_EQ(ClrGetWord(colour, 0), 1);
  EXPECT_EQ(colour.comp[2], 40);
}

TEST_F(PaletteDialogTest, ANewNamedColourJoinsTheTintListAsTheColour) {
  auto tint = [](int v) {
    ColorRec c = ClrPlain(CLR_RGB_TINT, v, v, v, 100);
    c.kind = CLR_KIND_TINT_LIST;
    return c;
  };
  const std::string tints = Packed(PAL_MARK_CURRENT, 2) + Current(tint(1), "a") + Current(tint(4), "b");
  InstallFixtureWrite("tints.pal", &tints);
  ColorRec colour;
  ASSERT_TRUE(PalKindEntry(context_, CLR_KIND_TINT_LIST, 1, &colour, nullptr));
  colour.name = nullptr;
  bool offered = false;
  int count = 0;
  std::string name;
  ASSERT_TRUE(Run(&colour, [&](HWND dialog) {
    auto* state = static_cast<ColorDlgState*>(WndDataLock(dialog));
    // GetMenuState answers -1 for an item the menu does not have, so anything else means that the
    // command is offered.
    offered = GetMenuState(ColorDlgBuildOptionsMenu(state), CDLG_CMD_NEW_NAMED_COLOUR, MF_BYCOMMAND) != UINT(-1);
    WndDataUnlock(dialog);
    // New steps can be stored while the old ones run, because the handler moved those out first.
    // The message has to be posted before the command, which does not return until the inner
    // dialog is closed.
    steps_ = [&](HWND) { EnterMint(GetActiveWindow()); };
    PostMessageA(host_, WM_STEPS, 0, 0);
    Command(dialog, CDLG_CMD_NEW_NAMED_COLOUR);
    count = PalKindCount(context_, CLR_KIND_TINT_LIST);
    name = Text(dialog, CDLG_NAME);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  InstallFixtureWrite("tints.pal", nullptr);
  EXPECT_TRUE(offered) << "the tint list's view offers it";
  EXPECT_EQ(count, 3);
  EXPECT_EQ(name, "Mint");
  EXPECT_EQ(colour.model, CLR_TINT_ENTRY);
  // The list held entries 0 and 1, so the new one is number 2.
  EXPECT_EQ(ClrGetWord(colour, 0), 2) << "a reference to the new entry";
}

TEST_F(PaletteDialogTest, ASpotColourOpensUnderItsWholeName) {
  ColorRec colour = ClrPlain(CLR_CATALOG, 0, 0, 0, 0);
  ClrSetWord(&colour, 0, 5);
  ClrSetWord(&colour, 2, 100);
  colour.kind = CLR_KIND_CATALOG;
  const std::string whole = PalColorName(context_, CLR_KIND_CATALOG, &colour);
  // The name has to be of some length, or a name cut short on the way to the field could pass for
  // the whole one.
  ASSERT_GT(whole.size(), 8u) << whole;
  std::string name = "not read";
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    name = Text(dialog, CDLG_NAME);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_EQ(name, whole);
}

TEST_F(PaletteDialogTest, TheSpotViewOpensTheScreenOfTheColourGiven) {
  ColorRec spot = ClrPlain(CLR_CATALOG, 0, 0, 0, 0);
  ClrSetWord(&spot, 0, 5);
  ClrSetWord(&spot, 2, 100);
  spot.kind = CLR_KIND_CATALOG;
  // Kind 0 with 45 degrees and 60 lines, the values the screen dialog uses for its default screen.
  ScreenRec screen = {0, 0, 0, 45000000, 60, 0};
  UINT withScreen = 0, withoutScreen = 0;
  int view = -1;
  auto screenItem = [](HWND dialog) {
    auto* state = static_cast<ColorDlgState*>(WndDataLock(dialog));
    const UINT item = GetMenuState(ColorDlgBuildOptionsMenu(state), CDLG_CMD_SCREEN, MF_BYCOMMAND);
    WndDataUnlock(dialog);
    return item;
  };
  ColorRec colour = spot;
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    withoutScreen = screenItem(dialog);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  // Run passes no screen record, so this second pass sets the steps and calls ColorDialogRun
  // itself.
  steps_ = [&](HWND dialog) {
    view = View(dialog);
    withScreen = screenItem(dialog);
    // The steps for the screen dialog, stored by the steps for the colour dialog. They run when
    // the message posted below is delivered inside the inner dialog.
    steps_ = [&](HWND) {
      const HWND box = GetActiveWindow();
      SendDlgItemMessageA(box, SCREEN_LIST, LB_SETCURSEL, 1, 0);
      SendMessageA(box, WM_COMMAND, MAKEWPARAM(SCREEN_LIST, LBN_SELCHANGE), 0);
      SendMessageA(box, WM_COMMAND, IDOK, 0);
    };
    PostMessageA(host_, WM_STEPS, 0, 0);
    Command(dialog, CDLG_CMD_SCREEN);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
  colour = spot;
  ASSERT_TRUE(ColorDialogRun(context_, host_, nullptr, &colour, &screen, 8586));
  EXPECT_EQ(view, 11);
  EXPECT_FALSE(withScreen & MF_GRAYED);
  EXPECT_TRUE(withoutScreen & MF_GRAYED) << "no screen record was given";
  EXPECT_EQ(screen.kind, 1) << "the first built-in screen chosen";
}

// The order of the steps carries the test: the picture is stamped with the paint tool, cleared to
// white, and then picked from with the eyedropper after the model has changed to CMYK. The mixer
// model outlives the dialog, so it is set back to RGB before Cancel and checked once more at the
// end.
TEST_F(PaletteDialogTest, TheMixingAreaViewFollowsTheMixerModelAndPicks) {
  ColorRec colour = Rgb(200, 30, 40);
  struct Seen {
    int view = -1, count = 0, shownFields = 0, imageType = -1;
    bool areaShown = false, pickerShown = true;
    double max0 = 0, value0 = -1;
    std::string list;
  } rgb, cmyk;
  std::string compared = "not shown";
  double picked[4] = {-1, -1, -1, -1};
  bool sliderWithEyedropper = true, sliderWithPaint = false;
  int nibParam6 = -1;
  int nibSize = -1, nibParam5 = -1, stampedBlue = -1, clearedBlue = -1;
  auto look = [&](HWND dialog, Seen* seen) {
    seen->view = View(dialog);
    seen->count = int(SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_GETCOUNT, 0, 0));
    seen->list = ListText(dialog);
    for (int i = 0; i < 5; ++i)
      if (IsWindowVisible(GetDlgItem(dialog, 20 + 2 * i))) seen->shownFields |= 1 << i;
    seen->areaShown = IsWindowVisible(GetDlgItem(dialog, CDLG_MIX_AREA));
    seen->pickerShown = IsWindowVisible(GetDlgItem(dialog, CDLG_PICKER));
    if (CValueField* f = VfFromItem(dialog, 20)) seen->max0 = f->GetMax(UNIT_PLAIN);
    seen->value0 = Field(dialog, 20);
    // The picture may not exist yet; -1 then stands for no image.
    seen->imageType = context_->ui->mixB ? context_->ui->mixB->type : -1;
  };
  std::strcpy(context_->customList.path, "/colours/Custom.pal");
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    Press(dialog, CDLG_MIXING);
    look(dialog, &rgb);
    UpdateWindow(dialog);
    PumpIdle();
    Surface s;
    if (WindowSnapshot(dialog, false, &s)) compared = CompareGolden(s, "color/ui", "color_dialog_view19");
    // Read before the paint tool is pressed, with the eyedropper still the tool in use.
    sliderWithEyedropper = IsWindowEnabled(GetDlgItem(dialog, CDLG_SLIDER));
    Press(dialog, CDLG_MIX_PAINT);
    sliderWithPaint = IsWindowEnabled(GetDlgItem(dialog, CDLG_SLIDER));
    // The slider's value is set first, and the command tells the dialog to read it: 30 on the
    // slider makes the nib's parameter 100 - 30 = 70.
    SliderSetValue(dialog, CDLG_SLIDER, 30);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CDLG_SLIDER, 0), LPARAM(GetDlgItem(dialog, CDLG_SLIDER)));
    nibParam6 = int(SendDlgItemMessageA(dialog, CDLG_MIX_AREA, MIX_GET_NIB_PARAM6, 0, 0));
    // The options menu's nib commands and the clearing of the area, stamped red first.
    const HWND area = GetDlgItem(dialog, CDLG_MIX_AREA);
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageA(area, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    Command(dialog, 130);
    Command(dialog, 155);
    nibSize = int(SendMessageA(area, MIX_GET_NIB_SIZE, 0, 0));
    nibParam5 = int(SendMessageA(area, MIX_GET_NIB_PARAM5, 0, 0));
    ColorRec stamped = {};
    // The picture's rows count from the bottom and the mouse's from the top, so the point 20
    // pixels down lies in row height - 21. Its blue was 255 on the white picture and the stamped
    // colour has 40, so any paint there lowers it.
    ImgGetPixel(&stamped, context_->ui->mixB, 20, context_->ui->mixB->height - 21);
    stampedBlue = stamped.comp[0];
    Command(dialog, 122);
    ImgGetPixel(&stamped, context_->ui->mixB, 20, context_->ui->mixB->height - 21);
    clearedBlue = stamped.comp[0];
    Press(dialog, CDLG_MIX_PICK);
    // The second entry of the mixer list is CMYK. The switch must give the picture the CMYK format
    // too, and not only the fields.
    SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_SETCURSEL, 1, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CDLG_VIEW_LIST, CBN_SELCHANGE), 0);
    look(dialog, &cmyk);
    // The eyedropper on the cleared (white) picture: white in CMYK percent.
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageA(area, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    PumpIdle();
    for (int i = 0; i < 4; ++i) picked[i] = Field(dialog, 20 + 2 * i);
    // The mixer model is the program's: back to RGB for the tests after this one.
    SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_SETCURSEL, 0, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CDLG_VIEW_LIST, CBN_SELCHANGE), 0);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_EQ(rgb.view, 19);
  EXPECT_EQ(rgb.count, 3);
  EXPECT_EQ(rgb.list, "RGB");
  EXPECT_EQ(rgb.shownFields, 0x7);
  EXPECT_EQ(rgb.max0, 255);
  EXPECT_EQ(rgb.value0, 200);
  EXPECT_TRUE(rgb.areaShown);
  EXPECT_FALSE(rgb.pickerShown) << "the mixing area takes the picker's place";
  EXPECT_EQ(rgb.imageType, IMG_RGB24);
  EXPECT_EQ(compared, "");
  EXPECT_FALSE(sliderWithEyedropper) << "the nib's slider serves the paint tool only";
  EXPECT_TRUE(sliderWithPaint);
  EXPECT_EQ(nibParam6, 70) << "the nib's sixth parameter is 100 less the slider";
  EXPECT_EQ(nibSize, 40);
  EXPECT_EQ(nibParam5, 0);
  EXPECT_LT(stampedBlue, 255) << "the paint tool stamps the colour on the white picture";
  EXPECT_EQ(clearedBlue, 255) << "command 122 clears the area to white";
  EXPECT_EQ(cmyk.view, 19);
  EXPECT_EQ(cmyk.list, "CMYK");
  EXPECT_EQ(cmyk.shownFields, 0xF);
  EXPECT_EQ(cmyk.max0, 100);
  EXPECT_EQ(cmyk.imageType, IMG_CMYK32) << "mixer model 2 makes the image CMYK";
  // White has no ink, so all four percentages are 0. They started at -1, which shows that the
  // fields were read.
  for (double v : picked) EXPECT_EQ(v, 0);
  EXPECT_EQ(ColorDlgMixerModel(), CLR_RGB);
}

TEST_F(PaletteDialogTest, TheMixingPictureIsThereAgainAtTheNextRun) {
  ColorRec colour = Rgb(200, 30, 40);
  // Reads the picture through the context and not through the window, so it also works in the
  // later runs, where the mixing view is never opened. The row is turned round because rows count
  // from the bottom.
  auto blueAt = [&](int x, int y) {
    ColorRec pixel = {};
    ImgGetPixel(&pixel, context_->ui->mixB, x, context_->ui->mixB->height - 1 - y);
    return int(pixel.comp[0]);
  };
  int painted = -1, kept = -1, cleared = -1;
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    Press(dialog, CDLG_MIXING);
    Press(dialog, CDLG_MIX_PAINT);
    const HWND area = GetDlgItem(dialog, CDLG_MIX_AREA);
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    SendMessageA(area, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
    painted = blueAt(30, 30);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  ASSERT_TRUE(Run(&colour, [&](HWND dialog) {
    // Read before anything is done in this run, so the value is what the first run left behind.
    kept = blueAt(30, 30);
    // Cleared without a menu command (its announcement would start the next run's steps).
    const ColorRec white = Rgb(255, 255, 255);
    SendDlgItemMessageA(dialog, CDLG_MIX_AREA, MIX_FILL, 0, LPARAM(&white));
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    cleared = blueAt(30, 30);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_LT(painted, 255);
  EXPECT_EQ(kept, painted) << "Cancel saved the picture too";
  EXPECT_EQ(cleared, 255) << "and OK";
}

TEST_F(PaletteDialogTest, TheMixingPictureGoesToAFileTheUserChoosesAndComesBack) {
  ColorRec colour = Rgb(200, 30, 40);
  const std::string file = InstallFixtureFolder() + "picture.bmp";
  auto blueAt = [&](int x, int y) {
    ColorRec pixel = {};
    ImgGetPixel(&pixel, context_->ui->mixB, x, context_->ui->mixB->height - 1 - y);
    return int(pixel.comp[0]);
  };
  // Prepares the answer to a file dialog: the path goes into its name field and OK is pressed. It
  // has to be called before each of the two commands, because the stored steps are used up once
  // they have run.
  auto choose = [&] {
    steps_ = [&](HWND) {
      const HWND box = GetActiveWindow();
      SetDlgItemTextA(box, edt1, file.c_str());
      SendMessageA(box, WM_COMMAND, IDOK, 0);
    };
    PostMessageA(host_, WM_STEPS, 0, 0);
  };
  int painted = -1, cleared = -1, loaded = -1;
  char before[MAX_PATH] = "", after[MAX_PATH] = "";
  // Noted before the run, as saving to a file of the user's choice must not change where the
  // dialog keeps its own picture.
  CmsGetSettingPathB(context_, before, sizeof before);
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    Press(dialog, CDLG_MIXING);
    Press(dialog, CDLG_MIX_PAINT);
    const HWND area = GetDlgItem(dialog, CDLG_MIX_AREA);
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    SendMessageA(area, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
    painted = blueAt(30, 30);
    choose();
    Command(dialog, 121);
    const ColorRec white = Rgb(255, 255, 255);
    // Whitens the area between saving and loading, so the paint seen afterwards can only have come
    // from the file.
    SendMessageA(area, MIX_FILL, 0, LPARAM(&white));
    cleared = blueAt(30, 30);
    choose();
    Command(dialog, 120);
    loaded = blueAt(30, 30);
    // Closing the dialog saves the picture even on Cancel, so it is made white again for the tests
    // that follow.
    SendMessageA(area, MIX_FILL, 0, LPARAM(&white));
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  CmsGetSettingPathB(context_, after, sizeof after);
  EXPECT_LT(painted, 255);
  EXPECT_EQ(cleared, 255);
  EXPECT_EQ(loaded, painted) << "the picture read back from the file chosen";
  EXPECT_STREQ(after, before) << "the settings still name the dialog's own file";
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
}

// The four corner controls touch the square diagonally from outside: the first one's bottom right
// is the grid's top left. They are measured twice, because a command that changes the number of
// cells also changes the size of the grid.
TEST_F(PaletteDialogTest, TheBlendGridViewIsASquareBetweenItsCornersAndACellBecomesTheColour) {
  ColorRec colour = Rgb(200, 30, 40);
  int view = -1, mode = -1, count = 0;
  RECT grid = {}, corners[4] = {};
  bool cornersShown = true, liveShown = false;
  ColorRec cell = {}, taken = {};
  int cellsAfter = 0;
  RECT resized = {}, corner45 = {};
  std::string compared = "not shown";
  std::strcpy(context_->customList.path, "/colours/Custom.pal");
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    Press(dialog, CDLG_BLEND);
    view = View(dialog);
    const HWND picker = GetDlgItem(dialog, CDLG_PICKER);
    mode = State(picker)->mode;
    count = int(SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_GETCOUNT, 0, 0));
    GetWindowRect(picker, &grid);
    for (int i = 0; i < 4; ++i) {
      const HWND corner = GetDlgItem(dialog, CDLG_CORNER_FIRST + i);
      cornersShown = cornersShown && IsWindowVisible(corner);
      GetWindowRect(corner, &corners[i]);
    }
    liveShown = IsWindowVisible(GetDlgItem(dialog, CDLG_LIVE));
    UpdateWindow(dialog);
    PumpIdle();
    Surface s;
    if (WindowSnapshot(dialog, false, &s)) compared = CompareGolden(s, "color/ui", "color_dialog_view20");
    const PickerState* p = State(picker);
    // Copied before the click, to be compared with the working colour after it.
    cell = p->cellColors ? p->cellColors[0] : cell;
    // One pixel for the picker's edge and then half a cell, which lands in the middle of the first
    // cell.
    const LPARAM at = MAKELPARAM(1 + p->cellWidth / 2, 1 + p->cellHeight / 2);
    SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(picker, WM_LBUTTONUP, 0, at);
    PumpIdle();
    const auto* state = static_cast<const ColorDlgState*>(WndDataLock(dialog));
    // The working colour is copied while the dialog is open, because Cancel does not hand it to
    // the caller.
    taken = *state->colour;
    WndDataUnlock(dialog);
    // Command 145. With 25 cells each way the grid has 625, against the 81 it has otherwise.
    Command(dialog, 135 + 10);
    cellsAfter = State(picker)->cells;
    GetWindowRect(picker, &resized);
    GetWindowRect(GetDlgItem(dialog, CDLG_CORNER_FIRST), &corner45);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_EQ(cellsAfter, 625) << "command 145: the 25 by 25 grid";
  EXPECT_NEAR(resized.right - resized.left, resized.bottom - resized.top, 1);
  EXPECT_EQ(corner45.right, resized.left) << "the corners follow the new grid";
  EXPECT_EQ(view, 20);
  EXPECT_EQ(mode, 13);
  EXPECT_EQ(count, 3) << "the mixer list";
  EXPECT_TRUE(cornersShown);
  EXPECT_TRUE(liveShown);
  const int side = int(grid.right - grid.left);
  EXPECT_GT(side, 40);
  EXPECT_EQ(corners[0].right, grid.left) << "45 above the grid's left";
  EXPECT_EQ(corners[0].bottom, grid.top);
  EXPECT_EQ(corners[3].left, grid.right) << "48 below the grid's right";
  EXPECT_NEAR(corners[3].top, grid.bottom, 1) << "the picker stands a pixel taller";
  EXPECT_EQ(compared, "");
  EXPECT_EQ(taken.model, cell.model) << "the first cell's colour becomes the colour";
  EXPECT_EQ(std::memcmp(taken.comp, cell.comp, 3), 0);
}

TEST_F(PaletteDialogTest, TheBlendGridGoesIntoTheCustomPaletteWhenAllOfItFits) {
  ColorRec colour = Rgb(200, 30, 40);
  bool offered = false;
  int cells = 0, distinct = 0, afterFirst = -1, afterSecond = -1, afterRefusal = -1;
  bool allHeld = true;
  std::string refusal;
  std::strcpy(context_->customList.path, "/colours/Custom.pal");
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    Press(dialog, CDLG_BLEND);
    auto* state = static_cast<ColorDlgState*>(WndDataLock(dialog));
    HMENU menu = ColorDlgBuildOptionsMenu(state);
    offered = GetMenuState(menu, CDLG_CMD_ADD_GRID, MF_BYCOMMAND) != UINT(-1);
    WndDataUnlock(dialog);
    const PickerState* p = State(GetDlgItem(dialog, CDLG_PICKER));
    cells = p->cells;
    for (int i = 0; i < cells; ++i) {
      bool seen = false;
      // Cells of equal colour are counted once, by all four component bytes, since a blend can
      // give the same colour twice. The command skips repeats as well, so the palette grows by
      // this number and not by 81.
      for (int j = 0; j < i && !seen; ++j) seen = std::memcmp(p->cellColors[i].comp, p->cellColors[j].comp, 4) == 0;
      distinct += !seen;
    }
    Command(dialog, CDLG_CMD_ADD_GRID);
    afterFirst = PalKindCount(context_, PAL_KIND_CUSTOM);
    for (int i = 0; i < cells; ++i) {
      ColorRec held = p->cellColors[i];
      // The palette stores a cell with the custom kind in the low byte and the cell's own kind in
      // the high byte, so the search has to ask for that form.
      held.kind = int16_t(PAL_KIND_CUSTOM | (p->cellColors[i].kind & 0xFF) << 8);
      allHeld = allHeld && PalFindNamedColor(context_, PAL_KIND_CUSTOM, &held, "") >= 0;
    }
    Command(dialog, CDLG_CMD_ADD_GRID);
    afterSecond = PalKindCount(context_, PAL_KIND_CUSTOM);
    // One cell more than the palette takes: nothing is added.
    const ColorRec grey = Rgb(9, 9, 9);
    // Fills the palette to 3005 - 81 + 1 = 2925 entries. The whole grid would make 3006, one too
    // many. The room is reckoned for all 81 cells, although the palette already holds their
    // colours, and nothing is added.
    for (int i = PalKindCount(context_, PAL_KIND_CUSTOM); i < CDLG_CUSTOM_CAPACITY - cells + 1; ++i)
      PalCustomAppend(context_, &grey, nullptr);
    AnswerTheBox(IDOK);
    Command(dialog, CDLG_CMD_ADD_GRID);
    refusal = box_.text;
    afterRefusal = PalKindCount(context_, PAL_KIND_CUSTOM);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_TRUE(offered) << "the options menu of the blend grid offers it";
  EXPECT_EQ(cells, 81);
  EXPECT_EQ(afterFirst, distinct);
  EXPECT_TRUE(allHeld) << "each cell under an empty name, its kind kept in the high byte";
  EXPECT_EQ(afterSecond, afterFirst) << "colours the palette holds are not added again";
  EXPECT_EQ(refusal, "The custom palette is full: 1 colours too many.");
  EXPECT_EQ(afterRefusal, CDLG_CUSTOM_CAPACITY - cells + 1);
  EXPECT_EQ(PalKindCount(context_, PAL_KIND_CUSTOM), 0) << "Cancel gives the palette back";
}

TEST_F(PaletteDialogTest, TheBlendGridOpensOnTheCellThatHoldsTheColour) {
  ColorRec colour = Rgb(200, 30, 40), cell = {};
  std::strcpy(context_->customList.path, "/colours/Custom.pal");
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    Press(dialog, CDLG_BLEND);
    // Borrows the colour of cell 12 from one run and opens the next run with it, so the test needs
    // no fixed numbers for the blend.
    cell = State(GetDlgItem(dialog, CDLG_PICKER))->cellColors[12];
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  ColorRec held = cell;
  int selected = -1;
  ColorRec taken = {};
  ASSERT_FALSE(Run(&held, [&](HWND dialog) {
    Press(dialog, CDLG_BLEND);
    // Opening the grid must find the cell and leave the colour as it was; a grid that always began
    // at its first cell would fail both checks.
    selected = State(GetDlgItem(dialog, CDLG_PICKER))->selectedCell;
    const auto* state = static_cast<const ColorDlgState*>(WndDataLock(dialog));
    taken = *state->colour;
    WndDataUnlock(dialog);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_EQ(selected, 12);
  EXPECT_EQ(std::memcmp(taken.comp, cell.comp, 3), 0);
}

TEST_F(PaletteDialogTest, AColourDroppedOnACornerOrOnTheStripLandsThere) {
  const ColorRec soot = Rgb(9, 9, 9), ash = Rgb(90, 90, 90);
  ASSERT_GE(PalCustomAppend(context_, &soot, "Soot"), 0);
  ASSERT_GE(PalCustomAppend(context_, &ash, "Ash"), 0);
  ColorRec colour = Rgb(200, 30, 40);
  ColorRec corner2 = {}, corner1 = {}, first = {}, picked = {};
  int afterCornerDrop = -1, afterStripDrop = -1, afterPickDrop = -1;
  char firstName[PAL_NAME_BYTES] = "";
  // Gives screen coordinates, which is what the drop message carries in its two parameters.
  auto centre = [](HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  std::strcpy(context_->customList.path, "/colours/Custom.pal");
  ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
    Press(dialog, CDLG_BLEND);
    const HWND picker = GetDlgItem(dialog, CDLG_PICKER);
    SendMessageA(picker, PICKER_GET_CORNER, 1, LPARAM(&corner1));
    // The working colour is the grid's cell; make it plain red first.
    Type(dialog, 20, 255), Type(dialog, 22, 0), Type(dialog, 24, 0);
    POINT at = centre(GetDlgItem(dialog, CDLG_CORNER_FIRST + 1));
    SendMessageA(dialog, PICKER_DROP, WPARAM(at.x), LPARAM(at.y));
    // The picker numbers its corners from 1, so the second corner control, CDLG_CORNER_FIRST + 1,
    // is corner 2.
    SendMessageA(picker, PICKER_GET_CORNER, 2, LPARAM(&corner2));
    afterCornerDrop = PalKindCount(context_, PAL_KIND_CUSTOM);
    // On the strip's first cell: inserted there under the name field's name.
    SetDlgItemTextA(dialog, CDLG_NAME, "Red");
    const HWND strip = GetDlgItem(dialog, CDLG_STRIP);
    const PickerState* s = State(strip);
    // Half a cell in from the strip's corner is the middle of its first cell. A drop there inserts
    // and does not append: the new entry is number 0 and "Soot" moves up to 1.
    POINT cell = {s->viewCellWidth / 2, s->viewCellHeight / 2};
    ClientToScreen(strip, &cell);
    SendMessageA(dialog, PICKER_DROP, WPARAM(cell.x), LPARAM(cell.y));
    afterStripDrop = PalKindCount(context_, PAL_KIND_CUSTOM);
    PalKindEntry(context_, PAL_KIND_CUSTOM, 0, &first, firstName);
    // The eyedropper's pick released over the strip's second cell.
    Press(dialog, CDLG_MIXING);
    // Clears the area to white, so the eyedropper has a known colour to pick, different from the
    // red in use.
    Command(dialog, 122);
    const HWND area = GetDlgItem(dialog, CDLG_MIX_AREA);
    POINT second = {s->viewCellWidth + s->viewCellWidth / 2, s->viewCellHeight / 2};
    ClientToScreen(strip, &second);
    // The release is sent to the mixing area, where the button went down, so the strip's point has
    // to be given in the area's coordinates. It lies outside the area, as at the end of a drag.
    ScreenToClient(area, &second);
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageA(area, WM_LBUTTONUP, 0, MAKELPARAM(second.x, second.y));
    afterPickDrop = PalKindCount(context_, PAL_KIND_CUSTOM);
    PalKindEntry(context_, PAL_KIND_CUSTOM, 1, &picked, nullptr);
    PumpIdle();
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }));
  EXPECT_EQ(corner2.model, CLR_RGB);
  EXPECT_EQ(corner2.comp[2], 255) << "the colour became the corner under the point";
  EXPECT_EQ(corner2.comp[1], 0);
  EXPECT_EQ(corner2.comp[0], 0);
  EXPECT_EQ(afterCornerDrop, 2) << "the strip was not under the point";
  EXPECT_EQ(afterStripDrop, 3);
  EXPECT_EQ(first.comp[2], 255);
  EXPECT_EQ(first.comp[1], 0);
  EXPECT_STREQ(firstName, "Red");
  EXPECT_EQ(afterPickDrop, 4);
  EXPECT_EQ(picked.model, CLR_RGB);
  // Blue tells the two apart: the white picked has 255 there and the red before it 0.
  EXPECT_EQ(picked.comp[0], 255) << "the white the eyedropper picked, not the red before it";
  EXPECT_EQ(picked.comp[1], 255);
}

// The mixer models outside the list: grey, Lab as bytes and XYZ in percent.
TEST_F(PaletteDialogTest, TheMixerViewsOfGreyLabAndXyzFields) {
  struct Case {
    int model;
    int fields;  // bit i: field 20 + 2i shown
    double min[5], max[5];
    double typed[5];
    uint8_t comp[3];
  };
  const Case cases[] = {
      {CLR_GRAY, 0x8, {0, 0, 0, 0}, {0, 0, 0, 255}, {0, 0, 0, 77}, {77, 0, 0}},
      {CLR_LAB, 0x7, {0, -128, -128}, {255, 127, 127}, {128, 20, -30}, {128, 20, 226}},
      {CLR_XYZ, 0x7, {0, 0, 0}, {100, 100, 100}, {50, 20, 30}, {128, 51, 77}},
  };
  // Lab is typed in bytes here and not in percent: -30 is kept as 256 - 30 = 226. XYZ is in
  // percent, so 50, 20 and 30 become 127.5, 51 and 76.5, rounded to 128, 51 and 77. Grey uses
  // field 26 but lands in component 0.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.model);
    ColorRec colour = Rgb(200, 30, 40);
    int fields = 0;
    double min[5] = {}, max[5] = {}, shown[3] = {};
    int readoutsBefore[4] = {}, readoutsAfter[4] = {};
    ColorRec made = {};
    std::strcpy(context_->customList.path, "/colours/Custom.pal");
    ASSERT_FALSE(Run(&colour, [&](HWND dialog) {
      Press(dialog, CDLG_MIXING);
      auto* state = static_cast<ColorDlgState*>(WndDataLock(dialog));
      std::memcpy(readoutsBefore, state->readoutModels, sizeof readoutsBefore);
      // These models are not in the mixer list, so the model is set on the state directly. The
      // layout has to follow, as that gives the fields their new limits.
      ColorDlgSetMixerModel(state, k.model);
      ColorDlgLayout(state);
      std::memcpy(readoutsAfter, state->readoutModels, sizeof readoutsAfter);
      WndDataUnlock(dialog);
      for (int i = 0; i < 5; ++i) {
        if (!IsWindowVisible(GetDlgItem(dialog, 20 + 2 * i))) continue;
        fields |= 1 << i;
        CValueField* f = VfFromItem(dialog, 20 + 2 * i);
        min[i] = f->GetMin(UNIT_PLAIN);
        max[i] = f->GetMax(UNIT_PLAIN);
      }
      // Read before anything is typed, while the fields still show the colour the dialog opened
      // with. Only the Lab row uses them.
      for (int i = 0; i < 3; ++i) shown[i] = Field(dialog, 20 + 2 * i);
      for (int i = 0; i < 4; ++i)
        if (k.fields & 1 << i) Type(dialog, 20 + 2 * i, k.typed[i]);
      state = static_cast<ColorDlgState*>(WndDataLock(dialog));
      made = *state->colour;
      // The mixer model outlives the dialog, so it is put back before Cancel, after the colour
      // made has been copied.
      ColorDlgSetMixerModel(state, CLR_RGB);
      WndDataUnlock(dialog);
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }));
    EXPECT_EQ(fields, k.fields);
    for (int i = 0; i < 5; ++i) {
      if (!(k.fields & 1 << i)) continue;
      EXPECT_EQ(min[i], k.min[i]) << i;
      EXPECT_EQ(max[i], k.max[i]) << i;
    }
    EXPECT_EQ(std::memcmp(readoutsAfter, readoutsBefore, sizeof readoutsBefore), 0) << "the readouts stay";
    if (k.model == CLR_LAB) {
      ColorRec lab = {};
      // What the fields should have shown: the opening colour converted to Lab, with a and b read
      // as signed bytes.
      CmsConvertColor(context_, &lab, CLR_LAB, &colour);
      EXPECT_EQ(shown[0], lab.comp[0]);
      EXPECT_EQ(shown[1], int8_t(lab.comp[1])) << "a as a signed byte";
      EXPECT_EQ(shown[2], int8_t(lab.comp[2]));
    }
    EXPECT_EQ(made.model, k.model);
    EXPECT_EQ(made.comp[0], k.comp[0]);
    EXPECT_EQ(made.comp[1], k.comp[1]);
    EXPECT_EQ(made.comp[2], k.comp[2]);
  }
  EXPECT_EQ(ColorDlgMixerModel(), CLR_RGB);
}

TEST_F(ColorDialogTest, TheModelViewsLook) {
  EXPECT_EQ(Shot(1, "color_dialog_view1"), "");
  EXPECT_EQ(Shot(0, "color_dialog_view0"), "");
}

// With colour management: the logging engine over a device profile whose gamut test, with
// LIMNER_CMS_MASK set, finds every colour outside and maps it to its complement.
class ManagedColorDialogTest : public ColorDialogTest {
 protected:
  // The engine and the profile have to be in place before the colour state is loaded, since the
  // state is built from them. Forgetting it first drops what an earlier test had loaded. The
  // dialog's fixture comes last and starts with colour management on.
  void SetUp() override {
    UseEngine(LIMNER_CMS_LOG_MODULE);
    const std::string tables[4] = {"display", "correction", "composite", "printer"};
    const std::string profile = DeviceProfileBytes(HeaderSpec{}, tables);
    UseDeviceProfile(&profile);
    CmsStateForget();
    CmsStateLoad();
    ColorDialogTest::SetUp();
  }
  void TearDown() override {
    ColorDialogTest::TearDown();
    // The mask is set by one test through the environment and would otherwise stay for the rest of
    // the program.
    unsetenv("LIMNER_CMS_MASK");
    UseDeviceProfile(nullptr);
    CmsStateForget();
    CmsStateLoad();
    UseEngine(nullptr);
  }
};

TEST_F(ManagedColorDialogTest, TheLabViewEditsLabWithOneDecimal) {
  ASSERT_TRUE(CmsEnabled());
  ColorRec colour = Rgb(255, 255, 255);
  double min1 = 0, max0 = 0;
  int rounding = -1;
  ASSERT_TRUE(Run(&colour, [&](HWND dialog) {
    ChooseView(dialog, EntryOf(dialog, 3));
    // Both limits and the rounding are read before typing; 1 is the number of decimals the field
    // keeps.
    if (CValueField* f = VfFromItem(dialog, 20)) max0 = f->GetMax(UNIT_PLAIN), rounding = f->m_rounding;
    if (CValueField* f = VfFromItem(dialog, 22)) min1 = f->GetMin(UNIT_PLAIN);
    Type(dialog, 20, 50);
    Type(dialog, 22, 20);
    Type(dialog, 24, -30);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_EQ(max0, 100);
  EXPECT_EQ(min1, -60);
  EXPECT_EQ(rounding, 1);
  // L 50 of 100 is byte 128; a 20 and b -30 of 60 are 43 and -64, offset by 128.
  EXPECT_EQ(colour.model, CLR_LAB_OFFSET);
  EXPECT_EQ(colour.comp[0], 128);
  // The factor is 128 / 60: 20 gives 42.67, rounded to 43, and -30 gives exactly -64.
  EXPECT_EQ(colour.comp[1], 128 + 43);
  EXPECT_EQ(colour.comp[2], 128 - 64);
}

TEST_F(ManagedColorDialogTest, AColourOutsideTheGamutOffersTheNearestInside) {
  ASSERT_TRUE(CmsEnabled());
  setenv("LIMNER_CMS_MASK", "255", 1);
  ColorRec colour = Rgb(10, 20, 30);
  bool shownForRgb = false, shownAfterClick = true, shownForCmyk = true;
  ASSERT_TRUE(Run(&colour, [&](HWND dialog) {
    // Types the value the field already has. The colour stays the same, but the commit makes the
    // dialog test it against the gamut.
    Type(dialog, 20, 10);
    shownForRgb = IsWindowVisible(GetDlgItem(dialog, CDLG_SWATCH_GAMUT));
    // The message the swatch sends when it is clicked. The dialog then takes the offered colour
    // and hides the swatch.
    SendMessageA(dialog, PICKER_NOTIFY_CHANGE, CDLG_SWATCH_GAMUT, 0);
    shownAfterClick = IsWindowVisible(GetDlgItem(dialog, CDLG_SWATCH_GAMUT));
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_TRUE(shownForRgb);
  EXPECT_FALSE(shownAfterClick);
  EXPECT_EQ(colour.model, CLR_RGB);
  EXPECT_NE(colour.comp[2], 10) << "the gamut's colour taken";

  ColorRec cmyk = ClrPlain(CLR_CMYK, 10, 20, 30, 40);
  Run(&cmyk, [&](HWND dialog) {
    // The mask is still set, so the engine would call this colour outside as well; the swatch
    // stays hidden because of the model.
    Type(dialog, 20, 11);
    shownForCmyk = IsWindowVisible(GetDlgItem(dialog, CDLG_SWATCH_GAMUT));
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_FALSE(shownForCmyk) << "CMYK is never tested";
}

// A reading (50, 20, -30) becomes Lab (128, 20, -30) in the working colour's model, except in
// the palette and mixer modes.
TEST_F(ManagedColorDialogTest, AnInstrumentReadingBecomesTheColour) {
  ColorRec colour = ClrPlain(CLR_LAB_OFFSET, 200, 128, 128, 0);
  // The session lives in the test, and the dialog only holds a pointer to it while the steps run.
  // The reading's a and b are byte units, unlike the fields' scale of 60, so they are only offset
  // by 128.
  CalSession session = {0, 1, true, {50, 20, -30}};
  ColorRec read = {}, ignored = {};
  EXPECT_TRUE(Run(&colour, [&](HWND dialog) {
    auto* state = static_cast<ColorDlgState*>(WndDataLock(dialog));
    state->instrumentLink = &session;
    SendMessageA(dialog, CAL_MSG_READING, 0, 0);
    read = *state->colour;
    // Mode 4 is the one the palette views use. The reading is changed to 10 before it is sent
    // again, so a dialog that took it would show a different L.
    state->pickerMode = 4;
    session.reading[0] = 10;
    SendMessageA(dialog, CAL_MSG_READING, 0, 0);
    ignored = *state->colour;
    // The mode and the link are put back before OK, so the dialog closes in its ordinary state and
    // without the test's session.
    state->pickerMode = state->style;
    state->instrumentLink = nullptr;
    WndDataUnlock(dialog);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }));
  EXPECT_EQ(read.model, CLR_LAB_OFFSET);
  EXPECT_EQ(read.comp[0], 128);
  EXPECT_EQ(read.comp[1], 128 + 20);
  EXPECT_EQ(read.comp[2], 128 - 30);
  EXPECT_EQ(std::memcmp(ignored.comp, read.comp, 3), 0);
  WritePrivateProfileStringA("Instrument", nullptr, nullptr, context_->settingsFile);
}

TEST_F(ManagedColorDialogTest, TheLabViewLooks) { EXPECT_EQ(Shot(3, "color_dialog_view3"), ""); }

}  // namespace
