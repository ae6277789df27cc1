#include "windowkit/MessageLoop.h"

#include <algorithm>
#include <vector>

namespace windowkit {

namespace {

std::vector<IPreTranslateMessage*>& hooks() {
  static std::vector<IPreTranslateMessage*> list;
  return list;
}

std::exception_ptr& pendingException() {
  static std::exception_ptr error;
  return error;
}

bool preTranslate(MSG& msg) {
  // A copy, so a hook may remove itself while it runs.
  std::vector<IPreTranslateMessage*> current = hooks();
  for (IPreTranslateMessage* hook : current)
    if (hook->preTranslateMessage(msg)) return true;
  return false;
}

}  // namespace

void addPreTranslateHook(IPreTranslateMessage* hook) {
  if (hook && std::find(hooks().begin(), hooks().end(), hook) == hooks().end())
    hooks().push_back(hook);
}

void removePreTranslateHook(IPreTranslateMessage* hook) {
  hooks().erase(std::remove(hooks().begin(), hooks().end(), hook), hooks().end());
}

int messageLoop() {
  rethrowCallbackException();
  MSG msg = {};
  for (;;) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    if (preTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  rethrowCallbackException();
  return static_cast<int>(msg.wParam);
}

void storeCallbackException(std::exception_ptr error) {
  if (!pendingException()) pendingException() = error;
  PostQuitMessage(0);
}

void rethrowCallbackException() {
  std::exception_ptr error = pendingException();
  pendingException() = nullptr;
  if (error) std::rethrow_exception(error);
}

}  // namespace windowkit
