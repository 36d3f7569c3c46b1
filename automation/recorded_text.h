// Script text of recorded calls: the text of one argument as a script line shows it. Numbers in
// decimal, truth values as True and False, texts as quoted runs with each character below 32
// and the double quote written as Chr(n), the pieces joined by " & ".
#pragma once
#include <string>

#include "platform/ole/variant.h"

// The fixed texts of a script line, which the script reader takes back.
inline constexpr char SCRIPT_SEPARATOR[] = ", ";  // between arguments
inline constexpr char SCRIPT_ASSIGN[] = ":=";     // after a parameter's name
inline constexpr char SCRIPT_JOIN[] = " & ";      // between the pieces of a text
inline constexpr char SCRIPT_CHR_PREFIX[] = "Chr(";
inline constexpr char SCRIPT_CHR_SUFFIX[] = ")";
inline constexpr char SCRIPT_TRUE[] = "True";
inline constexpr char SCRIPT_FALSE[] = "False";

// Appends the text of the argument; a type without a text appends nothing.
void ScriptWriteArgument(std::string* out, const VARIANT& value);
