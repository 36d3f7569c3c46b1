/*
 * Takes dialogs through the script compiler and back: RcParseFile or RcParseText yields an
 * RcScript, and DlgTemplateParse reads the compiled bytes into a DlgTemplate that ExpectSameDialog
 * holds against the script's own RcDialog. The first test takes the bytes from a built module on
 * disk, the others from script.resources. The later tests patch or shorten those bytes to pin down
 * what the parser must refuse and where its creation data points.
 */
#include "platform/resource/dialog_template.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/resource/format.h"
#include "tests/platform/resource/module_fixture.h"

namespace {

namespace fs = std::filesystem;

// The kinds are compared as integers, so both sides must number their kinds alike.
void ExpectSameField(const RcNameOrOrdinal& written, const DlgField& read, const std::string& what) {
  EXPECT_EQ(static_cast<int>(written.kind), static_cast<int>(read.kind)) << what;
  EXPECT_EQ(written.ordinal, read.ordinal) << what;
  EXPECT_EQ(written.name, read.name) << what;
}

void ExpectSameDialog(const RcDialog& d, const DlgTemplate& t, const std::string& what) {
  EXPECT_EQ(d.style, t.style) << what;
  EXPECT_EQ(d.exStyle, t.exStyle) << what;
  EXPECT_EQ(d.x, t.x) << what;
  EXPECT_EQ(d.y, t.y) << what;
  EXPECT_EQ(d.cx, t.cx) << what;
  EXPECT_EQ(d.cy, t.cy) << what;
  ExpectSameField(d.menu, t.menu, what + " menu");
  ExpectSameField(d.className, t.className, what + " class");
  EXPECT_EQ(d.caption, t.caption) << what;
  EXPECT_EQ(d.hasFont ? d.pointSize : 0, t.pointSize) << what;
  EXPECT_EQ(d.faceName, t.faceName) << what;
  // Stops here on a mismatch, because the loop below indexes t.items by the script's count. The
  // assertion leaves just this helper; the calling test goes on.
  ASSERT_EQ(d.controls.size(), t.items.size()) << what;
  for (size_t i = 0; i < d.controls.size(); ++i) {
    const RcControl& c = d.controls[i];
    const DlgTemplateItem& item = t.items[i];
    const std::string where = what + " control " + std::to_string(i);
    EXPECT_EQ(c.style, item.style) << where;
    EXPECT_EQ(c.exStyle, item.exStyle) << where;
    EXPECT_EQ(c.x, item.x) << where;
    EXPECT_EQ(c.y, item.y) << where;
    EXPECT_EQ(c.cx, item.cx) << where;
    EXPECT_EQ(c.cy, item.cy) << where;
    EXPECT_EQ(c.id, item.id) << where;
    ExpectSameField(c.className, item.className, where + " class");
    ExpectSameField(c.text, item.text, where + " text");
    EXPECT_EQ(item.creationBytes, 0) << where;
  }
}

// The dialogs of res/ as the script states them, against the templates of the module that the
// build compiled from it.
TEST(DlgTemplate, ModuleFromResFolderParsesBackToTheScript) {
  RcScript script;
  std::string error;
  ASSERT_TRUE(RcParseFile(LIMNER_RES_SCRIPT, &script, &error)) << error;
  // Found relative to the running binary, not the working directory: /b/bin/test looks for
  // /b/share/limner/limner.res.
  const fs::path module = fs::read_symlink("/proc/self/exe").parent_path() /
                          "../share/limner/limner.res";
  const HMODULE handle = ResModuleOpen(module.string().c_str());
  ASSERT_NE(handle, 0u) << module;

  size_t controls = 0;
  for (const auto& [id, dialog] : script.dialogs) {
    const HRSRC found = FindResourceA(handle, id, RT_DIALOG);
    ASSERT_NE(found, 0u) << id;
    DlgTemplate parsed;
    ASSERT_TRUE(DlgTemplateParse(LockResource(LoadResource(handle, found)),
                                 SizeofResource(handle, found), &parsed))
        << id;
    ExpectSameDialog(dialog, parsed, "dialog " + std::to_string(id));
    controls += dialog.controls.size();
  }
  // Without this, a script with no dialogs would skip the loop and pass.
  EXPECT_GT(controls, 0u) << "res/ should hold a dialog with controls";
  ResModuleClose(handle);
}

RcScript Script(const char* text) {
  RcScript script;
  std::string error;
  EXPECT_TRUE(RcParseText(text, "t.lrc", ".", &script, &error)) << error;
  return script;
}

// The doubled backslashes leave the byte escapes for the script parser to decode. Control 7 names
// its class and control 8 gives an ordinal, so both forms of the field are read.
const char* const NAMED_FIELDS =
    "dialog 1 {\n"
    "  rect -5 6 70 80  menu \"Menu\\xE2\\x82\\xAC\"  class \"Cls\"  caption \"Title \\xF0\\x9F\\x98\\x80\"\n"
    "  font 9 \"DejaVu Sans\"\n"
    "  control 7 \"Edit\" 300 rect 1 2 3 4 exstyle 0x200\n"
    "  control 8 0x82 \"Label\" rect 1 2 3 4 style 0x50000001\n"
    "}\n";

TEST(DlgTemplate, NameFieldsAreSkippedToTheCaption) {
  const RcScript script = Script(NAMED_FIELDS);
  const auto& bytes = script.resources[0].bytes;
  DlgTemplate parsed;
  ASSERT_TRUE(DlgTemplateParse(bytes.data(), static_cast<DWORD>(bytes.size()), &parsed));
  EXPECT_EQ(parsed.caption, "Title \xF0\x9F\x98\x80");  // a pair of surrogates
  ExpectSameDialog(script.dialogs.at(1), parsed, "named");
}

TEST(DlgTemplate, DamagedTemplatesAreRefused) {
  const auto good = Script(NAMED_FIELDS).resources[0].bytes;
  DlgTemplate parsed;
  // Each proper prefix must fail, from no bytes up to one short, so the template may carry no
  // padding after its last control.
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(DlgTemplateParse(good.data(), static_cast<DWORD>(n), &parsed)) << n;
  }

  // The caption starts after the header (18), "Menu€" (12) and "Cls" (8).
  constexpr size_t CAPTION = 18 + 12 + 8;
  // "Menu€" is five UTF-16 units and a terminator, hence 12 bytes, and the sum puts the caption at
  // 38. Units are stored low byte first, so 00 DC reads as 0xDC00.
  auto lone = good;
  lone[CAPTION] = 0x00, lone[CAPTION + 1] = 0xDC;  // a low surrogate first
  EXPECT_FALSE(DlgTemplateParse(lone.data(), static_cast<DWORD>(lone.size()), &parsed));
  auto unpaired = good;
  unpaired[CAPTION] = 0x00, unpaired[CAPTION + 1] = 0xD8;  // a high one before 'i'
  EXPECT_FALSE(DlgTemplateParse(unpaired.data(), static_cast<DWORD>(unpaired.size()), &parsed));

  auto count = good;
  // The count is a 16-bit field after two 4-byte style fields; the dialog really has 2 controls.
  count[8] = 3;  // one control more than the bytes hold
  EXPECT_FALSE(DlgTemplateParse(count.data(), static_cast<DWORD>(count.size()), &parsed));
}

TEST(DlgTemplate, CreationDataIsHandedOutInPlace) {
  auto bytes = Script("dialog 1 { control 7 \"C\" \"\" rect 0 0 1 1 }").resources[0].bytes;
  // The last two bytes are the creation data count, low byte first, so 3 announces the three bytes
  // appended next.
  bytes[bytes.size() - 2] = 3;  // the control's creation data bytes
  bytes.insert(bytes.end(), {0xA, 0xB, 0xC});
  DlgTemplate parsed;
  ASSERT_TRUE(DlgTemplateParse(bytes.data(), static_cast<DWORD>(bytes.size()), &parsed));
  ASSERT_EQ(parsed.items.size(), 1u);
  EXPECT_EQ(parsed.items[0].creationBytes, 3);
  // The pointer leads into the input, so that buffer must outlive the parsed template.
  EXPECT_EQ(parsed.items[0].creationData, bytes.data() + bytes.size() - 3);
  EXPECT_FALSE(DlgTemplateParse(bytes.data(), static_cast<DWORD>(bytes.size() - 1), &parsed));
}

}  // namespace
