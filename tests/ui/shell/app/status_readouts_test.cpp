// The status read-outs: points of the active view in the document's units, colours by the
// document's colour mode and shown channel, and the prompts they put into the status text.
#include "ui/shell/status_readouts.h"

#include <gtest/gtest.h>

#include <string>

#include "color/color_rec.h"
#include "color/convert.h"
#include "color/tone_curves.h"
#include "document/doc_modes.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "foundation/units.h"
#include "raster/palettes/palette.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/shell/accessors.h"
#include "ui/shell/status_bar.h"

namespace {

// The formatters are called directly with a caller's buffer, while the prompts are checked through
// the status text they leave. Point read-outs need an active view, so their tests open a document
// first; colour read-outs take the record as an argument and need no window.
class StatusReadouts : public DocWindowTest {
 protected:
  // A document of a 20 x 100 image, its units pixels.
  void OpenTallDocument() {
    // The height of 100 gives a last row of 99, so a flipped row reads as 99 - y and can't be
    // mistaken for the row itself, except by a wrong formula that would show at once in the
    // expected texts.
    const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    DocRecord* record =
        DocFromBitmap(ImgCreate(IMG_RGB24, 20, 100, RES_96DPI, RES_96DPI, 2, &white, nullptr));
    DocSetFileName(record, "tall.png");
    // A fatal assertion here leaves only this helper; the calling test goes on, and its own
    // expectations then fail as well.
    ASSERT_EQ(OpenDocWindow(record), 1);
    Pump();
    CImageDocument* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetUnitX(UNIT_PIXEL);
    doc->SetUnitY(UNIT_PIXEL);
  }
  static std::string Point(POINT p, int mode = 0) {
    // The buffer starts with a marker, so a call that writes nothing is told apart from one that
    // writes an empty text.
    char out[64] = "none";
    return StatusFormatPoint(out, sizeof out, p, mode);
  }
  static std::string Color(const DocRecord* record, const ColorRec& c) {
    char out[64];
    return StatusFormatPixelColor(out, sizeof out, record, &c);
  }
};

TEST_F(StatusReadouts, PointsReadInTheDocumentsUnitsFromTheBottomRow) {
  EXPECT_EQ(Point({1, 2}), "none") << "without an active view the buffer stays";
  OpenTallDocument();
  EXPECT_EQ(Point({0, 0}), "0, 99") << "the top row";
  EXPECT_EQ(Point({5, 99}), "5, 0") << "the bottom row";
  // Mode 1 leaves the row unflipped: y stays 3, where mode 0 would give 99 - 3 = 96.
  EXPECT_EQ(Point({7, 3}, 1), "7, 3") << "a size";
  // Only the horizontal unit changes, so one text mixes inches at four decimals with a row still
  // in whole pixels.
  GetActiveDocument()->SetUnitX(UNIT_INCH);
  EXPECT_EQ(Point({96, 0}), "1.0000, 99") << "96 pixels at 96 dots per inch";

  // A point of two units at four decimals fits the caller's buffer.
  char small[8];
  // 12345 / 96 is about 128.59 inches, so the full text would need 12 characters plus the
  // terminator. It has to be cut and still end inside the 8 bytes.
  StatusFormatPoint(small, sizeof small, {12345, 0}, 0);
  EXPECT_LT(strlen(small), sizeof small);
}

TEST_F(StatusReadouts, ColoursReadAsTheColourModeAndShownChannelShowThem) {
  DocRecord* record = TestRecord();
  record->editMode = DOC_EDIT_IMAGE;
  const ColorRec rgb = ClrPlain(CLR_RGB, 30, 20, 10, 0);  // blue, green, red
  EXPECT_EQ(Color(record, rgb), "R 10  G 20  B 30");
  // With one channel shown, its place carries the grey of the whole colour, not the colour's own
  // green of 20. The expected number comes from the same conversion, so the test doesn't fix the
  // grey weights.
  record->shownChannel = 1;
  char expected[64];
  ColorRec greyRec = rgb;
  ClrConvert(&greyRec, CLR_GRAY, &rgb);
  snprintf(expected, sizeof expected, "R 0  G %d  B 0", greyRec.comp[0]);
  EXPECT_EQ(Color(record, rgb), expected) << "the green channel alone";

  // -1 means no single channel is picked, which the mask and Lab checks need.
  record->shownChannel = -1;
  record->editMode = DOC_EDIT_MASK;
  const ColorRec g = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  EXPECT_EQ(Color(record, g), "Grey 255 (100%)") << "a mask reads as grey";
  record->editMode = DOC_EDIT_IMAGE;

  // CMYK channels alone: 255 minus the grey in the channel's place, as percent.
  record->colorMode = DOC_MODE_CMYK;
  // Black has grey 0, so the shown ink is 255 - 0 = 255, or 100%, and the three other inks stay at
  // 0%.
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  const char* inks[4] = {"C 100%  M 0%  Y 0%  K 0%", "C 0%  M 100%  Y 0%  K 0%",
                         "C 0%  M 0%  Y 100%  K 0%", "C 0%  M 0%  Y 0%  K 100%"};
  for (int channel = 0; channel < 4; channel++) {
    record->shownChannel = int16_t(channel);
    EXPECT_EQ(Color(record, black), inks[channel]) << channel;
  }

  // Lab: neutral bytes read 0, the ends -60 and 59.
  record->colorMode = DOC_MODE_LAB;
  record->shownChannel = -1;
  char out[64];
  const struct {
    ColorRec lab;
    const char* shown;
  } labs[] = {{ClrPlain(CLR_LAB_OFFSET, 255, 128, 128, 0), "L 100  a 0  b 0"},
              {ClrPlain(CLR_LAB_OFFSET, 0, 0, 255, 0), "L 0  a -60  b 59"}};
  for (const auto& c : labs) {
    EXPECT_STREQ(StatusFormatColorValue(out, sizeof out, &c.lab, 0, 0, CLR_LAB_OFFSET), c.shown);
  }

  // Paletted: the nearest entry's index with the colour's own components.
  record->colorMode = DOC_MODE_PALETTED;
  record->palette = PalCreate(PAL_STD236, 0);
  int r, gr, b;
  PalGetEntry(record->palette, &r, &gr, &b, 17);
  // The palette gives red, green, blue, but the colour record holds blue first, so the components
  // are swapped round here.
  const ColorRec entry = ClrPlain(CLR_RGB, b, gr, r, 0);
  snprintf(expected, sizeof expected, "Index 17: R %d  G %d  B %d", r, gr, b);
  EXPECT_EQ(Color(record, entry), expected);
  DocFree(&record);
}

TEST_F(StatusReadouts, MultiInkColoursReadAsTheInksOfTheirLevel) {
  DocRecord* record =
      DocFromBitmap(ImgCreate(IMG_GRAY8, 4, 4, RES_96DPI, RES_96DPI, 2, nullptr, nullptr));
  record->colorMode = DOC_MODE_INKS;
  record->editMode = DOC_EDIT_IMAGE;
  const ColorRec level = ClrPlain(CLR_GRAY, 200, 0, 0, 0);
  EXPECT_EQ(Color(record, level), "") << "no inks yet";

  // The inks' coverages at level 200, as many as the set has inks.
  ToneCurveSet inks = {};
  for (int i = 0; i < TONE_MAX_INKS; i++) inks.channels[i].table[200] = 10 * (i + 1);
  // A decoy next to the level in use: a lookup one level too low would show 99 for the first ink.
  inks.channels[0].table[199] = 99;
  record->toneCurves = &inks;
  const struct {
    uint8_t count;
    const char* shown;
  } cases[] = {{1, "Index 200: 10"}, {3, "Index 200: 10  20  30"}, {4, "Index 200: 10  20  30  40"}};
  for (const auto& c : cases) {
    // All the channels keep their coverages throughout; the count alone limits how many are
    // listed, so a count of 1 shows 10 and leaves out 20 onwards.
    inks.inkCount = c.count;
    EXPECT_EQ(Color(record, level), c.shown) << int(c.count);
  }
  record->toneCurves = nullptr;  // the set is the test's
  DocFree(&record);
}

TEST_F(StatusReadouts, ColourValuesByModel) {
  char out[64];
  struct Case {
    ColorRec color;
    int index, type, model;
    const char* shown;
  };
  // 51 of 255 is 20%. For an indexed colour the type is the number of components listed, and 5
  // gives an empty text. The HSB hue spans two bytes, low one first: 0x2C and 0x01 make 0x012C, or
  // 300.
  const Case cases[] = {
      {ClrPlain(CLR_GRAY, 51, 0, 0, 0), 0, 0, CLR_GRAY, "Grey 51 (20%)"},
      {ClrPlain(CLR_PALETTE_INDEX, 7, 0, 0, 0), 3, 1, CLR_PALETTE_INDEX, "Index 3: 7"},
      {ClrPlain(CLR_PALETTE_INDEX, 7, 8, 9, 10), 3, 4, CLR_PALETTE_INDEX, "Index 3: 7  8  9  10"},
      {ClrPlain(CLR_PALETTE_INDEX, 7, 8, 9, 10), 3, 5, CLR_PALETTE_INDEX, ""},
      {ClrPlain(CLR_HSB, 0x2C, 0x01, 200, 100), 0, 0, CLR_HSB, "H 300  S 200  B 100"},
      {ClrPlain(CLR_RGB, 1, 2, 3, 0), 0, 0, CLR_XYZ, ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(StatusFormatColorValue(out, sizeof out, &c.color, c.index, c.type, c.model),
                 c.shown);
  }
  // With no colour to read, the text falls back to the index alone.
  EXPECT_STREQ(StatusFormatColorValue(out, sizeof out, nullptr, 12, 0, CLR_PALETTE_INDEX),
               "Colour 12");
}

TEST_F(StatusReadouts, PromptsGoToTheStatusText) {
  OpenTallDocument();
  StatusShowInteger(42);
  EXPECT_STREQ(GetStatusText(), "42");
  StatusShowPointPrompt({1, 0}, 405);
  EXPECT_STREQ(GetStatusText(), "1, 99   Drag to move the selection");
  StatusShowPointPrompt2({1, 0}, 454);
  EXPECT_STREQ(GetStatusText(), "1, 99 - Drag from 1, 99");
  // The row is flipped here too: the line runs 3 across and 99 - 95 = 4 up from the bottom row.
  StatusShowLine({0, 99}, {3, 95});
  EXPECT_STREQ(GetStatusText(), "3, 4 from 0, 0, 3, 4");
  const RectL reference{0, 9, 9, 0}, box{0, 4, 9, 0};
  StatusShowRectArea(&reference, &reference, {0, 99}, {9, 90});
  EXPECT_STREQ(GetStatusText(), "9, 9 from 0, 0, 10, 10, 100% of the original");
  // Rectangle edges are inclusive: the box has 10 x 5 = 50 pixels against the reference's 10 x 10
  // = 100, hence 50%. The size 10, 10 follows the two points (9 - 0 + 1), not the box, so it stays
  // the same.
  StatusShowRectArea(&reference, &box, {0, 99}, {9, 90});
  EXPECT_STREQ(GetStatusText(), "9, 9 from 0, 0, 10, 10, 50% of the original");
  // Inclusive edges make this rectangle -1 - 0 + 1 = 0 wide, so there is no area to divide by; the
  // percentage is left out and its two surrounding spaces remain.
  const RectL empty{0, -1, -1, 0};
  StatusShowRectArea(&empty, &box, {0, 99}, {9, 90});
  EXPECT_STREQ(GetStatusText(), "9, 9 from 0, 0, 10, 10,  of the original");

  // Without the main frame's status bar the read-outs show nothing.
  CWinThread* thread = AfxGetThread();
  // Kept so that the window can be put back before the fixture's tear-down; a fatal assertion
  // between the two assignments would skip that.
  CWnd* main = thread->m_pMainWnd;
  thread->m_pMainWnd = nullptr;
  StatusShowInteger(7);
  StatusShowLine({0, 99}, {1, 98});
  thread->m_pMainWnd = main;
  EXPECT_STREQ(GetStatusText(), "9, 9 from 0, 0, 10, 10,  of the original");
}

}  // namespace
