#include "tests/windowkit/KitTestSupport.h"

#include <algorithm>
using std::max;
using std::min;
#include <objidl.h>
#include <gdiplus.h>

#include "base/ComPtr.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ZipWriter.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/KitResources.h"
#include "windowkit/MultiLanguage.h"

namespace kittest {

namespace {

// GDI+ fills the buffer with the codec entries and the strings they point to, so it is sized in
// bytes, not entries. False when no encoder has the mime type.
bool encoderFor(const wchar_t* mime, CLSID& clsid) {
  UINT count = 0;
  UINT bytes = 0;
  Gdiplus::GetImageEncodersSize(&count, &bytes);
  std::vector<char> buffer(bytes);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, bytes, encoders);
  for (UINT i = 0; i < count; ++i) {
    if (wcscmp(encoders[i].MimeType, mime) == 0) {
      clsid = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string encodeImage(int width, int height, const std::function<uint32_t(int, int)>& color, const wchar_t* mime) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  // Started and shut down on every call. The inner scope destroys the bitmap before
  // GdiplusShutdown.
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  std::string bytes;
  {
    Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, Gdiplus::Color(color(x, y)));
    CLSID encoder = {};
    base::ComPtr<IStream> stream;
    // TRUE makes the stream free its memory on release. Any failed step leaves the result empty.
    if (encoderFor(mime, encoder) && SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out())) &&
        bitmap.Save(stream.get(), &encoder, nullptr) == Gdiplus::Ok) {
      HGLOBAL block = nullptr;
      GetHGlobalFromStream(stream.get(), &block);
      STATSTG stat = {};
      // The memory block may be larger than what was written, so the length comes from the
      // stream's Stat.
      stream->Stat(&stat, STATFLAG_NONAME);
      const char* data = static_cast<const char*>(GlobalLock(block));
      bytes.assign(data, data + stat.cbSize.QuadPart);
      GlobalUnlock(block);
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return bytes;
}

void useSkinArchive(const std::vector<std::pair<std::string, std::string>>& members) {
  // The kit reads the block while it runs: keep every archive a test made.
  static std::vector<std::unique_ptr<std::string>> archives;
  std::vector<support::ZipMember> zipMembers;
  for (const auto& [name, bytes] : members) zipMembers.push_back({name, bytes});
  archives.push_back(std::make_unique<std::string>(support::makeZip(zipMembers)));
  windowkit::setInstance(GetModuleHandleW(nullptr));
  // The kit is given a pointer into the kept string; each call adds an archive, and earlier ones
  // stay alive.
  windowkit::setResourceArchive(archives.back()->data(), archives.back()->size());
}

// Registration is a single slot: destroying any table withdraws whichever one is registered.
LanguageTable::LanguageTable(std::map<int, std::wstring> texts) : texts_(std::move(texts)) {
  windowkit::setLanguageTable(this);
}

LanguageTable::~LanguageTable() { windowkit::setLanguageTable(nullptr); }

// An unknown id gives false and leaves out untouched.
bool LanguageTable::text(int id, std::wstring& out) const {
  auto found = texts_.find(id);
  if (found == texts_.end()) return false;
  out = found->second;
  return true;
}

BuiltSkin buildWithoutWindow(const std::string& xml, windowkit::IDialogBuilderCallback* callback) {
  BuiltSkin built;
  built.manager = std::make_unique<windowkit::CPaintManagerUI>();
  // On a failed build the root is null, the manager has no root, and ok() reports false with the
  // error filled in.
  std::unique_ptr<windowkit::CControlUI> root =
      windowkit::buildSkin(xml, L"test.xml", callback, *built.manager, built.error);
  if (root) {
    built.manager->setRoot(std::move(root));
    built.manager->updateLayout();
  }
  return built;
}

std::wstring describeTree(windowkit::CControlUI* control) {
  if (!control) return L"-";
  std::wstring text = std::wstring(control->getClass()) + L"(" + control->getName() + L")";
  auto* container = static_cast<windowkit::IContainerUI*>(control->getInterface(L"IContainer"));
  // Leaves and empty containers print no brackets; a null control prints "-".
  if (!container || container->getCount() == 0) return text;
  text += L"[";
  for (int i = 0; i < container->getCount(); ++i) {
    if (i) text += L",";
    text += describeTree(container->getItemAt(i));
  }
  return text + L"]";
}

std::wstring rectText(const RECT& rect) {
  return std::to_wstring(rect.left) + L"," + std::to_wstring(rect.top) + L"," + std::to_wstring(rect.right) +
         L"," + std::to_wstring(rect.bottom);
}

bool paintedAll(TestWindow& window) {
  return support::pumpUntil([&] {
    const RECT pending = window.manager().pendingPaintBounds();
    return IsRectEmpty(&pending) != FALSE;
  });
}

HWND TestWindow::open(bool shown, int x, int y) {
  // The window is topmost only when shown, so hidden windows do not sit above the shown ones.
  HWND hwnd = create(nullptr, L"kit test", WS_POPUP, shown ? WS_EX_TOPMOST : 0, x, y, 10, 10);
  if (!hwnd) return nullptr;
  SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (shown) {
    showWindow(true, true);
    // Foreground, so that keyboard input goes to it.
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
  }
  return hwnd;
}

void TestWindow::notify(windowkit::TNotifyUI& msg) {
  // Recorded before the base dispatch and before onNotify, so notes caused by onNotify's actions
  // come later. A notification without a sender is noted as "type:".
  notes.push_back(msg.type + L":" + (msg.sender ? msg.sender->getName() : L""));
  windowkit::WindowImplBase::notify(msg);
  if (onNotify) onNotify(msg);
}

windowkit::CControlUI* TestWindow::createCustomControl(const std::wstring& className) {
  return customControls ? customControls(className) : nullptr;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  bitmap_ = windowkit::createPixelBitmap(width, height, &bits_);
  dc_.reset(CreateCompatibleDC(nullptr));
  // The old object is kept so the destructor can put it back before the members free the bitmap
  // and DC.
  old_ = SelectObject(dc_.get(), bitmap_.get());
}

Canvas::~Canvas() { SelectObject(dc_.get(), old_); }

uint32_t Canvas::pixel(int x, int y) const {
  // GDI may batch drawing; flushing makes the bits current before they are read directly.
  GdiFlush();
  // Outside the bitmap, the result has high bits set that no masked 0xRRGGBB pixel can have, so it
  // never matches a colour.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xDEADBEEF;
  return bits_[y * width_ + x] & 0xFFFFFF;
}

void Canvas::fill(uint32_t rgb) {
  GdiFlush();
  // Writes the raw bits, so the top byte stays as given; this bypasses GDI, hence the flush first.
  std::fill(bits_, bits_ + width_ * height_, rgb);
}

int Canvas::countOtherThan(const RECT& rect, uint32_t rgb) const {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (pixel(x, y) != rgb) ++count;
  return count;
}

std::unique_ptr<Canvas> paintClient(windowkit::CPaintManagerUI& manager, int width, int height) {
  auto canvas = std::make_unique<Canvas>(width, height);
  canvas->fill(0x00FF00FF);  // magenta shows what the kit left undrawn
  manager.paintInto(canvas->dc(), RECT{0, 0, width, height});
  return canvas;
}

int liveGdiObjects() {
  DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  // Any nonzero count is used as it is.
  if (counted) return static_cast<int>(counted);
  // Wine answers 0 there; it keeps the process's GDI handle table where Windows does,
  // under the PEB's GdiSharedHandleTable: 24-byte entries, a kind byte at offset 14 that
  // is 0 for a free entry.
  constexpr size_t PEB_GDI_TABLE_OFFSET = 0x94;
  constexpr size_t ENTRY_BYTES = 24;
  constexpr size_t ENTRY_TYPE_OFFSET = 14;
  constexpr size_t ENTRY_COUNT = 0x10000;
  const unsigned char* peb = nullptr;
  asm("movl %%fs:0x30, %0" : "=r"(peb));  // the PEB of a 32-bit process
  auto* table = *reinterpret_cast<const unsigned char* const*>(peb + PEB_GDI_TABLE_OFFSET);
  // -1 when the table is absent.
  if (!table) return -1;
  int live = 0;
  for (size_t i = 0; i < ENTRY_COUNT; ++i)
    if (table[i * ENTRY_BYTES + ENTRY_TYPE_OFFSET]) ++live;
  return live;
}

namespace {
BOOL CALLBACK countChild(HWND, LPARAM counter) {
  ++*reinterpret_cast<int*>(counter);
  return TRUE;
}
BOOL CALLBACK countWindowAndChildren(HWND window, LPARAM counter) {
  ++*reinterpret_cast<int*>(counter);
  // EnumChildWindows already visits all descendants, so countChild need not recurse.
  EnumChildWindows(window, countChild, counter);
  return TRUE;
}
}  // namespace

int threadWindowCount() {
  int count = 0;
  // Each top-level window of this thread counts once, plus all of its descendants.
  EnumThreadWindows(GetCurrentThreadId(), countWindowAndChildren, reinterpret_cast<LPARAM>(&count));
  return count;
}

}  // namespace kittest
