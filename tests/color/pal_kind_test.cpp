// Entries of the palette kinds: handing them out, the custom palette's edits, equality by model,
// the lookups and the current kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color/cms_screen.h"
#include "color/pal_custom.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "color/tint_list.h"
#include "platform/base/codepage.h"
#include "tests/color/color_test_util.h"
#include "tests/color/pal_fixture.h"
#include "tests/color/test_install.h"

namespace {

// The owners passed to the notification, in order of the calls. Tests clear it before the step
// whose messages they count.
std::vector<HWND> g_told;
LRESULT Tell(HWND owner) {
  g_told.push_back(owner);
  // A value of its own, so a test can see that a function passes the callback's answer on.
  return 7;
}

// Adds a recorded notification to the palette context. It is taken out before the base class frees
// the lists, so nothing can call it during the clean-up.
class PaletteKinds : public PaletteTest {
 protected:
  void SetUp() override {
    PaletteTest::SetUp();
    // A made-up handle that is only compared, so no window is needed.
    context.owner = HWND(0x42);
    g_told.clear();
    CmsSetPaletteNotify(Tell);
  }
  void TearDown() override {
    CmsSetPaletteNotify(nullptr);
    PaletteTest::TearDown();
  }
  // The custom list's names in order.
  std::string Names() {
    std::string out;
    char name[PAL_NAME_BYTES];
    // Stops at the first index that has no entry. The null colour asks for the name alone. Three
    // entries give "a;b;c;".
    for (int i = 0; PalKindEntry(&context, 5, i, nullptr, name); ++i) out += std::string(name) + ";";
    return out;
  }
  void Fill(std::initializer_list<const char*> names) {
    PalCustomNew(&context, Path("edits.pal").c_str());
    int i = 0;
    for (const char* n : names) {
      // The colour follows the place: the entries get red 10, 20, 30 and so on. Tests rely on this
      // to name an entry's own colour, such as Rgb(20, 0, 0) for the second.
      const ColorRec c = Rgb(10 * ++i, 0, 0);
      PalKindAppend(&context, 5, &c, n);
    }
  }
};

// The third entry is stored as RGB 7, 8, 9 at 60, but comes out as its index 2 with tint 60.
// Whoever holds the reference therefore needs the tint list to find the colour.
TEST_F(PaletteKinds, TintListEntriesAreHandedOutAsReferences) {
  WriteShared("tints.pal", Packed(PAL_MARK_CURRENT, 3) + Current(Rec(CLR_RGB_TINT, 1, 2, 3, 100, 16), "a") +
                               Current(Rec(CLR_RGB_TINT, 4, 5, 6, 100, 16), "b") +
                               Current(Rec(CLR_RGB_TINT, 7, 8, 9, 60, 16), "c"));
  ColorRec out;
  char name[PAL_NAME_BYTES];
  ASSERT_TRUE(PalKindEntry(&context, 16, 2, &out, name));
  ColorRec reference = RecWord(CLR_TINT_ENTRY, 2, 60, 0);
  reference.kind = CLR_KIND_TINT_LIST;
  EXPECT_COLOR(out, reference);
  EXPECT_STREQ(name, "c") << "the tint list has no name word";
  EXPECT_FALSE(PalKindEntry(&context, 16, 3, &out, name));
  InstallFixtureWrite("tints.pal", nullptr);
}

TEST_F(PaletteKinds, AppendingByModel) {
  // Makes this context the one the tint list works on, before anything is appended to it.
  TintListSetContext(&context);
  WriteShared("tints.pal", Packed(PAL_MARK_CURRENT, 1) + Current(Rec(CLR_RGB_TINT, 1, 2, 3, 100, 16), "a"));
  const ColorRec reference = RecWord(CLR_TINT_ENTRY, 0, 50, 0);
  // A reference is no colour of its own, so the custom palette refuses it with -1 and stays empty.
  EXPECT_EQ(PalCustomAppend(&context, &reference, "ref"), -1);
  EXPECT_EQ(PalKindCount(&context, 5), 0);
  const ColorRec tint = Rec(CLR_RGB_TINT, 9, 9, 9, 100, 16);
  // The model picks the list, whatever the function's name says. The answer 1 is the index in the
  // tint list, after the entry read from the file.
  EXPECT_EQ(PalCustomAppend(&context, &tint, "nine"), 1) << "model 21 goes to the tint list";
  EXPECT_EQ(PalKindCount(&context, 16), 2);
  EXPECT_EQ(PalKindCount(&context, 5), 0);
  EXPECT_EQ(g_tintListRecord.count, 2) << "the shared record is told";
  const ColorRec red = Rgb(255, 0, 0);
  EXPECT_EQ(PalCustomAppend(&context, &red, "red"), 0);
  EXPECT_EQ(PalKindCount(&context, 5), 1);
  // One message for each accepted colour; the refused reference sent none.
  EXPECT_EQ(g_told.size(), 2u);
  // The changed tint list is kept when its list is freed.
  context.sharedList.touched = 1;
  PalKindFree(&context.sharedList);
  EXPECT_EQ(g_tintListRecord.storage, nullptr);
  // The file was written with one entry, so a count of 2 shows that the appended one outlived the
  // freeing of the list.
  ASSERT_EQ(PalKindCount(&context, 16), 2);
  InstallFixtureWrite("tints.pal", nullptr);
}

TEST_F(PaletteKinds, SettingAnEntry) {
  Fill({"one", "two", "three"});
  const ColorRec second = Rgb(20, 0, 0);
  const ColorRec third = Rgb(30, 0, 0);
  // Its own colour under a name another entry of the same colour has: refused with a message.
  const ColorRec sameAsThird = third;
  // With the entry's own colour and no name there is nothing to change, and the index comes back.
  ASSERT_EQ(PalSetCustomEntry(&context, 2, &sameAsThird, nullptr), 2);
  // Entries 2 and 3 now share a colour and differ only by name, which is what the refusal below
  // depends on.
  PalKindAppend(&context, 5, &third, "twin");
  {
    CaughtBoxes boxes;
    g_told.clear();
    // The refusal answers 2 just as a success would. Only the message, the unchanged names and the
    // missing notification tell them apart.
    EXPECT_EQ(PalSetCustomEntry(&context, 2, &third, "twin"), 2);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Another colour of the palette has this name and the same colour.");
    EXPECT_EQ(Names(), "one;two;three;twin;");
    EXPECT_TRUE(g_told.empty());
  }
  // A name another entry of another colour has, or no entry has, is taken.
  EXPECT_EQ(PalSetCustomEntry(&context, 1, &second, "one"), 1);
  EXPECT_EQ(PalSetCustomEntry(&context, 2, &third, "fresh"), 2);
  EXPECT_EQ(Names(), "one;one;fresh;twin;");
  // Another colour replaces record and name; past the end appends; below 0 nothing.
  const ColorRec blue = Rgb(0, 0, 255);
  EXPECT_EQ(PalSetCustomEntry(&context, 0, &blue, "blue"), 0);
  // The list has four entries, so index 9 becomes 4, the next free place, and no gap arises.
  EXPECT_EQ(PalSetCustomEntry(&context, 9, &blue, "more blue"), 4);
  EXPECT_EQ(PalSetCustomEntry(&context, -1, &blue, "x"), -1);
  EXPECT_EQ(Names(), "blue;one;fresh;twin;more blue;");
  EXPECT_EQ(context.customList.modified, 1);
}

TEST_F(PaletteKinds, MovingRemovingInserting) {
  Fill({"a", "b", "c"});
  // The target is the place the entry has afterwards: moving 0 to 2 closes the gap and puts "a"
  // last. Both places must exist, so 3 is refused in a list of three.
  EXPECT_EQ(PalCustomMoveEntry(&context, 0, 2), 1);
  EXPECT_EQ(Names(), "b;c;a;");
  EXPECT_EQ(PalCustomMoveEntry(&context, 2, 0), 1);
  EXPECT_EQ(Names(), "a;b;c;");
  EXPECT_EQ(PalCustomMoveEntry(&context, 0, 3), 0);
  EXPECT_EQ(PalCustomMoveEntry(&context, -1, 1), 0);

  const ColorRec grey = Rec(CLR_GRAY, 7);
  EXPECT_EQ(PalCustomInsert(&context, &grey, "x", 1), 1);
  EXPECT_EQ(Names(), "a;x;b;c;");
  // Position 4 is just past the last of four entries: inserting puts an entry before an existing
  // one and can't append.
  EXPECT_EQ(PalCustomInsert(&context, &grey, "y", 4), 0);

  // The answer is the entry to go on with: the removed index, held to the new last one, or -1 once
  // the list is empty. Here index 3 goes and 2 is answered.
  EXPECT_EQ(PalCustomRemove(&context, 9), 2) << "past the end removes the last";
  EXPECT_EQ(Names(), "a;x;b;");
  EXPECT_EQ(PalCustomRemove(&context, 0), 0);
  EXPECT_EQ(PalCustomRemove(&context, 1), 0);
  EXPECT_EQ(PalCustomRemove(&context, 0), -1);
  EXPECT_EQ(Names(), "");
  EXPECT_EQ(PalCustomRemove(&context, 0), -1) << "an empty list stays empty";
}

// The bytes column is how many leading components count for a model. With 0, two colours of the
// model are equal whatever their components hold.
TEST(PalEntryEqual, ComparesTheBytesTheModelUses) {
  struct Case {
    int model, bytes;
  } cases[] = {{CLR_CATALOG, 4}, {CLR_CMYK_PERCENT, 4}, {CLR_CMYK, 4},  {CLR_HSB, 4},
               {CLR_HLS, 4},     {CLR_BW, 4},           {CLR_CMYK_ALT, 4}, {CLR_SPOT_LAB, 4},
               {CLR_RGB_TINT, 4}, {CLR_TINT_ENTRY, 4},  {CLR_CMY, 3},   {CLR_RGB, 3},
               {CLR_YIQ, 3},     {CLR_LAB, 3},          {CLR_LAB_OFFSET, 3}, {CLR_GRAY, 1},
               {CLR_XYZ, 0},     {CLR_SIX_INK, 0}};
  for (const Case& c : cases) {
    const ColorRec a = Rec(c.model, 1, 2, 3, 4);
    for (int byte = 0; byte < 4; ++byte) {
      ColorRec b = a;
      // Flipping one bit is sure to change the byte, so the two must differ exactly when that byte
      // is among the used ones. For CLR_GRAY only byte 0 matters.
      b.comp[byte] ^= 0x80;
      EXPECT_EQ(PalEntryEqual(a, b), byte >= c.bytes) << "model " << c.model << " byte " << byte;
    }
    ColorRec other = a;
    other.kind = 9;
    EXPECT_TRUE(PalEntryEqual(a, other)) << "the kind is not compared";
  }
  // The same components in two models are not the same colour.
  EXPECT_FALSE(PalEntryEqual(Rec(CLR_RGB, 1), Rec(CLR_CMY, 1)));
}

TEST_F(PaletteKinds, LookupsAndTheCurrentKind) {
  WriteShared("rgb216.pal", Packed(PAL_MARK_CURRENT, 2) + Current(Rgb(1, 2, 3), "Dusk") +
                                Current(Rgb(4, 5, 6), "Dawn"));
  // The colour near is one step off dawn in a single component, to show that the lookup wants an
  // exact match and does not pick the closest.
  const ColorRec dusk = Rgb(1, 2, 3), dawn = Rgb(4, 5, 6), near = Rgb(4, 5, 7), none = Rgb(9, 9, 9);
  char name[PAL_NAME_BYTES] = "";
  EXPECT_EQ(PalKindFind(&context, 1, &dawn, name), 1);
  EXPECT_STREQ(name, "RGB Dawn");
  EXPECT_EQ(PalKindFind(&context, 1, &near, name), -1);
  // Name and colour must both fit, the name with its word but without regard to case. The next
  // line has the right colour under the other entry's name and fails.
  EXPECT_EQ(PalFindNamedColor(&context, 1, &dawn, "rgb dawn"), 1);
  EXPECT_EQ(PalFindNamedColor(&context, 1, &dawn, "RGB Dusk"), -1);
  const ColorRec reference = RecWord(CLR_TINT_ENTRY, 1234, 50, 0);
  // The index is taken from the reference without a search: 1234 comes back although the palette
  // has two entries.
  EXPECT_EQ(PalKindFind(&context, 1, &reference, name), 1234) << "a reference answers its index";
  EXPECT_EQ(PalFindNamedColor(&context, 1, &reference, "anything"), 1234);
  EXPECT_STREQ(PalColorName(&context, 1, &dusk), "RGB Dusk");
  EXPECT_STREQ(PalColorName(&context, 1, &none), "Unnamed");

  // Kind 12 loads nothing; the kind is stored and the owner told either way.
  EXPECT_EQ(PalSetCurrentKind(&context, 12), 7);
  EXPECT_EQ(PalGetCurrentKind(&context), 12);
  // The shared list still holds kind 1, so the current kind and the loaded kind can differ.
  EXPECT_EQ(context.sharedList.kind, 1);
  ASSERT_EQ(g_told.size(), 1u);
  EXPECT_EQ(g_told[0], context.owner);

  // A reload frees the custom list, loads the kind and tells nobody.
  Fill({"a"});
  g_told.clear();
  PalKindReload(&context, 1);
  EXPECT_EQ(PalGetCurrentKind(&context), 1);
  EXPECT_EQ(PalKindCount(&context, 5), 0);
  EXPECT_EQ(context.customList.storage, nullptr);
  EXPECT_EQ(PalKindCount(&context, 1), 2);
  EXPECT_TRUE(g_told.empty());
  InstallFixtureWrite("rgb216.pal", nullptr);
}

TEST_F(PaletteKinds, KindNames) {
  // The path is set by hand, as the name is built from it and no file has to exist.
  lstrcpynA(context.customList.path, "/home/u/mine.pal", MAX_PATH);
  EXPECT_STREQ(PalKindName(&context, 5), "Custom Palette (/home/u/mine.pal)");
  EXPECT_STREQ(PalKindName(&context, 16), "Tint List");
  // Numbers without a palette name give null, so callers must check before using the text.
  EXPECT_EQ(PalKindName(&context, 6), nullptr);
  EXPECT_EQ(PalKindName(&context, 17), nullptr);
  char out[PAL_NAME_BYTES];
  // The word "Standard" and its space take 9 of the 31 bytes, which leaves 22 for the name. Kind 5
  // has no word and keeps the name as it is.
  PalFormatEntryName(out, "a name of thirty-one characters", 13);
  EXPECT_STREQ(out, "Standard a name of thirty-one c") << "cut to 31 bytes";
  PalFormatEntryName(out, "plain", 5);
  EXPECT_STREQ(out, "plain");
}

}  // namespace
