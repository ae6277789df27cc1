// PUBLIC_IP: the machine's public address and provider text from the lookup page.
#include <memory>

#include "base/CodePage.h"
#include "Net/ServiceContext.h"
#include "Net/SideDownload.h"
#include "Net/SideWorkers.h"
#include "Net/portable/PublicAddressPage.h"
#include "core/AppState.h"
#include "core/Settings.h"

namespace net {

DWORD WINAPI PublicIpThread(LPVOID param) {
  const WorkerBlockPtr block(static_cast<WorkerBlock*>(param));
  const ServiceEnv env = resolveContext(block->context);
  const core::Command& command = block->command;

  // The lookup slot's addresses are tried first, and the settings' lookup page is added as the
  // last resort.
  std::vector<std::wstring> urls = env.state.getUrls(core::SLOT_IP_LOOKUP);
  urls.push_back(env.settings.ipLookupUrl);
  // Stays not-found unless a page arrives and an address can be cut from it; then that address
  // text is stored as the provider text.
  int32_t status = core::PUBLIC_IP_NOT_FOUND;
  std::string page;
  if (fetchBody(urls, env.totalTimeoutMs, page)) {
    const std::optional<std::wstring> address = cutPublicAddress(base::ansiToUtf16(page));
    if (address) {
      env.state.setIspText(*address);
      status = core::PUBLIC_IP_FOUND;
    }
  }
  // The result is sent only while the reply window still exists.
  if (IsWindow(command.replyWindow)) {
    const core::CommandResult result = {status, nullptr, nullptr, 0, 0};
    core::sendCommandResult(command, command.code, result);
  }
  return 0;
}

}  // namespace net
