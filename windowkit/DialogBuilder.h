#pragma once
// The dialog builder: a skin file (XML, UTF-8 or UTF-16 with a byte-order mark) into a
// window's control tree. The root "Window" element gives the window's size, caption
// strip, round corners, minimum and maximum size and default colours; its "Font" elements
// the fonts by id, its "Default" elements the attributes every control of a class starts
// from; its one control element is the root of the tree. Any other root element is built
// as a control tree of its own.
//
// A skin that cannot be built (malformed XML, a malformed attribute value, an image file
// the skin lacks, a font id it does not define, children under a control that holds none)
// builds nothing and says which file, line and column, and what.
#include <memory>
#include <string>

#include "windowkit/ControlUI.h"

namespace windowkit {

class CPaintManagerUI;

// The program's part in building: asked for every element before the kit makes one of its
// own classes, so it may give its own controls ("Icon") and subclasses of the kit's
// ("Button" with more texts). nullptr leaves the class to the kit; a class the kit does
// not know either builds nothing (the element and its children are passed over).
class IDialogBuilderCallback {
 public:
  virtual CControlUI* createCustomControl(const std::wstring& className) = 0;

 protected:
  ~IDialogBuilderCallback() = default;
};

struct SkinError {
  std::wstring file;
  int line = 0;  // 1-based; 0 when the file itself is the problem
  int column = 0;
  std::wstring message;
  // "file(line,column): message", or "file: message".
  std::wstring text() const;
};

// A control of the kit's own class, or nullptr for a class it does not know.
CControlUI* createKitControl(const std::wstring& className);

// Builds the skin text into manager; the root control, or nullptr and error.
std::unique_ptr<CControlUI> buildSkin(const std::string& bytes, const std::wstring& sourceName,
                                      IDialogBuilderCallback* callback, CPaintManagerUI& manager, SkinError& error);

// Builds the skin file folder + file of the skin (found as the kit finds skin files);
// images are then looked up under folder.
std::unique_ptr<CControlUI> buildSkinFile(const std::wstring& folder, const std::wstring& file,
                                          IDialogBuilderCallback* callback, CPaintManagerUI& manager,
                                          SkinError& error);

}  // namespace windowkit
