/*
 * Builds the text and the caption of a limits message from resource strings, and shows nothing
 * itself.
 */
#include "ui/controls/range_message.h"

#include <cstdio>

#include "foundation/res_string.h"
#include "foundation/units.h"

std::string RangeMessageText(const std::string& min, const std::string& max,
                             const std::string& value, int unit) {
  const std::string name = UnitGetName(unit, UNIT_NAME_LONG);
  // The space travels with the name, so a unitless number gets no trailing blank.
  const std::string after = name.empty() ? name : " " + name;
  const std::string format = ResLoadString(RANGE_STR_TEXT);
  char text[4 * RES_STRING_MAX];
  // snprintf cuts a text longer than the buffer.
  std::snprintf(text, sizeof text, format.c_str(), min.c_str(), max.c_str(), after.c_str(),
                value.c_str(), after.c_str());
  return text;
}

std::string RangeMessageCaption(const std::string& label) {
  const std::string caption = ResLoadString(RANGE_STR_CAPTION);
  return label.empty() ? caption : caption + VF_RANGE_SEPARATOR + label;
}
