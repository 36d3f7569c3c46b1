// The bars' event sounds in the system's application sound events: each is registered under
// the current user's event labels with its label text and under the program's scheme, where
// the user's sound settings give it a sound.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT SOUND_BAR_DOCK = 21967;
inline constexpr UINT SOUND_BAR_FLOAT = 21968;
inline constexpr UINT SOUND_FLYOUT_OPEN = 21969;
inline constexpr UINT SOUND_FLYOUT_CLOSE = 21970;

// The event of label string `labelId`: its name is derived from the id. Registry failures are
// silent.
void SoundRegisterEvent(UINT labelId);
// The registry key of the event's label under the current user's hive.
const char* SoundEventName(UINT labelId);
// Plays the event's sound. The platform has no sound output: the event is only counted.
void SoundPlayEvent(const char* event);
// How often `event` was played in this run.
int SoundPlayedCount(const char* event);
