// The filter-layer calls over the probe module: the error codes and texts of every way a
// request can fail, pages read through one open file, and saves that replace a file only when
// every step succeeded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/memory/memory.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/filter/probe.h"

namespace fs = std::filesystem;

namespace {

// Bytes that no file-type test claims.
const std::string UNCLAIMED(64, '\x07');

// The write limit is global to the file functions. Lifting it after each test keeps a test that
// stops early from cutting short the writes of the next.
class FilterApi : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(StartProbeLayer(), 1); }
  void TearDown() override { FileSetWriteLimit(-1); }
};

// Ignores the file and names the probe, so a file that no test would claim still opens with the
// probe's format.
int32_t IdentifyAsProbe(const char*) { return PROBE_ID; }

struct Outcome {
  int32_t result;
  uint32_t code;
  std::string text;  // "(null)" for none
};

// Copies the code and the text before FltEnd and IoFreeRequest, since the text is only a pointer
// held by the request. A null text becomes "(null)", so a case can expect that there is none.
Outcome Finish(FilterRequest* r, int32_t result) {
  Outcome o{result, r->errorCode, r->errorText ? r->errorText : "(null)"};
  FltEnd(r);
  IoFreeRequest(r);
  return o;
}

Outcome BeginFile(const std::string& path, int32_t option = 0, FltIdentifyProc identify = nullptr) {
  FilterRequest r = IoRequest();
  // fileName wants writable characters, hence the copy, which has to live until Finish has closed
  // the request.
  std::string name = path;
  r.fileName = name.data();
  r.formatOption = option;
  r.identify = identify;
  // FltBegin runs while the arguments are evaluated, so its error code is already in the request
  // when Finish reads it.
  return Finish(&r, FltBegin(&r));
}

// The layer allocates the text and the caller frees it with MemFree, so a copy is returned.
std::string LayerText(uint32_t code) {
  char* text = FltLoadErrorText(code);
  std::string copy = text ? text : "(null)";
  MemFree(text);
  return copy;
}

// Gives 0 when the read fails; the probe's pages start with 1 and 2, so a failed read cannot pass
// for a page.
uint8_t FirstPixel(const ImageHeader* image) {
  uint8_t row[4] = {};
  const ImgReadRequest read = {const_cast<ImageHeader*>(image), 0, 0, 1, 1, row};
  return ImgReadRect(&read) ? row[0] : 0;
}

TEST_F(FilterApi, FailuresGiveTheirCodeAndText) {
  const std::string missing = IoScratchFolder() + "missing.prb";
  const std::string empty = IoWriteFile("empty.prb", "");
  const std::string unclaimed = IoWriteFile("data.zzz", UNCLAIMED);
  // The same bytes as data.zzz under the probe's extension: only the name makes the difference
  // between unclaimed and claimed.
  const std::string probe = IoWriteFile("file.prb", UNCLAIMED);
  const std::string held = IoWriteFile("held.prb", UNCLAIMED);
  // Share mode 0 refuses every other open while the handle lives. It must stay open until the
  // table below is built, because the BeginFile calls run in the table's initialisers.
  const HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);

  struct Case {
    const char* what;
    Outcome got;
    int32_t result;
    uint32_t code;
    std::string text;
  };
  const Case cases[] = {
      {"missing file", BeginFile(missing), 0, FLT_ERR_OPEN, LayerText(FLT_ERR_OPEN)},
      {"held deny-read", BeginFile(held), 0, FLT_ERR_SHARING, LayerText(FLT_ERR_SHARING)},
      {"empty file", BeginFile(empty), 0, FLT_ERR_MAP, LayerText(FLT_ERR_MAP)},
      {"unclaimed", BeginFile(unclaimed), 0, FLT_ERR_UNRECOGNISED, LayerText(FLT_ERR_UNRECOGNISED)},
      {"identify names the probe", BeginFile(unclaimed, 0, IdentifyAsProbe), 1, 0, "(null)"},
      {"extension claims it", BeginFile(probe), 1, 0, "(null)"},
      {"plain exception", BeginFile(probe, PROBE_THROW), 0, FLT_ERR_EXCEPTION, "(null)"},
      {"memory exception", BeginFile(probe, PROBE_THROW_MEMORY), 0, FLT_ERR_EXCEPTION_KIND, "(null)"},
      {"module code keeps its text", BeginFile(probe, PROBE_MODULE_CODE), 0, PROBE_CODE, PROBE_TEXT},
      {"layer code shows its string", BeginFile(probe, PROBE_LAYER_CODE), 0, FLT_ERR_WRITE,
       LayerText(FLT_ERR_WRITE)},
      {"cancel never shows", BeginFile(probe, PROBE_CANCEL), 0, FLT_ERR_CANCEL, "(null)"},
  };
  CloseHandle(holder);
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.result, c.result) << c.what;
    EXPECT_EQ(c.got.code, c.code) << c.what;
    EXPECT_EQ(c.got.text, c.text) << c.what;
  }
  // If the layer had no texts at all, both sides of the comparisons above would read "(null)" and
  // agree; this rules that out.
  EXPECT_NE(LayerText(FLT_ERR_OPEN), "(null)");
}

TEST_F(FilterApi, RequestsWithoutAUsableFormat) {
  // A zeroed request with only its size.
  FilterRequest r = IoRequest();
  EXPECT_EQ(FltImport(&r), 0);
  EXPECT_EQ(r.errorCode, FLT_ERR_NO_FORMAT);
  IoFreeRequest(&r);

  // Export to a format that cannot be written.
  r = IoRequest();
  std::string target = IoScratchFolder() + "out.prr";
  r.fileName = target.data();
  r.formatId = PROBE_READ_ONLY;
  EXPECT_EQ(FltExport(&r), 0);
  EXPECT_EQ(r.errorCode, FLT_ERR_MODULE);
  FltWriteEnd(&r);
  IoFreeRequest(&r);
  EXPECT_FALSE(fs::exists(target));

  // A format of the plug-in range, begun by id.
  r = IoRequest();
  std::string file = IoWriteFile("plugin.prb", UNCLAIMED);
  r.fileName = file.data();
  // The extension would be enough for the probe to claim this file, so the refusal comes from the
  // id alone.
  r.formatId = 0x3000;
  EXPECT_EQ(FltBeginWithFormat(&r), 0);
  EXPECT_EQ(r.errorCode, FLT_ERR_UNRECOGNISED);
  FltEnd(&r);
  IoFreeRequest(&r);
}

TEST_F(FilterApi, PagesAreReadThroughOneOpenFile) {
  std::string file = IoWriteFile("pages.prb", UNCLAIMED);
  FilterRequest r = IoRequest();
  r.fileName = file.data();
  ASSERT_EQ(FltBegin(&r), 1);
  EXPECT_EQ(r.formatId, PROBE_ID);
  EXPECT_EQ(r.pageCount, 2);
  const HANDLE handle = r.fileHandle;
  const void* view = r.view;
  // The module writes its calls into this log. Counting from the present position leaves out the
  // calls that FltBegin caused.
  ProbeLog* log = ProbeLogOf();
  const int before = log->count;

  r.page = 1;
  ASSERT_EQ(FltImport(&r), 1);
  EXPECT_EQ(FirstPixel(r.resultImage), 1);
  // Each result image belongs to the caller, who frees it and clears the field before the next
  // page is read.
  ImgFree(r.resultImage);
  r.resultImage = nullptr;
  // The name goes; the open file and its view stay.
  fs::remove(file);
  r.page = 2;
  ASSERT_EQ(FltImport(&r), 1);
  EXPECT_EQ(FirstPixel(r.resultImage), 2);
  EXPECT_EQ(r.fileHandle, handle);
  // One read call per page and nothing in between. Fatal on a mismatch, because the loop below
  // relies on the entries being there.
  ASSERT_EQ(log->count, before + 2);
  for (int i = before; i < log->count; ++i) {
    EXPECT_EQ(log->calls[i].selector, FLT_SEL_READ);
    EXPECT_EQ(log->calls[i].view, view);
    EXPECT_EQ(log->calls[i].fileHandle, handle);
  }
  EXPECT_EQ(FltEnd(&r), 1);
  // Ending the request clears the view and the handle, so neither can be used after the file is
  // closed.
  EXPECT_EQ(r.view, nullptr);
  EXPECT_EQ(r.fileHandle, 0u);
  IoFreeRequest(&r);
}

// A save through the probe: "page 1;page 2;end" when every step succeeds.
struct Save {
  int32_t writeBegin, export1, export2, writeEnd;
  uint32_t code;
};
// Page 2 is tried only if page 1 succeeded, but FltWriteEnd is called in every case, as it either
// puts the new file in place or drops it. The code is read after it, since the end itself can
// fail.
Save SaveProbe(const std::string& target, int32_t option, FltProgressProc progress = nullptr) {
  FilterRequest r = IoRequest();
  std::string name = target;
  r.fileName = name.data();
  r.formatId = PROBE_ID;
  r.formatOption = option;
  r.progress = progress;
  Save s{};
  s.writeBegin = FltWriteBegin(&r);
  r.page = 1;
  s.export1 = FltExport(&r);
  r.page = 2;
  s.export2 = s.export1 ? FltExport(&r) : 0;
  s.writeEnd = FltWriteEnd(&r);
  s.code = r.errorCode;
  IoFreeRequest(&r);
  return s;
}

// An answer of 0 from a progress procedure asks the layer to stop.
int32_t StopAtOnce(int32_t, void*) { return 0; }

TEST_F(FilterApi, SavesReplaceTheFileOnlyWhenEveryStepSucceeded) {
  const fs::path folder = fs::path(IoScratchFolder()) / "saves";
  fs::create_directories(folder);
  const std::string target = (folder / "picture.prb").string();
  // Lists everything in the folder, so a temporary file left behind by a save shows up as a second
  // name.
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    return out;
  };
  const std::vector<std::string> only = {"picture.prb"};

  Save s = SaveProbe(target, 0);
  // Each of the four steps returns 1 on success, so only a complete save adds up to 4.
  EXPECT_EQ(s.writeBegin + s.export1 + s.export2 + s.writeEnd, 4);
  EXPECT_EQ(IoReadFile(target), "page 1;page 2;end");
  EXPECT_EQ(names(), only);

  IoWriteFile("saves/picture.prb", "old");
  struct Case {
    const char* what;
    int32_t option;
    int64_t limit;
    FltProgressProc progress;
    uint32_t code;
  };
  // The complete file is 17 bytes long, so a limit of 10 cannot hold it. The other cases stop the
  // save through the progress answer, in the module's end step and in a page's write.
  const Case failures[] = {
      {"a write cut short", 0, 10, nullptr, FLT_ERR_WRITE},
      {"progress asks to stop", 0, -1, StopAtOnce, FLT_ERR_CANCEL},
      {"the module's end fails", PROBE_FAIL_WRITE_END, -1, nullptr, FLT_ERR_WRITE},
      {"a page fails", PROBE_MODULE_CODE | (FLT_SEL_WRITE << PROBE_SELECTOR_SHIFT), -1, nullptr,
       PROBE_CODE},
  };
  for (const Case& c : failures) {
    FileSetWriteLimit(c.limit);
    s = SaveProbe(target, c.option, c.progress);
    // Lifted at once, so that the limit touches nothing but the save under test.
    FileSetWriteLimit(-1);
    EXPECT_EQ(s.writeEnd, 0) << c.what;
    EXPECT_EQ(s.code, c.code) << c.what;
    EXPECT_EQ(IoReadFile(target), "old") << c.what;
    EXPECT_EQ(names(), only) << c.what;
  }

  // A read-only old file is kept, read-only, and the save fails as an open would.
  fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  s = SaveProbe(target, 0);
  // The mode is read before the next line gives the owner write permission back; read afterwards,
  // it would say nothing about what the save did. The permission returns before the checks so that
  // a later run can write the file again.
  const fs::perms mode = fs::status(target).permissions();
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(s.code, FLT_ERR_OPEN);
  EXPECT_EQ(IoReadFile(target), "old");
  EXPECT_EQ(mode & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(names(), only);
}

}  // namespace
