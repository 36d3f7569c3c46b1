// The fountain presets: the stored record read back as written; a missing or damaged presets
// file gives the default list and stays as it was; and in the fountain fill dialog a chosen
// preset loads its record, presets are added, replaced after a question and deleted, and the
// list OK leaves in the file reads back byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/memory/tag_list.h"
#include "foundation/res_string.h"
#include "platform/base/bytes.h"
#include "raster/fill.h"
#include "platform/user/window.h"
#include "tests/tools/settings/fill_dialog/fill_dialog_fixture.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fountain_desc.h"
#include "tools/settings/fountain_dialog.h"
#include "tools/settings/fountain_presets.h"
#include "ui/controls/value_field_api.h"

namespace {

// A radial fountain of three custom stops.
FountainDesc Rainbow() {
  FountainDesc f;
  // The fields not set below keep the values FountainInit gives them, so the record is complete
  // before it is compared or stored.
  FountainInit(&f);
  f.type = FOUNTAIN_RADIAL;
  f.centerX = -30;
  f.centerY = 40;
  f.edgePad = 12;
  f.steps = 77;
  f.blend = FILL_BLEND_STOPS;
  f.midpointOn = 1;
  f.stopCount = 3;
  // Positions have to start at 0, rise, and end at 100, or FountainUnstore refuses the record. The
  // mixed colour models show that each stop keeps its own model.
  f.stops[0] = {ClrPlain(CLR_RGB, 0, 0, 255, 0), 0};
  f.stops[1] = {ClrPlain(CLR_CMYK, 10, 20, 30, 40), 35};
  f.stops[2] = {ClrPlain(CLR_RGB, 255, 0, 0, 0), 100};
  return f;
}

// A conical hue blend of two colours.
FountainDesc Dusk() {
  FountainDesc f;
  FountainInit(&f);
  f.type = FOUNTAIN_CONICAL;
  // Angles are kept in millionths of a degree: 30000000 is the 30 that the angle field shows.
  f.angle = 30000000;
  f.blend = FILL_BLEND_HUE_UP;
  // Only the first colour is set; the second stop and both positions are those of FountainInit.
  f.stops[0].color = ClrPlain(CLR_RGB, 40, 0, 90, 0);
  return f;
}

// The stored parts of a record: what FountainStore writes.
void ExpectSameFountain(const FountainDesc& a, const FountainDesc& b, const std::string& where) {
  // Fields are compared one by one, so stops past stopCount, which may differ, do not count.
  EXPECT_EQ(a.type, b.type) << where;
  EXPECT_EQ(std::memcmp(&a.screen, &b.screen, sizeof a.screen), 0) << where;
  EXPECT_EQ(a.edgePad, b.edgePad) << where;
  EXPECT_EQ(a.angle, b.angle) << where;
  EXPECT_EQ(a.centerX, b.centerX) << where;
  EXPECT_EQ(a.centerY, b.centerY) << where;
  EXPECT_EQ(a.steps, b.steps) << where;
  EXPECT_EQ(a.blend, b.blend) << where;
  EXPECT_EQ(a.midpointOn, b.midpointOn) << where;
  EXPECT_EQ(a.midpoint, b.midpoint) << where;
  // A differing count ends this helper, since the loop below would otherwise compare stops that
  // only one record uses. It does not end the calling test.
  ASSERT_EQ(a.stopCount, b.stopCount) << where;
  for (int i = 0; i < a.stopCount; ++i) {
    EXPECT_EQ(a.stops[i].position, b.stops[i].position) << where << " stop " << i;
    EXPECT_EQ(a.stops[i].color.model, b.stops[i].color.model) << where << " stop " << i;
    EXPECT_EQ(std::memcmp(a.stops[i].color.comp, b.stops[i].color.comp, 4), 0)
        << where << " stop " << i;
  }
}

std::string FileOf(const std::vector<std::pair<const char*, FountainDesc>>& presets) {
  // The bytes go through the same list and FountainPresetsBytes as the real presets, so the result
  // is what a file holding them contains, in the order given.
  MemBlock* list = TagListNew();
  for (const auto& [name, fountain] : presets) {
    const std::string item = FountainPresetItem(name, fountain);
    TagListAppend(list, item.data(), int32_t(item.size()));
  }
  std::string bytes = FountainPresetsBytes(list);
  TagListRelease(list);
  return bytes;
}

std::vector<uint8_t> AsBytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<std::string> Names(MemBlock* list) {
  std::vector<std::string> names;
  FountainPreset preset;
  // The list is walked until FountainPresetAt refuses an index, so the names come in list order,
  // not in the sorted order of the combo box.
  for (int32_t i = 0; FountainPresetAt(list, i, &preset); ++i) names.push_back(preset.name);
  return names;
}

std::vector<std::string> ComboNames(HWND dialog) {
  std::vector<std::string> names;
  const LRESULT count = SendDlgItemMessageA(dialog, FFD_PRESETS, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // CB_GETLBTEXT is told no buffer size, so the buffer must hold the longest name with its
    // terminator; the dialog's edit takes at most 31 characters.
    char text[64] = "";
    SendDlgItemMessageA(dialog, FFD_PRESETS, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    names.push_back(text);
  }
  return names;
}

void ChoosePreset(HWND dialog, const char* name) {
  const HWND combo = GetDlgItem(dialog, FFD_PRESETS);
  // Starting from -1 searches the whole list, and the match is on the full text, not on a
  // beginning.
  const LRESULT entry = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
  ASSERT_GE(entry, 0) << name;
  SendMessageA(combo, CB_SETCURSEL, WPARAM(entry), 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is sent by hand;
  // without it the dialog would not learn of the choice.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FFD_PRESETS, CBN_SELCHANGE), LPARAM(combo));
}

void PresetButton(HWND dialog, const char* name, int button) {
  // The name goes into the combo box's edit part as if typed, and no list entry is chosen by it;
  // the button then works on that text.
  SetDlgItemTextA(dialog, FFD_PRESETS, name);
  ClickItem(dialog, button);
}

bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }

class FountainPresets : public FillDialogs {
 protected:
  void SetUp() override {
    FillDialogs::SetUp();
    CurrentFillSettings().SetKind(CURRENT_FILL_FOUNTAIN);
    path_ = FountainPresetsPath();
    ASSERT_FALSE(path_.empty());
    // The tests start from having no presets file; one left behind would replace the default list
    // they expect.
    ASSERT_FALSE(std::filesystem::exists(path_));
    defaultName_ = ResLoadString(STR_FOUNTAIN_DEFAULT_PRESET);
    g_notices = 0;
  }
  std::string path_, defaultName_;
};

TEST(FountainStoredRecord, ReadsBackAsWrittenAndRefusesUnsoundRecords) {
  const FountainDesc rainbow = Rainbow();
  std::vector<uint8_t> bytes(size_t(FountainStoredBytes(rainbow)));
  // Three stops of 16 bytes follow a 48-byte head: 48 + 3 * 16 = 96.
  ASSERT_EQ(bytes.size(), 6u * 16);
  FountainStore(rainbow, bytes.data());
  FountainDesc back;
  ASSERT_TRUE(FountainUnstore(bytes.data(), int32_t(bytes.size()), &back));
  ExpectSameFountain(back, rainbow, "read back");
  // Offsets of the stored record: type 0, blend 38, stop count 44, stop positions 60, 76, 92.
  const struct {
    // The stop count of 4 would need 48 + 4 * 16 = 112 bytes where 96 are given. Putting the
    // middle stop at 0 makes it equal to the first, so equal positions are refused as well as
    // falling ones.
    const char* what;
    int at;
    int value;
  } damaged[] = {
      {"type 0", 0, 0},           {"type 6", 0, 6},
      {"blend 4", 38, 4},         {"one stop", 44, 1},
      {"more stops than bytes", 44, 4}, {"first stop not at 0", 60, 1},
      {"stops out of order", 76, 0},    {"last stop not at 100", 92, 99},
  };
  for (const auto& c : damaged) {
    // Each case damages a fresh copy, so a refusal comes from that one value alone.
    std::vector<uint8_t> copy = bytes;
    LePutU16(copy.data() + c.at, uint32_t(c.value));
    FountainDesc untouched = rainbow;
    EXPECT_FALSE(FountainUnstore(copy.data(), int32_t(copy.size()), &untouched)) << c.what;
  }
  EXPECT_FALSE(FountainUnstore(bytes.data(), int32_t(bytes.size()) - 1, &back)) << "short";
}

// Whatever is wrong with the file, the default list stands in and the file is not touched.
TEST_F(FountainPresets, AMissingOrDamagedFileGivesTheDefaultListAndStaysAsItWas) {
  MemBlock* missing = FountainPresetsLoad();
  EXPECT_EQ(Names(missing), std::vector<std::string>{defaultName_});
  FountainPreset preset;
  ASSERT_TRUE(FountainPresetAt(missing, 0, &preset));
  EXPECT_EQ(preset.fountain.type, FOUNTAIN_LINEAR);
  EXPECT_EQ(preset.fountain.blend, FILL_BLEND_DIRECT);
  EXPECT_EQ(preset.fountain.steps, 0);
  EXPECT_EQ(preset.fountain.stops[0].color.model, CLR_CMYK);
  EXPECT_EQ(preset.fountain.stops[0].color.comp[3], 255) << "black";
  EXPECT_EQ(preset.fountain.stops[1].color.comp[3], 0) << "white";
  TagListRelease(missing);
  // Loading the default list must not create the file.
  EXPECT_FALSE(std::filesystem::exists(path_));

  const std::string good = FileOf({{"Rainbow", Rainbow()}, {"Dusk", Dusk()}});
  // The file opens with a type, a version at 4 and a count at 8; the first item's length follows
  // at 12 and its name at 16.
  const uint32_t firstItem = LeGetU32(reinterpret_cast<const uint8_t*>(good.data()) + 12);
  // Gives a copy of the good file with one 32-bit little-endian word replaced; the good bytes stay
  // as they are for the next case.
  auto with = [&](size_t at, uint32_t word) {
    std::string s = good;
    LePutU32(reinterpret_cast<uint8_t*>(s.data()) + at, word);
    return s;
  };
  std::string unterminated = good;
  // Fills the first name's whole field, leaving no zero byte in it to end the name.
  std::memset(unterminated.data() + 16, 'x', FOUNTAIN_PRESET_NAME_BYTES);
  const struct {
    // The count of 3 is one more than the two presets present. Taking 16 from the first item's
    // length leaves it exactly one stop short of the count in its record.
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"short", good.substr(0, 10)},
      {"cut inside an item", good.substr(0, good.size() - 5)},
      {"another type", "ffxx" + good.substr(4)},
      {"another version", with(4, (500u << 16) | 2u)},
      {"a count past the bytes", with(8, 3)},
      {"a huge count", with(8, 0xFFFFFFFFu)},
      {"an item length past the end", with(12, uint32_t(good.size()))},
      {"an item length short of its stops", with(12, firstItem - 16)},
      {"a name without its terminator", unterminated},
      {"bytes after the last item", good + "junk"},
  };
  for (const auto& c : cases) {
    WriteBytes(path_, AsBytes(c.bytes));
    MemBlock* list = FountainPresetsLoad();
    EXPECT_EQ(Names(list), std::vector<std::string>{defaultName_}) << c.what;
    TagListRelease(list);
    EXPECT_EQ(FileBytes(path_), AsBytes(c.bytes)) << c.what;
  }
  // The undamaged bytes load through the same path, which shows that the cases above fell back
  // because of their damage. Writing the list out again must give the same bytes.
  WriteBytes(path_, AsBytes(good));
  MemBlock* list = FountainPresetsLoad();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Rainbow", "Dusk"}));
  EXPECT_EQ(FountainPresetsBytes(list), good);
  TagListRelease(list);
}

TEST_F(FountainPresets, AChosenPresetLoadsItsRecordIntoTheFieldsAndTheRamp) {
  WriteBytes(path_, AsBytes(FileOf({{"Rainbow", Rainbow()}, {"Dusk", Dusk()}})));
  // The function given here runs while EditCurrentFill below has the dialog open, so the presets
  // file must already be written by then.
  WhenTheDialogRuns([&](HWND dialog) {
    CFountainDlg* dlg = FountainDialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    // The combo box sorts its entries, while the file has Rainbow first; an entry's index is
    // therefore not its index in the list.
    EXPECT_EQ(ComboNames(dialog), (std::vector<std::string>{"Dusk", "Rainbow"}));
    // The edit part is a child window of the combo box, and the limit on typed text is asked of
    // it.
    const HWND edit = GetWindow(GetDlgItem(dialog, FFD_PRESETS), GW_CHILD);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 31) << "a name and its terminator";
    ChoosePreset(dialog, "Rainbow");
    ExpectSameFountain(dlg->Working(), Rainbow(), "Rainbow");
    // Types count from 1 and combo box entries from 0, hence the one less.
    EXPECT_EQ(SendDlgItemMessageA(dialog, FFD_TYPE, CB_GETCURSEL, 0, 0), FOUNTAIN_RADIAL - 1);
    EXPECT_EQ(VfGetValue(dialog, FFD_CENTER_X, VF_INTERNAL), -30);
    EXPECT_EQ(VfGetValue(dialog, FFD_PAD, VF_INTERNAL), 12);
    EXPECT_EQ(VfGetValue(dialog, FFD_STEPS, VF_INTERNAL), 77);
    EXPECT_TRUE(Visible(dialog, FFD_STOP_BAR)) << "the custom ramp's controls";
    EXPECT_FALSE(Visible(dialog, FFD_START));
    EXPECT_TRUE(dlg->Selection().on[0]);
    EXPECT_FALSE(dlg->Selection().on[1]);
    EXPECT_EQ(VfGetValue(dialog, FFD_POSITION, VF_INTERNAL), 0) << "the first stop's";
    ChoosePreset(dialog, "Dusk");
    // Chosen after a three-stop record, Dusk must replace all of it: the stop count, centre and
    // padding of Rainbow may not remain.
    ExpectSameFountain(dlg->Working(), Dusk(), "Dusk");
    EXPECT_EQ(VfGetValue(dialog, FFD_ANGLE, VF_INTERNAL), 30);
    EXPECT_TRUE(Visible(dialog, FFD_START)) << "two colours again";
    EXPECT_FALSE(Visible(dialog, FFD_STOP_BAR));
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  ExpectSameFountain(CurrentFillSettings().Fountain(), Dusk(), "the current fill");
  EXPECT_EQ(GetCurrentFill()->kind, 7u) << "conical";
  EXPECT_GT(GetCurrentFill()->stopCount, 2u) << "the hue blend's ramp";
}

// Added under a new name, replaced under an existing one once the question is answered OK,
// kept when it is cancelled, deleted after its question: the list OK writes reads back whole.
TEST_F(FountainPresets, AddReplaceAndDeleteAreSavedAndReadBackByteForByte) {
  std::vector<uint8_t> saved;
  WhenTheDialogRuns([&](HWND dialog) {
    CFountainDlg* dlg = FountainDialogOf(dialog);
    EXPECT_EQ(ComboNames(dialog), std::vector<std::string>{defaultName_}) << "no file yet";
    ChooseType(dialog, FOUNTAIN_CONICAL);
    const int32_t angle = dlg->Working().angle;
    // The angle stored first must differ from the 45 degrees typed later, or the checks could not
    // tell the old record from the replacement.
    ASSERT_NE(angle, 45000000);
    PresetButton(dialog, "Cone", FFD_PRESET_ADD);
    // This changes only the working fountain; the stored Cone keeps its angle until it is added
    // again.
    TypeInto(dialog, FFD_ANGLE, "45");
    // An existing name asks first: Cancel keeps the old record, OK replaces it.
    g_boxAnswers = {IDCANCEL};
    const size_t boxes = g_boxes.size();
    PresetButton(dialog, "Cone", FFD_PRESET_ADD);
    ASSERT_EQ(g_boxes.size(), boxes + 1);
    EXPECT_NE(g_boxes.back().find(ResLoadString(STR_FFD_REPLACE_PRESET)), std::string::npos);
    auto cone = [&] {
      // The preset is looked up afresh at each call, because adding and deleting change the list.
      // It starts zeroed, so a failed lookup does not give leftover values.
      FountainPreset preset{};
      FountainPresetAt(dlg->Presets(), FountainPresetFind(dlg->Presets(), "Cone"), &preset);
      return preset.fountain;
    };
    EXPECT_EQ(cone().angle, angle);
    // After the refused replacement the typed name stays a mere text, with no entry selected.
    EXPECT_EQ(SendDlgItemMessageA(dialog, FFD_PRESETS, CB_GETCURSEL, 0, 0), CB_ERR);
    g_boxAnswers = {IDOK};
    PresetButton(dialog, "Cone", FFD_PRESET_ADD);
    EXPECT_EQ(cone().angle, 45000000);
    EXPECT_EQ(cone().type, FOUNTAIN_CONICAL);
    PresetButton(dialog, "Second", FFD_PRESET_ADD);
    // Deleting asks with the name; the edit text is cleared.
    g_boxAnswers = {IDOK};
    PresetButton(dialog, defaultName_.c_str(), FFD_PRESET_DELETE);
    EXPECT_NE(g_boxes.back().find(defaultName_), std::string::npos);
    EXPECT_EQ(ItemText(dialog, FFD_PRESETS), "");
    // Cone appears once, so the second add replaced its record and did not append another. The
    // default preset can be deleted like the rest.
    EXPECT_EQ(ComboNames(dialog), (std::vector<std::string>{"Cone", "Second"}));
    EXPECT_EQ(Names(dlg->Presets()).size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(path_)) << "written when the dialog closes";
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  saved = FileBytes(path_);
  ASSERT_FALSE(saved.empty());
  WhenTheDialogRuns([&](HWND dialog) {
    MemBlock* list = FountainDialogOf(dialog)->Presets();
    // The second dialog loads its list from the file just saved; OK without a change to the
    // presets must leave those bytes alone.
    EXPECT_EQ(AsBytes(FountainPresetsBytes(list)), saved);
    EXPECT_EQ(ComboNames(dialog), (std::vector<std::string>{"Cone", "Second"}));
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  EXPECT_EQ(FileBytes(path_), saved);
}

// A damaged file is not written over by a dialog in which the presets did not change.
TEST_F(FountainPresets, ADamagedFileOutlivesADialogThatLeavesThePresets) {
  // Forty bytes hold the file's head and the first item's length but end inside the item, so the
  // load falls back to the default list.
  const std::string damaged = FileOf({{"Rainbow", Rainbow()}}).substr(0, 40);
  WriteBytes(path_, AsBytes(damaged));
  WhenTheDialogRuns([&](HWND dialog) {
    EXPECT_EQ(ComboNames(dialog), std::vector<std::string>{defaultName_});
    // Choosing a preset changes the working fountain but not the list, so OK sets the fill and has
    // no presets to save. The CMYK stop shows that the preset really was loaded.
    ChoosePreset(dialog, defaultName_.c_str());
    EXPECT_EQ(FountainDialogOf(dialog)->Working().stops[0].color.model, CLR_CMYK);
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  EXPECT_EQ(FileBytes(path_), AsBytes(damaged));
}

}  // namespace
