#pragma once
// Drawing of marked-up text (windowkit/portable/Markup.h): runs laid out in lines, with
// line breaks, word wrap unless the style says single line, DrawText's alignment bits
// and an end ellipsis on a single line that does not fit.
#include <windows.h>

#include <vector>

#include "windowkit/ControlUI.h"
#include "windowkit/portable/Markup.h"

namespace windowkit {

class CPaintManagerUI;

// Draws runs into rect with the skin font `font` (-1: the default), in color where a run
// names none, following the DT_ style bits (DT_LEFT/CENTER/RIGHT, DT_TOP/VCENTER/BOTTOM,
// DT_SINGLELINE, DT_WORDBREAK, DT_END_ELLIPSIS).
void drawMarkup(HDC dc, CPaintManagerUI& manager, const RECT& rect, const std::vector<MarkupRun>& runs,
                UIColor color, int font, UINT style);

}  // namespace windowkit
