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

constexpr int LOGIN_PAGE = 1;
constexpr int WORKSPACE_PAGE = 2;
constexpr SIZE LOGIN_SIZE = {640, 440};
constexpr SIZE WORKSPACE_SIZE = {930, 650};
// The ping sweep and the rows it fills in; the list is drawn once these pass.
constexpr DWORD LINES_BOUND_MS = 60000;

class ClientRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite();

  // Starts the service with its data, then the program (a client build) up to its
  // login page.
  void startRoad(localservice::ServiceData data, const std::wstring& program);
  void TearDown() override;

  RECT login(const wchar_t* panel, const wchar_t* name);
  RECT workspace(const wchar_t* name, std::initializer_list<const wchar_t*> shown = {});
  void typeInto(const wchar_t* edit, const std::wstring& text);
  void signIn(const std::wstring& name, const std::wstring& password);
  // Signs in as the demo account and waits for the workspace with its lines drawn.
  void reachWorkspace();
  // The list shows rows: its body is drawn over a good part of the first rows' band.
  bool linesShown();

  static SkinLayout* layout_;
  std::unique_ptr<localservice::LocalService> service_;
  Client client_;
  HWND window_ = nullptr;
};

}  // namespace windowtest
