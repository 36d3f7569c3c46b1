// The document's histogram dialog over records of every kind: what its scan counts (inside the
// mask, under the editable objects, in bands), the statistics it shows, its channels, its scale
// settings, the mouse over its graph, and the File commands that show it and the information.
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/commands/command_strings.h"
#include "document/dialogs/histogram_dialog.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/shell/accessors.h"

namespace {

constexpr char CAPTION[] = "Histogram";

// An image of the type whose pixel (x, y) gets the bytes `pixel` gives.
using PixelFill = std::function<void(int32_t x, int32_t y, uint8_t* p)>;
ImageHeader* FilledImage(int32_t type, int32_t width, int32_t height, const PixelFill& pixel) {
  ImageHeader* image = ImgCreate(type, width, height, RES_96DPI, RES_96DPI, 2, nullptr, nullptr);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) pixel(x, y, ImgPixelAddress(image, x, y));
  return image;
}

PixelFill Bytes(std::vector<uint8_t> bytes) {
  return [bytes](int32_t, int32_t, uint8_t* p) { std::memcpy(p, bytes.data(), bytes.size()); };
}

DocRecord* Record(int32_t type, int32_t width, int32_t height, const PixelFill& pixel) {
  DocRecord* record = DocFromBitmap(FilledImage(type, width, height, pixel));
  if (record) DocSetFileName(record, "levels.png");
  return record;
}

DocRecord* Grey(int32_t width, int32_t height, const PixelFill& pixel) {
  return Record(IMG_GRAY8, width, height, pixel);
}

// An editable grey object of one level over the rect, without a mask of its own.
void AddObject(DocRecord* record, const RectL& rect, uint8_t level) {
  ObjectNode* node = NodeCreate(FilledImage(IMG_GRAY8, RectWidth(rect), RectHeight(rect),
                                            Bytes({level})));
  node->rect = node->box = rect;
  node->editable = node->visible = 1;
  DocAppendObject(record, node);
}

// The record's base locked, so that only what lies under the editable objects counts.
DocRecord* Locked(DocRecord* record) {
  record->objects->editable = 0;
  return record;
}

using Texts = std::map<int, std::string>;

std::string ItemText(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Once the shown dialog has counted, `then` with it; until then the step waits a tick more.
KeyStep WhenCounted(std::function<void(CHistogramDlg*)> then) {
  return [then](HWND shown) {
    auto* dialog = dynamic_cast<CHistogramDlg*>(CWnd::FromHandlePermanent(shown));
    if (!dialog || dialog->scanning || !dialog->graph.interactive) {
      PendingKeySteps().insert(PendingKeySteps().begin(), WhenCounted(then));
      return;
    }
    then(dialog);
  };
}

// The dialog run over the record with the steps between its count and Escape; its end value.
INT_PTR RunCounted(DocRecord* record, std::vector<KeyStep> steps) {
  steps.insert(steps.begin(), WaitFor(CAPTION));
  steps.push_back(Press(VK_ESCAPE));
  Steps(steps);
  const INT_PTR result = RunHistogramDialog(record, nullptr);
  Steps({});
  return result;
}

struct Counted {
  INT_PTR result = -1;
  Texts texts;
  int32_t bandCount = 0, bandsDone = 0;
};

Counted CountOf(DocRecord* record) {
  Counted counted;
  counted.result = RunCounted(record, {WhenCounted([&](CHistogramDlg* dialog) {
    for (int id = HGD_START; id <= HGD_RANGE_COUNT; ++id)
      counted.texts[id] = ItemText(dialog->m_hWnd, id);
    counted.bandCount = dialog->bandCount;
    counted.bandsDone = dialog->bandsDone;
  })});
  return counted;
}

// The histogram's statistics by themselves.
TEST(HistogramStats, RangesOfATable) {
  struct Case {
    const char* name;
    std::map<int, uint32_t> counts;
    int32_t start, end;
    int64_t rangeCount;
    double mean;
    int32_t median;
    double stdDev, percentile;
  };
  const Case cases[] = {
      {"one level", {{77, 10}}, 0, 255, 10, 77, 77, 0, 100},
      {"levels 0 and 255", {{0, 50}, {255, 50}}, 0, 255, 100, 127.5, 0, 127.5, 100},
      {"an empty range", {{0, 50}, {255, 50}}, 100, 201, 0, 150, 150, 0, 0},
      {"a range ending before its start is the table", {{0, 50}, {255, 50}}, 200, 100, 100,
       127.5, 0, 127.5, 100},
      {"ends held to the levels", {{3, 1}, {5, 2}}, -5, 300, 3, 4.33, 5, 0.96, 100},
      {"a share in hundredths", {{10, 1}, {20, 2}}, 0, 15, 1, 10, 10, 0, 33.33},
      // The median is the level at which half of the pixels, rounded up, have been counted.
      {"one pixel", {{40, 1}}, 0, 255, 1, 40, 40, 0, 100},
      {"three pixels", {{10, 1}, {20, 1}, {30, 1}}, 0, 255, 3, 20, 20, 8.16, 100},
  };
  for (const Case& c : cases) {
    uint32_t table[HIST_LEVELS] = {};
    int64_t total = 0;
    for (const auto& [level, n] : c.counts) table[level] = n, total += n;
    const HistStats s = HistComputeStats(table, total, c.start, c.end);
    EXPECT_EQ(s.rangeCount, c.rangeCount) << c.name;
    EXPECT_NEAR(s.mean, c.mean, 1e-9) << c.name;
    EXPECT_EQ(s.median, c.median) << c.name;
    EXPECT_NEAR(s.stdDev, c.stdDev, 1e-9) << c.name;
    EXPECT_NEAR(s.percentile, c.percentile, 1e-9) << c.name;
  }
}

TEST(HistogramStats, HundredthsKeepTheirSign) {
  const std::pair<double, const char*> cases[] = {
      {127.5, "127.50"}, {3.05, "3.05"}, {-127, "-127.00"}, {-0.25, "-0.25"}, {0, "0.00"}};
  for (const auto& [value, text] : cases) {
    char out[32];
    HistFormatHundredths(value, out, sizeof out);
    EXPECT_STREQ(out, text) << value;
  }
}

// The count at the graph's full height: the tallest bar's without scaling; a very tall bar cut
// by both modes; never 0 for a table that holds a pixel, which the graph divides by.
TEST(HistogramStats, ScaleModes) {
  uint32_t spike[HIST_LEVELS];
  for (uint32_t& n : spike) n = 100;
  spike[0] = 100000;
  const int64_t spikeTotal = 100000 + 255 * 100;
  uint32_t single[HIST_LEVELS] = {};
  single[9] = 1;
  uint32_t empty[HIST_LEVELS] = {};
  struct Case {
    const char* name;
    const uint32_t* table;
    uint32_t maxCount;
    int64_t total;
    int32_t average, clip;
    int32_t low, high;  // the top expected within
  };
  const Case cases[] = {
      {"no scaling", spike, 100000, spikeTotal, 0, 0, 100000, 100000},
      {"mean and spread cut the spike", spike, 100000, spikeTotal, 1, 5, 101, 99999},
      {"5 percent clipped off the spike", spike, 100000, spikeTotal, 0, 5, 90000, 99999},
      {"one pixel, mean and spread", single, 1, 1, 1, 5, 1, 1},
      {"one pixel, clipped", single, 1, 1, 0, 5, 1, 1},
      {"nothing counted", empty, 0, 0, 1, 5, 0, 0},
  };
  for (const Case& c : cases) {
    const int32_t top = HistScaleMax(c.table, HIST_LEVELS, c.maxCount, c.total, c.average, c.clip);
    EXPECT_GE(top, c.low) << c.name;
    EXPECT_LE(top, c.high) << c.name;
  }
}

class HistogramDialog : public DocWindowTest {};

// What the scan counts and the statistics of all its levels: a range of one level, the two ends,
// Lab levels shown from -127, CMYK's first table counting ink, only the pixels under the editable
// objects when the base is locked, only those inside the mask, and a 700 x 301 image in 6 bands.
TEST_F(HistogramDialog, CountsWhatAnEditWouldTouch) {
  struct Case {
    const char* name;
    std::function<DocRecord*()> make;
    Texts expected;
    int32_t bands = 1;
  };
  const Case cases[] = {
      {"one level",
       [] { return Grey(5, 2, Bytes({77})); },
       {{HGD_START, "0"}, {HGD_END, "255"}, {HGD_MEAN, "77.00"}, {HGD_MEDIAN, "77"},
        {HGD_STD_DEV, "0.00"}, {HGD_PERCENTILE, "100.00"}, {HGD_RANGE_COUNT, "10"}}},
      {"levels 0 and 255",
       [] { return Grey(10, 10, [](int32_t, int32_t y, uint8_t* p) { *p = y < 5 ? 0 : 255; }); },
       {{HGD_MEAN, "127.50"}, {HGD_MEDIAN, "0"}, {HGD_STD_DEV, "127.50"},
        {HGD_RANGE_COUNT, "100"}}},
      {"Lab lightness 0",
       [] { return Record(IMG_LAB24, 4, 4, Bytes({0, 128, 255})); },
       {{HGD_START, "-127"}, {HGD_END, "128"}, {HGD_MEAN, "-127.00"}, {HGD_MEDIAN, "-127"}}},
      {"CMYK without ink",
       [] { return Record(IMG_CMYK32, 4, 4, Bytes({0, 0, 0, 0})); },
       {{HGD_MEAN, "0.00"}, {HGD_MEDIAN, "0"}, {HGD_RANGE_COUNT, "16"}}},
      {"under the one editable object",
       [] {
         DocRecord* record = Locked(Grey(20, 20, Bytes({0})));
         AddObject(record, {3, 6, 7, 3}, 200);
         return record;
       },
       {{HGD_MEAN, "200.00"}, {HGD_RANGE_COUNT, "20"}}},
      {"under two editable objects",
       [] {
         DocRecord* record = Locked(Grey(20, 20, Bytes({0})));
         AddObject(record, {3, 6, 7, 3}, 200);
         AddObject(record, {12, 15, 13, 14}, 100);
         return record;
       },
       {{HGD_MEAN, "183.33"}, {HGD_RANGE_COUNT, "24"}}},
      {"under a floating object, whatever lies below it",
       [] {
         DocRecord* record = Locked(Grey(20, 20, Bytes({0})));
         AddObject(record, {3, 6, 7, 3}, 200);
         AddObject(record, {3, 16, 4, 15}, 200);
         ObjectNode* floating = NodeCreate(FilledImage(IMG_GRAY8, 4, 4, Bytes({100})));
         floating->rect = floating->box = {12, 15, 15, 12};
         floating->editable = floating->visible = 1;
         record->floating = floating;
         return record;
       },
       {{HGD_RANGE_COUNT, "16"}}},
      {"inside the mask",
       [] {
         DocRecord* record = Grey(20, 20, Bytes({90}));
         const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
         const RectL area = {2, 11, 11, 2};
         ImgPaintRectSolid(nullptr, DocGetMask(record, 1, 0), &area, &open);
         DocRedrawMaskAnew(nullptr, record, 0);
         DocMaskChanged(record);
         return record;
       },
       {{HGD_MEAN, "90.00"}, {HGD_RANGE_COUNT, "100"}}},
      {"700 by 301", [] { return Grey(700, 301, Bytes({5})); },
       {{HGD_RANGE_COUNT, "210700"}}, 6},
  };
  for (const Case& c : cases) {
    DocRecord* record = c.make();
    ASSERT_NE(record, nullptr) << c.name;
    const Counted counted = CountOf(record);
    DocFree(&record);
    EXPECT_EQ(counted.result, IDCANCEL) << c.name;
    EXPECT_EQ(counted.bandCount, c.bands) << c.name;
    EXPECT_EQ(counted.bandsDone, c.bands) << c.name;
    for (const auto& [id, text] : c.expected)
      EXPECT_EQ(counted.texts.at(id), text) << c.name << ", item " << id;
  }
}

// With nothing an edit would touch the dialog ends itself.
TEST_F(HistogramDialog, NothingToCountEndsIt) {
  const std::function<DocRecord*()> makes[] = {
      [] { return Locked(Grey(8, 8, Bytes({1}))); },  // no editable object
      [] {
        DocRecord* record = Grey(8, 8, Bytes({1}));
        DocGetMask(record, 1, 0);  // a mask that opens nothing
        DocRedrawMaskAnew(nullptr, record, 0);
        DocMaskChanged(record);
        return record;
      },
  };
  for (const auto& make : makes) {
    DocRecord* record = make();
    EXPECT_EQ(RunCounted(record, {}), HISTOGRAM_NOTHING_COUNTED);
    DocFree(&record);
  }
}

// The channel list by image type, and a channel chosen shows its own statistics.
TEST_F(HistogramDialog, TheChannelsOfEachImageType) {
  struct Case {
    const char* name;
    std::function<DocRecord*()> make;
    std::vector<std::string> entries;
    bool listEnabled;
    int chosen;
    std::string mean;  // of the chosen entry
  };
  const Case cases[] = {
      {"RGB", [] { return Record(IMG_RGB24, 3, 3, Bytes({50, 100, 200})); },
       {"RGB", "Red", "Green", "Blue"}, true, 2, "100.00"},
      {"CMYK", [] { return Record(IMG_CMYK32, 3, 3, Bytes({10, 20, 30, 40})); },
       {"CMYK", "Cyan", "Magenta", "Yellow", "Black"}, true, 4, "40.00"},
      {"grey", [] { return Grey(3, 3, Bytes({7})); }, {"Grey"}, false, 0, "7.00"},
      {"Lab", [] { return Record(IMG_LAB24, 3, 3, Bytes({0, 128, 255})); },
       {"Lightness", "a", "b"}, true, 2, "128.00"},
  };
  for (const Case& c : cases) {
    DocRecord* record = c.make();
    std::vector<std::string> entries;
    bool listEnabled = false, labelEnabled = false;
    std::string mean;
    RunCounted(record, {WhenCounted([&](CHistogramDlg* dialog) {
                          const HWND list = GetDlgItem(dialog->m_hWnd, HGD_CHANNEL);
                          const int n = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
                          for (int i = 0; i < n; ++i) {
                            char text[64] = {};
                            SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
                            entries.push_back(text);
                          }
                          listEnabled = IsWindowEnabled(list);
                          labelEnabled = IsWindowEnabled(GetDlgItem(dialog->m_hWnd, 103));
                          SendMessageA(list, LB_SETCURSEL, WPARAM(c.chosen), 0);
                          SendMessageA(dialog->m_hWnd, WM_COMMAND,
                                       MAKEWPARAM(HGD_CHANNEL, LBN_SELCHANGE), LPARAM(list));
                          mean = ItemText(dialog->m_hWnd, HGD_MEAN);
                        })});
    DocFree(&record);
    EXPECT_EQ(entries, c.entries) << c.name;
    EXPECT_EQ(listEnabled, c.listEnabled) << c.name;
    EXPECT_EQ(labelEnabled, c.listEnabled) << c.name;
    EXPECT_EQ(mean, c.mean) << c.name;
  }
}

// One pixel of each level in a row: the level under the mouse with its count; a drag from 200
// to 100 selects 100 to 200 and shows their statistics; the release shows all levels again.
TEST_F(HistogramDialog, HoverAndDragInTheGraph) {
  DocRecord* record = Grey(256, 1, [](int32_t x, int32_t, uint8_t* p) { *p = uint8_t(x); });
  POINT origin = {};
  const auto at = [&](int level) {
    return [&origin, level](HWND) { HeadlessMouseMove(origin.x + 2 + level, origin.y + 20); };
  };
  Texts hover, dragged, released;
  int32_t selStart = -1, selEnd = -1, draggingAfter = -1;
  const auto note = [](Texts* texts, std::initializer_list<int> ids) {
    return [texts, ids](HWND dialog) {
      for (int id : ids) (*texts)[id] = ItemText(dialog, id);
    };
  };
  RunCounted(record,
             {WhenCounted([&](CHistogramDlg* dialog) {
                RECT r;
                GetWindowRect(dialog->graph.m_hWnd, &r);
                origin = {r.left, r.top};
              }),
              at(77), note(&hover, {HGD_LEVEL, HGD_LEVEL_COUNT}),
              at(200), [](HWND) { HeadlessButton(BB_LEFT, true); }, at(100),
              note(&dragged, {HGD_START, HGD_END, HGD_RANGE_COUNT, HGD_MEAN}),
              [&](HWND dialog) {
                auto* d = dynamic_cast<CHistogramDlg*>(CWnd::FromHandlePermanent(dialog));
                selStart = d->graph.GetSelStart();
                selEnd = d->graph.GetSelEnd();
                HeadlessButton(BB_LEFT, false);
              },
              [&](HWND dialog) {
                note(&released, {HGD_START, HGD_END, HGD_RANGE_COUNT})(dialog);
                draggingAfter = dynamic_cast<CHistogramDlg*>(CWnd::FromHandlePermanent(dialog))
                                    ->graph.dragging;
              }});
  DocFree(&record);
  EXPECT_EQ(hover, (Texts{{HGD_LEVEL, "77"}, {HGD_LEVEL_COUNT, "1"}}));
  EXPECT_EQ(selStart, 100);
  EXPECT_EQ(selEnd, 200);
  EXPECT_EQ(dragged, (Texts{{HGD_START, "100"}, {HGD_END, "200"}, {HGD_RANGE_COUNT, "101"},
                            {HGD_MEAN, "150.00"}}));
  EXPECT_EQ(released, (Texts{{HGD_START, "0"}, {HGD_END, "255"}, {HGD_RANGE_COUNT, "256"}}));
  EXPECT_EQ(draggingAfter, 0);
}

// A channel chosen after a hover blanks the hovered level and its count, which were the other
// channel's, and shows the new channel's whole range.
TEST_F(HistogramDialog, AChannelSwitchForgetsTheHoveredLevel) {
  DocRecord* record = Record(IMG_RGB24, 256, 1, [](int32_t x, int32_t, uint8_t* p) {
    p[0] = p[1] = p[2] = uint8_t(x);
  });
  POINT origin = {};
  Texts hovered, switched;
  const auto note = [](Texts* texts) {
    return [texts](HWND dialog) {
      for (int id : {HGD_LEVEL, HGD_LEVEL_COUNT, HGD_START, HGD_END})
        (*texts)[id] = ItemText(dialog, id);
    };
  };
  RunCounted(record,
             {WhenCounted([&](CHistogramDlg* dialog) {
                RECT r;
                GetWindowRect(dialog->graph.m_hWnd, &r);
                origin = {r.left, r.top};
              }),
              [&](HWND) { HeadlessMouseMove(origin.x + 2 + 77, origin.y + 20); },
              note(&hovered),
              [](HWND dialog) {
                const HWND list = GetDlgItem(dialog, HGD_CHANNEL);
                SendMessageA(list, LB_SETCURSEL, 2, 0);  // Green
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(HGD_CHANNEL, LBN_SELCHANGE),
                             LPARAM(list));
              },
              note(&switched)});
  DocFree(&record);
  EXPECT_EQ(hovered, (Texts{{HGD_LEVEL, "77"}, {HGD_LEVEL_COUNT, "1"}, {HGD_START, "0"},
                            {HGD_END, "255"}}));
  EXPECT_EQ(switched, (Texts{{HGD_LEVEL, ""}, {HGD_LEVEL_COUNT, ""}, {HGD_START, "0"},
                             {HGD_END, "255"}}));
}

// The scale settings are read when the dialog opens and written when it closes; the clip
// percentage is offered only without the mean scale, and counts only then.
TEST_F(HistogramDialog, ScaleSettings) {
  const std::string section = ResLoadString(41);
  const std::string modeKey = ResLoadString(2585), clipKey = ResLoadString(2586);
  IniSetInt(section.c_str(), modeKey.c_str(), 0);
  IniSetInt(section.c_str(), clipKey.c_str(), 30);
  DocRecord* record = Grey(16, 16, [](int32_t x, int32_t, uint8_t* p) { *p = uint8_t(x * 9); });
  int32_t readAverage = -1, readClip = -1, scaleClipped = 0, scaleMean = 0, scaleAfterClip = 0;
  bool clipOffered = false, clipOfferedAfter = true;
  RunCounted(record, {WhenCounted([&](CHistogramDlg* dialog) {
    const HWND d = dialog->m_hWnd;
    CHistogramDlgGraph& graph = dialog->graph;
    readAverage = IsDlgButtonChecked(d, HGD_AVERAGE) == BST_CHECKED;
    readClip = graph.clipPercent;
    clipOffered = IsWindowEnabled(GetDlgItem(d, HGD_CLIP));
    scaleClipped = graph.scaleMax;
    SendMessageA(GetDlgItem(d, HGD_AVERAGE), BM_CLICK, 0, 0);
    clipOfferedAfter = IsWindowEnabled(GetDlgItem(d, HGD_CLIP));
    scaleMean = graph.scaleMax;
    graph.SetClipPercent(80);
    scaleAfterClip = graph.scaleMax;
    graph.SetClipPercent(30);
  })});
  DocFree(&record);
  EXPECT_EQ(readAverage, 0);
  EXPECT_EQ(readClip, 30);
  EXPECT_TRUE(clipOffered);
  EXPECT_FALSE(clipOfferedAfter);
  EXPECT_NE(scaleMean, scaleClipped);
  EXPECT_EQ(scaleAfterClip, scaleMean) << "the clip percentage counts only without the mean scale";
  EXPECT_EQ(IniGetInt(section.c_str(), modeKey.c_str(), -1), 1);
  EXPECT_EQ(IniGetInt(section.c_str(), clipKey.c_str(), -1), 30);
}

// File Histogram is offered while an editable object is there in a colour mode it counts, File
// Information whenever the document is editable; each shows its dialog.
TEST_F(HistogramDialog, TheFileCommands) {
  struct Case {
    const char* name;
    std::function<DocRecord*()> make;
    int histogram, information;
  };
  const Case cases[] = {
      {"grey", [] { return Grey(8, 8, Bytes({1})); }, 1, 1},
      {"RGB", [] { return Record(IMG_RGB24, 8, 8, Bytes({1, 2, 3})); }, 1, 1},
      {"black and white", [] { return Record(IMG_BITS1, 8, 8, Bytes({0})); }, 0, 1},
      {"no editable object", [] { return Locked(Grey(8, 8, Bytes({1}))); }, 0, 1},
      {"an editable object over a locked base",
       [] {
         DocRecord* record = Locked(Grey(8, 8, Bytes({1})));
         AddObject(record, {1, 2, 2, 1}, 9);
         return record;
       },
       1, 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(OpenDocWindow(c.make()), 1) << c.name;
    Pump();
    EXPECT_EQ(EnabledState(CMD_ID_FILE_HISTOGRAM), c.histogram) << c.name;
    EXPECT_EQ(EnabledState(CMD_ID_FILE_INFORMATION), c.information) << c.name;
    if (c.histogram) {
      std::string caption;
      Steps({WaitFor(CAPTION), NoteCaption(&caption), Press(VK_ESCAPE)});
      SendMessageA(g_hwndMain, WM_COMMAND, CMD_ID_FILE_HISTOGRAM, 0);
      EXPECT_EQ(caption, CAPTION) << c.name;
    }
    std::string caption;
    Steps({WaitFor("Document Information"), NoteCaption(&caption), Press(VK_ESCAPE)});
    SendMessageA(g_hwndMain, WM_COMMAND, CMD_ID_FILE_INFORMATION, 0);
    EXPECT_EQ(caption, "Document Information") << c.name;
    CImageDocument* doc = GetActiveDocument();
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    Pump();
  }
}

}  // namespace
