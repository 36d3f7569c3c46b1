// Small services the application starts beside the library: the pop-up record of the main
// window, the command sequencer that lets a frame play queued commands, the window of the
// far-east input support and the auxiliary module. None of them has work to do yet: the
// pop-up record is an empty record, the sequencer holds no sequence, the auxiliary module
// starts and stops without effect.
#pragma once
#include "platform/base/types.h"

struct PopupRecord;
struct ColorContext;

PopupRecord* PopupCreate(HWND owner);
void PopupDestroy(PopupRecord* popup);

// The sequencer's answers to a frame: 0, nothing queued or handled.
int CmdSeqOnCommand(HWND frame, UINT command);
int CmdSeqOnIdle(HWND frame);
int CmdSeqOnTimer(HWND frame, UINT timer);
void CmdSeqFrameDestroyed(HWND frame);

void DbcsSetWindow(HWND window);

// 1.
int AuxModuleStartup(const char* settingsPath, const char* name, ColorContext* colors);
void AuxModuleShutdown();
