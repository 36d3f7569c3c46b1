// The recorded-command file: what is written reads back the same, sub-lists and all; the
// header's signature, name and version; and damaged files (types no recording makes, counts
// and strings beyond the limits, a file cut short) refused with the recorder as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "tests/automation/variants.h"

namespace {

namespace fs = std::filesystem;

// Records the call into the recorder, the block in dispatch order.
void Record(CCommandRecorder& recorder, DISPID id, std::vector<VARIANT> block,
            std::vector<DISPID> named = {}) {
  DISPPARAMS params = {block.data(), named.data(), UINT(block.size()), UINT(named.size())};
  recorder.Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  for (VARIANT& v : block) VariantClear(&v);
}

std::string Dump(const CRecordedCommandList& list) {
  std::string out;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const CRecordedCommand* r = list.GetNext(pos);
    DISPID id;
    LCID locale;
    WORD flags;
    DISPPARAMS params;
    r->GetCall(&id, &locale, &flags, &params);
    char head[64];
    std::snprintf(head, sizeof head, "%d/%u/%u(", int(id), unsigned(locale), unsigned(flags));
    out += head;
    for (UINT i = 0; i < params.cArgs; ++i) {
      const VARIANT& v = params.rgvarg[i];
      char arg[64];
      std::snprintf(arg, sizeof arg, "%u:%llx ", unsigned(v.vt),
                    v.vt == VT_BSTR ? 0ull : (unsigned long long)v.bytes);
      out += arg;
      if (v.vt == VT_BSTR) out += "'" + BstrToUtf8(v.bstrVal) + "' ";
    }
    for (UINT k = 0; k < params.cNamedArgs; ++k) out += "n" + std::to_string(params.rgdispidNamedArgs[k]) + " ";
    out += ")";
    if (r->SubList()) out += "[" + Dump(*r->SubList()) + "]";
    out += ";";
  }
  return out;
}

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

class RecordedFile : public testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TEST_TMPDIR");
    folder_ = fs::path(tmp ? tmp : "/tmp") / ("recorded-" + std::to_string(getpid()));
    // Named by the process id, which the system gives out again: start on an empty folder.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const char* name) const { return (folder_ / name).string(); }

  // A recorder holding one record, so that a refused file shows that it kept it.
  static void Keep(CCommandHistory& history) { Record(history, 62, {Var(VT_I4, 5)}); }

  fs::path folder_;
};

TEST_F(RecordedFile, WhatIsWrittenReadsBackTheSame) {
  CCommandHistory written(AutoMethodTypeInfo(), SCRIPT_NAME);
  Record(written, 40,
         {Var(VT_EMPTY, 0), Var(VT_ERROR, 0x80020004), Var(VT_BOOL, 1), Var(VT_R8, 1.5),
          Var(VT_R4, -0.25), Var(VT_I2, -2), Var(VT_I4, 70000),
          Var(VT_BSTR, 0, "d\xC3\xA9j\xC3\xA0/a.png")});
  Record(written, 90, {Var(VT_BSTR, 0, "named"), Var(VT_I4, 3)}, {2});
  Record(written, 178, {Var(VT_I4, 1)});  // a fill's group: the next call goes inside
  Record(written, 345, {});
  // A sub-list of a sub-list: files keep what groups the recorder itself never nests.
  written.GetList().GetTail()->SubList()->GetHead()->MakeSubList()->AddTail(new CHistoryEntry);
  Record(written, 45, {});
  written.Header().description = "a script";
  const std::string path = Path("a.lrec");
  ASSERT_EQ(RecordedFileWrite(&written, path.c_str()), RECFILE_OK);
  EXPECT_EQ(std::string(written.FilePath()), path);

  CCommandHistory read(AutoMethodTypeInfo(), SCRIPT_NAME);
  ASSERT_EQ(RecordedFileRead(&read, path.c_str()), RECFILE_OK);
  EXPECT_EQ(Dump(read.GetList()), Dump(written.GetList()));
  EXPECT_EQ(read.Header().version, SCRIPT_VERSION);
  EXPECT_EQ(std::string(read.Header().description), "a script");
  EXPECT_EQ(std::string(read.FilePath()), path);
  EXPECT_TRUE(read.EntryAt(0)->IsKindOf(RUNTIME_CLASS(CHistoryEntry)));

  // A record without arguments ends the file: id, locale, flags, two counts of 0 and no
  // sub-list, and no argument bytes after them.
  const std::vector<char> bytes = Bytes(path);
  const char tail[] = {45, 0, 0, 0, 0x09, 0x04, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_GE(bytes.size(), sizeof tail);
  EXPECT_EQ(std::vector<char>(bytes.end() - sizeof tail, bytes.end()),
            std::vector<char>(tail, tail + sizeof tail));
}

TEST_F(RecordedFile, RecordsOfAPlainRecorderBecomeHistoryEntries) {
  CCommandRecorder plain(AutoMethodTypeInfo(), SCRIPT_NAME);
  Record(plain, 178, {});
  plain.GetList().GetTail()->MakeSubList()->AddTail(new CRecordedCommand);
  const std::string path = Path("plain.lrec");
  ASSERT_EQ(RecordedFileWrite(&plain, path.c_str()), RECFILE_OK);
  CCommandHistory history(AutoMethodTypeInfo(), SCRIPT_NAME);
  ASSERT_EQ(RecordedFileRead(&history, path.c_str()), RECFILE_OK);
  ASSERT_EQ(history.GetCount(), 1);
  EXPECT_TRUE(history.EntryAt(0)->IsKindOf(RUNTIME_CLASS(CHistoryEntry)));
  EXPECT_TRUE(history.EntryAt(0)->SubList()->GetHead()->IsKindOf(RUNTIME_CLASS(CHistoryEntry)));
}

TEST_F(RecordedFile, DamagedFilesAreRefusedAndTheOldListKept) {
  // One record with one string argument: its type word, its count and its string are at
  // known places from the end.
  CCommandHistory source(AutoMethodTypeInfo(), SCRIPT_NAME);
  Record(source, 40, {Var(VT_BSTR, 0, "a")});
  const std::string good = Path("good.lrec");
  ASSERT_EQ(RecordedFileWrite(&source, good.c_str()), RECFILE_OK);
  const std::vector<char> bytes = Bytes(good);
  const size_t type = bytes.size() - 18, count = bytes.size() - 28;

  struct Damage {
    const char* what;
    std::vector<char> bytes;
    int result;
  };
  std::vector<Damage> cases;
  cases.push_back({"not a script", std::vector<char>{'j', 'u', 'n', 'k'}, RECFILE_NOT_A_SCRIPT});
  std::vector<char> v = bytes;
  v.at(1) = 'X';  // the signature's first letter
  cases.push_back({"a wrong signature", v, RECFILE_NOT_A_SCRIPT});
  v = bytes;
  const size_t version = 1 + std::strlen(SCRIPT_SIGNATURE) + 1 + std::strlen(SCRIPT_NAME);
  v.at(version) = char(601 & 0xFF);
  v.at(version + 1) = char(601 >> 8);
  cases.push_back({"another version", v, RECFILE_OTHER_KIND});
  v = bytes;
  v.at(type) = 9;  // VT_DISPATCH: a pointer from the file
  cases.push_back({"a dispatch argument", v, RECFILE_DAMAGED});
  v = bytes;
  v.at(count + 3) = char(0x80);  // 2^31 arguments
  cases.push_back({"2^31 arguments", v, RECFILE_DAMAGED});
  v.assign(bytes.begin(), bytes.end() - 2);
  const uint32_t ten = 10u << 20;
  for (char c : {char(0xFF), char(0xFF), char(0xFF), char(ten), char(ten >> 8), char(ten >> 16),
                 char(ten >> 24)})
    v.push_back(c);
  v.resize(v.size() + ten, 'x');
  cases.push_back({"a 10 MB string", v, RECFILE_DAMAGED});
  cases.push_back({"cut short", std::vector<char>(bytes.begin(), bytes.end() - 5), RECFILE_DAMAGED});
  // A list of one empty reference: the header of an empty script, a count of 1 and no object.
  CCommandHistory empty(AutoMethodTypeInfo(), SCRIPT_NAME);
  ASSERT_EQ(RecordedFileWrite(&empty, Path("empty.lrec").c_str()), RECFILE_OK);
  v = Bytes(Path("empty.lrec"));
  v.resize(v.size() - 2);
  for (char c : {1, 0, 0, 0}) v.push_back(c);
  cases.push_back({"an empty reference for a record", v, RECFILE_DAMAGED});

  for (const Damage& c : cases) {
    const std::string path = Path("damaged.lrec");
    Write(path, c.bytes);
    CCommandHistory kept(AutoMethodTypeInfo(), SCRIPT_NAME);
    Keep(kept);
    const std::string before = Dump(kept.GetList());
    EXPECT_EQ(RecordedFileRead(&kept, path.c_str()), c.result) << c.what;
    EXPECT_EQ(Dump(kept.GetList()), before) << c.what;
    EXPECT_TRUE(kept.FilePath().IsEmpty()) << c.what;
  }
  // Another script name.
  {
    CCommandHistory other(AutoMethodTypeInfo(), "Another Program");
    Record(other, 45, {});
    ASSERT_EQ(RecordedFileWrite(&other, Path("other.lrec").c_str()), RECFILE_OK);
  }
  CCommandHistory kept(AutoMethodTypeInfo(), SCRIPT_NAME);
  EXPECT_EQ(RecordedFileRead(&kept, Path("other.lrec").c_str()), RECFILE_OTHER_KIND);
  EXPECT_EQ(RecordedFileRead(&kept, Path("missing.lrec").c_str()), RECFILE_CANNOT_OPEN);
}

TEST_F(RecordedFile, ARecordBeyondTheLimitsIsNotWrittenAndTheOldFileStays) {
  CCommandHistory first(AutoMethodTypeInfo(), SCRIPT_NAME);
  Record(first, 45, {});
  const std::string path = Path("kept.lrec");
  ASSERT_EQ(RecordedFileWrite(&first, path.c_str()), RECFILE_OK);
  const std::vector<char> before = Bytes(path);
  CCommandHistory large(AutoMethodTypeInfo(), SCRIPT_NAME);
  Record(large, 40, {Var(VT_BSTR, 0, std::string(RECORD_MAX_STRING + 1, 'x').c_str())});
  EXPECT_EQ(RecordedFileWrite(&large, path.c_str()), RECFILE_CANNOT_WRITE);
  EXPECT_EQ(Bytes(path), before);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

}  // namespace
