// The bars' event sounds in the system's application sound events: each is registered under
// the current user's event labels with its label text and under the program's scheme, where
// the user's sound settings give it a sound, and is played by its event name. Both happen only
// while event sounds are on.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT SOUND_BAR_DOCK = 21967;
inline constexpr UINT SOUND_BAR_FLOAT = 21968;
inline constexpr UINT SOUND_FLYOUT_OPEN = 21969;
inline constexpr UINT SOUND_FLYOUT_CLOSE = 21970;

// Event sounds are on. Built in off: the platform has no sound events to play; nothing in the
// program changes it.
extern bool g_eventSoundsOn;

// The event name of the bar sound with label string `labelId` ("" for another id).
const char* SoundEventName(UINT labelId);
// The current user's keys of `event`: its label (string `labelId`), the program's scheme
// (titled with the application title) and the event under it. Registry failures are silent.
void SoundRegisterEvent(const char* event, UINT labelId);
// Plays the event's sound, asynchronously and without a default sound. The platform has no
// sound output, so nothing is heard even while sounds are on.
void SoundPlayEvent(const char* event);
// How often `event` was asked to play in this run, whether or not sounds are on.
int SoundPlayedCount(const char* event);
