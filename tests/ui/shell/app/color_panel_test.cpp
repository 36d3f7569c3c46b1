// The colour panel over a document window: the current colours in its swatches and fields, a
// typed value, a click in the picker and in a palette making the paint colour (the status bar's
// swatch marked), the model switched with the colour kept, a colour chosen elsewhere reaching the
// panel, the main frame's palette and colour news reaching it, the reset and swap parts of the
// swatches, the views of CMYK and RGB documents, the height that follows the shown sections, the
// menu's marks and its commands for the mixing area and its picture files, the colour grid, the
// palette option, the custom palette's entries and the instrument, and the panel's help.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/cms_context_settings.h"
#include "color/pal_lookup.h"
#include "color/tone_curves.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/tone_palette.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/instrument.h"
#include "color/ui/mix_area.h"
#include "color/ui/picker_palette.h"
#include "color/ui/picker_setup.h"
#include "color/ui/picker_state.h"
#include "document/commands/mask_ids.h"
#include "document/docclass/image_document.h"
#include "document/doc_modes.h"
#include "document/image_like.h"
#include "framework/doc/mdi.h"
#include "platform/backend/headless/headless.h"
#include "platform/comdlg/commdlg.h"
#include "platform/help/help.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"
#include "raster/image_rec.h"
#include "raster/pixel.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/control_text.h"
#include "tests/ui/shell/app/panel_fixture.h"
#include "tests/ui/shell/app/tool_road.h"
#include "tools/settings/prop_bar_state.h"
#include "ui/controls/value_field_api.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "ui/shell/color_panel.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/palette_kind.h"
#include "ui/shell/preferences.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);

bool SameRgb(const ColorRec& a, const ColorRec& b) {
  ColorRec x, y;
  ClrConvert(&x, CLR_RGB, &a);
  ClrConvert(&y, CLR_RGB, &b);
  return std::memcmp(x.comp, y.comp, 3) == 0;
}

std::string Rgb(const ColorRec& c) {
  ColorRec x;
  ClrConvert(&x, CLR_RGB, &c);
  return std::to_string(x.comp[2]) + "," + std::to_string(x.comp[1]) + "," + std::to_string(x.comp[0]);
}

class ColorPanel : public ToolRoad {
 protected:
  void OpenPanel() {
    OpenPanelList(PANEL_COLOUR, CPANEL_PICKER, &page_);
    state_ = ColorPanelFromWindow(page_);
    ASSERT_NE(state_, nullptr);
  }
  double Field(int id) const { return VfGetValue(page_, id, UNIT_PLAIN); }
  static ColorRec Paint() {
    ColorRec c;
    GetCurrentColor(CURRENT_PAINT, &c);
    return c;
  }
  // A press and release of the left button at a client point of a control, as the user makes it.
  void ClickAt(HWND control, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(control, &p);
    HeadlessMouseMove(p.x, p.y);
    Pump();
    HeadlessButton(1, true);
    Pump();
    HeadlessButton(1, false);
    Pump();
  }
  void Choose(int comboId, UINT text) {
    const HWND combo = GetDlgItem(page_, comboId);
    const int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      if (UINT(SendMessageA(combo, CB_GETITEMDATA, i, 0)) != text) continue;
      SendMessageA(combo, CB_SETCURSEL, i, 0);
      SendMessageA(page_, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), LPARAM(combo));
      Pump();
      return;
    }
    ADD_FAILURE() << "no entry " << text << " in " << comboId;
  }
  UINT Shown(int comboId) const {
    const HWND combo = GetDlgItem(page_, comboId);
    const int index = int(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    return index < 0 ? 0 : UINT(SendMessageA(combo, CB_GETITEMDATA, index, 0));
  }
  void Type(int id, double value) {
    VfSetValue(page_, id, value, UNIT_PLAIN);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(id, VFN_COMMITTED), LPARAM(GetDlgItem(page_, id)));
    Pump();
  }
  // The steps that name a file in the file dialog that comes up and take it.
  static std::vector<KeyStep> Named(const std::string& file) {
    return {[file](HWND dialog) { SetDlgItemTextA(dialog, edt1, file.c_str()); }, Press(VK_RETURN)};
  }
  int Height() const {
    RECT r;
    GetWindowRect(page_, &r);
    return r.bottom - r.top;
  }
  // The middle of entry n's cell in the picker's palette view; false when none shows it.
  bool EntryPoint(HWND control, int n, POINT* at) const {
    const PickerState* picker = PickerFromWindow(control);
    RECT client, cell = {INT_MAX, INT_MAX, -1, -1};
    GetClientRect(control, &client);
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x)
        if (PalViewHitCell(picker, x, y) == n) {
          cell = {std::min<LONG>(cell.left, x), std::min<LONG>(cell.top, y),
                  std::max<LONG>(cell.right, x), std::max<LONG>(cell.bottom, y)};
        }
    *at = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    return cell.right >= 0;
  }

  // The texts of the shown field labels that their statics cut.
  std::vector<std::string> CutLabels() const {
    std::vector<std::string> cut;
    for (int id : {104, 108, 112, 116, 137}) {
      const HWND label = GetDlgItem(page_, id);
      if (!IsWindowVisible(label)) continue;
      RECT client;
      GetClientRect(label, &client);
      const std::string shown = ShownText(label);
      if (ShownTextWidth(label, shown) > client.right) cut.push_back(shown);
    }
    return cut;
  }

  HWND page_ = 0;
  ColorPanelState* state_ = nullptr;
};

TEST_F(ColorPanel, ShowsTheCurrentColoursAndATypedValueMakesThePaintColour) {
  Open(40, 30, kWhite);
  const ColorRec paint = ClrPlain(CLR_RGB, 30, 20, 10, 0);  // blue, green, red
  SetCurrentColor(CURRENT_PAINT, &paint);
  OpenPanel();
  Choose(CPANEL_MODELS, 6118);
  EXPECT_TRUE(SameRgb(state_->colours[0], kWhite)) << Rgb(state_->colours[0]);
  EXPECT_TRUE(SameRgb(state_->colours[1], paint));
  EXPECT_EQ(state_->current, CURRENT_PAINT);
  EXPECT_EQ(Field(101), 10);
  EXPECT_EQ(Field(105), 20);
  EXPECT_EQ(Field(109), 30);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page_, 113))) << "RGB has three fields";

  g_propBarState.paintDirty = 0;
  Type(101, 200);
  EXPECT_TRUE(SameRgb(Paint(), ClrPlain(CLR_RGB, 30, 20, 200, 0))) << Rgb(Paint());
  EXPECT_EQ(g_propBarState.paintDirty, 1) << "the status bar's swatch renders again";
  EXPECT_EQ(Field(105), 20) << "the other components stay";
}

TEST_F(ColorPanel, SwitchingTheModelKeepsTheColourAndShowsItInTheNewFields) {
  Open(40, 30, kWhite);
  const ColorRec paint = ClrPlain(CLR_RGB, 30, 20, 10, 0);
  SetCurrentColor(CURRENT_PAINT, &paint);
  OpenPanel();
  const struct {
    UINT entry;
    int model;
    int fields;
  } cases[] = {{6119, CLR_HSB, 0x7}, {6123, CLR_HLS, 0x7}, {6121, CLR_LAB, 0x7}, {6118, CLR_RGB, 0x7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    Choose(CPANEL_MODELS, c.entry);
    EXPECT_EQ(state_->model, c.model);
    EXPECT_EQ(Shown(CPANEL_MODELS), c.entry);
    EXPECT_TRUE(SameRgb(Paint(), paint)) << Rgb(Paint());
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(IsWindowVisible(GetDlgItem(page_, 101 + 4 * i)) != 0, ((c.fields >> i) & 1) != 0) << i;
  }
  Choose(CPANEL_MODELS, 6119);
  EXPECT_NEAR(Field(101), 210, 1) << "the hue of (10, 20, 30)";
  EXPECT_TRUE(SameRgb(Paint(), paint));
}

// Every model's labels show whole: those of an RGB image's models, of a grey and a black and
// white image (the grey field alone), and of a CMYK image.
TEST_F(ColorPanel, TheFieldLabelsOfEveryModelShowWhole) {
  Open(40, 30, kWhite);
  OpenPanel();
  for (UINT entry : {6118u, 6119u, 6120u, 6123u, 6121u, 6122u}) {
    Choose(CPANEL_MODELS, entry);
    EXPECT_EQ(CutLabels(), std::vector<std::string>{}) << entry;
  }
  for (int type : {IMG_GRAY8, IMG_BITS1, IMG_CMYK32}) {
    ImageHeader* bitmap = ImgCreate(type, 30, 20, RES_96DPI, RES_96DPI, 2, &kWhite, nullptr);
    ASSERT_EQ(OpenDocWindow(DocFromBitmap(bitmap)), 1);
    Pump();
    SendMessageA(page_, PANEL_DOCUMENT_CHANGED, 0, 0);
    Pump();
    if (type != IMG_CMYK32) {
      ASSERT_EQ(state_->model, CLR_GRAY) << type;
      ASSERT_TRUE(IsWindowVisible(GetDlgItem(page_, 116)));
      EXPECT_EQ(CutLabels(), std::vector<std::string>{}) << type;
      continue;
    }
    for (UINT entry : {6125u, 6126u}) {
      Choose(CPANEL_MODELS, entry);
      EXPECT_EQ(CutLabels(), std::vector<std::string>{}) << entry;
    }
  }
}

// The fields' values and the colour they give back, model by model.
TEST(ColorPanelModels, FieldValuesRoundTripThroughEveryModel) {
  const ColorRec colour = ClrPlain(CLR_RGB, 40, 120, 200, 0);
  for (int model : {CLR_CMYK_PERCENT, CLR_CMYK, CLR_CMY, CLR_RGB, CLR_HSB, CLR_HLS, CLR_GRAY, CLR_YIQ, CLR_LAB}) {
    SCOPED_TRACE(model);
    ColorRec kept = colour;
    double values[4] = {};
    ASSERT_EQ(ColorPanelFieldValues(model, &kept, values), 1);
    for (int i = 0; i < 4; ++i) {
      if (!((ColorPanelModelFields(model) >> i) & 1)) continue;
      double lo, hi;
      ColorPanelFieldRange(model, i, &lo, &hi);
      EXPECT_GE(values[i], lo) << i;
      EXPECT_LE(values[i], hi) << i;
    }
    const ColorRec back = ColorPanelColorFromValues(model, values);
    double again[4] = {};
    ColorRec copy = back;
    ColorPanelFieldValues(model, &copy, again);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(again[i], values[i], model == CLR_LAB ? 0.5 : 1) << i;
  }
  double values[4] = {};
  ColorRec none = ClrPlain(CLR_CATALOG, 0, 0, 0, 0);
  EXPECT_EQ(ColorPanelFieldValues(CLR_BW, &none, values), 0) << "no fields for a model the panel lacks";
  // Values outside the fields' ranges are held to them.
  const double wild[4] = {-20, 300, 128, 0};
  const ColorRec held = ColorPanelColorFromValues(CLR_RGB, wild);
  EXPECT_EQ(held.comp[2], 0);
  EXPECT_EQ(held.comp[1], 255);
}

TEST(ColorPanelModels, WhatsThisFollowsTheSwatchPartAndThePickersView) {
  constexpr DWORD BASE = 0x38000000;
  const struct {
    int control, part, pickerKind, paletteKind;
    DWORD expected;
  } cases[] = {
      {CPANEL_SWATCHES, SWATCH_HIT_RESET, 3, 5, BASE + 0x498},
      {CPANEL_SWATCHES, SWATCH_HIT_SWAP, 3, 5, BASE + 0x499},
      {CPANEL_SWATCHES, SWATCH_HIT_PAINT, 3, 5, BASE + 0x49a},
      {CPANEL_SWATCHES, SWATCH_HIT_NONE, 3, 5, BASE + 0x49b},
      {CPANEL_PICKER, 0, 3, 5, BASE + 0x47c},
      {CPANEL_CUSTOM, 0, 13, 5, BASE + 0x482},
      {CPANEL_PICKER, 0, 4, 6, BASE + 0x497},
      {CPANEL_PICKER, 0, 4, 15, BASE + 0x4a5},
      {CPANEL_PICKER, 0, 18, 5, 128},  // no help of its own: the plain number
      {CPANEL_NAME, 0, 3, 5, 77},      // other controls keep their entry
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColorPanelHelpId(c.control, c.part, c.pickerKind, c.paletteKind, 77), c.expected)
        << c.control << " " << c.part << " " << c.pickerKind << " " << c.paletteKind;
}

TEST_F(ColorPanel, AClickInThePickerMakesThePaintColour) {
  Open(40, 30, kWhite);
  const ColorRec paint = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  SetCurrentColor(CURRENT_PAINT, &paint);
  OpenPanel();
  Choose(CPANEL_MODELS, 6118);
  ASSERT_NE(state_->pickerKind, 4);
  RECT client;
  GetClientRect(state_->picker, &client);
  g_propBarState.paintDirty = 0;
  ClickAt(state_->picker, client.right / 3, client.bottom / 3);
  const ColorRec chosen = Paint();
  EXPECT_FALSE(SameRgb(chosen, paint)) << "the picker chose " << Rgb(chosen);
  EXPECT_EQ(g_propBarState.paintDirty, 1);
  ColorRec picked;
  ColorPickerGetColor(page_, CPANEL_PICKER, &picked);
  EXPECT_TRUE(SameRgb(chosen, picked)) << Rgb(chosen) << " " << Rgb(picked);
  EXPECT_EQ(chosen.model, CLR_RGB) << "kept in the fields' model";
  EXPECT_EQ(Field(101), chosen.comp[2]);
}

TEST_F(ColorPanel, AClickInAPaletteOrTheCustomPaletteMakesThePaintColourWithItsName) {
  Open(40, 30, kWhite);
  const ColorRec mine = ClrPlain(CLR_RGB, 10, 200, 90, 0);
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
  ASSERT_EQ(PalKindAppend(g_colorContext, PAL_KIND_CUSTOM, &mine, "Mint"), 0);
  OpenPanel();
  Choose(CPANEL_MODELS, 6118);
  // Every palette of an RGB document shows its entries.
  const HWND palettes = GetDlgItem(page_, CPANEL_PALETTES);
  const int count = int(SendMessageA(palettes, CB_GETCOUNT, 0, 0));
  EXPECT_EQ(count, 12);
  for (int i = 0; i < count; ++i) {
    const UINT text = UINT(SendMessageA(palettes, CB_GETITEMDATA, i, 0));
    Choose(CPANEL_PALETTES, text);
    EXPECT_EQ(Shown(CPANEL_PALETTES), text);
    EXPECT_GT(PickerFromWindow(state_->picker)->entryCount, 0) << text;
  }
  Choose(CPANEL_PALETTES, 6129);  // the greys
  EXPECT_EQ(state_->pickerKind, 4);
  EXPECT_EQ(Shown(CPANEL_MODELS), 6127u);
  POINT at;
  ASSERT_TRUE(EntryPoint(state_->picker, 3, &at));
  ClickAt(state_->picker, at.x, at.y);
  ColorRec entry;
  char name[PAL_NAME_BYTES];
  ASSERT_EQ(PalKindEntry(g_colorContext, 7, 3, &entry, name), 1);
  EXPECT_TRUE(SameRgb(Paint(), entry)) << Rgb(Paint()) << " " << Rgb(entry);

  ASSERT_TRUE(EntryPoint(state_->custom, 0, &at));
  ClickAt(state_->custom, at.x, at.y);
  EXPECT_TRUE(SameRgb(Paint(), mine)) << Rgb(Paint());
  char shown[40] = "";
  GetDlgItemTextA(page_, CPANEL_NAME, shown, sizeof shown);
  EXPECT_STREQ(shown, "Mint");
  // A name typed for it renames the entry once the name is left.
  SetDlgItemTextA(page_, CPANEL_NAME, "Sage");
  SendMessageA(page_, WM_COMMAND, MAKEWPARAM(CPANEL_NAME, EN_CHANGE), LPARAM(GetDlgItem(page_, CPANEL_NAME)));
  SendMessageA(page_, WM_COMMAND, MAKEWPARAM(CPANEL_NAME, EN_KILLFOCUS), LPARAM(GetDlgItem(page_, CPANEL_NAME)));
  char renamed[PAL_NAME_BYTES] = "";
  ASSERT_EQ(PalKindEntry(g_colorContext, PAL_KIND_CUSTOM, 0, nullptr, renamed), 1);
  EXPECT_STREQ(renamed, "Sage");

  // A colour dropped past the custom palette's entries is appended to it.
  const ColorRec blue = ClrPlain(CLR_RGB, 200, 0, 0, 0);
  SelectCurrentColor(CURRENT_PAINT, &blue);
  Pump();
  RECT strip;
  GetWindowRect(state_->custom, &strip);
  SendMessageA(page_, PICKER_DROP, WPARAM(strip.right - 6), LPARAM(strip.bottom - 6));
  ASSERT_EQ(PalKindCount(g_colorContext, PAL_KIND_CUSTOM), 2);
  ASSERT_EQ(PalKindEntry(g_colorContext, PAL_KIND_CUSTOM, 1, &entry, nullptr), 1);
  EXPECT_TRUE(SameRgb(entry, blue)) << Rgb(entry);
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
}

TEST_F(ColorPanel, AColourChosenElsewhereReachesThePanel) {
  Open(40, 30, kWhite);
  OpenPanel();
  Choose(CPANEL_MODELS, 6118);
  // What Tools > Paint Colour and the palette bar call.
  const ColorRec green = ClrPlain(CLR_RGB, 0, 160, 0, 0);
  SelectCurrentColor(CURRENT_PAINT, &green);
  Pump();
  EXPECT_TRUE(SameRgb(state_->colours[1], green));
  EXPECT_EQ(Field(105), 160);
  const ColorRec grey = ClrPlain(CLR_RGB, 90, 90, 90, 0);
  SelectCurrentColor(CURRENT_PAPER, &grey);
  Pump();
  EXPECT_TRUE(SameRgb(state_->colours[0], grey));
  EXPECT_EQ(Field(105), 160) << "the fields keep showing the paint colour";
}

// What the colour engine and the documents tell the main frame: a changed palette repaints the
// panel's palettes and the palette bar counts its cells again; changed current colours repaint
// the swatches.
TEST_F(ColorPanel, ThePaletteAndColourNewsOfTheMainFrameReachThePanelAndThePaletteBar) {
  Open(40, 30, kWhite);
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
  MainFrameSelectPaletteKind(PALETTE_CMD_CUSTOM);
  ASSERT_NE(g_paletteBar, nullptr);
  OpenPanel();
  Pump();
  ASSERT_EQ(g_paletteBar->GetCellCount(), 0);
  const ColorRec mine = ClrPlain(CLR_RGB, 10, 200, 90, 0);
  ASSERT_EQ(PalKindAppend(g_colorContext, PAL_KIND_CUSTOM, &mine, "Mint"), 0);
  for (HWND each : {state_->custom, state_->swatches}) ValidateRect(each, nullptr);
  SendMessageA(g_hwndMain, WM_APP_PALETTE_CHANGED, 0, 0);
  EXPECT_EQ(g_paletteBar->GetCellCount(), 1);
  EXPECT_TRUE(GetUpdateRect(state_->custom, nullptr, FALSE)) << "the custom palette repaints";
  EXPECT_FALSE(GetUpdateRect(state_->swatches, nullptr, FALSE));
  SendMessageA(g_hwndMain, WM_APP_COLORS_CHANGED, 0, 0);
  EXPECT_TRUE(GetUpdateRect(state_->swatches, nullptr, FALSE)) << "the swatches repaint";
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
}

TEST_F(ColorPanel, TheSwatchesChooseTheEditedColourResetAndSwap) {
  Open(40, 30, kWhite);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0), blue = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  SetCurrentColor(CURRENT_PAPER, &red);
  SetCurrentColor(CURRENT_PAINT, &blue);
  OpenPanel();
  Choose(CPANEL_MODELS, 6118);
  RECT client;
  GetClientRect(state_->swatches, &client);
  RECT parts[4];
  ColorSwatchParts(client.right, client.bottom, parts);
  // Where the paint swatch lies over the paper swatch the paint swatch is hit.
  EXPECT_EQ(ColorSwatchHit(client.right, client.bottom, parts[1].left + 1, parts[1].top + 1), SWATCH_HIT_PAINT);

  ClickAt(state_->swatches, parts[0].left + 1, parts[0].top + 1);
  EXPECT_EQ(state_->current, CURRENT_PAPER);
  EXPECT_EQ(Field(101), 255) << "the fields show the paper colour";

  ClickAt(state_->swatches, parts[3].right - 2, parts[3].top + 1);
  ColorRec paper;
  GetCurrentColor(CURRENT_PAPER, &paper);
  EXPECT_TRUE(SameRgb(paper, blue));
  EXPECT_TRUE(SameRgb(Paint(), red));

  Choose(CPANEL_MODELS, 6119);
  ClickAt(state_->swatches, parts[2].left + 1, parts[2].bottom - 2);
  GetCurrentColor(CURRENT_PAPER, &paper);
  EXPECT_TRUE(SameRgb(paper, kWhite)) << "whatever the model";
  EXPECT_TRUE(SameRgb(Paint(), ClrPlain(CLR_RGB, 0, 0, 0, 0)));
}

TEST_F(ColorPanel, TheHeightFollowsTheShownSections) {
  Open(40, 30, kWhite);
  OpenPanel();
  ASSERT_EQ(state_->sections, 9) << "numeric fields and palettes shown at first";
  Pump();
  const int first = Height();
  EXPECT_EQ(first, ColorPanelHeight(state_));
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_SECTION_FIRST + 1, 0);
  Pump();
  EXPECT_EQ(Height(), first + state_->sectionHeight[1]);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page_, CPANEL_NAME)));
  for (int section : {0, 1, 3}) SendMessageA(page_, WM_COMMAND, CPANEL_CMD_SECTION_FIRST + section, 0);
  Pump();
  EXPECT_EQ(state_->sections, 0);
  EXPECT_EQ(Height(), state_->baseHeight + 2);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page_, 101)));
  EXPECT_FALSE(IsWindowVisible(state_->picker));
}

// The shown sections and the mixing area's mode are written when the panel closes and read when
// it opens again.
TEST_F(ColorPanel, TheSectionsAreKeptInTheSettings) {
  Open(40, 30, kWhite);
  OpenPanel();
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_SECTION_FIRST + 1, 0);
  SendMessageA(page_, WM_COMMAND, CPANEL_MIX_PICK, 0);
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_LIST_NAMES, 0);
  SendMessageA(page_, WM_COMMAND, 0xD007, 0);
  Pump();
  EXPECT_EQ(ColorPanelFromWindow(page_), nullptr) << "closed";
  char text[32] = "";
  IniGetString("Colors", "Sections", "", text, sizeof text);
  EXPECT_STREQ(text, "11 1");
  EXPECT_EQ(IniGetInt("Colors", "Nib", 0), 50);
  EXPECT_EQ(IniGetInt("Colors", "PaletteOption", 0), 1);
  OpenPanel();
  EXPECT_EQ(state_->sections, 11);
  EXPECT_EQ(state_->pickMode, 1);
  EXPECT_EQ(state_->paletteOption, 1);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page_, CPANEL_NAME)));
  EXPECT_EQ(Height(), ColorPanelHeight(state_));
}

TEST_F(ColorPanel, ACmykDocumentShowsCmykAndGetsItsViewBackAfterAnRgbDocument) {
  const ColorRec white = kWhite;
  ImageHeader* bitmap = ImgCreate(IMG_CMYK32, 30, 20, RES_96DPI, RES_96DPI, 2, &white, nullptr);
  DocRecord* cmyk = DocFromBitmap(bitmap);
  ASSERT_EQ(cmyk->colorMode, DOC_MODE_CMYK);
  ASSERT_EQ(OpenDocWindow(cmyk), 1);
  Pump();
  auto* frame = static_cast<CMDIFrameWnd*>(g_app->m_pMainWnd);
  CMDIChildWnd* cmykWindow = frame->MDIGetActive();
  OpenPanel();
  EXPECT_TRUE(state_->model == CLR_CMYK_PERCENT || state_->model == CLR_CMYK);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page_, 113))) << "four CMYK fields";
  Choose(CPANEL_MODELS, 6126);
  Choose(CPANEL_PALETTES, 6140);
  EXPECT_EQ(state_->pickerKind, 4);

  Open(40, 30, kWhite);
  SendMessageA(page_, PANEL_DOCUMENT_CHANGED, 0, 0);
  Pump();
  EXPECT_EQ(state_->model == CLR_CMYK || state_->model == CLR_CMYK_PERCENT, false);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page_, 113)));

  frame->MDIActivate(cmykWindow);
  Pump();
  SendMessageA(page_, PANEL_DOCUMENT_CHANGED, 0, 0);
  Pump();
  EXPECT_EQ(state_->model, CLR_CMYK);
  EXPECT_EQ(state_->pickerKind, 4);
  EXPECT_EQ(state_->paletteKind, 8);
}

}  // namespace

namespace {

// The mask edited as an image (Mask > Edit as Image) is one channel: the panel shows greys
// until the image is edited again, and then the document's own view.
TEST_F(ColorPanel, EditingTheMaskAsAnImageShowsGreysUntilTheImageIsEditedAgain) {
  Open(40, 30, kWhite);
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  OpenPanel();
  const int model = state_->model;
  ASSERT_NE(model, CLR_GRAY);
  doc->OnMaskCommand(ID_CMD_MASK_EDIT);
  Pump();
  ASSERT_EQ(doc->record->editMode, DOC_EDIT_MASK);
  EXPECT_EQ(state_->model, CLR_GRAY);
  doc->OnMaskCommand(ID_CMD_MASK_EDIT);
  Pump();
  ASSERT_EQ(doc->record->editMode, DOC_EDIT_IMAGE);
  EXPECT_EQ(state_->model, model);
}

// A multi-ink document shows the display palette of its inks in the picker.
TEST_F(ColorPanel, AMultiInkDocumentShowsItsInksDisplayPalette) {
  Open(40, 30, kWhite);
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  ToneCurveSet* inks = ToneCurvesCreate();
  ASSERT_NE(inks, nullptr);
  const int16_t mode = record->colorMode;
  record->colorMode = DOC_MODE_INKS;
  record->toneCurves = inks;
  OpenPanel();
  EXPECT_EQ(state_->pickerKind, 15);
  EXPECT_EQ(state_->model, CLR_GRAY);
  PaletteRec* expected = PalCreate(PAL_COLORS, TONE_LEVELS);
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(ToneCurvesApplyToPalette(inks, expected), 1);
  const uint8_t* entries = PalEntries(expected);
  for (int i : {0, 100, 255}) {
    ColorRec shown = ClrPlain(CLR_NONE, 0, 0, 0, 0);
    ColorPickerGetPaletteColor(page_, CPANEL_PICKER, i, &shown);
    const uint8_t* bgr = entries + 3 * i;
    EXPECT_TRUE(SameRgb(shown, ClrPlain(CLR_RGB, bgr[0], bgr[1], bgr[2], 0))) << i << ": " << Rgb(shown);
  }
  PalFree(expected);
  SendMessageA(page_, WM_COMMAND, 0xD007, 0);
  Pump();
  record->toneCurves = nullptr;
  record->colorMode = mode;
  ToneCurvesFree(inks);
}

}  // namespace

namespace {

// The colour grid: the quick colours are its corners, and a click on a cell makes the paint
// colour.
TEST_F(ColorPanel, TheQuickColoursAreTheColourGridsCorners) {
  Open(40, 30, kWhite);
  // The quick colours offer the entries of the current palette: one custom colour.
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
  const ColorRec plum = ClrPlain(CLR_RGB, 120, 40, 110, 0);
  ASSERT_EQ(PalKindAppend(g_colorContext, PAL_KIND_CUSTOM, &plum, "Plum"), 0);
  const uint8_t kind = g_colorContext->currentKind;
  PalSetCurrentKind(g_colorContext, PAL_KIND_CUSTOM);
  OpenPanel();
  Choose(CPANEL_MODELS, 6118);
  Choose(CPANEL_MODELS, 6124);
  ASSERT_EQ(state_->pickerKind, 13);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page_, CPANEL_QUICK_FIRST + 1)));
  const HWND quick = GetDlgItem(page_, CPANEL_QUICK_FIRST + 1);
  SendMessageA(quick, CB_SETCURSEL, 1, 0);
  SendMessageA(page_, WM_COMMAND, MAKEWPARAM(CPANEL_QUICK_FIRST + 1, CBN_SELCHANGE), LPARAM(quick));
  Pump();
  ColorRec corner = ClrPlain(CLR_NONE, 0, 0, 0, 0);
  SendMessageA(state_->picker, PICKER_GET_CORNER, 2, LPARAM(&corner));
  EXPECT_TRUE(SameRgb(corner, plum)) << Rgb(corner);
  PalSetCurrentKind(g_colorContext, kind);
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);

  RECT client;
  GetClientRect(state_->picker, &client);
  ClickAt(state_->picker, client.right / 2, client.bottom / 2);
  ColorRec cell;
  ColorPickerGetColor(page_, CPANEL_PICKER, &cell);
  EXPECT_TRUE(SameRgb(Paint(), cell)) << Rgb(Paint()) << " " << Rgb(cell);
}

}  // namespace

namespace {

// A catalogue colour's tint is edited in the tint field; a plain colour leaves it disabled.
TEST_F(ColorPanel, TheTintFieldSetsACatalogueColoursTint) {
  Open(40, 30, kWhite);
  OpenPanel();
  Choose(CPANEL_MODELS, 6118);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, CPANEL_TINT)));
  Choose(CPANEL_PALETTES, 6133);
  POINT at;
  ASSERT_TRUE(EntryPoint(state_->picker, 0, &at));
  ClickAt(state_->picker, at.x, at.y);
  ASSERT_EQ(Paint().model, CLR_CATALOG);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page_, CPANEL_TINT)));
  EXPECT_EQ(Field(CPANEL_TINT), 100);
  Type(CPANEL_TINT, 40);
  EXPECT_EQ(Paint().model, CLR_CATALOG);
  EXPECT_EQ(ClrGetWord(Paint(), 2), 40);
}

}  // namespace

namespace {

std::vector<std::string> g_panelBoxes;
std::vector<UINT> g_panelBoxStyles;
int g_panelAnswer = IDNO;

int AnswerPanelBox(HWND, LPCSTR text, LPCSTR, UINT style) {
  g_panelBoxes.emplace_back(text ? text : "");
  g_panelBoxStyles.push_back(style);
  return g_panelAnswer;
}

}  // namespace

TEST_F(ColorPanel, TheMenusMixingAreaAndGridCommandsSetTheirControls) {
  Open(40, 30, kWhite);
  OpenPanel();
  const struct {
    int command;
    HWND control;
    UINT getter;
    int value;
  } cases[] = {
      {187, state_->mixArea, MIX_GET_NIB_SIZE, 10},       {188, state_->mixArea, MIX_GET_NIB_SIZE, 25},
      {189, state_->mixArea, MIX_GET_NIB_SIZE, 40},       {216, state_->mixArea, MIX_GET_NIB_PARAM5, 100},
      {217, state_->mixArea, MIX_GET_NIB_PARAM5, 50},     {218, state_->mixArea, MIX_GET_NIB_PARAM5, 0},
      {201, state_->picker, PICKER_GET_GRID_SIZE, 0},     {207, state_->picker, PICKER_GET_GRID_SIZE, 6},
      {211, state_->picker, PICKER_GET_GRID_SIZE, 10},    {212, state_->picker, PICKER_GET_BLEND_MODEL, 2},
      {213, state_->picker, PICKER_GET_BLEND_MODEL, 5},   {214, state_->picker, PICKER_GET_BLEND_MODEL, 6},
  };
  for (const auto& c : cases) {
    SendMessageA(page_, WM_COMMAND, c.command, 0);
    Pump();
    EXPECT_EQ(int(SendMessageA(c.control, c.getter, 0, 0)), c.value) << c.command;
  }
  // Filling with white: the eyedropper then picks white in the shown mixing area.
  if (!(state_->sections & 4)) SendMessageA(page_, WM_COMMAND, CPANEL_CMD_SECTION_FIRST + 2, 0);
  Pump();
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  SendMessageA(state_->mixArea, MIX_FILL, 0, LPARAM(&red));
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_FILL_WHITE, 0);
  Pump();
  RECT area;
  GetClientRect(state_->mixArea, &area);
  SendMessageA(page_, WM_COMMAND, CPANEL_MIX_PICK, 0);
  ClickAt(state_->mixArea, area.right / 2, area.bottom / 2);
  EXPECT_TRUE(SameRgb(Paint(), kWhite)) << Rgb(Paint());
}

TEST_F(ColorPanel, TheMenuEditsAndDeletesTheSelectedCustomColour) {
  Open(40, 30, kWhite);
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
  const char* names[] = {"Sky", "Sea", "Sand"};
  for (int i = 0; i < 3; ++i) {
    const ColorRec c = ClrPlain(CLR_RGB, 40 * i, 100, 200 - 30 * i, 0);
    ASSERT_EQ(PalCustomAppend(g_colorContext, &c, names[i]), i);
  }
  OpenPanel();
  POINT at;
  ASSERT_TRUE(EntryPoint(state_->custom, 1, &at));
  ClickAt(state_->custom, at.x, at.y);
  ASSERT_EQ(SendMessageA(state_->custom, PICKER_GET_SELECTION, 0, 0), 1);
  // Cancel keeps the entry; OK stores the colour typed under the entry's name.
  for (UINT answer : {IDCANCEL, IDOK}) {
    Steps({[answer](HWND dialog) {
      const int fields[3] = {20, 22, 24}, typed[3] = {200, 30, 40};
      for (int i = 0; i < 3; ++i) {
        VfSetValue(dialog, fields[i], typed[i], UNIT_PLAIN);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(fields[i], VFN_COMMITTED), LPARAM(GetDlgItem(dialog, fields[i])));
      }
      SendMessageA(dialog, WM_COMMAND, answer, 0);
    }});
    SendMessageA(page_, WM_COMMAND, CPANEL_CMD_EDIT_CUSTOM, 0);
    Pump();
    EXPECT_TRUE(PendingKeySteps().empty()) << "the colour dialog came up";
    ColorRec entry;
    char edited[PAL_NAME_BYTES] = {};
    ASSERT_TRUE(PalKindEntry(g_colorContext, PAL_KIND_CUSTOM, 1, &entry, edited));
    EXPECT_STREQ(edited, "Sea");
    const ColorRec expected = answer == IDOK ? ClrPlain(CLR_RGB, 40, 30, 200, 0) : ClrPlain(CLR_RGB, 40, 100, 170, 0);
    EXPECT_EQ(std::memcmp(entry.comp, expected.comp, 3), 0) << answer;
  }
  // Deleting asks by name with No the default: No keeps the entry, Yes removes it.
  const ReportMessageBoxProc previous = ReportSetMessageBox(AnswerPanelBox);
  g_panelBoxes.clear();
  g_panelBoxStyles.clear();
  for (int answer : {IDNO, IDYES}) {
    g_panelAnswer = answer;
    SendMessageA(page_, WM_COMMAND, CPANEL_CMD_DELETE_CUSTOM, 0);
    Pump();
    EXPECT_EQ(PalKindCount(g_colorContext, PAL_KIND_CUSTOM), answer == IDNO ? 3 : 2);
  }
  ReportSetMessageBox(previous);
  ASSERT_EQ(g_panelBoxes.size(), 2u);
  EXPECT_EQ(g_panelBoxes[0], "Delete the colour Sea from the custom palette?");
  EXPECT_EQ(g_panelBoxStyles[0], UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
  char name[PAL_NAME_BYTES] = {};
  ASSERT_TRUE(PalKindEntry(g_colorContext, PAL_KIND_CUSTOM, 1, nullptr, name));
  EXPECT_STREQ(name, "Sand");
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
}

TEST_F(ColorPanel, TheMenuSavesOpensAndAddsCustomPaletteFiles) {
  Open(40, 30, kWhite);
  const std::string mine = (folder_ / "mine.lcp").string();
  PalCustomNew(g_colorContext, mine.c_str());
  const ColorRec sky = ClrPlain(CLR_RGB, 230, 160, 40, 0), sea = ClrPlain(CLR_RGB, 120, 60, 0, 0);
  ASSERT_EQ(PalCustomAppend(g_colorContext, &sky, "Sky"), 0);
  ASSERT_EQ(PalCustomAppend(g_colorContext, &sea, "Sea"), 1);
  OpenPanel();
  auto entries = [] {
    std::vector<std::string> out;
    for (int i = 0; i < PalKindCount(g_colorContext, PAL_KIND_CUSTOM); ++i) {
      ColorRec c;
      char name[PAL_NAME_BYTES] = {};
      PalKindEntry(g_colorContext, PAL_KIND_CUSTOM, i, &c, name);
      out.push_back(Rgb(c) + " " + name);
    }
    return out;
  };
  const std::vector<std::string> saved = entries();
  // Save writes the palette's own file without a dialog; Save As asks for a name.
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_SAVE, 0);
  EXPECT_TRUE(std::filesystem::exists(mine));
  Steps(Named("copy.lcp"));
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_SAVE_AS, 0);
  Pump();
  const std::string copy = (folder_ / "copy.lcp").string();
  ASSERT_TRUE(std::filesystem::exists(copy));
  EXPECT_EQ(std::string(g_colorContext->customList.path), copy);

  // Opening replaces the palette with the file's and clears the colour name.
  PalCustomNew(g_colorContext, mine.c_str());
  SetDlgItemTextA(page_, CPANEL_NAME, "Typed");
  Steps(Named("copy.lcp"));
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_OPEN_FILE, 0);
  Pump();
  EXPECT_EQ(entries(), saved);
  char shown[40] = "?";
  GetDlgItemTextA(page_, CPANEL_NAME, shown, sizeof shown);
  EXPECT_STREQ(shown, "");
  // Adding puts the file's colours after the palette's own; the palette keeps its file.
  Steps(Named("mine.lcp"));
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_ADD_FILE, 0);
  Pump();
  std::vector<std::string> doubled = saved;
  doubled.insert(doubled.end(), saved.begin(), saved.end());
  EXPECT_EQ(entries(), doubled);
  EXPECT_EQ(std::string(g_colorContext->customList.path), copy);

  // A damaged file is refused with a message, for opening and adding alike, and nothing is lost.
  std::ofstream(folder_ / "damaged.lcp", std::ios::binary) << std::string("\x12\x34\x02\x00", 4);
  const ReportMessageBoxProc previous = ReportSetMessageBox(AnswerPanelBox);
  g_panelBoxes.clear();
  g_panelAnswer = IDYES;  // opening over the unsaved additions saves them first
  for (int command : {CPANEL_CMD_OPEN_FILE, CPANEL_CMD_ADD_FILE}) {
    Steps(Named("damaged.lcp"));
    SendMessageA(page_, WM_COMMAND, command, 0);
    Pump();
    EXPECT_TRUE(PendingKeySteps().empty()) << "the open dialog came up for " << command;
    EXPECT_EQ(entries(), doubled) << command;
  }
  ReportSetMessageBox(previous);
  EXPECT_EQ(std::count_if(g_panelBoxes.begin(), g_panelBoxes.end(),
                          [](const std::string& t) { return t.find("damaged.lcp is not a file of the expected kind") != std::string::npos; }),
            2);
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
}

namespace {

// The item's flags in the panel's menu as last built; -1 when it has no such item.
UINT MenuFlags(HMENU menu, UINT command) { return GetMenuState(menu, command, MF_BYCOMMAND); }

// The mixing picture's pixels that are not white.
int Coloured(const ImageHeader* image) {
  int count = 0;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      ColorRec c;
      ImgGetPixel(&c, image, x, y);
      count += !SameRgb(c, kWhite);
    }
  return count;
}

}  // namespace

// The menu is built afresh: check marks for the shown sections, the palette option, the nib, the
// grid size, the free kind (whose styles show only while the picker shows it) and the
// instrument; the clear entry only for a colour the custom palette names.
TEST_F(ColorPanel, TheMenuMarksWhatThePanelShowsAndOffersClearForANamedColour) {
  Open(40, 30, kWhite);
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
  const ColorRec sky = ClrPlain(CLR_RGB, 230, 160, 40, 0);
  ASSERT_EQ(PalCustomAppend(g_colorContext, &sky, "Sky"), 0);
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  SetCurrentColor(CURRENT_PAINT, &black);
  OpenPanel();
  auto menu = [this] {
    Steps({Press(VK_ESCAPE)});
    SendMessageA(page_, WM_COMMAND, CPANEL_MENU, 0);
    Pump();
    EXPECT_TRUE(PendingKeySteps().empty()) << "the menu came up";
    return state_->menu;
  };
  HMENU m = menu();
  for (int i = 0; i < CPANEL_SECTIONS; ++i)
    EXPECT_EQ((MenuFlags(m, CPANEL_CMD_SECTION_FIRST + i) & MF_CHECKED) != 0, ((state_->sections >> i) & 1) != 0) << i;
  ASSERT_EQ(state_->pickerKind, state_->freeKind);
  ASSERT_EQ(state_->freeKind, 3);
  const struct {
    UINT command, flags;
  } expected[] = {
      {CPANEL_CMD_CLEAR_CUSTOM, MF_GRAYED},  // black is not in the custom palette
      {CPANEL_CMD_LIST_NAMES, 0},
      {CPANEL_CMD_NIB_SIZE_FIRST + 1, MF_CHECKED},  // the nib of 25
      {CPANEL_CMD_FREE_KIND_FIRST + 1, MF_CHECKED},  // kind 3
      {CPANEL_CMD_INSTRUMENT_FIRST, MF_CHECKED},  // none
      {CPANEL_CMD_INSTRUMENT_FIRST + 1, 0},
      {CPANEL_CMD_WHATS_THIS, 0},
  };
  for (const auto& e : expected)
    EXPECT_EQ(MenuFlags(m, e.command) & (MF_CHECKED | MF_GRAYED), e.flags) << e.command;
  EXPECT_EQ(MenuFlags(m, 230), UINT(-1)) << "kind 19 has no entry";

  SelectCurrentColor(CURRENT_PAINT, &sky);
  Pump();
  for (int command : {int(CPANEL_CMD_LIST_NAMES), CPANEL_CMD_SECTION_FIRST + 1, int(CPANEL_CMD_FREE_KIND_FIRST)})
    SendMessageA(page_, WM_COMMAND, command, 0);
  Pump();
  m = menu();
  EXPECT_EQ(MenuFlags(m, CPANEL_CMD_CLEAR_CUSTOM) & MF_GRAYED, 0u) << "sky is named in the custom palette";
  EXPECT_NE(MenuFlags(m, CPANEL_CMD_LIST_NAMES) & MF_CHECKED, 0u);
  EXPECT_EQ((MenuFlags(m, CPANEL_CMD_SECTION_FIRST + 1) & MF_CHECKED) != 0, (state_->sections & 2) != 0);
  EXPECT_NE(MenuFlags(m, CPANEL_CMD_FREE_KIND_FIRST) & MF_CHECKED, 0u);
  EXPECT_EQ(MenuFlags(m, CPANEL_CMD_FREE_KIND_FIRST + 1) & MF_CHECKED, 0u);

  Choose(CPANEL_MODELS, 6124);
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_GRID_FIRST + 2, 0);
  m = menu();
  EXPECT_NE(MenuFlags(m, CPANEL_CMD_GRID_FIRST + 2) & MF_CHECKED, 0u);
  EXPECT_EQ(MenuFlags(m, CPANEL_CMD_GRID_FIRST + 3) & MF_CHECKED, 0u);
  EXPECT_EQ(MenuFlags(m, CPANEL_CMD_FREE_KIND_FIRST), UINT(-1)) << "no styles while the colour grid shows";
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
}

// The palette option lists the palette view's colours with their names; 230 makes kind 19 the
// free kind; 122 stamps the custom palette's colours over the mixing picture.
TEST_F(ColorPanel, TheMenusPaletteOptionStyleAndScatterCommands) {
  Open(40, 30, kWhite);
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  ASSERT_EQ(PalCustomAppend(g_colorContext, &red, "Red"), 0);
  OpenPanel();
  ASSERT_EQ(state_->pickerKind, state_->freeKind);
  SendMessageA(page_, WM_COMMAND, 230, 0);
  EXPECT_EQ(state_->freeKind, 19);
  EXPECT_EQ(state_->pickerKind, 19);
  EXPECT_EQ(PickerFromWindow(state_->picker)->mode, 19);

  Choose(CPANEL_PALETTES, 6131);
  for (int listed : {1, 0}) {
    SendMessageA(page_, WM_COMMAND, CPANEL_CMD_LIST_NAMES, 0);
    EXPECT_EQ(state_->paletteOption, listed);
    EXPECT_EQ(PickerFromWindow(state_->picker)->settings.listLayout, listed);
  }

  const ImageHeader* picture = g_colorContext->ui->mixA;
  ASSERT_NE(picture, nullptr);
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_FILL_WHITE, 0);
  ASSERT_EQ(Coloured(picture), 0);
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_SCATTER, 0);
  EXPECT_GT(Coloured(picture), 0) << "the red entry is stamped";
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
}

// 191 writes the mixing picture to a file the user names and 190 reads one back; the settings
// keep naming the picture's own file, and a file that is not a picture is reported.
TEST_F(ColorPanel, TheMixingPictureIsSavedToAndReadFromAChosenFile) {
  Open(40, 30, kWhite);
  OpenPanel();
  const ImageHeader* picture = g_colorContext->ui->mixA;
  ASSERT_NE(picture, nullptr);
  char own[MAX_PATH] = "", after[MAX_PATH] = "";
  CmsGetSettingPathA(g_colorContext, own, sizeof own);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  SendMessageA(state_->mixArea, MIX_FILL, 0, LPARAM(&red));
  const std::filesystem::path file = folder_ / "mixing.bmp";
  Steps(Named(file.string()));
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_SAVE_MIX, 0);
  Pump();
  ASSERT_TRUE(std::filesystem::exists(file));
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_FILL_WHITE, 0);
  Steps(Named(file.string()));
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_LOAD_MIX, 0);
  Pump();
  EXPECT_EQ(Coloured(picture), picture->width * picture->height) << "red again";
  CmsGetSettingPathA(g_colorContext, after, sizeof after);
  EXPECT_STREQ(after, own);

  std::ofstream(folder_ / "text.bmp", std::ios::binary) << "not a picture";
  const ReportMessageBoxProc previous = ReportSetMessageBox(AnswerPanelBox);
  g_panelBoxes.clear();
  g_panelAnswer = IDOK;
  Steps(Named((folder_ / "text.bmp").string()));
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_LOAD_MIX, 0);
  Pump();
  ReportSetMessageBox(previous);
  EXPECT_EQ(g_panelBoxes.size(), 1u) << "the damaged file is reported";
}

// The instrument is chosen through the port dialog; one that cannot be reached leaves none. A
// reading becomes the paint colour except while a palette shows.
TEST_F(ColorPanel, TheInstrumentIsChosenByItsPortAndAReadingBecomesTheColour) {
  Open(40, 30, kWhite);
  OpenPanel();
  std::string told;
  Steps({[](HWND dialog) {
           SendDlgItemMessageA(dialog, CAL_PORT_LIST, CB_SETCURSEL, 1, 0);
           SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CAL_PORT_LIST, CBN_SELCHANGE), 0);
           SendMessageA(dialog, WM_COMMAND, IDOK, 0);
         },
         NoteCaption(&told), Press(VK_RETURN)});
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_INSTRUMENT_FIRST + 2, 0);
  Pump();
  EXPECT_TRUE(PendingKeySteps().empty()) << "the port dialog and the message came up";
  EXPECT_EQ(told, ResLoadString(14336)) << "the instrument cannot be reached";
  EXPECT_EQ(state_->instrumentPort, -1);
  EXPECT_EQ(state_->instrument, nullptr);

  CalSession session = {1, 2, true, {50, 20, -30}};
  state_->instrument = &session;
  state_->instrumentPort = 1;
  SendMessageA(page_, CAL_MSG_READING, 0, 0);
  ColorRec expected;
  const ColorRec lab = ClrPlain(CLR_LAB, 128, 20, -30, 0);
  ClrConvert(&expected, CLR_RGB, &lab);
  EXPECT_TRUE(SameRgb(Paint(), expected)) << Rgb(Paint());
  Choose(CPANEL_PALETTES, 6131);
  session.reading[0] = 90;
  SendMessageA(page_, CAL_MSG_READING, 0, 0);
  EXPECT_TRUE(SameRgb(Paint(), expected)) << "ignored while a palette shows";
  // No instrument closes the connection.
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_INSTRUMENT_FIRST, 0);
  EXPECT_EQ(state_->instrumentPort, -1);
  EXPECT_EQ(state_->instrument, nullptr);
}

// The help button opens the panel's topic; What's This of the menu is of the control a right
// click opened it on (the control under the point when the click was on the panel itself).
TEST_F(ColorPanel, HelpShowsThePanelsTopicAndWhatsThisTheControlTheMenuWasOpenedOn) {
  Open(40, 30, kWhite);
  OpenPanel();
  HelpRecorder help;
  HelpSetRecorder(&help);
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_HELP, 0);
  ASSERT_EQ(help.starts.size(), 1u);
  EXPECT_TRUE(help.starts[0].back().ends_with("/12007.html")) << help.starts[0].back();

  auto rightClick = [this](HWND on, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    const POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    Steps({Press(VK_ESCAPE)});
    SendMessageA(page_, WM_CONTEXTMENU, WPARAM(on), MAKELPARAM(at.x, at.y));
    Pump();
    EXPECT_EQ(state_->menuControl, control);
    EXPECT_EQ(state_->menuPoint.x, at.x);
    EXPECT_EQ(state_->menuPoint.y, at.y);
  };
  rightClick(state_->custom, state_->custom);
  rightClick(page_, state_->swatches);
  SendMessageA(page_, WM_COMMAND, CPANEL_CMD_WHATS_THIS, 0);
  EXPECT_EQ(help.popups.size(), 1u);
  WinHelpA(0, nullptr, HELP_QUIT, 0);
  HelpSetRecorder(nullptr);
}
