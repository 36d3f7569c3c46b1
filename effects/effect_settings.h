// The effects' remembered parameters in the private settings file: one key a parameter in the
// section of string 41, integers held to the parameter's range when read, texts as they are.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct ColorRec;

// One integer parameter: its key string, default and range. A flag reads any nonzero value
// as 1.
struct EffectParam {
  UINT key;
  int32_t def;
  int32_t low;
  int32_t high;
  bool flag = false;
};

// The key's value held to the parameter's range (a flag as 0 or 1).
int32_t EffectLoadParam(const EffectParam& param);
void EffectSaveInt(UINT key, int32_t value);
// The key's text, or `def`, into `out` of `size` bytes.
void EffectLoadText(UINT key, const char* def, char* out, DWORD size);
void EffectSaveText(UINT key, const char* value);

// A colour key's record, or `def` when there is none; and the record saved.
void EffectLoadColour(UINT key, ColorRec* out, const ColorRec& def);
void EffectSaveColour(UINT key, const ColorRec& colour);

// The `count` parameters loaded into `values`, and saved from them.
void EffectLoadParams(const EffectParam* params, int count, int32_t* values);
void EffectSaveParams(const EffectParam* params, int count, const int32_t* values);
// Sets the defaults; false when every value had its default already.
bool EffectResetParams(const EffectParam* params, int count, int32_t* values);

// The same over fields of a class, one a parameter in the parameters' order.
using EffectFields = std::initializer_list<int32_t*>;
void EffectLoadFields(const EffectParam* params, EffectFields fields);
void EffectSaveFields(const EffectParam* params, EffectFields fields);
bool EffectResetFields(const EffectParam* params, EffectFields fields);

