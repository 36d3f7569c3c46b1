// The property bar's option commands: the nib shape, anti-aliasing, the tolerance mode, the
// eyedropper's sampling, the shape tools' fill and object switches, the stroke switch of the
// gradient tools and the current fill's kind, each with the state its button shows. A command
// for a tool that is not current does nothing. GUI thread only.
#pragma once
#include "platform/base/types.h"

class CCmdUI;

inline constexpr UINT CMD_NIB_SHAPE_FIRST = 35160, CMD_NIB_SHAPE_LAST = 35162;
inline constexpr UINT CMD_SAMPLE_FIRST = 35063, CMD_SAMPLE_LAST = 35066;
inline constexpr UINT CMD_TOLERANCE_ONE = 35069, CMD_TOLERANCE_EACH = 35070;
// The tolerance fields' update: the single value, then the two per-component ones.
inline constexpr UINT CMD_TOLERANCE_FIELD_FIRST = 35071, CMD_TOLERANCE_FIELD_LAST = 35073;
inline constexpr UINT CMD_FILL_KIND_FIRST = 35081, CMD_FILL_KIND_LAST = 35084;
// The switches (res/ids.lrc): anti-aliasing, the shape tools' fill and their objects, the
// gradient tools' stroke.
inline constexpr UINT CMD_ANTI_ALIAS = 34771;
inline constexpr UINT CMD_SHAPE_FILL = 34772;
inline constexpr UINT CMD_SHAPE_AS_OBJECT = 34773;
inline constexpr UINT CMD_STROKE_COMBINE = 34774;
inline constexpr UINT CMD_OPTIONS_FIRST = CMD_ANTI_ALIAS, CMD_OPTIONS_LAST = CMD_STROKE_COMBINE;

// Runs one of the commands above; nothing for another id.
void BarOptionCommand(UINT id);
// Enables and checks the command's button; a two-half button (the nib shapes) gets one check
// value for each half.
void BarOptionUpdate(CCmdUI* ui);
