// Texture libraries: the line grammar, loading a texture's parameters from the built-in and the
// user file, the steps of a generation through texture modules (a recording one among them),
// the built-in generators and the user library operations.
#include "tools/settings/texture_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "platform/base/dib.h"
#include "platform/profile/profile.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tests/tools/tools_env.h"
#include "tools/settings/fill_module.h"

namespace {

// Messages captured by the hook, in order of arrival. SetUp empties it before each fixture test,
// and tests that check several failures clear it between them, so a comparison with a one-element
// vector also proves that nothing else was reported.
std::vector<std::string> g_messages;

int Record(const char* text, UINT) {
  g_messages.emplace_back(text);
  return 1;
}

std::string Text(UINT id) { return ResLoadString(id); }

// Fixture that gives each test its own starting point: no built-in, user or log file, an empty
// message list and Record installed as message hook. A test writes the built-in file through
// Library(), fills a TextureSelection and then reads results back from the selection, the files,
// g_messages or Calls().
class Textures : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    g_messages.clear();
    FillMessageSetHook(Record);
    builtin_ = ToolsScratchFolder() + "textures.ini";
    user_ = ToolsScratchFolder() + "usertex.ini";
    log_ = ToolsScratchFolder() + "texture.log";
    // Files left by an earlier test would otherwise be read again. A failing remove is ignored,
    // since the file may not exist yet.
    std::remove(builtin_.c_str());
    std::remove(user_.c_str());
    std::remove(log_.c_str());
    setenv("LIMNER_FAKE_TEXTURE_LOG", log_.c_str(), 1);
  }
  void TearDown() override {
    // The hook is process-wide, so it is taken out before the next test fixture can run with it.
    FillMessageSetHook(nullptr);
    ToolsTest::TearDown();
  }

  // Opens a built-in file of one base texture "Base" shown as "Shown", with these lines.
  void Library(const std::vector<std::string>& params, const std::vector<std::string>& steps) {
    // The shown name and the base name differ on purpose: a test can then tell which of the two a
    // call put into the selection. Parameters and steps go into the section named library:base,
    // numbered from 0 without gaps.
    std::string text = "[Libraries]\nName=Standard\nLibrary0=Standard\n[Standard]\n"
                       "Texture0=Shown\nBase0=Base\n[Standard:Base]\n";
    for (size_t i = 0; i < params.size(); ++i)
      text += "Param" + std::to_string(i) + "=" + params[i] + "\n";
    for (size_t i = 0; i < steps.size(); ++i)
      text += "Step" + std::to_string(i) + "=" + steps[i] + "\n";
    WriteFileBytes(builtin_, text);
    // ASSERT_EQ returns from the enclosing function, which is why this helper has to return void.
    ASSERT_EQ(TextureLibrariesOpen(builtin_.c_str(), user_.c_str(), LIMNER_TEXTURE_MODULES), 1);
  }

  // Selection that names just a base texture. Library and texture stay empty, which stands for the
  // built-in library, and paramCount stays 0 until a load fills it.
  static TextureSelection Builtin(const char* base = "Base") {
    TextureSelection s{};
    std::snprintf(s.base, sizeof s.base, "%s", base);
    return s;
  }

  // The recorded module calls, one line each.
  std::vector<std::string> Calls() const {
    std::vector<std::string> lines;
    std::string text = ReadFileBytes(log_), line;
    // A line counts once its newline has been seen; text after the last newline is not returned.
    for (char c : text) {
      if (c != '\n') {
        line += c;
      } else {
        lines.push_back(line);
        line.clear();
      }
    }
    return lines;
  }

  std::string builtin_, user_, log_;
};

TEST(TextureGrammar, TokensOfALine) {
  struct Case {
    const char* line;
    std::vector<std::string> tokens;  // "" is a missing token
  } cases[] = {
      {" \t\x01 a ,b", {"a", "b"}},
      {"'quoted',\"twice\"\" ", {"quoted", "twice\""}},
      {"'a,b'", {"a", "b"}},  // quotes do not protect commas
      {"x;comment,y,z", {"x", "", ""}},
      {"a,,b", {"a", "", "b"}},
      {"  ", {"", ""}},
      {"\"", {""}},
  };
  // One cursor runs through all tokens of a line, so each call must leave it at the start of the
  // next field. In "a,,b" the empty middle field returns 0 and an empty string, yet the following
  // call still finds b.
  for (const Case& c : cases) {
    const char* cursor = c.line;
    for (const std::string& want : c.tokens) {
      char token[TEXTURE_LINE_CHARS];
      EXPECT_EQ(TextureNextToken(&cursor, token, sizeof token), want.empty() ? 0 : 1) << c.line;
      EXPECT_EQ(std::string(token), want) << c.line;
    }
  }
  const char* cursor = "123456,-7,abc";
  int16_t v = 5;
  EXPECT_EQ(TextureNextNumber(&cursor, &v), 1);
  // The number is held to the int16_t range instead of wrapping: 123456 becomes 32767.
  EXPECT_EQ(v, 32767);
  TextureNextNumber(&cursor, &v);
  EXPECT_EQ(v, -7);
  // A token longer than its buffer is cut to leave room for the terminator: four bytes keep "abc"
  // of "abcdef".
  char small[4];
  cursor = "abcdef";
  TextureNextToken(&cursor, small, sizeof small);
  EXPECT_STREQ(small, "abc");
}

TEST(TextureGrammar, ResolutionAndTileWidthDefaults) {
  // Values out of range are replaced by the default, not moved to the nearest limit. Resolution
  // 10000 stays but 10001 gives 120; tile width 33 stays but 32 gives 257.
  struct Case {
    uint16_t resolution, tile;
    int wantResolution, wantTile;
  } cases[] = {{0, 32, 120, 257}, {10001, 33, 120, 33}, {10000, 0, 10000, 257}, {1, 65535, 1, 65535}};
  for (const Case& c : cases) {
    TextureSelection s{};
    s.resolution = c.resolution;
    s.maxTileWidth = c.tile;
    EXPECT_EQ(TextureResolution(&s), c.wantResolution);
    EXPECT_EQ(TextureMaxTileWidth(&s), c.wantTile);
  }
}

TEST_F(Textures, LoadReadsDefinitionsClampedAndAtMostTwelve) {
  std::vector<std::string> params = {
      "Number,Size,0,0,10,1,50,1",          // range swapped to 1..10, default held to 10
      "RGB , 'Tint' ,1,1,0,100,-5,50,120",  // held to 0..100, no vary flag
      "Number,,900 ; unshown: not held",
      "Bogus,Odd,2,0,0,10",                 // an unknown kind has no values
  };
  while (params.size() < 13) params.push_back("Number,N,3,0,0,9," + std::to_string(params.size()));
  // The padding lines use their own index as default over a range of 0 to 9, and there are
  // thirteen lines in all. The last one is dropped, and the twelfth, index 11, has its default 11
  // held to 9.
  Library(params, {});
  TextureSelection s = Builtin();
  TextureParam p[TEXTURE_MAX_PARAMS];
  ASSERT_EQ(TextureLoadParams(&s, 1, p), 1);
  EXPECT_EQ(s.paramCount, 12);
  EXPECT_EQ(p[0].minimum, 1);
  EXPECT_EQ(p[0].maximum, 10);
  EXPECT_EQ(s.values[0][0], 10);
  EXPECT_EQ(p[0].vary, 1);
  EXPECT_STREQ(p[1].label, "Tint");
  EXPECT_EQ(p[1].valueCount, 3);
  EXPECT_EQ((std::vector<int>{s.values[1][0], s.values[1][1], s.values[1][2]}),
            (std::vector<int>{0, 50, 100}));
  EXPECT_EQ(p[1].vary, 0);
  // An empty label makes the parameter hidden. Its line then goes straight on to the value, with
  // no grid position or range, so 900 is taken as it stands.
  EXPECT_EQ(p[2].shown, 0);
  EXPECT_EQ(s.values[2][0], 900);
  EXPECT_EQ(p[3].valueCount, 0);
  EXPECT_EQ(s.values[11][0], 9);

  // Without taking values the selection keeps its own.
  s.values[0][0] = 3;
  // The file's default for this value would be 10, so a 3 that survives shows that the values were
  // left alone. The definitions array may be null.
  ASSERT_EQ(TextureLoadParams(&s, 0, nullptr), 1);
  EXPECT_EQ(s.values[0][0], 3);
}

TEST_F(Textures, MalformedTexturesFailWithNoParameters) {
  struct Case {
    const char* name;
    std::string param, values;  // values: a user texture's line; empty for a built-in one
  } cases[] = {
      {"no kind", ",Label,0,0,0,1,0", ""},
      {"label without its range", "Number,Label,0,0,5", ""},
      {"column past the grid", "Number,Label,6,0,0,1,0", ""},
      {"row past the grid", "Number,Label,0,2,0,1,0", ""},
      {"a values line shorter than its kind", "RGB,C,0,0,0,100,1,2,3", "4,5"},
      {"no values line", "Number,N,0,0,0,9,1", "-"},
  };
  for (const Case& c : cases) {
    Library({c.param}, {});
    TextureSelection s = Builtin();
    // These rows go through a user texture. The base is cleared so that it has to come from the
    // Base line in the user file, and "-" writes no Param0 line at all, unlike "4,5", which has
    // two numbers where RGB needs three.
    if (!c.values.empty()) {
      std::string text = "[Mine]\nTexture0=T\n[Mine:T]\nBase=Base\n";
      if (c.values != "-") text += "Param0=" + c.values + "\n";
      WriteFileBytes(user_, text);
      std::strcpy(s.library, "Mine");
      std::strcpy(s.texture, "T");
      s.base[0] = 0;
    }
    // A nonzero count beforehand proves that a failed load resets it.
    s.paramCount = 7;
    EXPECT_EQ(TextureLoad(&s), 0) << c.name;
    EXPECT_EQ(s.paramCount, 0) << c.name;
  }
  // The library is well formed here, so the failure comes from the unknown base name alone.
  Library({"Number,N,0,0,0,9,1"}, {});
  TextureSelection gone = Builtin("Gone");
  EXPECT_EQ(TextureLoad(&gone), 0);
}

TEST_F(Textures, UserTexturesSaveAndLoadTheirValues) {
  Library({"Number,N,0,0,0,50,1,0", "RGB,C,1,0,0,100,1,2,3,1"}, {});
  ASSERT_EQ(TextureAddLibrary("Mine"), 1);
  TextureSelection s = Builtin();
  TextureParam p[TEXTURE_MAX_PARAMS];
  ASSERT_EQ(TextureLoadParams(&s, 1, p), 1);
  std::strcpy(s.library, "Mine");
  std::strcpy(s.texture, "Mine one");
  s.values[0][0] = 40;
  s.values[1][2] = 77;
  // The base texture has this flag off. Reading 1 back below shows that a user texture stores its
  // own vary flag along with its values.
  p[0].vary = 1;
  ASSERT_EQ(TextureSaveUser(&s, p), 1);

  // Just library and texture are named; the base and the values must come from the files.
  TextureSelection back{};
  std::strcpy(back.library, "Mine");
  std::strcpy(back.texture, "Mine one");
  ASSERT_EQ(TextureLoadParams(&back, 1, p), 1);
  EXPECT_STREQ(back.base, "Base");
  EXPECT_EQ(back.values[0][0], 40);
  EXPECT_EQ(back.values[1][2], 77);
  EXPECT_EQ(p[0].vary, 1);
  char list[64];
  // The list of libraries, user ones included, is kept in the built-in file, while the textures
  // themselves are in the user file.
  GetPrivateProfileStringA("Libraries", "Library1", "", list, sizeof list, builtin_.c_str());
  EXPECT_STREQ(list, "Mine");
}

TEST_F(Textures, DeletingAUserTextureRenumbersAndMovesTheCurrentOne) {
  Library({"Number,N,0,0,0,9,1"}, {});
  WriteFileBytes(user_,
                 "[Mine]\nCurrent=b\nTexture0=c\nTexture1=a\nTexture2=b\n"
                 "[Mine:a]\nBase=Base\n[Mine:b]\nBase=Base\n[Mine:c]\nBase=Base\n");
  ASSERT_EQ(TextureDeleteUser("Mine", "b"), 1);
  // Returns "-" for a missing key, so a deleted entry can be told from one with an empty value.
  auto key = [&](const char* section, const char* name, const std::string& file) {
    char value[64];
    GetPrivateProfileStringA(section, name, "-", value, sizeof value, file.c_str());
    return std::string(value);
  };
  // The remaining entries are rewritten in name order, not file order: c, a, b without b becomes
  // a, c. The old third key must go too, or the list would still show three textures.
  EXPECT_EQ(key("Mine", "Texture0", user_), "a");
  EXPECT_EQ(key("Mine", "Texture1", user_), "c");
  EXPECT_EQ(key("Mine", "Texture2", user_), "-");
  EXPECT_EQ(key("Mine", "Current", user_), "c");
  EXPECT_EQ(key("Mine:b", "Base", user_), "-");

  // The last texture of a library takes the library with it; its neighbour becomes current.
  ASSERT_EQ(TextureDeleteUser("Mine", "a"), 1);
  // Starts again with a single texture and makes its library the current one, so that deleting it
  // has to repair both the list and the Current key in the built-in file.
  WriteFileBytes(user_, "[Mine]\nTexture0=c\n[Mine:c]\nBase=Base\n");
  WritePrivateProfileStringA("Libraries", "Library1", "Mine", builtin_.c_str());
  WritePrivateProfileStringA("Libraries", "Current", "Mine", builtin_.c_str());
  ASSERT_EQ(TextureDeleteUser("Mine", "c"), 1);
  EXPECT_EQ(key("Mine", "Texture0", user_), "-");
  EXPECT_EQ(key("Libraries", "Library0", builtin_), "Standard");
  EXPECT_EQ(key("Libraries", "Library1", builtin_), "-");
  EXPECT_EQ(key("Libraries", "Current", builtin_), "Standard");
}

TEST_F(Textures, ResolveAndResetFindATextureTheFilesHold) {
  Library({"Number,N,0,0,0,9,4"}, {});
  TextureSelection s{};
  std::strcpy(s.library, "Gone");
  // An unknown library falls back to the built-in one, whose name is the empty string, and to its
  // first texture. Values are loaded as well, hence the default 4.
  ASSERT_EQ(TextureResolve(&s), 1);
  EXPECT_STREQ(s.library, "");
  EXPECT_STREQ(s.texture, "Shown");
  EXPECT_STREQ(s.base, "Base");
  EXPECT_EQ(s.values[0][0], 4);

  TextureSelection r{};
  std::strcpy(r.library, "Gone");
  std::strcpy(r.texture, "Other");
  std::strcpy(r.base, "Missing");
  TextureReset(&r);
  EXPECT_STREQ(r.library, "");
  EXPECT_STREQ(r.texture, "Shown");
  EXPECT_STREQ(r.base, "Base");
}

TEST_F(Textures, GenerationIsTheAndOfItsSteps) {
  // The numbers after a step's operation are parameter indexes. Their values are passed one after
  // another in the order listed, with zeros filling the rest of eight slots. In step 3 index 9
  // becomes 1, giving 21 22 23, and index 0 adds 11.
  Library({"Number,A,0,0,0,99,11", "RGB,B,1,0,0,100,21,22,23"},
          {"faketex,1,0", "faketex,2", "faketex,3,9,0", "faketex"});
  TextureSelection s = Builtin();
  ASSERT_EQ(TextureLoad(&s), 1);
  EXPECT_EQ(TextureGenerate(&s, 4, 4), nullptr);
  // Step 2 fails, step 3 still runs (its parameter 9 is the last one), step 4 has no operation.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"1: 11 0 0 0 0 0 0 0", "2: 0 0 0 0 0 0 0 0",
                                               "3: 21 22 23 11 0 0 0 0"}));
  // One message covers the whole generation, however many steps went wrong.
  EXPECT_EQ(g_messages, std::vector<std::string>{Text(22874)});

  Library({"Number,A,0,0,0,99,11"}, {"faketex,1,0", "faketex,3,0"});
  void* dib = TextureGenerate(&s, 4, 4);
  ASSERT_NE(dib, nullptr);
  // The pixels begin after the 40-byte header. The first byte is 3, matching the operation of the
  // last step, so later steps work on the same bitmap.
  EXPECT_EQ(static_cast<uint8_t*>(dib)[40], 3);
  // The caller owns the returned bitmap and frees it with MemFree.
  MemFree(dib);
}

TEST_F(Textures, ModuleFailuresAreReported) {
  // A module name that holds a path gets the same message as one that does not exist. Operation 99
  // gives the message of a failed step, as in the generation test above.
  struct Case {
    const char* step;
    UINT message;
  } cases[] = {
      {"nosuch,1", 22878},         {"../faketex,1", 22878}, {"texture_mods/x,1", 22878},
      {"faketexfaketex,1", 22878}, {"noproc,1", 22877},     {"limtex,99", 22874},
  };
  for (const Case& c : cases) {
    Library({}, {c.step});
    g_messages.clear();
    TextureSelection s = Builtin();
    EXPECT_EQ(TextureGenerate(&s, 8, 8), nullptr) << c.step;
    EXPECT_EQ(g_messages, std::vector<std::string>{Text(c.message)}) << c.step;
  }
  // Without parameters no step looks one up.
  Library({}, {"faketex,5,0,3"});
  TextureSelection s = Builtin();
  void* dib = TextureGenerate(&s, 2, 2);
  EXPECT_NE(dib, nullptr);
  MemFree(dib);
  // The log holds this single call, so none of the failing cases above, "../faketex" included,
  // reached the recording module.
  EXPECT_EQ(Calls(), std::vector<std::string>{"5: 0 0 0 0 0 0 0 0"});

  g_messages.clear();
  EXPECT_EQ(TextureLibrariesOpen((ToolsScratchFolder() + "none.ini").c_str(), user_.c_str(), ""), 0);
  EXPECT_EQ(g_messages, std::vector<std::string>{Text(22891)});
}

TEST_F(Textures, EmptyModuleNameIsTheBuiltInOne) {
  Library({"Number,S,0,0,0,999,5", "Number,Z,1,0,1,100,30"}, {",1,0,1,1"});
  TextureSelection s = Builtin();
  ASSERT_EQ(TextureLoad(&s), 1);
  void* unnamed = TextureGenerate(&s, 16, 16);
  Library({"Number,S,0,0,0,999,5", "Number,Z,1,0,1,100,30"}, {"limtex,1,0,1,1"});
  // The selection is not loaded again; both libraries define the same parameters, so its values
  // still fit.
  void* named = TextureGenerate(&s, 16, 16);
  ASSERT_NE(unnamed, nullptr);
  ASSERT_NE(named, nullptr);
  // Compares the header and all pixels: 16 pixels of 3 bytes make rows of 48 bytes, which need no
  // padding to a multiple of four.
  EXPECT_EQ(std::memcmp(unnamed, named, 40 + 48 * 16), 0);
  MemFree(unnamed);
  MemFree(named);
}

TEST_F(Textures, ShippedCloudsAreTheSameOnEveryRun) {
  // Must be set before FillFoldersInit so that the user's data folder lies in the scratch folder.
  setenv("XDG_DATA_HOME", (ToolsScratchFolder() + "data").c_str(), 1);
  ASSERT_TRUE(FillFoldersInit());
  ASSERT_EQ(TextureLibrariesInit(), 1);
  EXPECT_STREQ(TextureBuiltinName(), "Standard");
  for (const char* name : {"Clouds", "Marble", "Noise"}) {
    TextureSelection s{};
    std::strcpy(s.texture, name);
    // Reset finds the base from the shown name; the load after it fills in the parameter values
    // that rendering needs.
    TextureReset(&s);
    EXPECT_STREQ(s.base, name);
    ASSERT_EQ(TextureLoad(&s), 1) << name;
    ImageHeader* first = TextureRender(&s, TEXTURE_PREVIEW_SIZE, TEXTURE_PREVIEW_SIZE);
    ImageHeader* second = TextureRender(&s, TEXTURE_PREVIEW_SIZE, TEXTURE_PREVIEW_SIZE);
    ASSERT_NE(first, nullptr) << name;
    ASSERT_NE(second, nullptr) << name;
    EXPECT_EQ(first->width, 129);
    EXPECT_EQ(first->height, 129);
    std::vector<uint8_t> a(129 * 129 * 3), b(a.size());
    for (int y = 0; y < 129; ++y) {
      // Rows are read one at a time into a buffer without padding, 387 bytes each, so row 2 starts
      // at byte 774. That keeps any row padding out of the comparison.
      const ImgReadRequest ra = {first, 0, y, 129, 1, a.data() + y * 129 * 3};
      const ImgReadRequest rb = {second, 0, y, 129, 1, b.data() + y * 129 * 3};
      ImgReadRect(&ra);
      ImgReadRect(&rb);
    }
    EXPECT_EQ(a, b) << name;
    EXPECT_GT(std::set<uint8_t>(a.begin(), a.end()).size(), 8u) << name;  // not one colour
    // TextureRender returns an image, released with ImgFree, unlike the bitmap from
    // TextureGenerate, which takes MemFree.
    ImgFree(first);
    ImgFree(second);
  }
  // Another seed gives other clouds.
  TextureSelection s{};
  std::strcpy(s.texture, "Clouds");
  TextureReset(&s);
  TextureLoad(&s);
  void* one = TextureGenerate(&s, 33, 33);
  s.values[0][0] = 4321;
  void* other = TextureGenerate(&s, 33, 33);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(other, nullptr);
  // Rows of 33 pixels take 99 bytes and are padded to 100, so the whole bitmap is 40 + 3300 bytes.
  EXPECT_NE(std::memcmp(one, other, 40 + 100 * 33), 0);
  MemFree(one);
  MemFree(other);
  // Covers the whole test: no load, render or generation of the shipped textures may report
  // anything.
  EXPECT_TRUE(g_messages.empty());
}

}  // namespace
