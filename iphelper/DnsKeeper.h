#pragma once
// The DNS setting of the default route's interface: forced to the tunnel's server while
// the tunnel is up, put back afterwards. The setting to put back is journaled before the
// first change, so a crash cannot lose it.
#include "iphelper/HelperJournal.h"
#include "iphelper/HelperSystem.h"

namespace iphelper {

// netsh and the check after it run at most this often per change, with this pause
// between: a change that cannot take (no rights, a renamed interface) must not hold
// DrelkIP for ever.
constexpr int DNS_SET_ATTEMPTS = 3;
constexpr DWORD DNS_RETRY_PAUSE_MS = 1000;

// Runs netsh until the interface reports wanted (see dnsReached); true when it did. An
// interface without a usable name gets no netsh run and false; a setting by hand without
// a primary server is nothing to set and true.
bool setInterfaceDns(IHelperSystem& system, unsigned majorVersion, DWORD interfaceIndex, const DnsSetting& wanted);

class DnsKeeper {
 public:
  DnsKeeper(IHelperSystem& system, HelperJournal& journal, unsigned majorVersion)
      : system_(system), journal_(journal), majorVersion_(majorVersion) {}

  // Journals saved for the interface (unless a change is journaled already: the first
  // saved setting is the one to put back), then sets the tunnel's server. False when the
  // interface has no usable name, the journal cannot be written or the server did not take.
  bool force(DWORD interfaceIndex, const DnsSetting& saved);

  // Puts the journaled setting back; the record goes when that worked. True when
  // nothing is left to put back.
  bool restore();

 private:
  IHelperSystem& system_;
  HelperJournal& journal_;
  unsigned majorVersion_;
};

}  // namespace iphelper
