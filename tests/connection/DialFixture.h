#pragma once
// A dial's surroundings for tests: its own store with a signed-in account on Windows 7, the
// settings, a scripted RAS and certificate store, a gate, the stop request and the window.
#include <gtest/gtest.h>

#include "connection/RasDial.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "tests/support/TestFiles.h"
#include "tests/connection/DialHarness.h"

namespace connection {

constexpr int64_t DIAL_SECONDS = 7;

class DialFixture : public ::testing::Test {
 protected:
  DialFixture();

  // A line of the store with these addresses (the first is its entry's phone number).
  void addLine(const wchar_t* id, int32_t protocols, std::vector<const wchar_t*> hosts = {L"127.0.0.11"});
  // Runs one dial of the line to its end, handling the window's messages meanwhile; the
  // dial is marked with the stop requests so far, as the dispatcher marks a DIAL.
  DWORD dial(const wchar_t* id);
  // The entry record RAS was given last.
  const RASENTRYW& lastEntry() const { return *reinterpret_cast<const RASENTRYW*>(ras.entries.back().data()); }

  support::TempFolder folder;
  core::AppState state;
  core::Settings settings;
  ScriptedRas ras;
  ScriptedCertificates certificates;
  DialGate gate;
  DialStop stop;
  EventWindow window;
  DialContext context;
};

}  // namespace connection
