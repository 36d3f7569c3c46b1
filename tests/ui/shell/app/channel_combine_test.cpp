// The channels dialog on the running application: a split of each kind combined back into the
// image it came from, the open grey documents it offers, the channel letters of each kind, the
// size of a combine of grey images of different sizes, and the command's enabling.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "document/commands/channel_combine_dialog.h"
#include "document/commands/channel_split.h"
#include "document/commands/split_channels_command.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "raster/transfer.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/shell/accessors.h"

namespace {

constexpr char CAPTION[] = "Combine Channels";
constexpr int ID_LIST = 109;

// An image of seeded pixels, every byte of every pixel its own.
ImageHeader* SeededImage(int type, int32_t width, int32_t height, uint32_t seed) {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  ImageHeader* image = ImgCreate(type, width, height, RES_96DPI, RES_96DPI, 2, &white, nullptr);
  const int bytes = image->bitsPerPixel / 8;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = ImgPixelAddress(image, x, y);
      for (int k = 0; k < bytes; ++k) {
        seed = seed * 1103515245u + 12345u;
        p[k] = uint8_t(seed >> 16);
      }
    }
  }
  return image;
}

DocRecord* NamedRecord(ImageHeader* image, const char* name) {
  DocRecord* record = DocFromBitmap(image);
  DocSetFileName(record, name);
  return record;
}

std::vector<uint8_t> Pixels(ImageHeader* image) {
  std::vector<uint8_t> rows(size_t(ImgRowBytesFor(image->width, image->bitsPerPixel)) *
                            size_t(image->height));
  const ImgReadRequest read = {image, 0, 0, image->width, image->height, rows.data()};
  EXPECT_EQ(ImgReadRect(&read), 1);
  return rows;
}

std::vector<CImageDocument*> OpenDocuments() {
  std::vector<CImageDocument*> docs;
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos;)
    docs.push_back(CImageDocument::GetNextDocument(pos));
  return docs;
}

std::string Title(const CImageDocument* doc) {
  char title[DOC_NAME_BYTES];
  DocGetFileTitle(doc->record, title, sizeof title);
  return title;
}

std::vector<std::string> ListTexts(HWND dialog) {
  std::vector<std::string> texts;
  const int count = int(SendDlgItemMessageA(dialog, ID_LIST, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[DOC_NAME_BYTES] = {};
    SendDlgItemMessageA(dialog, ID_LIST, LB_GETTEXT, WPARAM(i), LPARAM(text));
    texts.push_back(text);
  }
  return texts;
}

std::string ItemText(HWND dialog, int id) {
  char text[64] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// A click on a button of the dialog, as the user gives it.
void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// The list entry of the channel whose button is clicked.
int ChannelEntry(HWND dialog, int channel) {
  Click(dialog, 105 + channel);
  return int(SendDlgItemMessageA(dialog, ID_LIST, LB_GETCURSEL, 0, 0));
}

class ChannelCombine : public DocWindowTest {
 protected:
  void TearDown() override {
    for (CImageDocument* doc : OpenDocuments()) doc->OnCloseDocument();
    Pump();
    DocWindowTest::TearDown();
  }
  // The dialog run by its command, `onDialog` done on it, then ended by the key: its answer.
  // Empty steps end it at once.
  void Run(const std::function<void(HWND)>& onDialog, UINT endKey = VK_RETURN) {
    Steps({WaitFor(CAPTION), onDialog, Press(endKey)});
    SendMessageA(g_hwndMain, WM_COMMAND, CMD_ID_COMBINE_CHANNELS, 0);
    Pump();
  }
  // The split of the id on the document, its job waited for.
  void Split(CImageDocument* doc, UINT id) {
    SendMessageA(g_hwndMain, WM_COMMAND, id, 0);
    while (doc->IsBusy()) AppPumpMessage();
    Pump();
  }
};

// A split followed by a combine of the same kind gives the image back: byte for byte where the
// channels are the image's own, within the rounding of the hue and the conversions otherwise.
TEST_F(ChannelCombine, ACombineOfASplitGivesTheImageBack) {
  struct Case {
    const char* name;
    int type;
    UINT split;
    int32_t kind;
    int channels;
    int tolerance;  // the largest difference of a byte
  };
  const Case cases[] = {
      {"RGB", IMG_RGB24, CMD_ID_SPLIT_RGB, SPLIT_KIND_RGB, 3, 0},
      {"CMYK", IMG_CMYK32, CMD_ID_SPLIT_CMYK, SPLIT_KIND_CMYK, 4, 0},
      // A hue is kept in 255 levels, cut down on the way there and back: up to 2.8 degrees,
      // 12 levels of a fully saturated colour.
      {"HSB", IMG_RGB24, CMD_ID_SPLIT_HSB, SPLIT_KIND_HSB, 3, 13},
      {"HLS", IMG_RGB24, CMD_ID_SPLIT_HLS, SPLIT_KIND_HLS, 3, 13},
      {"YIQ", IMG_RGB24, CMD_ID_SPLIT_YIQ, SPLIT_KIND_YIQ, 3, 3},
      {"Lab", IMG_LAB24, CMD_ID_SPLIT_LAB, SPLIT_KIND_LAB, 3, 0},
  };
  uint32_t seed = 7;
  for (const Case& c : cases) {
    // 37 pixels across: the grey rows are padded.
    ImageHeader* image = SeededImage(c.type, 37, 23, seed++);
    const std::vector<uint8_t> source = Pixels(image);
    ASSERT_EQ(OpenDocWindow(NamedRecord(image, "source.png")), 1) << c.name;
    CImageDocument* doc = GetActiveDocument();
    Split(doc, c.split);
    ASSERT_EQ(int(OpenDocuments().size()), 1 + c.channels) << c.name;
    // Only the split's documents are grey: the list holds them in order, channel i on the i-th.
    doc->OnCloseDocument();
    Pump();
    std::vector<int> entries;
    bool kindChecked = false, fourthShown = false;
    Run([&](HWND dialog) {
      kindChecked = IsDlgButtonChecked(dialog, c.kind) == BST_CHECKED;
      fourthShown = IsWindowVisible(GetDlgItem(dialog, 108));
      for (int i = 0; i < c.channels; ++i) entries.push_back(ChannelEntry(dialog, i));
    });
    EXPECT_TRUE(kindChecked) << c.name << ": the dialog starts on the split's kind";
    EXPECT_EQ(fourthShown, c.channels == 4) << c.name;
    std::vector<int> expected(size_t(c.channels));
    for (int i = 0; i < c.channels; ++i) expected[size_t(i)] = i;
    EXPECT_EQ(entries, expected) << c.name;
    const std::vector<CImageDocument*> docs = OpenDocuments();
    ASSERT_EQ(int(docs.size()), c.channels + 1) << c.name;
    CImageDocument* made = GetActiveDocument();
    ASSERT_EQ(made, docs.back()) << c.name;
    EXPECT_EQ(made->record->colorMode, c.type == IMG_CMYK32  ? DOC_MODE_CMYK
                                       : c.type == IMG_LAB24 ? DOC_MODE_LAB
                                                             : DOC_MODE_RGB)
        << c.name;
    EXPECT_TRUE(DocIsModified(made->record)) << c.name;
    EXPECT_EQ(Title(made).rfind("Untitled", 0), 0u) << c.name << " " << Title(made);
    ASSERT_EQ(made->record->width, 37) << c.name;
    ASSERT_EQ(made->record->height, 23) << c.name;
    const std::vector<uint8_t> back = Pixels(made->record->objects->bitmap);
    ASSERT_EQ(back.size(), source.size()) << c.name;
    int worst = 0;
    for (size_t i = 0; i < source.size(); ++i)
      worst = std::max(worst, std::abs(int(back[i]) - int(source[i])));
    EXPECT_LE(worst, c.tolerance) << c.name;
    for (CImageDocument* open : docs) open->OnCloseDocument();
    Pump();
  }
}

// The list offers the grey documents no job holds, in the order they were opened, scrolling
// to the end of the longest name; with two of them the channels start on 0, 1 and 1.
TEST_F(ChannelCombine, TheListOffersTheIdleGreyDocuments) {
  const ColorRec grey = ClrPlain(CLR_GRAY, 90, 0, 0, 0);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  const std::string longName = "a grey image with a name far longer than the list is wide.png";
  ASSERT_EQ(OpenDocWindow(PlainRecord(IMG_GRAY8, 20, 10, grey, "first.png")), 1);
  ASSERT_EQ(OpenDocWindow(PlainRecord(IMG_RGB24, 20, 10, red, "colour.png")), 1);
  ASSERT_EQ(OpenDocWindow(PlainRecord(IMG_GRAY8, 20, 10, grey, "busy.png")), 1);
  CImageDocument* busy = GetActiveDocument();
  ASSERT_EQ(OpenDocWindow(PlainRecord(IMG_GRAY8, 20, 10, grey, longName.c_str())), 1);
  busy->busy = 1;
  std::vector<std::string> texts;
  LRESULT extent = 0;
  LONG longest = 0;
  std::vector<int> entries;
  Run(
      [&](HWND dialog) {
        texts = ListTexts(dialog);
        extent = SendDlgItemMessageA(dialog, ID_LIST, LB_GETHORIZONTALEXTENT, 0, 0);
        const HWND list = GetDlgItem(dialog, ID_LIST);
        const HDC dc = GetDC(list);
        const HGDIOBJ font = SelectObject(dc, HGDIOBJ(SendMessageA(list, WM_GETFONT, 0, 0)));
        SIZE size = {};
        GetTextExtentPoint32A(dc, longName.c_str(), int(longName.size()), &size);
        longest = size.cx;
        SelectObject(dc, font);
        ReleaseDC(list, dc);
        for (int i = 0; i < 3; ++i) entries.push_back(ChannelEntry(dialog, i));
      },
      VK_ESCAPE);
  busy->busy = 0;
  EXPECT_EQ(texts, (std::vector<std::string>{"first.png", longName}));
  EXPECT_EQ(extent, longest + 2);
  EXPECT_EQ(entries, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(OpenDocuments().size(), 4u) << "Cancel combines nothing";
}

// A grey document whose job ends while the dialog is up does not come between the documents the
// list offered: the channels are the ones the user chose.
TEST_F(ChannelCombine, AJobEndingWhileTheDialogIsUpChangesNoChoice) {
  const ColorRec late = ClrPlain(CLR_GRAY, 99, 0, 0, 0);
  ASSERT_EQ(OpenDocWindow(PlainRecord(IMG_GRAY8, 20, 10, late, "late.png")), 1);
  CImageDocument* busy = GetActiveDocument();
  busy->busy = 1;
  for (const int level : {10, 20, 30}) {
    const ColorRec grey = ClrPlain(CLR_GRAY, level, 0, 0, 0);
    const std::string name = std::to_string(level) + ".png";
    ASSERT_EQ(OpenDocWindow(PlainRecord(IMG_GRAY8, 20, 10, grey, name.c_str())), 1);
  }
  g_splitKindLeft = SPLIT_KIND_RGB;
  Run([&](HWND) { busy->busy = 0; });
  const std::vector<CImageDocument*> docs = OpenDocuments();
  ASSERT_EQ(docs.size(), 5u);
  const std::vector<uint8_t> pixels = Pixels(docs.back()->record->objects->bitmap);
  EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 3),
            (std::vector<uint8_t>{30, 20, 10}));  // blue, green, red
}

// Each kind puts its letters on the channel buttons and shows the fourth for CMYK only; a kind
// chosen goes back to its first channel.
TEST_F(ChannelCombine, EachKindLabelsItsChannels) {
  struct Case {
    int kind;
    std::vector<std::string> letters;
  };
  const Case cases[] = {
      {SPLIT_KIND_RGB, {"R", "G", "B"}},       {SPLIT_KIND_CMYK, {"C", "M", "Y", "K"}},
      {SPLIT_KIND_HSB, {"H", "S", "B"}},       {SPLIT_KIND_HLS, {"H", "L", "S"}},
      {SPLIT_KIND_YIQ, {"Y", "I", "Q"}},       {SPLIT_KIND_LAB, {"L", "A", "B"}},
  };
  const ColorRec grey = ClrPlain(CLR_GRAY, 90, 0, 0, 0);
  ASSERT_EQ(OpenDocWindow(PlainRecord(IMG_GRAY8, 20, 10, grey, "grey.png")), 1);
  Run(
      [&](HWND dialog) {
        for (const Case& c : cases) {
          Click(dialog, 107);
          Click(dialog, c.kind);
          std::vector<std::string> letters;
          for (int id = 105; id <= 108; ++id) {
            if (IsWindowVisible(GetDlgItem(dialog, id))) letters.push_back(ItemText(dialog, id));
          }
          EXPECT_EQ(letters, c.letters) << c.kind;
          EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, 108)) != 0, c.letters.size() == 4) << c.kind;
          EXPECT_EQ(IsDlgButtonChecked(dialog, 105), UINT(BST_CHECKED)) << c.kind;
          EXPECT_EQ(IsDlgButtonChecked(dialog, 107), UINT(BST_UNCHECKED)) << c.kind;
        }
        // Any other kind hides the fourth button and leaves the letters.
        ChannelsDlgSetLabels(dialog, SPLIT_KIND_CMYK);
        ChannelsDlgSetLabels(dialog, 99);
        EXPECT_EQ(ItemText(dialog, 105), "C");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 108)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 108)));
      },
      VK_ESCAPE);
}

// Grey images of 100 x 80, 90 x 120 and 100 x 100 combine into 90 x 80 at the resolution of
// the first channel's, each channel from the document chosen for it (red from the third, blue
// from the first), from the Image menu by keys.
TEST_F(ChannelCombine, ACombineTakesTheSmallestSizeAndTheChosenDocuments) {
  struct Grey {
    int32_t width, height, level, resolution;
    const char* name;
  };
  const Grey greys[] = {{100, 80, 10, RES_96DPI, "ten.png"},
                        {90, 120, 20, 2 * RES_96DPI, "twenty.png"},
                        {100, 100, 30, 3 * RES_96DPI, "thirty.png"}};
  for (const Grey& g : greys) {
    const ColorRec level = ClrPlain(CLR_GRAY, g.level, 0, 0, 0);
    DocRecord* record = DocFromBitmap(
        ImgCreate(IMG_GRAY8, g.width, g.height, g.resolution, g.resolution, 2, &level, nullptr));
    DocSetFileName(record, g.name);
    ASSERT_EQ(OpenDocWindow(record), 1);
  }
  g_splitKindLeft = SPLIT_KIND_RGB;
  Steps({WaitFor(CAPTION),
         [](HWND dialog) {
           Click(dialog, 105);
           SetFocus(GetDlgItem(dialog, ID_LIST));
         },
         Press(VK_END),
         [](HWND dialog) {
           Click(dialog, 107);
           SetFocus(GetDlgItem(dialog, ID_LIST));
         },
         Press(VK_HOME), Press(VK_RETURN)});
  MenuItem('I', 'H');
  const std::vector<CImageDocument*> docs = OpenDocuments();
  ASSERT_EQ(docs.size(), 4u);
  DocRecord* made = docs.back()->record;
  EXPECT_EQ(made->width, 90);
  EXPECT_EQ(made->height, 80);
  EXPECT_EQ(made->xResolution, 3 * RES_96DPI);
  EXPECT_EQ(made->colorMode, DOC_MODE_RGB);
  const std::vector<uint8_t> pixels = Pixels(made->objects->bitmap);
  const std::vector<uint8_t> corner(pixels.begin(), pixels.begin() + 3);
  EXPECT_EQ(corner, (std::vector<uint8_t>{10, 20, 30}));  // blue, green, red
}

// The command waits for a grey document, whichever document is active; with none the dialog's
// OK combines nothing.
TEST_F(ChannelCombine, TheCommandWaitsForAGreyDocument) {
  EXPECT_EQ(EnabledState(CMD_ID_COMBINE_CHANNELS), 0);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  const ColorRec grey = ClrPlain(CLR_GRAY, 90, 0, 0, 0);
  ASSERT_EQ(OpenDocWindow(PlainRecord(IMG_RGB24, 20, 10, red, "colour.png")), 1);
  EXPECT_EQ(EnabledState(CMD_ID_COMBINE_CHANNELS), 0);
  Steps({WaitFor(CAPTION), Press(VK_RETURN)});
  EXPECT_EQ(RunChannelsDialog12013(), 1);
  EXPECT_EQ(OpenDocuments().size(), 1u);
  ASSERT_EQ(OpenDocWindow(PlainRecord(IMG_GRAY8, 20, 10, grey, "grey.png")), 1);
  ASSERT_EQ(OpenDocWindow(PlainRecord(IMG_RGB24, 20, 10, red, "active.png")), 1);
  EXPECT_EQ(GetActiveDocument()->record->colorMode, DOC_MODE_RGB);
  EXPECT_EQ(EnabledState(CMD_ID_COMBINE_CHANNELS), 1);
}

}  // namespace
