/*
 * Puts small definition files into the test installation's data folder and checks how the texture
 * table lists, finds, parses and reads them. TextureFile writes the file before it acquires the
 * table, and it releases the table before it removes the file, so a test block works on the text
 * it has just set up. Lookups give atoms, and Text turns an atom into a string by way of the
 * length-prefixed block that TexReadDefinition returns.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "platform/base/bytes.h"
#include "print/postscript/tex_file.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

// A definition file of the test installation for the scope of the object.
class TextureFile {
 public:
  explicit TextureFile(const std::string* text) {
    char folder[MAX_PATH];
    InstGetDataDir(folder, sizeof folder);
    path_ = std::string(folder) + "/limner_textures.ps";
    // A null `text` writes nothing, which sets up the missing-file case. The stream is a
    // temporary, so it is flushed and closed at the end of this statement, before the table is
    // acquired.
    if (text) std::ofstream(path_, std::ios::binary) << *text;
    TexTableAcquire();
  }
  ~TextureFile() {
    TexTableRelease();
    std::remove(path_.c_str());
  }

 private:
  std::string path_;
};

int Collect(ATOM, ATOM, const char* name, void* user) {
  *static_cast<std::string*>(user) += std::string(name) + ";";
  return 1;
}

std::string Text(ATOM atom) {
  uint8_t* block = TexReadDefinition(atom);
  if (!block) return "<none>";
  // The block starts with a 16-bit byte count and the text follows at offset 2, without relying on
  // a terminator.
  const std::string text(reinterpret_cast<char*>(block) + 2, LeGetU16(block));
  MemFree(block);
  return text;
}

TEST(TexFile, TableSortedAndTextsReadable) {
  const std::string file =
      "% textures\n"
      "%@Fzebra\n%zebra, 2, Width=3, Angle = -45\n/zebra { pop pop } def\n"
      "%@SAlpha\n%Alpha,0\n/Alpha { pop } def\n"
      "%@xOdd\n%Odd,1,A=1\n{ }\n"
      "%@FBad\n%Bad,65535\n{ }\n"
      "%@Fabcdefghijklmnopqrstuvwxyz\n%abcdefghijklmnopqrstuvwxyz,9,a=1,b=2,c=3,d=4,e=5,f=6\n{ }\n";
  TextureFile scope(&file);
  std::string names;
  TexEnumDefinitions(TEX_KIND_FILL | TEX_KIND_SPOT, Collect, &names);
  EXPECT_EQ(names, "abcdefghijklmnopqrst;Alpha;Odd;zebra;") << "case-insensitive order, cut at 20";
  std::string spots;
  TexEnumDefinitions(TEX_KIND_SPOT, Collect, &spots);
  EXPECT_EQ(spots, "Alpha;");

  const ATOM zebra = TexFindDefinition("Fzebra");
  ASSERT_NE(zebra, 0);
  int16_t values[TEX_MAX_PARAMS];
  char labels[TEX_MAX_PARAMS][TEX_NAME_BYTES];
  EXPECT_EQ(TexDefinitionParams(zebra, values, labels), 2);
  EXPECT_EQ(values[1], -45);
  EXPECT_STREQ(labels[0], "Width");
  // `labels` starts uninitialised, so this passes only if the call itself clears the label after
  // the last parameter.
  EXPECT_STREQ(labels[2], "");
  // The line declares 9 parameters and writes 6, yet 5 come back. The lookup takes the full
  // 26-letter name although the enumeration shows 20 letters.
  EXPECT_EQ(TexDefinitionParams(TexFindDefinition("Fabcdefghijklmnopqrstuvwxyz"), values, labels), 5);
  EXPECT_EQ(TexFindDefinition("FBad"), 0) << "a count of 65535 makes the line invalid";

  // Up to the next header, each line end as CR LF.
  EXPECT_EQ(Text(zebra), "\r\n%zebra, 2, Width=3, Angle = -45\r\n/zebra { pop pop } def\r\n");
  EXPECT_EQ(Text(TexFindDefinition("salpha")), "\r\n%Alpha,0\r\n/Alpha { pop } def\r\n");
  // The last one up to the end of the file, without its last line end.
  EXPECT_EQ(Text(TexFindDefinition("Fabcdefghijklmnopqrstuvwxyz")),
            "\r\n%abcdefghijklmnopqrstuvwxyz,9,a=1,b=2,c=3,d=4,e=5,f=6\r\n{ }");
  EXPECT_NE(TexFindDefinition("FOdd"), 0) << "listed";
  EXPECT_EQ(Text(TexFindDefinition("FOdd")), "<none>") << "but its text cannot be read";
}

TEST(TexFile, MissingHugeAndCrowdedFiles) {
  {
    TextureFile scope(nullptr);
    EXPECT_EQ(TexFileLoad(), 1);
    EXPECT_EQ(TexNthDefinition(TEX_KIND_FILL, 0), 0);
  }
  {
    // 65536 is one more than the 16-bit count in front of a text can express.
    const std::string file = "%@FHuge\n%Huge,0\n" + std::string(65536, 'x') + "\n";
    TextureFile scope(&file);
    EXPECT_EQ(Text(TexFindDefinition("FHuge")), "<none>") << "a text over 65535 bytes";
  }
  {
    std::string file;
    // The names run from T000 to T100, so index 99 is the last one listed and T100 is dropped.
    for (int i = 0; i < 101; ++i) {
      char name[16];
      snprintf(name, sizeof name, "T%03d", i);
      file += std::string("%@F") + name + "\n%" + name + ",0\n{ }\n";
    }
    TextureFile scope(&file);
    EXPECT_NE(TexNthDefinition(TEX_KIND_FILL, 99), 0);
    EXPECT_EQ(TexNthDefinition(TEX_KIND_FILL, 100), 0) << "at most 100 definitions";
  }
}

}  // namespace
