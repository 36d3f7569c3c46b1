// Combine Images: the merge of two images or channels by mode and opacity, through a mask image
// and across sizes, scaled or on the common area; the channel lists and the step count; the
// write-back into each kind of destination with its undo and redo, and the refusal when the
// undo step cannot keep the image; the dialog's lists and switches, its preview, and OK through
// the Image menu's command into a grey document and into a new image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/commands/command.h"
#include "document/commands/convert_mode_command.h"
#include "document/commands/undo_settings.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/mask_channels.h"
#include "effects/dialogs/combine_images.h"
#include "effects/dialogs/combine_images_dlg.h"
#include "foundation/memory/memory.h"
#include "framework/wnd/fw_ids.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "ui/shell/accessors.h"
#include "ui/shell/combine_images_command.h"

namespace {

int32_t RowBytes(int32_t type, int32_t width) {
  return (width * (type == IMG_RGB24 ? 3 : 1) + 3) / 4 * 4;
}

// A strip image of one level (RGB: the bytes blue, green, red given).
ImageHeader* Solid(int32_t type, int32_t w, int32_t h, std::vector<uint8_t> pixel) {
  std::vector<uint8_t> bytes(size_t(RowBytes(type, w)) * size_t(h), 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (size_t c = 0; c < pixel.size(); ++c)
        bytes[size_t(y * RowBytes(type, w) + x * int32_t(pixel.size())) + c] = pixel[c];
  return ImageOfBytes(type, w, h, bytes);
}

DocRecord* Grey(int32_t w, int32_t h, uint8_t level) {
  return DocFromBitmap(Solid(IMG_GRAY8, w, h, {level}));
}

uint8_t At(ImageHeader* image, int32_t x, int32_t y, int c = 0) {
  const std::vector<uint8_t> bytes = ImageBytes(image);
  const int n = image->type == IMG_RGB24 ? 3 : 1;
  return bytes[size_t(y * RowBytes(image->type, image->width) + x * n + c)];
}

uint8_t BaseAt(DocRecord* record, int32_t x, int32_t y, int c = 0) {
  return At(record->objects->bitmap, x, y, c);
}

CombineSettings Plain(DocRecord* a, DocRecord* b) {
  CombineSettings s = {};
  s.a = {a, {}, COMBINE_COMPOSITE, 0};
  s.b = {b, {}, COMBINE_COMPOSITE, 0};
  s.destination = s.mask = {nullptr, {}, COMBINE_COMPOSITE, 0};
  s.opacity = 255;
  s.zoomMode = 1;
  return s;
}

struct Records {
  std::vector<DocRecord*> list;
  DocRecord* operator()(DocRecord* r) {
    list.push_back(r);
    return r;
  }
  ~Records() {
    for (DocRecord*& r : list) DocFree(&r);
  }
};

}  // namespace

TEST(CombineImages, MergesByModeAndOpacityAcrossSizes) {
  // A 8 x 6 over B 5 x 7, laid over W 6 x 4 at level 10.
  struct Case {
    const char* what;
    uint8_t a, b;
    int32_t mode, opacity, aInverted, bInverted;
    int expected;
  };
  const Case cases[] = {
      {"normal", 100, 50, MERGE_NORMAL, 255, 0, 0, 100},
      {"add", 100, 50, MERGE_ADD, 255, 0, 0, 150},
      {"multiply", 100, 50, MERGE_MULTIPLY, 255, 0, 0, 20},
      {"difference", 100, 50, MERGE_DIFFERENCE, 255, 0, 0, 50},
      {"opacity 0 leaves W", 100, 50, MERGE_NORMAL, 0, 0, 0, 10},
      {"half opacity", 100, 50, MERGE_NORMAL, 128, 0, 0, 55},
      {"A inverted", 100, 50, MERGE_NORMAL, 255, 1, 0, 155},
      {"B inverted, added", 10, 50, MERGE_ADD, 255, 0, 1, 215},
  };
  for (const Case& c : cases) {
    Records keep;
    CombineSettings s = Plain(keep(Grey(8, 6, c.a)), keep(Grey(5, 7, c.b)));
    s.mergeMode = c.mode;
    s.opacity = c.opacity;
    s.a.inverted = c.aInverted;
    s.b.inverted = c.bInverted;
    ImageHeader* work = Solid(IMG_GRAY8, 6, 4, {10});
    ASSERT_TRUE(CombineImages(s, work, nullptr)) << c.what;
    EXPECT_NEAR(At(work, 0, 0), c.expected, 1) << c.what;
    EXPECT_NEAR(At(work, 5, 3), c.expected, 1) << c.what;
    ImgFree(work);
  }
}

TEST(CombineImages, ChannelsWholeImagesMaskAndCommonArea) {
  Records keep;
  DocRecord* rgb = keep(DocFromBitmap(Solid(IMG_RGB24, 8, 6, {30, 100, 200})));
  DocRecord* other = keep(DocFromBitmap(Solid(IMG_RGB24, 4, 4, {1, 2, 3})));
  DocRecord* grey = keep(Grey(8, 6, 0));
  // One channel of A by its byte: red is byte 2, blue byte 0.
  for (const auto& [choice, level] : {std::pair{2, 200}, std::pair{0, 30}, std::pair{1, 100}}) {
    CombineSettings s = Plain(rgb, grey);
    s.a.channel = choice;
    ImageHeader* work = Solid(IMG_GRAY8, 8, 6, {0});
    ASSERT_TRUE(CombineImages(s, work, nullptr));
    EXPECT_EQ(At(work, 3, 3), level) << choice;
    ImgFree(work);
  }
  // Whole images: the work image is of A's type and gets A's colour.
  {
    CombineSettings s = Plain(rgb, other);
    s.wholeImages = 1;
    EXPECT_EQ(CombineWorkType(s), IMG_RGB24);
    ImageHeader* grey8 = Solid(IMG_GRAY8, 8, 6, {0});
    EXPECT_FALSE(CombineImages(s, grey8, nullptr));  // a work image of another type
    ImgFree(grey8);
    ImageHeader* work = Solid(IMG_RGB24, 8, 6, {0, 0, 0});
    ASSERT_TRUE(CombineImages(s, work, nullptr));
    EXPECT_EQ(At(work, 2, 2, 0), 30);
    EXPECT_EQ(At(work, 2, 2, 2), 200);
    ImgFree(work);
  }
  // Through a mask image open on its left half, and inverted on its right half.
  std::vector<uint8_t> half(size_t(RowBytes(IMG_GRAY8, 8)) * 6, 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) half[size_t(y * 8 + x)] = 255;
  DocRecord* mask = keep(DocFromBitmap(ImageOfBytes(IMG_GRAY8, 8, 6, half)));
  for (int inverted : {0, 1}) {
    CombineSettings s = Plain(keep(Grey(8, 6, 200)), grey);
    s.useMask = 1;
    s.mask = {mask, {}, COMBINE_COMPOSITE, inverted};
    ImageHeader* work = Solid(IMG_GRAY8, 8, 6, {10});
    ASSERT_TRUE(CombineImages(s, work, nullptr));
    EXPECT_EQ(At(work, 1, 2), inverted ? 10 : 200) << inverted;
    EXPECT_EQ(At(work, 6, 2), inverted ? 200 : 10) << inverted;
    EXPECT_EQ(work->mask, nullptr);
    ImgFree(work);
  }
  // Without scaling 100 x 80 and 60 x 120 combine on 60 x 80 alone; the rest is black.
  {
    CombineSettings s = Plain(keep(Grey(100, 80, 200)), keep(Grey(60, 120, 50)));
    s.crop = 1;
    ImageHeader* work = Solid(IMG_GRAY8, 100, 80, {10});
    ASSERT_TRUE(CombineImages(s, work, nullptr));
    EXPECT_EQ(At(work, 0, 0), 200);
    EXPECT_EQ(At(work, 59, 79), 200);
    EXPECT_EQ(At(work, 60, 0), 0);
    EXPECT_EQ(At(work, 99, 79), 0);
    ImgFree(work);
  }
}

TEST(CombineImages, ChannelListsAndSteps) {
  Records keep;
  DocRecord* rgb = keep(DocFromBitmap(Solid(IMG_RGB24, 4, 4, {0, 0, 0})));
  DocRecord* grey = keep(Grey(4, 4, 0));
  ASSERT_NE(MaskChannelAdd(grey, grey->objects->bitmap), nullptr);
  int32_t choices[COMBINE_MAX_CHOICES];
  UINT names[COMBINE_MAX_CHOICES];
  int n = CombineChannelChoices(rgb, false, choices, names, COMBINE_MAX_CHOICES);
  EXPECT_EQ(std::vector<int32_t>(choices, choices + n),
            (std::vector<int32_t>{COMBINE_COMPOSITE, 2, 1, 0, COMBINE_MASK}));
  EXPECT_EQ(std::vector<UINT>(names, names + n), (std::vector<UINT>{5269, 5261, 5262, 5263, 6581}));
  n = CombineChannelChoices(grey, true, choices, nullptr, COMBINE_MAX_CHOICES);
  EXPECT_EQ(std::vector<int32_t>(choices, choices + n),
            (std::vector<int32_t>{COMBINE_COMPOSITE, COMBINE_MASK, COMBINE_SAVED,
                                  COMBINE_NEW_CHANNEL}));
  // A choice the document lacks falls back to the composite.
  EXPECT_EQ(CombineFitChoice(grey, 2, false), COMBINE_COMPOSITE);
  EXPECT_EQ(CombineFitChoice(grey, COMBINE_SAVED + 1, true), COMBINE_COMPOSITE);
  EXPECT_EQ(CombineFitChoice(grey, COMBINE_NEW_CHANNEL, false), COMBINE_COMPOSITE);
  EXPECT_EQ(CombineFitChoice(rgb, 1, false), 1);

  struct StepCase {
    int aInv, bInv, useMask, maskInv;
    bool run;
    int32_t steps;
  };
  const StepCase steps[] = {{0, 0, 0, 0, true, 6},  {0, 0, 0, 0, false, 5}, {1, 1, 0, 0, true, 8},
                            {1, 0, 1, 0, false, 9}, {0, 0, 1, 1, true, 10}};
  for (const StepCase& c : steps) {
    CombineSettings s = Plain(rgb, grey);
    s.a.inverted = c.aInv;
    s.b.inverted = c.bInv;
    s.useMask = c.useMask;
    s.mask.inverted = c.maskInv;
    EXPECT_EQ(CombineProgressSteps(s, c.run), c.steps);
  }
  // The preview's steps reach 100 %; a step answered 0 stops the combination.
  static std::vector<int> reported;
  static int answer = 1;
  CombineSettings s = Plain(grey, grey);
  ImageHeader* work = Solid(IMG_GRAY8, 4, 4, {0});
  CombineProgress progress = {CombineProgressSteps(s, false), 0,
                              [](int percent) {
                                reported.push_back(percent);
                                return answer;
                              },
                              0};
  ASSERT_TRUE(CombineImages(s, work, &progress));
  EXPECT_EQ(reported, (std::vector<int>{20, 40, 60, 80, 100}));
  reported.clear();
  answer = 0;
  progress.done = 0;
  EXPECT_FALSE(CombineImages(s, work, &progress));
  EXPECT_EQ(progress.cancelled, 1);
  EXPECT_EQ(reported.size(), 1u);
  ImgFree(work);
  EXPECT_EQ(CombineOpacityFromPercent(100), 255);
  EXPECT_EQ(CombineOpacityFromPercent(0), 0);
  EXPECT_EQ(CombineOpacityFromPercent(50), 128);
  EXPECT_EQ(CombineOpacityPercent(255), 100);
  EXPECT_EQ(CombineOpacityPercent(128), 50);
}

class CombineImagesRun : public EffectDialogTest {
 protected:
  // A document of its own, not in a window, of a grey record.
  CImageDocument* Document(DocRecord* record) {
    auto* doc = new CImageDocument;
    doc->record = record;
    record->document = doc;
    docs_.push_back(doc);
    return doc;
  }
  void TearDown() override {
    for (CImageDocument* doc : docs_) delete doc;
    EffectDialogTest::TearDown();
  }
  std::vector<CImageDocument*> docs_;
};

TEST_F(CombineImagesRun, EachDestinationUndoesAndRedoes) {
  ASSERT_TRUE(Start());
  Records keep;
  DocRecord* a = keep(Grey(8, 6, 200));
  DocRecord* b = keep(Grey(8, 6, 50));
  CImageDocument* doc = Document(Grey(8, 6, 10));
  DocRecord* dest = doc->record;
  ASSERT_NE(MaskChannelAdd(dest, dest->objects->bitmap), nullptr);
  CombineSettings s = Plain(a, b);
  s.destination = {dest, {}, COMBINE_COMPOSITE, 0};

  // The image.
  ASSERT_TRUE(CombineRun(s));
  EXPECT_EQ(BaseAt(dest, 3, 3), 200);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(BaseAt(dest, 3, 3), 10);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(BaseAt(dest, 3, 3), 200);

  // The mask, made for the combination.
  s.destination.channel = COMBINE_MASK;
  ASSERT_EQ(dest->mask, nullptr);
  ASSERT_TRUE(CombineRun(s));
  ASSERT_NE(dest->mask, nullptr);
  EXPECT_EQ(At(dest->mask, 3, 3), 200);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(dest->mask == nullptr || RectWidth(dest->maskBounds) <= 0);
  ASSERT_EQ(doc->Redo(), 1);
  ASSERT_NE(dest->mask, nullptr);
  EXPECT_EQ(At(dest->mask, 3, 3), 200);

  // A saved mask channel.
  s.destination.channel = COMBINE_SAVED;
  ASSERT_TRUE(CombineRun(s));
  EXPECT_EQ(At(MaskChannelAt(dest, 0)->image, 3, 3), 200);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(At(MaskChannelAt(dest, 0)->image, 3, 3), 10);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(At(MaskChannelAt(dest, 0)->image, 3, 3), 200);

  // A new mask channel.
  s.destination.channel = COMBINE_NEW_CHANNEL;
  ASSERT_TRUE(CombineRun(s));
  ASSERT_EQ(MaskChannelCount(dest), 2);
  EXPECT_EQ(At(MaskChannelAt(dest, 1)->image, 3, 3), 200);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(MaskChannelCount(dest), 1);
  ASSERT_EQ(doc->Redo(), 1);
  ASSERT_EQ(MaskChannelCount(dest), 2);
  EXPECT_EQ(At(MaskChannelAt(dest, 1)->image, 3, 3), 200);
}

int QuietMemoryErrors(const MemErrorInfo*) { return 0; }

TEST_F(CombineImagesRun, AnUndoStepThatCannotKeepTheImageRefusesTheCombination) {
  ASSERT_TRUE(Start());
  // A large image of solid tiles: its copy needs more bookkeeping than the free blocks hold.
  Records keep;
  DocRecord* a = keep(Grey(8, 6, 200));
  CImageDocument* doc = Document(DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, DOC_MODE_GRAY,
                                           DOC_MODE_GRAY, 12000, 12000, 8, 1, 12000, 2834646,
                                           2834646, nullptr, nullptr));
  CombineSettings s = Plain(a, a);
  s.destination = {doc->record, {}, COMBINE_COMPOSITE, 0};
  CCommand* before = doc->GetUndoTop();

  MemArena* arena = MemDefaultArena();
  const MemErrorHook old = MemSetErrorHook(QuietMemoryErrors);
  ASSERT_NE(MemArenaSetLimit(arena, uint64_t(MemArenaCommitted(arena))), MEM_REFUSED);
  const bool done = CombineRun(s);
  MemArenaSetLimit(arena, MEM_REFUSED);
  MemSetErrorHook(old);

  EXPECT_FALSE(done);
  EXPECT_EQ(doc->GetUndoTop(), before);
  EXPECT_FALSE(DocIsModified(doc->record));
  ChangeUndoMode(UNDO_DEFAULT_MODE, 1);
}

TEST_F(CombineImagesRun, TheDialogListsEnablesAndCombinesThroughTheMenuCommand) {
  CImageDocument* photo = OpenPhoto(40, 30);
  ASSERT_NE(photo, nullptr);
  CImageDocument* flat = Open(WriteImage("flat.png", 20, 10), false);
  CImageDocument* grey = Open(WriteImage("grey.png", 40, 30), false);
  CImageDocument* busy = Open(WriteImage("busy.png", 8, 8), false);
  ASSERT_TRUE(flat && grey && busy);
  ASSERT_EQ(RunCommand(new CConvertModeCommand(grey, DOC_MODE_GRAY), RUN_COMMIT), 1);
  Pump();
  const uint8_t before = BaseAt(grey->record, 5, 5);
  busy->busy = 1;
  g_combineSettings.a.name[0] = g_combineSettings.b.name[0] = '\0';
  g_combineSettings.destination.name[0] = '\0';

  auto indexOf = [](HWND dialog, CImageDocument* doc) {
    char name[MAX_PATH];
    std::strcpy(name, doc->record->fileName);
    const char* slash = std::strrchr(name, '/');
    return int(SendDlgItemMessageA(dialog, CID_A, CB_FINDSTRINGEXACT, WPARAM(-1),
                                   LPARAM(slash ? slash + 1 : name)));
  };
  auto choose = [](HWND dialog, int id, int index) {
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
    Command(dialog, id, CBN_SELCHANGE);
  };
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    ran = true;
    CombineSettings& s = g_combineSettings;
    // Three documents, the busy one left out; the destination adds a new image.
    EXPECT_EQ(SendDlgItemMessageA(dialog, CID_A, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendDlgItemMessageA(dialog, CID_DESTINATION, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(s.a.record, photo->record);
    EXPECT_EQ(s.destination.record, nullptr);
    // RGB: the composite, red, green, blue and the mask.
    EXPECT_EQ(SendDlgItemMessageA(dialog, CID_A_CHANNEL, CB_GETCOUNT, 0, 0), 5);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, CID_MASK)));
    ClickItem(dialog, CID_USE_MASK);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, CID_MASK)));
    ClickItem(dialog, CID_USE_MASK);
    // Whole images only while the modes agree: a grey destination switches it off.
    choose(dialog, CID_B, indexOf(dialog, flat));
    EXPECT_EQ(s.b.record, flat->record);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, CID_WHOLE)));
    ClickItem(dialog, CID_WHOLE);
    EXPECT_EQ(s.wholeImages, 1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, CID_A_CHANNEL)));
    choose(dialog, CID_DESTINATION, indexOf(dialog, grey));
    EXPECT_EQ(s.destination.record, grey->record);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, CID_WHOLE)));
    EXPECT_EQ(s.wholeImages, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, CID_A_CHANNEL)));
    // Half opacity typed; the preview has the destination's size.
    TypeInto(dialog, CID_OPACITY, "50");
    EXPECT_EQ(s.opacity, 128);
    ClickItem(dialog, CID_PREVIEW);
    ASSERT_NE(s.preview, nullptr);
    EXPECT_EQ(s.preview->width, 40);
    TypeInto(dialog, CID_OPACITY, "100");
    // A's red channel over B into the grey document.
    choose(dialog, CID_A_CHANNEL, 1);
    EXPECT_EQ(s.a.channel, 2);
    ClickItem(dialog, IDOK);
  });
  // A busy document offers no combination; the command runs the dialog on an idle one.
  EXPECT_FALSE(CombineImagesEnabled(busy));
  EXPECT_TRUE(CombineImagesEnabled(grey));
  EXPECT_EQ(CombineImagesCommand(photo, CMD_ID_COMBINE_IMAGES, CN_COMMAND, nullptr, 0), 1);
  busy->busy = 0;
  ASSERT_TRUE(ran);
  const uint8_t red = BaseAt(photo->record, 5, 5, 2);
  EXPECT_EQ(BaseAt(grey->record, 5, 5), red);
  grey->OnEditUndo();
  EXPECT_EQ(BaseAt(grey->record, 5, 5), before);
  grey->OnEditRedo();
  EXPECT_EQ(BaseAt(grey->record, 5, 5), red);

  // Into a new image: a document of A's size, and the next opening offers a new image again.
  const int documents = CountDocuments();
  WhenTheDialogRuns([&](HWND dialog) {
    EXPECT_EQ(g_combineSettings.destination.record, grey->record);
    choose(dialog, CID_DESTINATION,
           int(SendDlgItemMessageA(dialog, CID_DESTINATION, CB_GETCOUNT, 0, 0)) - 1);
    EXPECT_EQ(g_combineSettings.destination.record, nullptr);
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(CombineImagesCommand(flat, CMD_ID_COMBINE_IMAGES, CN_COMMAND, nullptr, 0), 1);
  Pump();
  EXPECT_EQ(CountDocuments(), documents + 1);
  EXPECT_EQ(g_combineSettings.destination.record, nullptr);
  CImageDocument* made = GetActiveDocument();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->record->width, 40);
  EXPECT_EQ(made->record->height, 30);
  EXPECT_EQ(BaseAt(made->record, 5, 5), red);

  // A source closed since falls back to the current document at the next opening.
  flat->OnCloseDocument();
  Pump();
  WhenTheDialogRuns([&](HWND dialog) {
    EXPECT_EQ(g_combineSettings.a.record, photo->record);
    EXPECT_EQ(g_combineSettings.b.record, grey->record);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_FALSE(RunCombineImagesDlg(grey->record));
}
