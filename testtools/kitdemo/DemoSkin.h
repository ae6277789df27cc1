#pragma once
// A demo skin for the window kit: a sign-in page (640 x 440) and a workspace page
// (930 x 650) with a line list, its images drawn by code. Used by the demo program, to
// look at the kit on the test display, and by the kit's benchmarks.
#include <string>
#include <utility>
#include <vector>

#include "windowkit/ListUI.h"

namespace kitdemo {

// The skin archive's members: "View.xml" and its images.
std::vector<std::pair<std::string, std::string>> demoSkinFiles();

struct Line {
  std::wstring area;  // the flag image is "<area>.png"
  std::wstring name;
  std::wstring digest;
  int delayMs;
  int load;
};

// Line i of a made-up list (areas, names and loads vary with i).
Line demoLine(int i);

// A row as the client builds one for a line: floating cells placed by the column widths
// (a flag image, the marked-up name, the description cut with an ellipsis, the delay, and
// a load cell of a bar and a label), 30 pixels high.
windowkit::CListContainerElementUI* lineRow(const Line& line, const std::vector<int>& columnWidths);

}  // namespace kitdemo
