// Script text of recorded calls: the text of one argument as a script line shows it. Numbers in
// decimal, truth values as True and False, texts as quoted runs with each character below 32
// and the double quote written as Chr(n), the pieces joined by " & ".
#pragma once
#include <string>

#include "platform/ole/variant.h"

// Appends the text of the argument; a type without a text appends nothing.
void ScriptWriteArgument(std::string* out, const VARIANT& value);
