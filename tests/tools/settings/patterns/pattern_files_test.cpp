// Full-colour patterns read from files through the shipped format modules: a PNG made the
// current pattern through the settings keys and the list fills a selection with its tiles, as
// ImageMagick decodes it; saved and loaded again it fills the same; a missing or damaged file
// is told of and leaves the fill as it was; the records' images in temporary storage.
#include <gtest/gtest.h>

#include <stdio.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/temp_storage.h"
#include "io/import/open_dialog.h"
#include "platform/controls/controls.h"
#include "platform/profile/profile.h"
#include "platform/user/msgbox.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/kernels/engine.h"
#include "render/fill_desc.h"
#include "render/image_ref.h"
#include "tests/io/io_fixture.h"
#include "tests/tools/settings/pattern_tiler.h"
#include "tools/settings/fill_context.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pattern_import.h"
#include "tools/settings/pattern_sources.h"

namespace fs = std::filesystem;

namespace {

// The image is wider and taller than the selection by 5 columns on the left, 11 on the right and 7
// rows above and below, so a fill that spills over any edge shows in the comparison.
constexpr int kWidth = 64, kHeight = 48;
// The selection: columns 5..52, rows 7..40 from the top.
constexpr int kSelX = 5, kSelY = 7, kSelW = 48, kSelH = 34;

// Gives what the command printed, or an empty string when it cannot be started or ends with a
// non-zero status. Output of a failed command is dropped even if some had arrived, so a caller
// takes an empty answer as failure.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  // Appending by count and not as a C string keeps the zero bytes, which raw pixels are full of.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : std::string();
}

// ImageMagick's pixels of the file, in the engine's blue, green, red order.
std::vector<uint8_t> MagickPixels(const std::string& path) {
  // The rgb: form has no header and no row padding: three bytes a pixel, top row first, so a 13 x
  // 9 picture gives 351 bytes. The quotes keep a path with spaces in one piece.
  const std::string rgb = Shell("convert '" + path + "' -depth 8 rgb:-");
  std::vector<uint8_t> bgr(rgb.begin(), rgb.end());
  // The bound is written as i + 2 < size because the size is unsigned: after a failed command it
  // is 0, and size - 2 would wrap round.
  for (size_t i = 0; i + 2 < bgr.size(); i += 3) std::swap(bgr[i], bgr[i + 2]);
  return bgr;
}

// Section and key names come from the string resources, the section from string 14. A test sets
// its keys before FillSettingsStartup, which then starts from them.
void SetKey(UINT id, int value) {
  const std::string section = ResLoadString(14);
  IniSetInt(section.c_str(), ResLoadString(id), value);
}

// A key that is not in the settings reads as -1, the default given here.
int GetKey(UINT id) {
  const std::string section = ResLoadString(14);
  return IniGetInt(section.c_str(), ResLoadString(id), -1);
}

// The message hook is a plain function without a context argument, so what it notes has to be
// static; SetUp empties both lists before each test. Answering IDOK at once means no box waits for
// a user.
struct Messages {
  static inline std::vector<std::string> texts;
  static inline std::vector<UINT> flags;
  static int Record(const char* text, UINT f) {
    texts.push_back(text);
    flags.push_back(f);
    return IDOK;
  }
};

// Made once for the whole suite and shared by its tests. It is a global because the appContext
// hook is a lambda without captures and has no other way to reach it.
FillContext* g_context = nullptr;

class PatternFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(StartShippedLayer());
    ASSERT_EQ(ImgEngineStart(), 1);
    ASSERT_EQ(TempStorageStartup(), 1);
    g_context = FillContextCreate(nullptr);
  }
  // Takes down in the reverse order of the start: the context first, then temporary storage, then
  // the engine.
  static void TearDownTestSuite() {
    FillContextDestroy(g_context);
    TempStorageShutdown();
    ImgEngineStop();
  }

  void SetUp() override {
    // Set before FillFoldersInit, so that whatever it looks up there lies in the scratch folder
    // and not among the user's own data.
    setenv("XDG_DATA_HOME", (IoScratchFolder() + "data").c_str(), 1);
    ASSERT_TRUE(FillFoldersInit());
    fs::create_directories(FillFolder());
    // The tests count on PatternFileAdd answering 0 for the first file and 1 for the second, which
    // needs an empty list. It is no error if the list file is not there yet.
    std::remove(FillPatternListFile());
    Messages::texts.clear();
    Messages::flags.clear();
    FillMessageSetHook(Messages::Record);
    // FillSetNotifyHooks gets the address, so the object must outlive SetUp; being static it is
    // initialised just once, hence the assignment that clears it for each test.
    static FillNotifyHooks hooks;
    hooks = FillNotifyHooks{};
    hooks.appContext = [] { return g_context; };
    FillSetNotifyHooks(&hooks);
    // The context outlives a test, so the file name left by the one before would otherwise still
    // stand here, and several tests compare this name.
    std::memset(g_context->patternFile, 0, sizeof g_context->patternFile);
  }
  // The settings are closed while the hooks are still in place. Some tests have closed them
  // already and one never starts them, so FillSettingsExit is also called here with nothing open.
  void TearDown() override {
    FillSettingsExit();
    FillSetNotifyHooks(nullptr);
    FillMessageSetHook(nullptr);
  }

  // A picture of the fill folder made by ImageMagick.
  static std::string MakePicture(const std::string& name, const std::string& source,
                                 const std::string& format = "PNG24") {
    // The name is joined on without a separator, so FillFolder() has to end in one.
    const std::string path = std::string(FillFolder()) + name;
    // The fixed seed gives the same plasma picture in every run. Shell answers an empty string on
    // failure, and convert prints nothing on success, so the echo is what tells the two apart.
    EXPECT_EQ(Shell("convert -seed 112 " + source + " " + format + ":'" + path + "' && echo ok"),
              "ok\n");
    return path;
  }

  // Counts the messages whose whole text is string 22812; other messages are left out of the
  // count.
  static int PatternMessages() {
    const std::string text = ResLoadString(22812);
    int n = 0;
    for (const std::string& t : Messages::texts) n += t == text;
    return n;
  }
};

// The fill over the selection of a mid-grey image, all of it top row first.
std::vector<uint8_t> FillSelection(FillRec* fill) {
  ImageHeader* target = ImgCreate(IMG_RGB24, kWidth, kHeight, 2834646, 2834646, 2, nullptr, nullptr);
  std::vector<uint8_t> grey(size_t(kWidth) * 3, 128);
  // One grey row of 192 bytes is written 48 times, so each pixel outside the selection is known to
  // be 128 before the fill.
  for (int y = 0; y < kHeight; ++y) ImgWriteRect(target, 0, y, kWidth, 1, kWidth * 3, grey.data(), 0);
  DrawContext* ctx = CtxCreate();
  // The context just borrows the caller's fill. The one it had before goes back ahead of CtxFree,
  // so the caller's fill is not in the context when that is freed.
  FillRec* previous = CtxSetFill(ctx, fill);
  // The rectangle counts rows from the bottom and includes its edges: left 5, top 48 - 1 - 7 = 40,
  // right 52, bottom 48 - 7 - 34 = 7, which is 48 columns by 34 rows.
  const RectL selection = {kSelX, kHeight - 1 - kSelY, kSelX + kSelW - 1, kHeight - kSelY - kSelH};
  EXPECT_TRUE(ImgFillGradedRect(ctx, target, nullptr, &selection, nullptr, nullptr, nullptr, nullptr));
  CtxSetFill(ctx, previous);
  CtxFree(ctx);
  // The pixels are copied out before the image they come from is freed.
  std::vector<uint8_t> bytes = TopDown(target);
  ImgFree(target);
  return bytes;
}

// The image expected of FillSelection: the pattern from the selection's top left, grey around.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& tile, int tw, int th,
                              const BitmapFillParams& p) {
  std::vector<uint8_t> want(size_t(kWidth) * kHeight * 3, 128);
  // The tile is laid from the top left of an area the size of the selection, so the pattern's
  // origin is the selection's corner and not the image's.
  const std::vector<uint8_t> inside = BruteForce(tile, tw, th, p, kSelW, kSelH);
  // Each row goes to its place in the larger image: row 0 starts at pixel 7 * 64 + 5 = 453, byte
  // 1359.
  for (int y = 0; y < kSelH; ++y)
    std::memcpy(&want[(size_t(y + kSelY) * kWidth + kSelX) * 3], &inside[size_t(y) * kSelW * 3],
                size_t(kSelW) * 3);
  return want;
}

TEST_F(PatternFiles, PictureOfTheListFillsTheSelectionAndSurvivesSaveAndLoad) {
  // The widths 13, 7 and 10 give rows of 39, 21 and 30 bytes, none a multiple of four, so a
  // mistake over row padding would show. None equals the 4 of the other picture, so the width
  // alone tells which file was loaded.
  struct Case {
    const char* what;
    std::string source, format;
    int width, height;
  } cases[] = {
      {"RGB", "-size 13x9 plasma:red-blue", "PNG24", 13, 9},
      {"paletted", "-size 7x11 plasma:green-yellow -colors 5", "PNG8", 7, 11},
      {"grey", "-size 10x6 gradient:black-white -define png:color-type=0 -depth 8", "PNG", 10, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round needs an empty list again, or the indexes 0 and 1 expected below would not hold.
    std::remove(FillPatternListFile());
    const std::string other = MakePicture("other.png", "-size 4x4 xc:blue");
    const std::string path = MakePicture(std::string(c.what) + ".png", c.source, c.format);
    const std::vector<uint8_t> tile = MagickPixels(path);
    // Stops here if ImageMagick gave nothing or another size, since the expected image is built by
    // reading the tile with these dimensions.
    ASSERT_EQ(tile.size(), size_t(c.width) * c.height * 3);
    ASSERT_EQ(PatternFileAdd(other.c_str()), 0);
    ASSERT_EQ(PatternFileAdd(path.c_str()), 1);
    // The picture under test is entry 1, behind the blue one, so taking the first entry instead of
    // the current one would fail.
    ASSERT_EQ(PatternFileSetCurrent(1), 1);
    SetKey(6251, FILL_CODE_PATTERN);
    SetKey(6265, 30);
    SetKey(6266, -45);
    SetKey(6267, 50);
    SetKey(6268, PATTERN_IMAGE_SIZE);

    ASSERT_EQ(FillSettingsStartup(), 1);
    FillSettings& settings = CurrentFillSettings();
    EXPECT_EQ(settings.GetKind(), CURRENT_FILL_PATTERN);
    EXPECT_EQ(std::string(g_context->patternFile), path);
    ASSERT_NE(GetCurrentFill()->image, nullptr);
    EXPECT_EQ(GetCurrentFill()->image->width, c.width);
    const std::vector<uint8_t> first = FillSelection(GetCurrentFill());
    // The expected image uses the parameters as the settings loaded them, so it follows the keys
    // set above.
    EXPECT_EQ(first, Expected(tile, c.width, c.height, settings.Pattern()));

    // Closing and starting again must bring back the pattern from what was stored alone; the
    // earlier pixels serve as the reference.
    FillSettingsExit();
    EXPECT_EQ(GetKey(6251), FILL_CODE_PATTERN);
    ASSERT_EQ(FillSettingsStartup(), 1);
    EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_PATTERN);
    EXPECT_EQ(FillSelection(GetCurrentFill()), first);
    // Closed before the next round sets its keys, so that nothing this round stores can fall on
    // top of them.
    FillSettingsExit();
  }
}

TEST_F(PatternFiles, UnreadableFileIsToldOfAndLeavesTheFillAsItWas) {
  const std::string good = MakePicture("good.png", "-size 5x3 plasma:");
  const std::string damaged = std::string(FillFolder()) + "damaged.png";
  const std::string bytes = IoReadFile(good);
  // Half the file still has the PNG signature but lacks its end, so it looks like a picture until
  // it is read. The stream is a temporary, closed at the end of the statement, so the bytes are on
  // disk before the import.
  std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  const std::string text = std::string(FillFolder()) + "notes.png";
  std::ofstream(text) << "not a picture";
  SetKey(6268, PATTERN_IMAGE_SIZE);
  ASSERT_EQ(FillSettingsStartup(), 1);

  // The import takes a writable buffer, so the path is copied into it afresh before each call.
  char path[MAX_PATH];
  std::strcpy(path, good.c_str());
  ASSERT_EQ(ImportCurrentFillPattern(path, 0), 1);
  EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_PATTERN);
  // Importing has also put the file in the list, as entry 0, and made that the current one.
  EXPECT_EQ(PatternFileCount(), 1);
  EXPECT_EQ(PatternFileCurrent(), 0);
  const std::vector<uint8_t> before = FillSelection(GetCurrentFill());
  EXPECT_EQ(before, Expected(MagickPixels(good), 5, 3, CurrentFillSettings().Pattern()));

  for (const std::string& bad : {damaged, text, std::string(FillFolder()) + "missing.png"}) {
    SCOPED_TRACE(bad);
    // Emptied for each file, so that the count of one below belongs to this import alone.
    Messages::texts.clear();
    std::strcpy(path, bad.c_str());
    EXPECT_EQ(ImportCurrentFillPattern(path, 0), 0);
    EXPECT_EQ(PatternMessages(), 1);
    EXPECT_EQ(Messages::flags.back() & MB_ICONEXCLAMATION, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_PATTERN);
    // A failed import must change nothing: the name, the length of the list and the filled pixels
    // are all as after the good file.
    EXPECT_EQ(std::string(g_context->patternFile), good);
    EXPECT_EQ(PatternFileCount(), 1);
    EXPECT_EQ(FillSelection(GetCurrentFill()), before);
  }

  // The same file again is not listed twice.
  std::strcpy(path, good.c_str());
  ASSERT_EQ(ImportCurrentFillPattern(path, 0), 1);
  EXPECT_EQ(PatternFileCount(), 1);

  // Loading with the current entry gone or damaged: a pattern fill without image is white.
  for (const std::string& bad : {damaged, std::string(FillFolder()) + "missing.png"}) {
    FillSettingsExit();
    // Adding does not read the file, so a bad one gets an entry: damaged at index 1, missing at
    // index 2. The 1 expected is success, not the index. The settings are closed meanwhile, so the
    // next startup finds this entry current.
    ASSERT_EQ(PatternFileSetCurrent(PatternFileAdd(bad.c_str())), 1);
    ASSERT_EQ(FillSettingsStartup(), 1);
    EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_PATTERN);
    // The two kinds part here: the settings still say pattern and keep the file's name, while the
    // fill drawn with is a uniform one without an image.
    EXPECT_EQ(GetCurrentFill()->kind, uint32_t(FILL_UNIFORM));
    EXPECT_EQ(GetCurrentFill()->image, nullptr);
    EXPECT_EQ(std::string(g_context->patternFile), bad);
  }
}

TEST_F(PatternFiles, RestoreReadsTheKeptFileAgainUnlessItIsGone) {
  const std::string first = MakePicture("first.png", "-size 6x4 plasma:");
  const std::string second = MakePicture("second.png", "-size 3x8 plasma:");
  ASSERT_EQ(FillSettingsStartup(), 1);
  FillSettings& settings = CurrentFillSettings();
  char path[MAX_PATH];
  std::strcpy(path, first.c_str());
  ASSERT_EQ(ImportCurrentFillPattern(path, 0), 1);

  // Round one snapshots the 6-wide picture, imports the 3-wide one, and Restore reads the first
  // again: width 6. In round two the first file is deleted before Restore, so the second picture
  // and its name stay: width 3.
  for (bool removed : {false, true}) {
    settings.Snapshot();
    std::strcpy(path, second.c_str());
    ASSERT_EQ(ImportCurrentFillPattern(path, 0), 1);
    settings.MarkChanged(CURRENT_FILL_PATTERN);
    if (removed) fs::remove(first);
    settings.Restore();
    EXPECT_EQ(settings.GetKind(), CURRENT_FILL_PATTERN);
    ASSERT_NE(GetCurrentFill()->image, nullptr);
    EXPECT_EQ(GetCurrentFill()->image->width, removed ? 3 : 6) << removed;
    EXPECT_EQ(std::string(g_context->patternFile), removed ? second : first);
    std::strcpy(path, first.c_str());
    // Puts the first picture back for the next snapshot; after the last round its file is gone.
    if (!removed) {
      ASSERT_EQ(ImportCurrentFillPattern(path, 0), 1);
    }
  }
}

TEST_F(PatternFiles, ListEntriesLoadByIndex) {
  const std::string picture = MakePicture("tile.png", "-size 9x5 plasma:");
  ASSERT_EQ(PatternFileAdd(picture.c_str()), 0);
  ASSERT_EQ(PatternFileAdd((std::string(FillFolder()) + "gone.png").c_str()), 1);
  ImageRef* image = PatternFileLoad(0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->first->width, 9);
  EXPECT_EQ(image->first->height, 5);
  // PatternFileLoad hands its caller a reference, which is released here.
  ImageRefRelease(image);
  // Three ways to get no image: a listed file that is gone, an index past the end and a negative
  // one.
  EXPECT_EQ(PatternFileLoad(1), nullptr);
  EXPECT_EQ(PatternFileLoad(2), nullptr);
  EXPECT_EQ(PatternFileLoad(-1), nullptr);

  char path[MAX_PATH];
  ASSERT_EQ(PatternFileSetCurrent(1), 1);
  EXPECT_EQ(std::string(PatternFileLoadCurrent(&image, path, sizeof path)),
            std::string(FillFolder()) + "gone.png");
  // The variable still held the pointer released above, so the call itself must have written null.
  EXPECT_EQ(image, nullptr);
  ASSERT_EQ(PatternFileRemove(1), 1);  // the current one: entry 0 becomes current
  PatternFileLoadCurrent(&image, path, sizeof path);
  EXPECT_EQ(std::string(path), picture);
  ASSERT_NE(image, nullptr);
  ImageRefRelease(image);
  ASSERT_EQ(PatternFileRemove(0), 1);
  // With the list empty there is no current entry, and both outputs are cleared instead of keeping
  // the earlier path and image.
  PatternFileLoadCurrent(&image, path, sizeof path);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(image, nullptr);
}

TEST_F(PatternFiles, RecordsCopyAndFreeTheirImages) {
  const std::string picture = MakePicture("tile.png", "-size 2x2 xc:red");
  BitmapFillParams source{};
  PatternSourceInit(&source);
  ASSERT_NE(BitmapImportByName(&source, picture.c_str()), 0u);
  ImageRef* image = PatternImageOf(source.tempBlock);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->refCount, 1);
  // A failed read keeps the record's image.
  const TEMPID kept = source.tempBlock;
  EXPECT_EQ(BitmapImportByName(&source, "/nowhere/none.png"), 0u);
  EXPECT_EQ(source.tempBlock, kept);

  source.name = static_cast<PatternName*>(MemCalloc(1, sizeof(PatternName)));
  std::strcpy(source.name->fileName, "tile.png");
  // The name record holds a reference of its own beside the block's, which makes two.
  source.name->image = PatternImageAddRef(source.tempBlock);
  source.offsetX = 12;
  BitmapFillParams copy{};
  ASSERT_EQ(BitmapFillParamsCopy(&copy, &source), 1);
  // Two references of the source and two of its copy. Freeing the source brings the count to 2,
  // and freeing the copy ends the block, so its id no longer finds an image.
  EXPECT_EQ(image->refCount, 4);
  EXPECT_NE(copy.name, source.name);
  EXPECT_STREQ(copy.name->fileName, "tile.png");
  EXPECT_EQ(copy.offsetX, 12);
  BitmapFillParamsFree(&source);
  EXPECT_EQ(source.name, nullptr);
  EXPECT_EQ(source.tempBlock, 0u);
  EXPECT_EQ(image->refCount, 2);
  EXPECT_EQ(PatternImageOf(copy.tempBlock), image);
  BitmapFillParamsFree(&copy);
  EXPECT_EQ(PatternImageOf(kept), nullptr);
  // Blocks of another kind hold no image.
  char memory[4];
  const TEMPID plain = TempBlockFromMemory(0, memory, sizeof memory);
  EXPECT_EQ(PatternImageOf(plain), nullptr);
  EXPECT_EQ(PatternImageAddRef(plain), 0u);
  TempBlockFree(plain);
}

struct Dialog {
  static inline OpenDialogSetup seen;
  static inline std::string answer;
  static int Run(FilterRequest* request, HWND, OpenDialogSetup* setup) {
    // Noted before the answer is looked at, so a cancelled dialog can be checked too.
    seen = *setup;
    if (answer.empty()) return 0;
    // The name is allocated with the program's own allocator because the request takes it over;
    // nothing here frees it.
    request->fileName = static_cast<char*>(MemAlloc(answer.size() + 1));
    std::strcpy(request->fileName, answer.c_str());
    return 1;
  }
};

TEST_F(PatternFiles, ImportAsksForAFileOnlyWhenTold) {
  const std::string picture = MakePicture("asked.png", "-size 3x3 xc:green");
  ImportSetOpenDialog(Dialog::Run);
  FillDesc twoColour{};
  twoColour.kind = FILL_DESC_PATTERN;
  // The ask value decides: 1 opens the dialog even if a path is given, 2 just when the path is
  // empty, and 0 not at all. Cancelling gives result 0 and leaves the path as it was. The
  // two-colour description takes bit 0x8000 out of the format mask.
  struct Case {
    const char* what;
    const FillDesc* desc;
    const char* given;
    int ask;
    std::string answer;
    int result;
    uint32_t mask;  // 0: no dialog
    std::string path;
  } cases[] = {
      {"asked", nullptr, "/start/here.png", 1, picture, 1, 0x1d000, picture},
      {"asked, two colours", &twoColour, "", 1, picture, 1, 0x15000, picture},
      {"asked without a path", nullptr, "", 2, picture, 1, 0x1d000, picture},
      {"cancelled", nullptr, "", 1, "", 0, 0x1d000, ""},
      {"a path is given", nullptr, picture.c_str(), 2, "/never.png", 1, 0, picture},
      {"not asked", nullptr, picture.c_str(), 0, "/never.png", 1, 0, picture},
      {"vector mode waits", nullptr, picture.c_str(), 0, "", 0, 0, picture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so that a mask of 0 afterwards means the dialog was not opened in this case.
    Dialog::seen = {};
    Dialog::answer = c.answer;
    char path[MAX_PATH];
    std::strcpy(path, c.given);
    ImageRef* image = nullptr;
    // The mode hangs on the case's label, so a new wording in the table has to be matched here.
    const int mode = std::string(c.what) == "vector mode waits" ? PATTERN_IMPORT_VECTOR
                                                               : PATTERN_IMPORT_PICTURE;
    EXPECT_EQ(PatternImportFile(mode, c.desc, path, c.ask, 0, &image), c.result);
    EXPECT_EQ(Dialog::seen.formatMask, c.mask);
    if (c.mask) {
      EXPECT_EQ(Dialog::seen.optionFlags, 0x40000u);
      EXPECT_STREQ(Dialog::seen.path, c.given);
    }
    EXPECT_EQ(std::string(path), c.path);
    EXPECT_EQ(image != nullptr, c.result == 1);
    // The cases without an image pass null here.
    ImageRefRelease(image);
  }
  ImportSetOpenDialog(nullptr);
}

TEST_F(PatternFiles, DrawingListNamesTheFolderDrawingsInOrder) {
  ASSERT_TRUE(ControlsRegisterClasses());
  const HWND list = CreateWindowExA(0, WC_LISTBOXA, "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
  ASSERT_NE(list, HWND(0));
  char ini[MAX_PATH];
  ASSERT_GT(InstGetIniPath(ini, sizeof ini), 0);
  const std::string named = IoScratchFolder() + "drawings";
  char data[MAX_PATH];
  ASSERT_GT(InstGetDataDir(data, sizeof data), 0);
  std::string byDefault = data;
  if (byDefault.back() != '/') byDefault += '/';
  byDefault += "fills/drawings/";
  for (const std::string& folder : {byDefault, named + "/"}) {
    SCOPED_TRACE(folder);
    // The first round runs with no key set and expects the default folder. The second writes the
    // name without a closing slash and expects one in the answer.
    if (folder != byDefault)
      WritePrivateProfileStringA("Limner", "PatternDrawingFolder", named.c_str(), ini);
    EXPECT_EQ(PatternDrawingFolder(), folder);
    fs::create_directories(folder + "sub.lvd");  // a folder is no drawing
    // Written out of order, with one extension in capitals and one that is no drawing, so two
    // names are listed and apple comes first.
    for (const char* name : {"zebra.lvd", "apple.LVD", "notes.txt"}) std::ofstream(folder + name) << "x";
    EXPECT_EQ(PatternDrawingList(list), 2);
    char path[MAX_PATH];
    // The answer is the length of the path without its end mark: the folder plus the 9 letters of
    // apple.LVD. A buffer of just that size has no room for the mark, so the call further down
    // answers 0.
    EXPECT_EQ(PatternDrawingPath(list, 0, path, sizeof path), int(folder.size() + 9));
    EXPECT_EQ(std::string(path), folder + "apple.LVD");
    PatternDrawingPath(list, 1, path, sizeof path);
    EXPECT_EQ(std::string(path), folder + "zebra.lvd");
    EXPECT_EQ(PatternDrawingPath(list, 2, path, sizeof path), 0);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(PatternDrawingPath(list, 0, path, int(folder.size() + 9)), 0);  // does not fit
    fs::remove_all(folder);
    // A folder that does not exist gives an empty list.
    EXPECT_EQ(PatternDrawingList(list), 0);
  }
  // A null value deletes the key, so later tests find the default folder again.
  WritePrivateProfileStringA("Limner", "PatternDrawingFolder", nullptr, ini);
  DestroyWindow(list);
}

}  // namespace
