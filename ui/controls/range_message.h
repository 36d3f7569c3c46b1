// The message of a value or spin field whose value was held to its limits: the text that names
// the limits and the value with their unit, and the caption that names the field.
#pragma once
#include <string>

inline constexpr unsigned RANGE_STR_TEXT = 21762;  // five texts: min, max, unit, value, unit
inline constexpr unsigned RANGE_STR_CAPTION = 21763;
// Between a field's label and the rest of a title.
inline constexpr char VF_RANGE_SEPARATOR[] = " - ";

// The text of the limits and the value as shown, each number followed by the unit's long name
// when the unit has one (a plain number has none).
std::string RangeMessageText(const std::string& min, const std::string& max,
                             const std::string& value, int unit);
// The caption, with " - " and the field's label behind it when the field has one.
std::string RangeMessageCaption(const std::string& label);
