#pragma once
// What the window kit's tests share: skin archives with generated images, a kit window
// that records its notifications, painting into a bitmap to read pixels, and the process's
// live GDI object count. Their windows are pumped by tests/support/MessagePump.h.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/HandleOwner.h"
#include "base/portable/TextTable.h"
#include "windowkit/DialogBuilder.h"
#include "windowkit/PaintManagerUI.h"
#include "windowkit/Renderer.h"
#include "windowkit/WindowImplBase.h"

namespace kittest {

// The bytes of an image file (mime "image/png" or "image/jpeg") width x height whose
// pixel (x, y) is color(x, y), 0xAARRGGBB.
std::string encodeImage(int width, int height, const std::function<uint32_t(int, int)>& color,
                        const wchar_t* mime = L"image/png");

// Makes the kit read skins from an archive of these members (name, bytes) from now on.
void useSkinArchive(const std::vector<std::pair<std::string, std::string>>& members);

// Language texts as a program hands them to the kit: the kit reads this table while it
// lives (registered on construction, withdrawn on destruction).
class LanguageTable : public base::ITextTable {
 public:
  explicit LanguageTable(std::map<int, std::wstring> texts = {});
  ~LanguageTable();
  LanguageTable(const LanguageTable&) = delete;
  LanguageTable& operator=(const LanguageTable&) = delete;
  void set(int id, const std::wstring& text) { texts_[id] = text; }
  bool text(int id, std::wstring& out) const override;

 private:
  std::map<int, std::wstring> texts_;
};

// Builds the skin text into a manager without a window, laid out at its window size.
struct BuiltSkin {
  std::unique_ptr<windowkit::CPaintManagerUI> manager;
  windowkit::SkinError error;
  bool ok() const { return manager && manager->getRoot(); }
  windowkit::CControlUI* find(const std::wstring& name) const { return manager->findControl(name); }
};
BuiltSkin buildWithoutWindow(const std::string& xml, windowkit::IDialogBuilderCallback* callback = nullptr);

// "Class(name)" of the control and, for containers, "[child,child]" in order.
std::wstring describeTree(windowkit::CControlUI* control);
// "l,t,r,b".
std::wstring rectText(const RECT& rect);

// A kit window over the skin file "skin.xml" of the archive in use, recording every
// notification as "type:name" in order.
class TestWindow : public windowkit::WindowImplBase {
 public:
  explicit TestWindow(std::wstring file = L"skin.xml") : file_(std::move(file)) {}

  // Creates the window at the screen position; shown (topmost, in the foreground) or not.
  HWND open(bool shown, int x = 100, int y = 100);
  windowkit::CPaintManagerUI& manager() { return *getPaintManager(); }
  template <typename Control>
  Control* control(const std::wstring& name) {
    windowkit::CControlUI* c = findControl(name);
    return c ? static_cast<Control*>(c) : nullptr;
  }

  std::vector<std::wstring> notes;
  // Runs after each notification is recorded and dispatched.
  std::function<void(windowkit::TNotifyUI&)> onNotify;
  // Answers the builder's callback.
  std::function<windowkit::CControlUI*(const std::wstring&)> customControls;

  void notify(windowkit::TNotifyUI& msg) override;
  windowkit::CControlUI* createCustomControl(const std::wstring& className) override;

 protected:
  const wchar_t* windowClassName() const override { return L"KitTestWnd"; }
  std::wstring skinFolder() const override { return L""; }
  std::wstring skinFile() const override { return file_; }

 private:
  std::wstring file_;
};

// Handles the window's messages until it has nothing left to paint, changes kept for the
// end of a frame included; false when the pump's bound passed first.
bool paintedAll(TestWindow& window);

// A 32-bit bitmap to paint into and read back.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  HDC dc() const { return dc_.get(); }
  // 0xRRGGBB.
  uint32_t pixel(int x, int y) const;
  void fill(uint32_t rgb);
  // Pixels inside rect that differ from rgb.
  int countOtherThan(const RECT& rect, uint32_t rgb) const;

 private:
  int width_;
  int height_;
  base::UniqueBitmap bitmap_;
  base::UniqueMemoryDc dc_;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};

// The window's client area as the kit paints it.
std::unique_ptr<Canvas> paintClient(windowkit::CPaintManagerUI& manager, int width, int height);

// The GDI objects the process holds.
int liveGdiObjects();
// The windows of this thread, children included.
int threadWindowCount();

}  // namespace kittest
