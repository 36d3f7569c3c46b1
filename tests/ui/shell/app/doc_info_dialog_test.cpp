// The document information dialog over records of every kind: the texts of its items, the name
// shortened to its item and the labels drawn whole left of the items.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "document/dialogs/doc_info_dialog.h"
#include "document/docclass/image_document.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "document/linked_image.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/intl.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "io/export/export_run.h"
#include "io/import/import_run.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/shell/accessors.h"

namespace {

constexpr char CAPTION[] = "Document Information";
constexpr int32_t RES_72DPI = 2834646;

using Texts = std::map<int, std::string>;

// The texts of items 100 to 112 while the dialog is up over the record, which Escape closes.
Texts ShownTexts(const DocRecord* record) {
  Texts texts;
  Steps({WaitFor(CAPTION),
         [&](HWND dialog) {
           for (int id = 100; id <= 112; ++id) {
             char text[512] = {};
             GetDlgItemTextA(dialog, id, text, sizeof text);
             texts[id] = text;
           }
         },
         Press(VK_ESCAPE)});
  RunDocumentInfoDialog(record);
  return texts;
}

// A number with its thousands grouped by the separator of the international settings.
std::string Grouped(int64_t value) {
  const std::string separator = IntlGetSettings()->separators[0];
  std::string digits = std::to_string(value);
  for (int at = int(digits.size()) - 3; at > 0 && !separator.empty(); at -= 3)
    digits.insert(size_t(at), separator);
  return digits;
}

DocRecord* WhiteRecord(int32_t width, int32_t height, int32_t resolution, const char* name) {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  DocRecord* record = DocFromBitmap(
      ImgCreate(IMG_RGB24, width, height, resolution, resolution, 2, &white, nullptr));
  if (record) DocSetFileName(record, name);
  return record;
}

void AddObjects(DocRecord* record, int count) {
  for (int i = 0; i < count; ++i)
    DocAppendObject(record,
                    NodeCreateBlank(record->colorMode, 10, 10, RES_72DPI, RES_72DPI, nullptr));
}

class DocInfoDialog : public DocWindowTest {
 protected:
  std::string TempPath(const char* name) {
    const char* folder = std::getenv("TEST_TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/" + name;
  }
};

TEST_F(DocInfoDialog, ItemsShowTheRecordsFacts) {
  const std::string saved = TempPath("info_saved.png");
  {
    FILE* file = std::fopen(saved.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string bytes(12345, 'x');
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  LinkedImage linked = {};
  linked.fullWidth = linked.fullHeight = 1000;
  struct Case {
    const char* name;
    std::function<DocRecord*()> make;
    int unit;  // the document's measuring unit; 0: the record is shown without a window
    Texts expected;
    int64_t fileBytes = -1;  // the saved file's size the dialog shows; -1: not looked at
  };
  const Case cases[] = {
      {"pixels",
       [] { return WhiteRecord(1000, 1000, RES_96DPI, "plain.png"); },
       UNIT_PIXEL,
       {{100, "plain.png"},
        {101, "1000 pixels"},
        {102, "1000 pixels"},
        {103, "96 dots per inch"},
        {105, "RGB colour"},
        {107, "Limner image"},
        {108, "No details"},
        {109, "The image has no changes that are not saved."},
        {110, "No objects above the image"},
        {111, "0 bytes"},
        {112, ""}}},
      {"centimetres",
       [] { return WhiteRecord(1000, 500, RES_72DPI, "paper.png"); },
       UNIT_CENTIMETRE,
       {{101, "35.278 centimetres (1000 pixels)"},
        {102, "17.639 centimetres (500 pixels)"},
        {103, "72 dots per inch"}}},
      {"a saved file, modified since",
       [&] {
         DocRecord* record = WhiteRecord(20, 20, RES_72DPI, "x");
         DocSetFileName(record, saved.c_str());
         record->savedToFile = 1;
         record->modified = 1;
         return record;
       },
       0,
       {{100, "info_saved.png"},
        {109, "The image has changes that are not saved."}},
       12345},
      {"a saved file that is gone",
       [&] {
         DocRecord* record = WhiteRecord(20, 20, RES_72DPI, "x");
         DocSetFileName(record, TempPath("info_gone.png").c_str());
         record->savedToFile = 1;
         return record;
       },
       0,
       {},
       0},
      {"a frame sequence",
       [] { return DocFromFrameSeq(FrameSeqCreate(3, IMG_RGB24, nullptr, 40, 30, 1), 1); },
       0,
       {{107, "Frame sequence"}, {112, "3 frames in the file; this document holds frames 1 to 3"}}},
      // Frames 11 to 13 of a file of 100: the file's count, whatever part of it is held.
      {"a range of a file's frames",
       [] {
         DocRecord* record = DocFromFrameSeq(FrameSeqCreate(3, IMG_RGB24, nullptr, 40, 30, 1), 1);
         FrameSeq* seq = record->frames;
         seq->firstNumber = 11;
         seq->rangeTotal = 100;
         seq->rangeMark = 13;
         seq->partial = 1;
         return record;
       },
       0,
       {{112, "100 frames in the file; this document holds frames 11 to 13"}}},
      {"one object",
       [] {
         DocRecord* record = WhiteRecord(20, 20, RES_72DPI, "one.png");
         AddObjects(record, 1);
         return record;
       },
       0,
       {}},
      {"three objects",
       [] {
         DocRecord* record = WhiteRecord(20, 20, RES_72DPI, "three.png");
         AddObjects(record, 3);
         return record;
       },
       0,
       {}},
      {"a quarter of a linked image",
       [&] {
         DocRecord* record = WhiteRecord(500, 500, RES_72DPI, "linked.png");
         record->linkedImage = &linked;
         return record;
       },
       0,
       {{100, "linked.png (25% of the image loaded)"}, {101, "1000 / 500 pixels"}}},
  };
  for (const Case& c : cases) {
    DocRecord* record = c.make();
    ASSERT_NE(record, nullptr) << c.name;
    if (c.unit) {
      ASSERT_EQ(OpenDocWindow(record), 1) << c.name;
      Pump();
      auto* doc = static_cast<CImageDocument*>(GetActiveView()->GetDocument());
      doc->SetUnitX(c.unit);
      doc->SetUnitY(c.unit);
      record = doc->record;
    }
    const Texts shown = ShownTexts(record);
    // The numbers of bytes as the settings in effect group them.
    Texts expected = c.expected;
    if (c.fileBytes >= 0) expected[111] = Grouped(c.fileBytes) + " bytes";
    expected[106] = Grouped(DocMemoryUse(record)) + " bytes";
    const int objects = DocCountObjects(record) - 1;
    if (objects > 0)
      expected[110] =
          (objects == 1 ? std::string("1 object") : std::to_string(objects) + " objects") +
          ", " + Grouped(DocObjectsMemoryUse(record)) + " bytes";
    if (!c.unit) {
      record->linkedImage = nullptr;
      DocFree(&record);
    }
    for (const auto& [id, text] : expected)
      EXPECT_EQ(shown.at(id), text) << c.name << ", item " << id;
  }
}

// A file of each format, written by our modules or kept as a fixture and opened: the dialog
// names the format as the format table does and the sub-format the module read it in, in the
// words the save dialog offers for it. A record written names the format it was written in.
TEST_F(DocInfoDialog, AnOpenedFileShowsItsFormatAndSubFormat) {
  const std::string data = LIMNER_TEST_DATA "/io/";
  struct Case {
    const char* name;
    int32_t formatId;  // written in that format, at the option; 0: the fixture `name`
    int32_t option;
    int type;
    const char* format;
    const char* details;
  };
  const Case cases[] = {
      {"plain.png", 0x322, 0, IMG_RGB24, "PNG (*.png)", "Not interlaced"},
      {"png/palette_interlaced.png", 0, 0, 0, "PNG (*.png)", "Interlaced"},
      {"best.jpg", 0x306, 0, IMG_RGB24, "JPEG (*.jpg, *.jpeg)", "Best quality"},
      {"small.jpg", 0x306, 3, IMG_RGB24, "JPEG (*.jpg, *.jpeg)", "Small file"},
      {"lzw.tif", 0x304, 0, IMG_RGB24, "TIFF (*.tif, *.tiff)", "LZW"},
      {"deflate.tif", 0x304, 1, IMG_RGB24, "TIFF (*.tif, *.tiff)", "Deflate"},
      {"plain.tif", 0x304, 2, IMG_RGB24, "TIFF (*.tif, *.tiff)", "Uncompressed"},
      {"grey.gif", 0x305, 0, IMG_GRAY8, "GIF (*.gif)", "Not interlaced"},
      {"plain.bmp", 0x301, 0, IMG_RGB24, "Windows bitmap (*.bmp, *.dib)", "Uncompressed"},
      {"bmp/rle8.bmp", 0, 0, 0, "Windows bitmap (*.bmp, *.dib)", "Run-length coded"},
      {"own.lmn", 1799, 0, IMG_RGB24, "Limner image (*.lmn)", "No details"},
  };
  const ColorRec grey = ClrPlain(CLR_RGB, 90, 120, 150, 0);
  for (const Case& c : cases) {
    std::string path = data + c.name;
    if (c.formatId) {
      path = TempPath(c.name);
      DocRecord* written = PlainRecord(c.type, 24, 16, grey, c.name);
      ASSERT_EQ(ExportFile(path.c_str(), nullptr, c.formatId, c.option, written, 0, 3), 1)
          << c.name;
      // The record saved is kept in the format written from now on, and tells it.
      EXPECT_STREQ(written->formatNameText, c.format) << c.name;
      DocFree(&written);
    }
    DocRecord* record = ImportFile(nullptr, path.c_str(), 3);
    ASSERT_NE(record, nullptr) << c.name;
    EXPECT_STREQ(record->formatNameText, c.format) << c.name;
    const Texts shown = ShownTexts(record);
    DocFree(&record);
    EXPECT_EQ(shown.at(107), c.format) << c.name;
    EXPECT_EQ(shown.at(108), c.details) << c.name;
  }
}

struct Measured {
  std::string name;
  int nameWidth = 0, longerWidth = 0, allowed = 0;
  int labelsPainted = 0;
  std::string clipped;  // the labels wider than the room left of their items
};

// The label beside each item, as the dialog draws them.
struct Label {
  int item;
  UINT text;
};
constexpr Label LABELS[] = {{100, 7703}, {101, 7704}, {102, 7705}, {103, 7706}, {104, 7707},
                            {105, 7708}, {107, 7709}, {108, 7710}, {106, 7711}, {111, 7712}};

int Width(HDC dc, const std::string& text) {
  SIZE size = {};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  return size.cx;
}

// A title too long for its item is cut, one character more than the item takes, with the suffix.
// Every label fits between the dialog's edge and its item, and is drawn there.
TEST_F(DocInfoDialog, TheNameIsCutToItsItemAndTheLabelsFitBesideTheItems) {
  std::string title(120, 'W');
  title += ".png";
  DocRecord* record = WhiteRecord(20, 20, RES_72DPI, title.c_str());
  Measured m;
  Steps({WaitFor(CAPTION),
         [&](HWND dialog) {
           char text[512] = {};
           GetDlgItemTextA(dialog, 100, text, sizeof text);
           m.name = text;
           HDC dc = GetDC(dialog);
           const HGDIOBJ previous =
               SelectObject(dc, HGDIOBJ(SendMessageA(dialog, WM_GETFONT, 0, 0)));
           RECT item;
           GetWindowRect(GetDlgItem(dialog, 100), &item);
           m.allowed = (item.right - item.left) * 9 / 10;
           m.nameWidth = Width(dc, m.name);
           const size_t kept = m.name.size() - 3;
           m.longerWidth = Width(dc, title.substr(0, kept + 1) + "...");
           for (const Label& label : LABELS) {
             GetWindowRect(GetDlgItem(dialog, label.item), &item);
             MapWindowPoints(0, dialog, reinterpret_cast<LPPOINT>(&item), 2);
             if (Width(dc, ResLoadString(label.text)) > item.left - 5 - 10)
               m.clipped += std::to_string(label.item) + " ";
           }
           SelectObject(dc, previous);
           ReleaseDC(dialog, dc);
           // The labels on the screen: dark pixels in the room left of each item.
           UpdateWindow(dialog);
           Surface screen;
           if (!HeadlessScreenshot(&screen)) return;
           for (const Label& label : LABELS) {
             GetWindowRect(GetDlgItem(dialog, label.item), &item);
             POINT origin = {10, 0};
             ClientToScreen(dialog, &origin);
             bool dark = false;
             for (int y = item.top - 2; y < item.bottom - 2 && !dark; ++y)
               for (int x = origin.x; x < item.left - 5 && !dark; ++x) {
                 const uint32_t p = screen.pixels[y * screen.stride + x];
                 dark = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 200;
               }
             m.labelsPainted += dark;
           }
         },
         Press(VK_RETURN)});
  RunDocumentInfoDialog(record);
  DocFree(&record);
  ASSERT_GT(m.name.size(), 3u);
  EXPECT_EQ(m.name.substr(m.name.size() - 3), "...");
  EXPECT_EQ(title.compare(0, m.name.size() - 3, m.name, 0, m.name.size() - 3), 0) << m.name;
  EXPECT_LE(m.nameWidth, m.allowed);
  EXPECT_GT(m.longerWidth, m.allowed);
  EXPECT_EQ(m.clipped, "");
  EXPECT_EQ(m.labelsPainted, int(std::size(LABELS)));
}

}  // namespace
