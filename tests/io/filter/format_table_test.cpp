// The format table read from the filter list file: which list keys register entries, hidden
// entries, integer and option values, defaults, duplicates, exact key matches, known ids and
// the format of a file's extension; the format lists of the file dialogs made from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "io/filter/filter_list.h"
#include "io/filter/filter_manager.h"
#include "tests/io/filter/probe.h"

namespace {

// A format section of the probe with the given extra lines.
std::vector<std::string> Section(const std::string& name, int index, int id,
                                 const std::vector<std::string>& extra = {}) {
  // With no SaveName given, an entry falls back on the open name. The pattern keeps at most three
  // characters: Plain gives *.Pla, A gives *.A.
  std::vector<std::string> lines = {"[" + name + "]", "Family=Limner",
                                    "Index=" + std::to_string(index), "OpenName=" + name,
                                    "Info1=", "Info2=", "Info3=", "Info4=",
                                    "OpenPatterns=*." + name.substr(0, 3),
                                    "FormatId=" + std::to_string(id), "Flags=0x7010", "Extra=0",
                                    "Options=0"};
  for (const std::string& line : extra) {
    // The key keeps its equals sign, so Option1= cannot replace Option10= or Options=. An extra
    // line must contain one: without it find gives npos, npos + 1 wraps to 0, and the empty key
    // would match and overwrite every line.
    const std::string key = line.substr(0, line.find('=') + 1);
    bool replaced = false;
    for (std::string& l : lines)
      if (l.compare(0, key.size(), key) == 0) l = line, replaced = true;
    if (!replaced) lines.push_back(line);
  }
  return lines;
}

// Takes the list lines by value because the whole file is built in them: the header, the list,
// then each section after a blank line.
int Start(std::vector<std::string> main, const std::vector<std::vector<std::string>>& sections) {
  IoLinkModule(LIMNER_PROBE_MODULE);
  main.insert(main.begin(), "[Limner]");
  for (const auto& s : sections) {
    main.push_back("");
    main.insert(main.end(), s.begin(), s.end());
  }
  return IoRestartLayer(main);
}

std::string Module() { return "," + ProbeModule(); }

int Count() { return g_filterManager.primary.count + g_filterManager.secondary.count; }

TEST(FormatTable, ListKeysMustRunWithoutGaps) {
  // Filter3 is absent, so reading ends after two entries and D stays unregistered although its
  // section is complete.
  Start({"Filter1=A" + Module(), "Filter2=B" + Module(), "Filter4=D" + Module()},
        {Section("A", 0, 2001), Section("B", 1, 2002), Section("D", 2, 2004)});
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(g_filterManager.GetFormatInfo(2004, nullptr), 0);
}

TEST(FormatTable, HiddenEntriesAreFoundOnlyByTheWiderLookups) {
  Start({"Filter1=A" + Module(), "OffFilter2=B" + Module()},
        {Section("A", 0, 2001), Section("B", 1, 2002)});
  FormatEntry entry{};
  int32_t id = 0;
  EXPECT_EQ(g_filterManager.GetFormatInfo(2002, &entry), 0);
  EXPECT_EQ(g_filterManager.GetFormatInfoAny(2002, &entry), 1);
  EXPECT_EQ(entry.listed, 0);
  EXPECT_EQ(FltLookupFormat("", "B", &id, 0x7010), 1);
  EXPECT_EQ(id, 2002);
  // B's pattern is *.B, so *.X rules it out even though the name fits. The next call fails on the
  // flags: 0x7010 has no bit 0x8000.
  EXPECT_EQ(FltLookupFormat("*.X", "B", &id, 0x7010), 0);
  EXPECT_EQ(FltLookupFormat("", "B", &id, 0x8000), 0);
}

TEST(FormatTable, ValuesAndDefaults) {
  // Options=2 asks for Option1 and Option2 alone. Option10 stands before them so that a match on
  // the mere start of a key would pick up Wrong.
  Start({"Filter1=Hex" + Module(), "Filter2=Dec" + Module(), "Filter3=Opt" + Module()},
        {Section("Hex", 0, 2001, {"Flags=0x1000"}), Section("Dec", 1, 2002, {"Flags=1000"}),
         Section("Opt", 2, 2003,
                 {"Options=2", "Option10=9,Wrong", "Option1=5,Fast", "Option2=6,Small",
                  "SaveName=Opt save"})});
  FormatEntry hex{}, dec{}, opt{};
  ASSERT_TRUE(g_filterManager.GetFormatInfo(2001, &hex));
  ASSERT_TRUE(g_filterManager.GetFormatInfo(2002, &dec));
  ASSERT_TRUE(g_filterManager.GetFormatInfo(2003, &opt));
  EXPECT_EQ(hex.flags, 4096u);
  EXPECT_EQ(dec.flags, 1000u);
  // A missing save name and save pattern take the open ones.
  EXPECT_STREQ(hex.saveName, "Hex");
  EXPECT_STREQ(hex.savePattern, "*.Hex");
  EXPECT_STREQ(opt.saveName, "Opt save");
  ASSERT_EQ(opt.optionCount, 2);
  // An option starts with its number, low byte first, with 0x8000 added: 5 is stored as 05 80. The
  // text follows from byte 2.
  EXPECT_EQ(uint8_t(opt.options[0][0]) | uint8_t(opt.options[0][1]) << 8, 0x8005);
  EXPECT_STREQ(opt.options[0] + 2, "Fast");
  EXPECT_EQ(uint8_t(opt.options[1][0]) | uint8_t(opt.options[1][1]) << 8, 0x8006);
  EXPECT_STREQ(opt.options[1] + 2, "Small");
  EXPECT_EQ(opt.category, 0x4000u);
}

TEST(FormatTable, KeysMatchOnlyWhenAnEqualsSignFollows) {
  // "Filter1" must not take the line of "Filter10", nor a section key a longer one.
  std::vector<std::string> right = Section("Right", 1, 2001);
  // Position 2 is just ahead of Index=1, so a search for Index without the equals sign would meet
  // IndexOf first and give 7.
  right.insert(right.begin() + 2, "IndexOf=7");
  // Filter10 comes first in the list for the same reason. With no Filter2 the numbering ends at 1,
  // so it is not registered.
  Start({"Filter10=Wrong" + Module(), "Filter1=Right" + Module()}, {Section("Wrong", 0, 2010), right});
  EXPECT_EQ(Count(), 1);
  FormatEntry entry{};
  ASSERT_TRUE(g_filterManager.GetFormatInfo(2001, &entry));
  EXPECT_EQ(entry.index, 1);
}

TEST(FormatTable, AModuleAndIndexListedTwiceIsOneEntry) {
  // Both lines name the same module and take Index 0 from the one section, so the second adds
  // nothing.
  Start({"Filter1=A" + Module(), "Filter2=A" + Module()}, {Section("A", 0, 2001)});
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(g_filterManager.primary.entries[0]->listed, 1);
}

TEST(FormatTable, KnownIds) {
  Start({"Filter1=A" + Module()}, {Section("A", 0, 0x3000)});
  FilterManager& m = g_filterManager;
  const int32_t rows = m.recogniserCount;
  m.recogniserCount = 0;
  EXPECT_TRUE(m.IsKnownFormat(0x3001));
  EXPECT_FALSE(m.IsKnownFormat(2138));
  EXPECT_TRUE(m.IsKnownFormat(0x3000));  // listed
  m.recogniserCount = rows;
  EXPECT_FALSE(m.IsKnownFormat(2138));
  // Only the manager's copy is altered, and the row is put back from the source table, since the
  // manager is global and outlives this test.
  m.recogniserCopy[0].formatId = 2138;
  EXPECT_TRUE(m.IsKnownFormat(2138));
  m.recogniserCopy[0].formatId = m.FltRecogniserTable[0].formatId;
  Start({}, {});
  EXPECT_FALSE(m.IsKnownFormat(0x3000));
  EXPECT_TRUE(m.IsKnownFormat(2139));
}

TEST(FormatTable, FormatFromExtension) {
  Start({"Filter1=Tiff" + Module(), "Filter2=Tif" + Module(), "Filter3=Tifx" + Module()},
        {Section("Tiff", 0, 2001, {"OpenPatterns=*.TIFF;*.TIFX"}),
         Section("Tif", 1, 2002, {"OpenPatterns=*.JPG;*.TIF"}),
         Section("Tifx", 2, 2003, {"OpenPatterns=*.TIF;*.X"})});
  FilterManager& m = g_filterManager;
  // Tif wins by its second pattern, with case ignored. Tiff comes earlier, but *.TIFF is no exact
  // match; Tifx also has *.TIF but stands later in the list.
  EXPECT_EQ(m.FormatFromExtension("pic.tif"), 2002);
  EXPECT_EQ(m.FormatFromExtension("/a.b/pic.TIF"), 2002);
  EXPECT_EQ(m.FormatFromExtension("pic.tiff"), 0);
  EXPECT_EQ(m.FormatFromExtension("pic"), 0);
  EXPECT_EQ(m.FormatFromExtension("pic."), 0);
  EXPECT_EQ(m.FormatFromExtension("/dir.tif/pic"), 0);
}

// The option blob of a list as bytes.
std::string Blob(const FormatDialogList& list) {
  // Walks one group per filter: a count byte, then that many options of a two-byte number and a
  // zero-terminated text. A null blob gives an empty string.
  const uint8_t* p = list.optionBlob;
  std::string bytes;
  for (int g = 0; p && g < list.filterCount; ++g) {
    const int count = int8_t(*p);
    bytes += char(*p++);
    for (int k = 0; k < count; ++k) {
      // Number, text and terminator: Fast takes 2 + 4 + 1 = 7 bytes. The text is measured from
      // byte 2, so a zero byte in the number does not end it.
      const size_t length = 2 + std::strlen(reinterpret_cast<const char*>(p + 2)) + 1;
      bytes.append(reinterpret_cast<const char*>(p), length);
      p += length;
    }
  }
  return bytes;
}

TEST(DialogLists, SaveListsCarryEachFormatsOptions) {
  Start({"Filter1=Opt" + Module(), "Filter2=Plain" + Module(), "Filter3=Big" + Module()},
        {Section("Opt", 0, 2001, {"Options=2", "Option1=5,Fast", "Option2=6,Small"}),
         Section("Plain", 1, 2002),
         // An option number whose low byte is 0 is read by the blob's structure all the same.
         Section("Big", 2, 2003, {"Options=2", "Option1=256,Big", "Option2=7,After"})});
  FilterManager& m = g_filterManager;
  FormatDialogList list = {};
  ASSERT_TRUE(m.BuildDialogList(&list, 0x2000 | 0x10, 0, 1));
  ASSERT_EQ(list.filterCount, 3);
  // The length is given because the bytes contain zeros: groups of 16, 12 and 15 make 43. Plain
  // has no options and gets one entry, 0xFFFF with Standard. The literals are split so that the
  // escape before Fast does not take its F as a further hex digit.
  EXPECT_EQ(Blob(list), std::string("\x02\x05\x80" "Fast\0\x06\x80" "Small\0"
                                    "\x01\xFF\xFF" "Standard\0"
                                    "\x02\x00\x81" "Big\0\x07\x80" "After\0", 43));
  m.FreeDialogList(&list);
  // The full list names every entry, listed or not, with its options.
  Start({"Filter1=Opt" + Module(), "OffFilter2=Plain" + Module()},
        {Section("Opt", 0, 2001, {"Options=2", "Option1=5,Fast", "Option2=6,Small"}),
         Section("Plain", 1, 2002)});
  ASSERT_TRUE(m.BuildFullList(&list));
  ASSERT_EQ(list.filterCount, 2);
  EXPECT_EQ(std::string(list.filterString, 11), std::string("Opt\0Plain\0\0", 11));
  EXPECT_EQ(list.formatIds[1], 2002);
  EXPECT_EQ(Blob(list).substr(Blob(list).size() - 12), std::string("\x01\xFF\xFF" "Standard\0", 12));
  m.FreeDialogList(&list);
}

TEST(DialogLists, AMaskNoFormatSharesLeavesTheFilterOfAllReadableFiles) {
  Start({"Filter1=A" + Module()}, {Section("A", 0, 2001)});
  FormatDialogList list = {};
  // A's flags, 0x7010, lack 0x80000000, so only the general filter with format id 0 remains.
  ASSERT_TRUE(g_filterManager.BuildDialogList(&list, 0x1000 | 0x80000000u, 0, 0));
  ASSERT_EQ(list.filterCount, 1);
  EXPECT_EQ(list.formatIds[0], 0);
  EXPECT_STREQ(list.filterString, "All readable files");
  ASSERT_TRUE(g_filterManager.BuildDialogList(&list, 0x1000 | 0x10, 0, 0));
  EXPECT_EQ(list.filterCount, 2);
  g_filterManager.FreeDialogList(&list);
}

}  // namespace
