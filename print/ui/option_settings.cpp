/*
 * Holds the table of advanced print options and moves their values between the stored settings and
 * the job. Loading brings each value into its entry's range, so the page can show it unchecked;
 * saving writes the job's values back. One entry has no key of its own: it mirrors a bit of the
 * engine setting, with the sense reversed.
 */
#include <algorithm>

#include "foundation/install.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/ui/options_page.h"

namespace {

constexpr uint16_t STR_ON = 35342;  // ID_STR_PRN_CHOICE_ON
constexpr uint16_t STR_BOXES = 35339, STR_PICTURES = 35340, STR_DETAILED = 35341;
// A set bit means the option is off, so loading and saving both negate it.
constexpr int ENGINE_COARSE_CURVES = 1 << 1;

// Names from 35320 on (ID_STR_PRN_SETTING_*), in the order shown.
constexpr OptionSetting kSettings[PRN_OPTION_SETTINGS] = {
    {35320, {STR_ON}, OPT_SETTING_KIND_SWITCH, 1, 0, 1, PRN_SET_ASK_ROTATE},
    {35321, {STR_ON}, OPT_SETTING_KIND_SWITCH, 1, 0, 1, PRN_SET_LARGE_BITMAPS},
    {35322, {0}, OPT_SETTING_KIND_NUMBER, 4096, 16, 65536, PRN_SET_LARGE_BITMAP_KB},
    {35323, {STR_ON}, OPT_SETTING_KIND_SWITCH, 0, 0, 1, PRN_SET_OWN_BANDS},
    {35324, {STR_ON}, OPT_SETTING_KIND_SWITCH, 0, 0, 1, PRN_SET_PLACE_BY_RECT},
    {35325, {0}, OPT_SETTING_KIND_NUMBER, 2, 0, 99, PRN_SET_SPOT_PLATES},
    {35326, {STR_ON}, OPT_SETTING_KIND_SWITCH, 1, 0, 1, PRN_SET_COLOR_8},
    {35327, {0}, OPT_SETTING_KIND_NUMBER, 95, 0, 100, PRN_SET_OVERPRINT_BLACK},
    {35328, {0}, OPT_SETTING_KIND_NUMBER, 1500, 100, 32767, PRN_SET_PATH_LIMIT},
    {35329, {STR_ON}, OPT_SETTING_KIND_SWITCH, 1, 0, 1, PRN_SET_PROLOG},
    {35330, {STR_ON}, OPT_SETTING_KIND_SWITCH, 1, 0, 1, PRN_SET_FRAMING},
    {35331, {STR_ON}, OPT_SETTING_KIND_SWITCH, 0, 0, 1, 0},
    {35332, {STR_ON}, OPT_SETTING_KIND_SWITCH, 1, 0, 1, PRN_SET_FRAMING_B},
    {35333, {STR_BOXES, STR_PICTURES, STR_DETAILED}, OPT_SETTING_KIND_CHOICE, 1, 0, 2, PRN_SET_MARK_OPTIONS},
    {35334, {0}, OPT_SETTING_KIND_NUMBER, 8, 0, 256, PRN_SET_BITMAP_FONTS},
    {35335, {0}, OPT_SETTING_KIND_NUMBER, 75, 4, 1000, PRN_SET_BITMAP_FONT_SIZE},
    {35336, {0}, OPT_SETTING_KIND_NUMBER, 10, 0, 1000, PRN_SET_FONTS_ASK},
    {35337, {STR_ON}, OPT_SETTING_KIND_SWITCH, 0, 0, 1, PRN_SET_POST_PASS},
    {35338, {0}, OPT_SETTING_KIND_NUMBER, 0, 0, 254000, PRN_SET_PRINTABLE_CUT},
};

}  // namespace

// Null for an index outside the table, including the -1 of a combo without a selection.
const OptionSetting* OptionSettingAt(int index) {
  return index >= 0 && index < PRN_OPTION_SETTINGS ? &kSettings[index] : nullptr;
}

void OptionSettingsLoad(PrintJob* job) {
  for (int i = 0; i < PRN_OPTION_SETTINGS; ++i) {
    const OptionSetting& s = kSettings[i];
    int32_t value = i == OPT_SETTING_ENGINE ? !(InstGetEngineSetting() & ENGINE_COARSE_CURVES)
                                            : PrnGetIntSetting(s.key, s.def);
    // A stored 7 in a switch becomes 1; a bitmap limit of 8 KB becomes 16, the entry's minimum.
    value = s.kind == OPT_SETTING_KIND_SWITCH ? value != 0 : std::clamp(value, s.min, s.max);
    job->optionValues[i] = value;
  }
  // The shown index may come from elsewhere in the job, so one outside the table falls back to the
  // first entry.
  if (job->optionShown < 0 || job->optionShown >= PRN_OPTION_SETTINGS) job->optionShown = 0;
}

void OptionSettingsSave(const PrintJob* job) {
  for (int i = 0; i < PRN_OPTION_SETTINGS; ++i) {
    if (i != OPT_SETTING_ENGINE) {
      PrnSetIntSetting(kSettings[i].key, job->optionValues[i]);
      continue;
    }
    // Read again just before writing, so the engine's other bits keep their present state.
    const int engine = InstGetEngineSetting();
    InstSetEngineSetting(job->optionValues[i] ? engine & ~ENGINE_COARSE_CURVES
                                              : engine | ENGINE_COARSE_CURVES);
  }
}
