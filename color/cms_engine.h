// The colour-management engine: a module of the program folder (file string 14758) whose entry
// points are bound by the names of strings 14742-14757, 14759 and 14761-14770. Without the
// module, or for a name it does not offer, the entry point is bound to a fallback that answers
// at once (the engine's start and its spare sibling 523, the opening, making, joining and
// converting calls 501, the rest 0), so every slot then fails and the fixed formulas apply.
// The engine is started once, by the first thread that needs it, which becomes its thread;
// any other thread is attached around its calls. One lock serialises starting the engine and
// building what colour management builds once.
#pragma once
#include "color/engine/cms_abi.h"
#include "platform/base/types.h"

inline constexpr UINT CMS_STR_ENGINE_LIBRARY = 14758;

// The entry points the program calls, bound by CmsLoadEngineLibrary.
struct CmsEngineProcs {
  CmsInitProc init;                        // 14749
  CmsShutdownProc shutdown;                // 14742
  CmsAttachProc attach;                    // 14751
  CmsDetachProc detach;                    // 14752
  CmsOpenProfileProc openProfile;          // 14745
  CmsMakePieceProc makePiece;              // 14744
  CmsCloseProfileProc closeProfile;        // 14750
  CmsJoinProc join;                        // 14746
  CmsFreeTransformProc freeTransform;      // 14759
  CmsPieceFromMemoryProc pieceFromMemory;  // 14747
  CmsConvertProc convert;                  // 14743
};
extern CmsEngineProcs g_cmsEngine;

// Loads the module and binds every entry point; 1 when the module loaded. A module already
// loaded is kept.
int CmsLoadEngineLibrary();
// Binds the module when needed and starts the engine; 1 when it runs. A failed start is not
// tried again until CmsClearEngineFailure.
int CmsLoadEngine();
// Shuts the engine down and frees the module; its entry points go back to the fallbacks.
void CmsStopEngine();
void CmsClearEngineFailure();

int CmsEngineRunning();
int CmsEngineFailed();
CmsHandle CmsEngineHandle();

// Attaches the calling thread when it is not the engine's; pass the answer to CmsEngineLeave.
int CmsEngineEnter();
void CmsEngineLeave(int attached);

// The lock of colour management's one-time work; re-entrant.
void CmsLock();
void CmsUnlock();
