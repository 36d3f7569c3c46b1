// Thread hooks of the keyboard and the mouse: the chains of each thread and their calls.
#include <algorithm>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/user/hooks.h"
#include "platform/user/user_internal.h"

// Keeps, for each thread queue, one list of hook records for the keyboard and one for the mouse,
// newest first. Each record is reached both through its handle and through its queue's list, so
// installing and removing must keep the two in step. Input enters at the front record, and a
// procedure moves on to the next older one by passing its own handle to CallNextHookEx. The user
// lock guards the lists but is released while a procedure runs.
struct HookRec {
  HHOOK handle = 0;
  int chain = 0;  // HOOK_KEYBOARD or HOOK_MOUSE
  HOOKPROC proc = nullptr;
  ThreadQueue* queue = nullptr;
};

namespace {

int ChainOf(int kind) {
  if (kind == WH_KEYBOARD) return HOOK_KEYBOARD;
  if (kind == WH_MOUSE) return HOOK_MOUSE;
  return -1;
}

HookRec* Get(HHOOK hook) { return static_cast<HookRec*>(HandleGet(hook, HK_HOOK)); }

ThreadQueue* QueueOfThread(UserGuard& lk, DWORD threadId) {
  ThreadQueue* me = CurrentQueue(lk);
  if (threadId == me->threadId) return me;
  for (ThreadQueue* q : UserStateGet().queues)
    if (q->threadId == threadId && q->alive) return q;
  return nullptr;
}

}  // namespace

HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  const int chain = ChainOf(kind);
  UserGuard lk = UserLock();
  ThreadQueue* q = threadId ? QueueOfThread(lk, threadId) : nullptr;
  if (chain < 0 || proc == nullptr || q == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto* h = new HookRec;
  // The handle comes before the insertion, so a failed allocation leaves the chain untouched.
  h->handle = HandleAlloc(HK_HOOK, h);
  if (h->handle == 0) {
    delete h;
    return 0;
  }
  h->chain = chain;
  h->proc = proc;
  h->queue = q;
  q->hooks[chain].insert(q->hooks[chain].begin(), h);
  return h->handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  UserGuard lk = UserLock();
  HookRec* h = Get(hook);
  if (h == nullptr) return FALSE;
  auto& list = h->queue->hooks[h->chain];
  // Unlinked before the delete, or the chain would keep a dangling pointer.
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
  HandleFree(hook, HK_HOOK);
  delete h;
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  UserGuard lk = UserLock();
  HookRec* h = Get(hook);
  if (h == nullptr) return 0;
  const auto& list = h->queue->hooks[h->chain];
  const auto at = std::find(list.begin(), list.end(), h);
  // With a chain of C, B, A, passing B calls A, and passing A answers 0.
  if (at == list.end() || at + 1 == list.end()) return 0;
  const HOOKPROC next = (*(at + 1))->proc;
  lk.unlock();
  return next(code, wParam, lParam);
}

bool CallInputHooks(UserGuard& lk, ThreadQueue* q, const MSG& msg, int code) {
  const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
  const bool client = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
  const bool nonClient = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
  if (!key && !client && !nonClient) return false;
  const auto& list = q->hooks[key ? HOOK_KEYBOARD : HOOK_MOUSE];
  if (list.empty()) return false;
  // Copied under the lock, because the record may be deleted once it is released.
  const HOOKPROC proc = list.front()->proc;
  // Lives on this stack frame, so the pointer is good only during the call.
  MOUSEHOOKSTRUCT mouse = {msg.pt, msg.hwnd, nonClient ? (UINT)msg.wParam : (UINT)HTCLIENT, 0};
  const WPARAM wParam = key ? msg.wParam : (WPARAM)msg.message;
  const LPARAM lParam = key ? msg.lParam : (LPARAM)&mouse;
  lk.unlock();
  const LRESULT r = proc(code, wParam, lParam);
  // Callers get the lock back, but windows and hooks may have changed meanwhile.
  lk.lock();
  return r != 0;
}

void FreeThreadHooksLocked(ThreadQueue* q) {
  for (auto& list : q->hooks) {
    for (HookRec* h : list) {
      HandleFree(h->handle, HK_HOOK);
      delete h;
    }
    list.clear();
  }
}
