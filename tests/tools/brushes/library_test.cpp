/*
 * Checks a brush library: a text file of numbered entries with nib settings, and a second file
 * with the images that some entries use. The library object's fields are the entry at hand:
 * ReadEntry fills them, WriteEntry stores them, and ApplyToToolState hands them to a tool. A test
 * therefore has to read an entry before it looks at the fields or changes part of them. The tests
 * follow entries through moving, deleting and adding, then through a tool's saved settings and
 * back.
 */
#include "tools/brushes/brush_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "foundation/install.h"
#include "raster/nib_rec.h"
#include "raster/image_duplicate.h"
#include "tests/tools/brushes/nib_pixels.h"
#include "tests/tools/tools_env.h"
#include "tools/tool_settings.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"

namespace {

class LibraryTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    // Open returns 0 for a path without a file, so an empty library is written first.
    WriteFileBytes(path, "[Library]\nCount=0\n");
    ASSERT_EQ(library.Open(path.c_str()), 1);
  }

  // Entries of the sizes given, round.
  void Entries(std::initializer_list<int> sizes) {
    for (int size : sizes) {
      library.m_shape = NIB_ROUND;
      library.m_size = size;
      // The count is taken before the write and stored as one more after it, so the new entry
      // becomes the last. Fields other than shape and size keep whatever the library object held
      // before.
      const int count = library.GetCount();
      library.WriteEntry(count);
      // This object alone names the library's path; the section below is given just numbers, so it
      // must be used while the object lives.
      const CNamedSettingsFile file(path.c_str());
      ToolSection(7600u).Set(7601, count + 1);
    }
  }

  std::vector<int> Sizes() {
    std::vector<int> sizes;
    // Stops at the first index that ReadEntry refuses, which is the count, and leaves the
    // library's fields changed.
    for (int i = 0; library.ReadEntry(i); ++i) sizes.push_back(library.m_size);
    return sizes;
  }

  std::string path = ToolsScratchFolder() + "mine.lbl";
  CBrushLibrary library{0};
};

TEST_F(LibraryTest, EntriesAreHeldToTheirRanges) {
  struct Case {
    const char* key;
    const char* stored;
    int CBrushLibrary::*field;
    int expected;
  };
  // Numbers out of range go to the nearer bound, so 5000 becomes 999 and -20 becomes 0. An unknown
  // shape turns round, and text that is no number gives the softness 25.
  const Case cases[] = {
      {"NibSize", "0", &CBrushLibrary::m_size, 1},
      {"NibSize", "5000", &CBrushLibrary::m_size, 999},
      {"NibShape", "7", &CBrushLibrary::m_shape, NIB_ROUND},
      {"NibShape", "1", &CBrushLibrary::m_shape, NIB_SQUARE},
      {"Roundness", "150", &CBrushLibrary::m_roundness, 100},
      {"Angle", "-20", &CBrushLibrary::m_angle, 0},
      {"Softness", "x", &CBrushLibrary::m_softness, 25},
      {"Transparency", "101", &CBrushLibrary::m_transparency, 100},
  };
  for (const Case& c : cases) {
    // The file is rewritten behind the open library, so ReadEntry has to take its values from the
    // file and not from an earlier read.
    WriteFileBytes(path, std::string("[Library]\nCount=1\n[Brush0]\n") + c.key + "=" + c.stored + "\n");
    ASSERT_EQ(library.ReadEntry(0), 1) << c.key;
    EXPECT_EQ(library.*c.field, c.expected) << c.key << " " << c.stored;
  }
  EXPECT_EQ(library.ReadEntry(1), 0);
  EXPECT_EQ(library.ReadEntry(-1), 0);
  // An image entry whose image is not there loads as a round nib.
  WriteFileBytes(path, "[Library]\nCount=1\n[Brush0]\nNibShape=2\nImage=3\n");
  ASSERT_EQ(library.ReadEntry(0), 1);
  EXPECT_EQ(library.m_shape, NIB_ROUND);
  EXPECT_EQ(library.m_imageIndex, -1);
  EXPECT_EQ(CBrushLibrary(0).Open((ToolsScratchFolder() + "none.lbl").c_str()), 0);
}

TEST_F(LibraryTest, MovingShiftsTheEntriesBetween) {
  Entries({10, 11, 12, 13});
  ASSERT_EQ(library.MoveEntry(3, 0), 1);
  EXPECT_EQ(Sizes(), (std::vector<int>{13, 10, 11, 12}));
  ASSERT_EQ(library.MoveEntry(0, 3), 1);
  EXPECT_EQ(Sizes(), (std::vector<int>{10, 11, 12, 13}));
  // A move onto itself succeeds and changes nothing; index 4 is past the last of four entries and
  // is refused.
  EXPECT_EQ(library.MoveEntry(1, 1), 1);
  EXPECT_EQ(library.MoveEntry(1, 4), 0);
}

TEST_F(LibraryTest, DeletingAnImageEntryKeepsTheOtherImages) {
  ImagePtr first(MaskOf(3, 2, {1, 2, 3, 4, 5, 6})), second(MaskOf(2, 2, {9, 8, 7, 6}));
  for (ImageHeader* image : {first.get(), second.get()}) {
    Entries({5});
    library.ReadEntry(library.GetCount() - 1);
    library.m_shape = NIB_IMAGE;
    ImgFree(library.m_image);
    library.m_image = ImgDuplicate(image);
    // With -1 the entry refers to no stored image yet, so WriteEntry puts this one in the image
    // file as a new one. Keeping an old index would tie the entry to another image.
    library.m_imageIndex = -1;
    library.WriteEntry(library.GetCount() - 1);
  }
  Entries({7});
  ASSERT_EQ(library.DeleteEntry(0), 1);
  EXPECT_EQ(library.GetCount(), 2);
  ASSERT_EQ(library.ReadEntry(0), 1);
  ASSERT_EQ(library.m_shape, NIB_IMAGE);
  // The second image entry is now entry 0. Its pixels show that it still finds its own image after
  // the first one's slot was freed.
  EXPECT_EQ(PixelsOf(library.m_image), PixelsOf(second.get()));
  ASSERT_EQ(library.ReadEntry(1), 1);
  EXPECT_EQ(library.m_size, 7);
  EXPECT_EQ(library.m_file.UsedSlotCount(), 1);
  EXPECT_EQ(library.DeleteEntry(5), 0);
}

TEST_F(LibraryTest, AFullLibraryRefusesAnAdd) {
  ToolState state{};
  state.toolId = 34516;
  // The limit is on the file's size before the add: 32000 bytes still take an entry, one byte more
  // does not.
  for (size_t bytes : {size_t(32001), size_t(32000)}) {
    std::string text = "[Library]\nCount=0\n[Padding]\nText=";
    // The text so far is 33 bytes and the line end takes one, so 32001 needs 31967 letters.
    text += std::string(bytes - text.size() - 1, 'x') + "\n";
    ASSERT_EQ(text.size(), bytes);
    WriteFileBytes(path, text);
    Errors().clear();
    const int added = library.AddFromToolState(&state);
    EXPECT_EQ(added, bytes == 32000 ? 1 : 0) << bytes;
    EXPECT_EQ(library.GetCount(), added) << bytes;
    EXPECT_EQ(Errors().size(), bytes == 32000 ? 0u : 1u) << bytes;
  }
}

TEST_F(LibraryTest, AnEntryAppliedToATool) {
  // A soft entry on a tool that paints with the nib keeps its values.
  library.m_shape = NIB_ROUND;
  library.m_size = 16;
  library.m_softness = 40;
  library.m_roundness = 80;
  ToolState brush{};
  brush.toolId = 34516;
  ASSERT_EQ(library.ApplyToToolState(&brush), 1);
  EXPECT_EQ(ToolStateGetSize(&brush), 16);
  EXPECT_EQ(ToolStateGetAttr7122(&brush), 40);
  EXPECT_EQ(ToolStateGetAttr7101(&brush), NIB_ROUND);
  EXPECT_EQ(brush.nibMask, nullptr);
  // The values alone describe this nib, so no entry's image is tied to the tool.
  EXPECT_EQ(brush.nibEntry, -1);
  EXPECT_STREQ(brush.nibLibraryPath, library.GetImageFilePath());
  // A tool with a one-bit nib gets the soft nib drawn as an image nib of its own.
  ToolState line{};
  line.toolId = 34519;
  ASSERT_EQ(library.ApplyToToolState(&line), 1);
  EXPECT_EQ(ToolStateGetAttr7101(&line), NIB_IMAGE);
  ASSERT_NE(line.nibMask, nullptr);
  ASSERT_NE(line.nibImage, nullptr);
  // A drawn nib is noted as a negative number made from its softness: -40 for round at 40, and 100
  // lower for square, as below.
  EXPECT_EQ(line.nibEntryToLoad, -40);
  library.m_shape = NIB_SQUARE;
  ASSERT_EQ(library.ApplyToToolState(&line), 1);
  EXPECT_EQ(line.nibEntryToLoad, -140);
  // The states are plain structs that own their nib images, so these are freed by hand.
  ToolStateFreeImages(&brush);
  ToolStateFreeImages(&line);
}

// The settings of the tool in use saved, another tool's loaded and then the first tool's again,
// as a tool switch there and back does.
void SwitchAwayAndBack(int toolId) {
  // The order matters: a tool's settings are saved while it is still the current one, and loaded
  // once g_currentToolId names it again.
  ToolStateSave(GetToolState());
  g_currentToolId = 34501;
  ToolStateLoad(GetToolState(), 1);
  ToolStateSave(GetToolState());
  g_currentToolId = toolId;
  ToolStateLoad(GetToolState(), 1);
}

TEST_F(LibraryTest, APickedImageNibSurvivesAToolSwitch) {
  // The two nibs differ in width and height as well as in pixels, so a mix-up of entries cannot
  // pass.
  ImagePtr across(MaskOf(3, 1, {255, 128, 255})), down(MaskOf(1, 2, {64, 255}));
  for (const ImageHeader* image : {across.get(), down.get()}) {
    ToolState nib{};
    nib.toolId = 34526;
    ToolStateSetAttr7101(&nib, NIB_IMAGE);
    nib.nibImage = ImgDuplicate(image);
    ASSERT_EQ(library.AddFromToolState(&nib), 1);
    // The nib's own image can go at once, since the entry is read back from the library's files
    // later.
    ToolStateFreeImages(&nib);
  }
  // The paint brush family and a tool of its own with an image nib, each picking entry 1.
  for (int toolId : {34526, 34516}) {
    g_currentToolId = toolId;
    ToolState* s = GetToolState();
    ToolStateLoad(s, 1);
    ASSERT_EQ(library.ReadEntry(1), 1);
    // Kept aside because the tool must still name this image after two switches.
    const int picked = library.m_imageIndex;
    ASSERT_EQ(library.ApplyToToolState(s), 1) << toolId;
    s->presetChanged = 1;
    SwitchAwayAndBack(toolId);
    EXPECT_EQ(ToolStateGetAttr7101(s), NIB_IMAGE) << toolId;
    ASSERT_NE(s->nibImage, nullptr) << toolId;
    EXPECT_EQ(PixelsOf(s->nibImage), PixelsOf(down.get())) << toolId;
    // It is still known as the library's entry, and a second switch keeps it so.
    SwitchAwayAndBack(toolId);
    EXPECT_STREQ(s->nibLibraryPath, library.GetImageFilePath()) << toolId;
    EXPECT_EQ(s->nibEntryToLoad, picked) << toolId;
    ASSERT_NE(s->nibImage, nullptr) << toolId;
    EXPECT_EQ(PixelsOf(s->nibImage), PixelsOf(down.get())) << toolId;
    ToolStateFreeImages(s);
  }
}

TEST_F(LibraryTest, PreviewNibs) {
  library.m_shape = NIB_ROUND;
  library.m_size = 13;  // a centre pixel of 255
  library.m_softness = 100;
  library.m_transparency = 20;
  ImagePtr soft(library.RenderNib(1)), thresholded(library.RenderNib(0));
  ASSERT_NE(soft, nullptr);
  ASSERT_NE(thresholded, nullptr);
  // The thresholded nib holds 0 or 204, never 255, so the transparency is applied after the
  // threshold.
  const Pixels s = PixelsOf(soft.get()), t = PixelsOf(thresholded.get());
  EXPECT_EQ(*std::max_element(s.begin(), s.end()), 204);  // 255 at 80 percent
  for (uint8_t v : t) EXPECT_TRUE(v == 0 || v == 204) << int(v);
}

TEST_F(LibraryTest, RestoringTheDefaultLibrary) {
  char defaults[MAX_PATH];
  ASSERT_TRUE(ToolConfigPath(7603, defaults));
  // An old default library with more entries than the restored one: Brush7 must vanish, which
  // shows that the file is replaced and not merged into.
  WriteFileBytes(defaults, "[Library]\nCount=8\n[Brush7]\nNibSize=3\n");
  ASSERT_EQ(library.RestoreDefault(), 1);
  // Restoring also moves the open library from its own file to the default one, so the calls below
  // read the restored entries.
  char taken[MAX_PATH];
  library.GetPath(taken);
  EXPECT_STREQ(taken, defaults);
  EXPECT_EQ(library.GetCount(), 6);
  EXPECT_EQ(ReadFileBytes(defaults).find("Brush7"), std::string::npos);
  // Index 5 is the last of the six restored entries.
  ASSERT_EQ(library.ReadEntry(5), 1);
  EXPECT_EQ(library.m_size, 40);
  EXPECT_EQ(library.m_shape, NIB_SQUARE);
  // A library made to locate one finds it through the settings.
  CBrushLibrary located(1);
  located.GetPath(taken);
  EXPECT_STREQ(taken, defaults);
}

}  // namespace
