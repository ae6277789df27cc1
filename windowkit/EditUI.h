#pragma once
// A one-line edit. It draws its text like a label (bullets in password mode, the
// placeholder text while it is empty and not focused); while it has the focus the user
// types into a native EDIT child laid over it, whose text the control follows
// ("textchanged" for every change, "return" for Enter).
#include "windowkit/LabelUI.h"
#include "windowkit/PaintManagerUI.h"

namespace windowkit {

class NativeEdit;

class CEditUI : public CLabelUI, public INativeWindowHost {
 public:
  // The character password mode shows for each one typed.
  static constexpr wchar_t PASSWORD_CHAR = L'\x25CF';
  // Edits hold a line, not a document.
  static constexpr int TEXT_MAX_CHARS_DEFAULT = 255;

  CEditUI();
  ~CEditUI() override;
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;

  void setText(const std::wstring& text) override;
  bool isPasswordMode() const { return password_; }
  void setPasswordMode(bool password);
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);
  int getMaxChars() const { return maxChars_; }
  void setMaxChars(int count);
  // Selects the whole text when the edit takes the focus.
  bool isSelectAllOnFocus() const { return selectAllOnFocus_; }
  void setSelectAllOnFocus(bool selectAll) { selectAllOnFocus_ = selectAll; }
  // Shown, in its colour, while the text is empty and the edit is not focused.
  const std::wstring& getPlaceholder() const { return placeholder_; }
  void setPlaceholder(const std::wstring& text);
  void setPlaceholderColor(UIColor color);
  // The background of the native child while typing.
  void setNativeBkColor(UIColor color);
  // The native child while the user types, else nullptr.
  HWND getNativeWindow() const;

  bool wantsTabStop() const override { return true; }
  HCURSOR getCursor() const override;
  void doEvent(TEventUI& e) override;
  void paintText(HDC dc) override;
  bool setAttribute(const std::wstring& name, const std::wstring& value) override;
  void syncNativeWindow() override;
  bool childMessage(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void openNative();
  void closeNative();
  RECT nativeRect();

  bool password_ = false;
  bool readOnly_ = false;
  int maxChars_ = TEXT_MAX_CHARS_DEFAULT;
  bool selectAllOnFocus_ = false;
  std::wstring placeholder_;
  UIColor placeholderColor_ = 0xFFA0A0A0;
  UIColor nativeBkColor_ = 0xFFFFFFFF;
  base::UniqueBrush nativeBrush_;
  NativeEdit* native_ = nullptr;  // owns itself once retired (see NativeEdit.h)
  bool takingNativeText_ = false;
};

}  // namespace windowkit
