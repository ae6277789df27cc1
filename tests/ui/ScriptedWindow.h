#pragma once
// A window stand-in for the connection decisions: it keeps the connection members and a
// list of lines, carries out the row selection, and writes every action as a short line
// of text, so a test compares what the window was asked to do with a table.
#include <string>
#include <vector>

#include "ui/portable/ConnectPlan.h"
#include "ui/portable/ConnectionEvents.h"

namespace uitest {

// "status stb_status7", "post DIAL all l1 event", "balloon ni_coninfo", "select 2", ...
std::string describe(const ui::WindowAction& action);

class ScriptedWindow {
 public:
  ScriptedWindow();

  ui::ConnectionView view;
  ui::ConnectOptions options;
  int32_t areaIndex = 0;
  std::vector<ui::LineRow> rows;
  int32_t currentRow = -1;
  std::vector<std::string> log;      // the actions, in order
  std::vector<int32_t> rowsLookedAt;  // the rows whose line a decision read

  // Lines "l0", "l1", ... usable unless named in refused.
  void setLines(int32_t count, std::vector<int32_t> refused = {});

  void event(uint32_t event);
  ui::ConnectOutcome connectClick();
  ui::ConnectOutcome activate(int32_t row);
  void disconnectClick();
  void close();
  void closeDeadline();

  // The log since the last call.
  std::vector<std::string> takeLog();

 private:
  ui::ServerListView listView();
  void apply(const ui::ConnectionOutcome& outcome);
};

}  // namespace uitest
