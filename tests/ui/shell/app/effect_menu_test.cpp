// The Effects menu of a document window: every row enabled by the type of the document's base
// image as its effect class allows, the class each row makes, a busy document and one running
// an effect in the background greying their own rows only, an effect that cannot be made reported, and the menu's pictures
// on a colour and a 1-bit image.
#include <initializer_list>
#include <string>
#include <vector>

#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/effect_command.h"
#include "effects/effect_dialog.h"
#include "framework/wnd/fw_ids.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tests/ui/shell/effects_menu_place.h"
#include "ui/shell/document_commands.h"

namespace {

// Bits of the image types a row takes.
enum : unsigned {
  T1 = 1u << 0,
  T3 = 1u << 1,
  T5 = 1u << 2,
  T6 = 1u << 3,
  T10 = 1u << 4,
  T11 = 1u << 5,
  T99 = 1u << 6,
};
constexpr unsigned PIXELS = T1 | T3 | T5 | T11 | T99;
constexpr unsigned WITH_PALETTE = PIXELS | T10;

struct EffectRowCase {
  UINT textId;
  unsigned types;
};

// The rows in menu order, with the command text and the image types of each effect.
const EffectRowCase ROWS[] = {
    // In place.
    {5199, WITH_PALETTE | T6}, {5144, T1 | T10}, {5200, T1 | T10},
    {5202, WITH_PALETTE}, {5165, T1 | T3 | T10 | T11 | T99},
    {7901, T1 | T10}, {5205, WITH_PALETTE},
    {5206, T1 | T3 | T10 | T11 | T99}, {7915, T1 | T10},
    {7916, WITH_PALETTE}, {5215, T1 | T3 | T10 | T11 | T99},
    {5217, WITH_PALETTE}, {5220, WITH_PALETTE},
    // From a copy of the area.
    {5216, PIXELS}, {5218, T1}, {7923, T1 | T5 | T99}, {7924, T1},
    {5232, WITH_PALETTE}, {5235, PIXELS}, {5246, PIXELS},
    {5247, WITH_PALETTE}, {5249, WITH_PALETTE}, {5251, WITH_PALETTE},
    {7900, PIXELS}, {7914, PIXELS}, {7918, T1 | T3 | T5 | T99},
    {7946, PIXELS}, {7926, PIXELS}, {7929, WITH_PALETTE},
    // The masked area.
    {5207, WITH_PALETTE}, {7921, WITH_PALETTE}, {7922, WITH_PALETTE},
    {5223, WITH_PALETTE}, {7925, PIXELS}, {5228, WITH_PALETTE},
    {5229, PIXELS}, {5230, PIXELS}, {5231, WITH_PALETTE},
    {5226, PIXELS}, {5227, PIXELS}, {5248, PIXELS},
    {5250, WITH_PALETTE}, {7902, PIXELS}, {7919, PIXELS},
    {7920, PIXELS}, {7933, WITH_PALETTE}, {7935, PIXELS},
    // The engine's filters: never on palette images.
    {5219, PIXELS}, {5233, PIXELS}, {5234, PIXELS}, {5236, PIXELS},
    {5237, PIXELS}, {5238, PIXELS}, {5239, PIXELS}, {5240, PIXELS},
    {5241, PIXELS}, {5242, PIXELS}, {5243, PIXELS}, {5244, PIXELS},
    {5245, PIXELS}, {7907, PIXELS}, {7908, PIXELS}, {7909, PIXELS},
    {7910, PIXELS}, {7911, PIXELS}, {7912, PIXELS}, {7913, PIXELS},
    {7917, PIXELS},
    // Histograms (the automatic mapping first) and point lists.
    {7927, WITH_PALETTE}, {7927, WITH_PALETTE}, {7928, T1 | T3 | T5 | T10 | T99},
    {7945, T1 | T3 | T5 | T10 | T99}, {7930, PIXELS}, {7931, PIXELS},
    {7932, PIXELS},
};
static_assert(std::size(ROWS) == CMD_ID_EFFECT_COUNT);

struct TypeCase {
  int32_t type;
  unsigned bit;
};
const TypeCase TYPES[] = {{1, T1}, {3, T3}, {5, T5}, {6, T6}, {10, T10}, {11, T11}, {99, T99}};

// An image of the type; a paletted one over a standard palette of its own.
ImageHeader* ImageOfType(int32_t type) {
  const int32_t code = type == IMG_PALETTED ? IMG_PAL8_STD : type;
  ImageHeader* image = ImgCreate(code, 32, 24, RES_96DPI, RES_96DPI, IMG_STORE_TILES, nullptr, nullptr);
  EXPECT_NE(image, nullptr) << type;
  if (image) { EXPECT_EQ(image->type, type); }
  return image;
}

// The base image of the record replaced by one of the type.
void SetBaseType(DocRecord* record, int32_t type) {
  ImgFree(record->objects->bitmap);
  record->objects->bitmap = ImageOfType(type);
}

int RowState(CImageDocument* doc, UINT id) {
  NotedState state;
  state.m_nID = id;
  EXPECT_EQ(DocumentCommand(doc, id, CN_UPDATE_COMMAND_UI, &state, 0), 1) << id;
  return state.enabled;
}

// The text of the effect a command made, its dialog cancelled.
int32_t g_madeText = 0;
int NoteAndCancel(CEffectCommand* command, UINT) {
  g_madeText = command->textId;
  return FX_DIALOG_CANCEL;
}

using EffectMenu = DocWindowTest;

TEST_F(EffectMenu, EachRowFollowsTheTypesOfItsEffect) {
  CDocument* opened = g_app->OpenDocRecord(TestRecord());
  ASSERT_NE(opened, nullptr);
  auto* doc = static_cast<CImageDocument*>(opened);
  for (const TypeCase& t : TYPES) {
    SetBaseType(doc->record, t.type);
    for (UINT i = 0; i < CMD_ID_EFFECT_COUNT; ++i) {
      const EffectRowCase& row = ROWS[i];
      const int expected = (row.types & t.bit) ? 1 : 0;
      EXPECT_EQ(RowState(doc, CMD_ID_EFFECT_FIRST + i), expected)
          << "row " << i << " (text " << row.textId << ") on type " << t.type;
    }
  }
}

TEST_F(EffectMenu, EachRowMakesTheEffectOfItsText) {
  CDocument* opened = g_app->OpenDocRecord(TestRecord());
  ASSERT_NE(opened, nullptr);
  const EffectDialogRunner before = EffectSetDialogRunner(NoteAndCancel);
  for (UINT i = 0; i < CMD_ID_EFFECT_COUNT; ++i) {
    // Self-composite, desaturate and the automatic levels ask nothing and run at once; the
    // main road shows them.
    if (i == 0 || i == 1 || i == 68) continue;
    g_madeText = 0;
    SendFrameCommand(CMD_ID_EFFECT_FIRST + i);
    EXPECT_EQ(g_madeText, int32_t(ROWS[i].textId)) << "row " << i;
  }
  EffectSetDialogRunner(before);
  // Cancelled: nothing was committed.
  EXPECT_EQ(static_cast<CImageDocument*>(opened)->GetUndoTop(), nullptr);
}

TEST_F(EffectMenu, ABusyDocumentGreysItsOwnRowsOnly) {
  auto* busy = static_cast<CImageDocument*>(g_app->OpenDocRecord(TestRecord()));
  auto* other = static_cast<CImageDocument*>(g_app->OpenDocRecord(TestRecord()));
  ASSERT_NE(busy, nullptr);
  ASSERT_NE(other, nullptr);
  busy->busy = 1;  // as while a background job runs on it
  for (UINT i = 0; i < CMD_ID_EFFECT_COUNT; ++i) {
    const int expected = (ROWS[i].types & T1) ? 1 : 0;
    EXPECT_EQ(RowState(busy, CMD_ID_EFFECT_FIRST + i), 0) << "row " << i;
    EXPECT_EQ(RowState(other, CMD_ID_EFFECT_FIRST + i), expected) << "row " << i;
  }
  busy->busy = 0;
}

int BlurOk(CEffectCommand*, UINT templateId) {
  return templateId == 12151 ? FX_DIALOG_OK : FX_DIALOG_CANCEL;
}

// The rows of a document by the RGB types of their effects.
void ExpectRgbRows(CImageDocument* doc, bool busy) {
  for (UINT i = 0; i < CMD_ID_EFFECT_COUNT; ++i) {
    const int expected = !busy && (ROWS[i].types & T1) ? 1 : 0;
    EXPECT_EQ(RowState(doc, CMD_ID_EFFECT_FIRST + i), expected) << "row " << i << " busy " << busy;
  }
}

TEST_F(MainRoad, AnEffectInTheBackgroundGreysTheEffectsOfItsDocumentOnly) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* working = app_->GetActiveDocument();
  ASSERT_NE(working, nullptr);
  ASSERT_NE(app_->OpenDocumentFile(WritePhoto(320, 240, "second.png").c_str()), nullptr);
  CImageDocument* other = app_->GetActiveDocument();
  ASSERT_NE(other, working);
  const EffectDialogRunner before = EffectSetDialogRunner(BlurOk);
  // The blur's row run on the first document, as its menu runs it.
  const UINT blur = CMD_ID_EFFECT_FIRST + 55;
  ASSERT_EQ(DocumentCommand(working, blur, CN_COMMAND, nullptr, 0), 1);
  EffectSetDialogRunner(before);
  ASSERT_TRUE(working->IsBusy()) << "the blur runs as a background job";
  ExpectRgbRows(working, true);
  ExpectRgbRows(other, false);
  while (working->IsBusy()) AfxGetApp()->PumpMessage();
  Pump();
  ExpectRgbRows(working, false);
  EXPECT_NE(working->GetUndoTop(), nullptr);
}

TEST_F(EffectMenu, AnEffectThatCannotBeMadeIsReportedOutOfMemory) {
  g_boxes.clear();
  DocumentCommandRunMade(nullptr, RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("1000"), std::string::npos) << g_boxes[0];
}

TEST_F(EffectMenu, GoldenTheMenuOnAColourAndA1BitImage) {
  ASSERT_NE(g_app->OpenDocRecord(TestRecord()), nullptr);
  Pump();
  EXPECT_EQ(MenuScreen(g_hwndMain, 'C', "menu_effects_rgb", {'F'}), "");
  CImageDocument* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  doc->OnCloseDocument();
  DocRecord* bits = DocFromBitmap(ImageOfType(6));
  DocSetFileName(bits, "bits.png");
  ASSERT_NE(g_app->OpenDocRecord(bits), nullptr);
  Pump();
  // The pop-up alone, which the X11 run reads back from the same place.
  EXPECT_EQ(MenuScreen(g_hwndMain, 'C', "menu_effects_bits", {}, true), "");
  RECT frame;
  GetWindowRect(g_hwndMain, &frame);
  EXPECT_EQ(g_menuPopupRect.left - frame.left, EFFECTS_MENU_X);
  EXPECT_EQ(g_menuPopupRect.top - frame.top, EFFECTS_MENU_Y);
  EXPECT_EQ(g_menuPopupRect.right - g_menuPopupRect.left, EFFECTS_MENU_WIDTH);
  EXPECT_EQ(g_menuPopupRect.bottom - g_menuPopupRect.top, EFFECTS_MENU_HEIGHT);
}

}  // namespace
