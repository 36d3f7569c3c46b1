// The texture fill dialog in the running application: editing a texture fill opens it over a
// small pair of library files; another texture with a changed parameter and OK become the
// current fill with one notice, Cancel leaves the fill's record byte for byte, the preview is
// the texture render of the dialog's values in the document's pixel type, Preview varies only
// what may vary, a user library's last texture deleted takes the library away, and its look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/res_string.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/runs/row_access.h"
#include "tests/platform/user/golden.h"
#include "tests/tools/settings/fill_dialog/fill_dialog_fixture.h"
#include "tools/settings/fill_context.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/texture_dialog.h"
#include "tools/settings/texture_library.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/image_app.h"

namespace {

// Two built-in textures, "Clouds" (numbers in cells 0..2, colours in cells 6 and 7) and
// "Bands" (a hue colour, a CMYK colour and a number that can only be 7), and one user
// library holding one texture over "Clouds".
constexpr char kBuiltin[] =
    "[Libraries]\nName=Standard\nLibrary0=Standard\nLibrary1=Mine\nCurrent=Standard\n"
    "[Standard]\nCurrent=Clouds\nTexture0=Clouds\nBase0=Clouds\nTexture1=Bands\nBase1=Bands\n"
    "[Standard:Clouds]\n"
    "Param0=Number,Seed,0,0,0,32767,1234,1\n"
    "Param1=Number,Scale %,1,0,1,100,25,0\n"
    "Param2=Number,Detail,2,0,1,8,5,0\n"
    "Param3=RGB,Sky,0,1,0,100,20,40,90,0\n"
    "Param4=RGB,Clouds,1,1,0,100,100,100,100,0\n"
    "Step0=limtex,1,0,1,2\nStep1=limtex,3,3,4\n"
    "[Standard:Bands]\n"
    "Param0=Number,Seed,0,0,0,32767,77,1\n"
    "Param1=Number,Bands,1,0,1,100,6,0\n"
    "Param2=Number,Fixed,2,0,7,7,7,1\n"
    "Param3=HSB,Vein,3,1,0,100,30,50,60,1\n"
    "Param4=CMYK,Stone,4,1,0,100,10,20,30,0,0\n"
    "Param5=Number,,20\n"
    "Step0=limtex,1,0,5,2\nStep1=limtex,2,1,2\nStep2=limtex,3,3,3\n";
// A user texture repeats neither names nor ranges, as its base is "Clouds"; a line has the values
// and then the vary flag. Param1=40,0 is thus a scale of 40 that does not vary, against the base's
// own 25.
constexpr char kUser[] =
    "[Mine]\nCurrent=Pale\nTexture0=Pale\n"
    "[Mine:Pale]\nBase=Clouds\nParam0=5,1\nParam1=40,0\nParam2=3,0\nParam3=90,90,100,0\n"
    "Param4=100,100,100,0\n";

CTextureDlg* TextureDialogOf(HWND dialog) {
  // The result is null when the dialog is not a texture dialog, which the first test checks before
  // using it.
  return dynamic_cast<CTextureDlg*>(CWnd::FromHandlePermanent(dialog));
}

void ChooseTexture(HWND dialog, const char* name) {
  const HWND list = GetDlgItem(dialog, TXD_TEXTURES);
  // The search from -1 covers the list from its first entry, and a name not found gives a negative
  // result, which stops the helper before it selects anything.
  const LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
  ASSERT_GE(at, 0) << name;
  SendMessageA(list, LB_SETCURSEL, WPARAM(at), 0);
  // Selecting by message does not tell the parent, so the notification that makes the dialog load
  // the texture is sent by hand.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(TXD_TEXTURES, LBN_SELCHANGE), LPARAM(list));
}

void ChooseLibrary(HWND dialog, const char* name) {
  const HWND combo = GetDlgItem(dialog, TXD_LIBRARY);
  const LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
  ASSERT_GE(at, 0) << name;
  SendMessageA(combo, CB_SETCURSEL, WPARAM(at), 0);
  // As with the list, the dialog hears of the new library only through this notification.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(TXD_LIBRARY, CBN_SELCHANGE), LPARAM(combo));
}

bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }

// The tests start from the same state: fresh copies of both library files in the test's folder,
// and "Clouds" as the current fill with no notice counted yet.
class TextureFillDialog : public FillDialogs {
 protected:
  void SetUp() override {
    // The base class goes first, since the paths below need its folder_.
    FillDialogs::SetUp();
    builtin_ = (folder_ / "textures.ini").string();
    user_ = (folder_ / "usertex.ini").string();
    // The - 1 leaves out the literal's closing zero byte, which does not belong in the file.
    WriteBytes(builtin_, std::vector<uint8_t>(kBuiltin, kBuiltin + sizeof kBuiltin - 1));
    WriteBytes(user_, std::vector<uint8_t>(kUser, kUser + sizeof kUser - 1));
    ASSERT_EQ(TextureLibrariesOpen(builtin_.c_str(), user_.c_str(), folder_.c_str()), 1);
    FillSettings& fill = CurrentFillSettings();
    TextureSelection& texture = fill.Texture();
    // The whole record is cleared before the name goes in, so nothing of an earlier fill is left
    // behind the name or in the values. Resolving then fills in the rest from the name.
    texture = {};
    std::strcpy(texture.texture, "Clouds");
    ASSERT_EQ(TextureResolve(&texture), 1);
    // The kind is switched only after the texture has been resolved, and the next line makes sure
    // that the switch was accepted.
    fill.SetKind(CURRENT_FILL_TEXTURE);
    ASSERT_EQ(fill.GetKind(), CURRENT_FILL_TEXTURE);
    // Reset last, so that whatever the steps above told the listeners does not count in the tests.
    g_notices = 0;
  }
  void TearDown() override {
    // This undoes SetUp in reverse: first the texture libraries, then what the base class set up.
    TextureLibrariesInit();
    FillDialogs::TearDown();
  }

  std::string builtin_, user_;
};

TEST_F(TextureFillDialog, AnotherTextureWithAChangedParameterAndOkBecomeTheFillWithOneNotice) {
  FillSettings& fill = CurrentFillSettings();
  WhenTheDialogRuns([&](HWND dialog) {
    CTextureDlg* dlg = TextureDialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(ItemText(dialog, TXD_BASE), std::string(ResLoadString(STR_TXD_BASE)) + "Clouds");
    // Numbers in cells 0..2, colours in cells 6 and 7, every other cell empty.
    for (int cell : {0, 1, 2}) {
      // A cell has a number control and a colour control, found by adding the cell to the first id
      // of each kind. A parameter shows one of them and leaves the other hidden.
      EXPECT_TRUE(Shown(dialog, TXD_VALUE + cell)) << cell;
      EXPECT_FALSE(Shown(dialog, TXD_COLOR + cell)) << cell;
    }
    for (int cell : {6, 7}) {
      EXPECT_TRUE(Shown(dialog, TXD_COLOR + cell)) << cell;
      EXPECT_FALSE(Shown(dialog, TXD_VALUE + cell)) << cell;
    }
    for (int cell : {3, 4, 5, 8, 11})
      for (int id : {TXD_VALUE, TXD_COLOR, TXD_VARY, TXD_VALUE_LABEL, TXD_COLOR_LABEL})
        EXPECT_FALSE(Shown(dialog, id + cell)) << id + cell;
    EXPECT_EQ(ItemText(dialog, TXD_VALUE_LABEL + 1), "Scale %");
    EXPECT_EQ(IsDlgButtonChecked(dialog, TXD_VARY), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, TXD_DELETE))) << "a built-in texture";

    ChooseTexture(dialog, "Bands");
    EXPECT_STREQ(dlg->Working().base, "Bands");
    EXPECT_EQ(dlg->Working().values[1][0], 6) << "a texture chosen takes the library's values";
    // A colour's cell is 6 plus the number after its name in the file: "Vein" has 3 and "Stone" 4,
    // which gives 9 and 10.
    for (int cell : {9, 10}) EXPECT_TRUE(Shown(dialog, TXD_COLOR + cell)) << cell;
    TypeInto(dialog, TXD_VALUE + 1, "9");
    EXPECT_TRUE(dlg->Dirty());
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  EXPECT_EQ(g_notices, 1);
  EXPECT_EQ(fill.GetKind(), CURRENT_FILL_TEXTURE);
  const TextureSelection& t = fill.Texture();
  EXPECT_STREQ(t.library, "");
  EXPECT_STREQ(t.texture, "Bands");
  EXPECT_STREQ(t.base, "Bands");
  // SetUp left both of these at zero, so 120 and 257 were put in while the fill was resolved or
  // edited.
  EXPECT_EQ(t.resolution, 120) << "an unset resolution is corrected";
  EXPECT_EQ(t.maxTileWidth, 257);
  ASSERT_EQ(t.paramCount, 6);
  // Components not listed are zero and are compared too. The 9 is the value typed; the last row is
  // the nameless Param5, which counts as a parameter though the dialog shows no control for it.
  const int16_t values[6][4] = {{77}, {9}, {7}, {30, 50, 60}, {10, 20, 30, 0}, {20}};
  // (the colours went through their drop-downs' records and came back as they were)
  for (int n = 0; n < 6; ++n)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.values[n][i], values[n][i]) << n << "," << i;
  const char zeros[TEXTURE_NAME_CHARS] = {};
  // "Bands" and its closing zero take bytes 0 to 5, so the padding starts at 6.
  EXPECT_EQ(std::memcmp(t.texture + 6, zeros, TEXTURE_NAME_CHARS - 6), 0) << "names padded";
  EXPECT_EQ(std::memcmp(t.library, zeros, TEXTURE_NAME_CHARS), 0);
  FillRec* record = GetCurrentFill();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->kind, 9);
  // The fill record points at the settings' own selection and holds no copy, so a later change to
  // that selection shows through the record as well.
  EXPECT_EQ(record->textureData, reinterpret_cast<intptr_t>(&fill.Texture()));
  // The library's own values stay as they were.
  TextureSelection library = {};
  std::strcpy(library.texture, "Bands");
  std::strcpy(library.base, "Bands");
  ASSERT_EQ(TextureLoad(&library), 1);
  // The library still says 6: the 9 typed in the dialog went into the fill and not into the file.
  EXPECT_EQ(library.values[1][0], 6);
}

TEST_F(TextureFillDialog, CancelLeavesTheRecordByteForByteAndTellsNobody) {
  FillSettings& fill = CurrentFillSettings();
  const TextureSelection before = fill.Texture();
  // Both files have Current= lines, so a choice of library or texture that was written down would
  // show up as a difference in the bytes.
  const std::vector<uint8_t> builtin = FileBytes(builtin_), user = FileBytes(user_);
  WhenTheDialogRuns([&](HWND dialog) {
    ChooseTexture(dialog, "Bands");
    TypeInto(dialog, TXD_VALUE + 1, "50");
    // The dialog has now gone through a new texture, a typed value and another library, and Cancel
    // has to drop the three together.
    ChooseLibrary(dialog, "Mine");
    EXPECT_STREQ(TextureDialogOf(dialog)->Working().texture, "Pale");
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
  EXPECT_EQ(g_notices, 0);
  EXPECT_EQ(std::memcmp(&fill.Texture(), &before, sizeof before), 0);
  EXPECT_EQ(FileBytes(builtin_), builtin);
  EXPECT_EQ(FileBytes(user_), user);
}

TEST_F(TextureFillDialog, ThePreviewIsTheTextureRenderInTheDocumentsTypeOnALentImage) {
  FillContext* context = g_app->m_fillContext;
  WhenTheDialogRuns([&](HWND dialog) {
    CTextureDlg* dlg = TextureDialogOf(dialog);
    const ImageHeader* reference = context->referenceImage;
    EXPECT_NE(reference, nullptr) << "a document is open";
    ChooseLibrary(dialog, "Mine");
    ImageHeader* shown = dlg->RenderPreview();
    // The render takes a selection it may change, so it gets a copy and the dialog's working
    // values stay out of it.
    TextureSelection same = dlg->Working();
    ImageHeader* render = TextureRender(&same, 129, 129);
    // An ASSERT would leave the function here and skip both frees and the Cancel click, so a
    // missing image is reported in the else branch instead.
    if (reference && shown && render) {
      EXPECT_EQ(reference->width, 129);
      EXPECT_EQ(reference->height, 129);
      EXPECT_EQ(shown->type, reference->type);
      EXPECT_EQ(shown->width, 129);
      EXPECT_EQ(ImageBytes(shown), ImageBytes(render));
    } else {
      ADD_FAILURE() << "no reference, preview or render";
    }
    ImgFree(render);
    // The two images are given back in different ways: the render with ImgFree, the preview with
    // ImgFreeLike.
    if (shown) ImgFreeLike(shown);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
  // The reference image exists only while the dialog is open, so code that runs afterwards has to
  // expect null here.
  EXPECT_EQ(context->referenceImage, nullptr) << "returned after the dialog";
}

TEST_F(TextureFillDialog, PreviewVariesOnlyWhatMayVaryUntilAValueIsTyped) {
  WhenTheDialogRuns([&](HWND dialog) {
    CTextureDlg* dlg = TextureDialogOf(dialog);
    ChooseTexture(dialog, "Bands");
    const TextureSelection before = dlg->Working();
    ClickItem(dialog, TXD_TRY);
    const TextureSelection first = dlg->Working();
    // The parameter may vary, but its range is 7 to 7, so varying it cannot change it.
    EXPECT_EQ(first.values[2][0], 7) << "a range of one value";
    // These parameters do not vary: the flag is 0 for "Bands" and "Stone", and Param5 has none.
    for (int n : {1, 4, 5})
      EXPECT_EQ(std::memcmp(first.values[n], before.values[n], 8), 0) << n;
    // "Vein" does vary, and its three components have to stay within the 0 to 100 of its line in
    // the file.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(first.values[3][i], 0);
      EXPECT_LE(first.values[3][i], 100);
    }
    EXPECT_EQ(VfGetValue(dialog, TXD_VALUE, VF_INTERNAL), first.values[0][0]) << "shown";
    ClickItem(dialog, TXD_TRY);
    // The seed alone has 32768 possible values, so two equal variations in a row are not to be
    // expected.
    EXPECT_NE(std::memcmp(dlg->Working().values, first.values, sizeof first.values), 0)
        << "another variation";
    // A vary toggle turned on joins in; a typed value is shown by the next press instead.
    Press(dialog, TXD_VARY + 1);
    EXPECT_EQ(dlg->Param(1).vary, 1);
    TypeInto(dialog, TXD_VALUE + 1, "250");
    ClickItem(dialog, TXD_TRY);
    // 250 is cut to the top of the range 1 to 100. That it is exactly 100, with the vary flag on,
    // also shows that this press did not vary the parameter.
    EXPECT_EQ(dlg->Working().values[1][0], 100) << "held to the range";
    EXPECT_EQ(VfGetValue(dialog, TXD_VALUE + 1, VF_INTERNAL), 100);
    // The press has taken the typed value in, so nothing is left waiting to be shown.
    EXPECT_FALSE(dlg->Dirty());
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
}

TEST_F(TextureFillDialog, DeletingTheLastUserTextureTakesItsLibraryAway) {
  g_boxAnswers = {IDOK};
  WhenTheDialogRuns([&](HWND dialog) {
    CTextureDlg* dlg = TextureDialogOf(dialog);
    ChooseLibrary(dialog, "Mine");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, TXD_DELETE)));
    // 40 comes from the user file; the base texture would have given 25.
    EXPECT_EQ(dlg->Working().values[1][0], 40) << "the user texture's values";
    ClickItem(dialog, TXD_DELETE);
    // The question names the texture, so the user can see what is about to be deleted.
    EXPECT_TRUE(!g_boxes.empty() && g_boxes.back().find("Pale") != std::string::npos);
    const HWND combo = GetDlgItem(dialog, TXD_LIBRARY);
    // "Mine" held just this texture, so its entry goes from the drop-down with it and the built-in
    // library remains.
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 1);
    EXPECT_LT(SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Mine")), 0);
    EXPECT_STREQ(dlg->Working().library, "");
    // With its library gone the dialog moves to a texture that still exists, so its working values
    // do not refer to a deleted one.
    EXPECT_STREQ(dlg->Working().texture, "Clouds");
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
}

TEST_F(TextureFillDialog, WithoutTheBuiltInLibraryItIsToldAndDoesNotOpen) {
  const TextureSelection before = CurrentFillSettings().Texture();
  // SetUp has already opened the libraries, so the file's absence has to be noticed when the
  // dialog is asked for, not just at the start.
  ASSERT_TRUE(std::filesystem::remove(builtin_));
  ExpectEditToldAndNotOpened(STR_TXD_NO_LIBRARY);
  // A dialog that could not open must leave the fill as it was, although that fill names a texture
  // of the file now gone.
  EXPECT_EQ(std::memcmp(&CurrentFillSettings().Texture(), &before, sizeof before), 0);
}

TEST_F(TextureFillDialog, SaveAsRefusesTheBuiltInLibraryAsksBeforeReplacingAndMakesNewLibraries) {
  WhenTheDialogRuns([&](HWND dialog) {
    CTextureDlg* dlg = TextureDialogOf(dialog);
    TypeInto(dialog, TXD_VALUE + 1, "60");
    // Handed over before the Save As click below, because the question's dialog runs inside that
    // click.
    WhenTheDialogRuns([&](HWND ask) {
      EXPECT_EQ(ItemText(ask, TXS_NAME), "Clouds");
      EXPECT_EQ(ItemText(ask, TXS_LIBRARY), "Standard");
      // The names proposed are those of the built-in texture, so OK without a change is the case
      // that has to be refused.
      ClickItem(ask, IDOK);
      EXPECT_TRUE(!g_boxes.empty() &&
                  g_boxes.back().find(ResLoadString(STR_TXS_BUILTIN)) != std::string::npos);
      EXPECT_TRUE(IsWindow(ask)) << "the dialog stays";
      SetDlgItemTextA(ask, TXS_NAME, "");
      // The change is told by hand, so that the dialog looks at the name again and turns OK off or
      // on.
      SendMessageA(ask, WM_COMMAND, MAKEWPARAM(TXS_NAME, EN_CHANGE), 0);
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(ask, IDOK)));
      SetDlgItemTextA(ask, TXS_NAME, "Soft");
      SendMessageA(ask, WM_COMMAND, MAKEWPARAM(TXS_NAME, EN_CHANGE), 0);
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(ask, IDOK)));
      // No library of this name is in either file, so OK has to make one.
      SetDlgItemTextA(ask, TXS_LIBRARY, "Ours");
      ClickItem(ask, IDOK);
    });
    ClickItem(dialog, TXD_SAVE_AS);
    Serve();
    // After the save the dialog works on the saved copy, which is why Delete is on below: the
    // texture is now a user's own.
    EXPECT_STREQ(dlg->Working().library, "Ours");
    EXPECT_STREQ(dlg->Working().texture, "Soft");
    EXPECT_EQ(dlg->Working().values[1][0], 60);
    EXPECT_GE(SendMessageA(GetDlgItem(dialog, TXD_LIBRARY), CB_FINDSTRINGEXACT, WPARAM(-1),
                           LPARAM("Ours")), 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, TXD_DELETE)));
    // Saving over it asks first: Cancel keeps the question's dialog open, OK replaces.
    TypeInto(dialog, TXD_VALUE + 1, "70");
    // One answer for each OK click in the question's dialog: the first click is called off, the
    // second goes through.
    g_boxAnswers = {IDCANCEL, IDOK};
    WhenTheDialogRuns([&](HWND ask) {
      EXPECT_EQ(ItemText(ask, TXS_LIBRARY), "Ours");
      ClickItem(ask, IDOK);
      EXPECT_TRUE(IsWindow(ask));
      ClickItem(ask, IDOK);
    });
    ClickItem(dialog, TXD_SAVE_AS);
    Serve();
    EXPECT_TRUE(!g_boxes.empty() && g_boxes.back().find("Soft") != std::string::npos);
    // Cancel gives up the fill but not the saves: Save As has already written to the file, as the
    // checks after the run show.
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
  // The files hold the new library and its one texture with the last values saved.
  TextureSelection saved = {};
  std::strcpy(saved.library, "Ours");
  std::strcpy(saved.texture, "Soft");
  ASSERT_EQ(TextureLoad(&saved), 1);
  EXPECT_STREQ(saved.base, "Clouds");
  // The value is 70, from the second save, and not the 60 of the first.
  EXPECT_EQ(saved.values[1][0], 70);
  // A single name shows that the second save replaced the texture and did not add another.
  EXPECT_EQ(TextureNames("Ours", nullptr), std::vector<std::string>{"Soft"});
  const std::vector<std::string> libraries = TextureLibraryNames();
  EXPECT_NE(std::find(libraries.begin(), libraries.end(), "Ours"), libraries.end());
}

// Typed into a drop-down's edit, as a user's keys tell the dialog.
void TypeIntoCombo(HWND dialog, int id, const char* text) {
  SetDlgItemTextA(dialog, id, text);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), LPARAM(GetDlgItem(dialog, id)));
}

TEST_F(TextureFillDialog, OptionsTakeResolutionsUpTo10000AndTileWidthsFrom33) {
  FillContext* context = g_app->m_fillContext;
  // Without raster previews the Options button shows. The context is the application's own, so the
  // setting is put back to 1 further down.
  context->rasterPreviews = 0;
  WhenTheDialogRuns([&](HWND dialog) {
    EXPECT_TRUE(Shown(dialog, TXD_OPTIONS)) << "only without raster previews";
    WhenTheDialogRuns([&](HWND options) {
      EXPECT_EQ(ItemText(options, TXO_RESOLUTION), "120");
      EXPECT_EQ(ItemText(options, TXO_TILE_WIDTH), "257");
      // Just the leading digits are looked for, so the check does not depend on how the rest of
      // the number is written.
      EXPECT_NE(ItemText(options, TXO_BITMAP_SIZE).find("198"), std::string::npos)
          << ItemText(options, TXO_BITMAP_SIZE);  // 257 x 257 x 3 = 198147
      const struct {
        const char *resolution, *width;
        bool ok;
      } cases[] = {{"10000", "33", true}, {"10001", "33", false}, {"0", "33", false},
                   {"1", "32", false},    {"1", "65535", true}, {"1", "65536", false},
                   {"x", "64", false},    {"10000", "33", true}};
      // The rows test both sides of the limits: 1 to 10000 for the resolution, 33 to 65535 for the
      // width. The last row is a valid pair again, since OK must be on for the click below and its
      // values are the ones expected afterwards.
      for (const auto& c : cases) {
        TypeIntoCombo(options, TXO_RESOLUTION, c.resolution);
        TypeIntoCombo(options, TXO_TILE_WIDTH, c.width);
        // Both fields are typed before OK is looked at, so the state between the two does not
        // matter.
        EXPECT_EQ(bool(IsWindowEnabled(GetDlgItem(options, IDOK))), c.ok)
            << c.resolution << " " << c.width;
      }
      ClickItem(options, IDOK);
    });
    ClickItem(dialog, TXD_OPTIONS);
    Serve();
    EXPECT_EQ(TextureDialogOf(dialog)->Working().resolution, 10000);
    EXPECT_EQ(TextureDialogOf(dialog)->Working().maxTileWidth, 33);
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  context->rasterPreviews = 1;
  EXPECT_EQ(CurrentFillSettings().Texture().resolution, 10000);
  EXPECT_EQ(CurrentFillSettings().Texture().maxTileWidth, 33);
  WhenTheDialogRuns([&](HWND dialog) {
    // With raster previews on the button is hidden, yet its command still opens the options, which
    // the rest of this part relies on.
    EXPECT_FALSE(Shown(dialog, TXD_OPTIONS));
    WhenTheDialogRuns([&](HWND options) {
      ClickItem(options, TXO_DEFAULTS);
      // The defaults go into the fields alone: the working values keep their 10000 when the
      // options are cancelled.
      EXPECT_EQ(ItemText(options, TXO_RESOLUTION), "120");
      EXPECT_EQ(ItemText(options, TXO_TILE_WIDTH), "257");
      ClickItem(options, IDCANCEL);
    });
    ClickItem(dialog, TXD_OPTIONS);
    Serve();
    EXPECT_EQ(TextureDialogOf(dialog)->Working().resolution, 10000) << "cancelled";
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
}

TEST_F(TextureFillDialog, Looks) {
  WhenTheDialogRuns([&](HWND dialog) {
    ExpectLooksLikeGolden(dialog, "dialog_22538");
  });
  // The 0 shows that taking the picture did not change the fill.
  EXPECT_EQ(EditCurrentFill(), 0);
}

}  // namespace
