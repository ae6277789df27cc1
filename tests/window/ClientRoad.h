#pragma once
// The built client on its road as a person meets it, against a local service of the
// test's own on the address its payload names (127.0.0.1:18080): started with a fresh
// per-user folder up to its login page, signed in to the workspace, driven through
// SendInput at the places the shipped skin gives the controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "tests/window/ClientDriver.h"
#include "testtools/localservice/LocalService.h"

namespace windowtest {

class ClientRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite();

  // Starts the service with its data, then the program (a client build) up to its
  // login page.
  void startRoad(localservice::ServiceData data, const std::wstring& program);
  void TearDown() override;

  RECT login(const wchar_t* panel, const wchar_t* name) { return layout_->login(panel, name); }
  RECT workspace(const wchar_t* name, std::initializer_list<const wchar_t*> shown = {}) {
    return layout_->workspace(name, shown);
  }
  void signIn(const std::wstring& name, const std::wstring& password) {
    windowtest::signIn(window_, *layout_, name, password);
  }
  // Signs in as the demo account and waits for the workspace with its lines drawn: first
  // for the click's effect (the login form gives way), so that a failure tells lost input
  // from a sign-in that never ended.
  void reachWorkspace();
  // For a failed road: the window's picture (its path), the client's message box, the
  // connections and requests the service took, and the end of the client's log.
  std::string failureReport(const char* what) const;

  static SkinLayout* layout_;
  std::unique_ptr<localservice::LocalService> service_;
  Client client_;
  HWND window_ = nullptr;
};

}  // namespace windowtest
