/*
 * Turns skin bytes into a control tree. buildSkinFile loads the file and points image lookup at
 * its folder; buildSkin decodes the bytes to UTF-16 and hands them to a one-shot Builder, which
 * parses them with pugixml in wide-character mode. For a "Window" root, the Builder first applies
 * the window's attributes and its Font and Default children to the paint manager, then builds the
 * one control element recursively, applying class defaults before the element's own attributes.
 * The first failure is written into the caller's SkinError with a line and column taken from the
 * parser offset, and from then on every step returns nullptr.
 */
#include "windowkit/DialogBuilder.h"

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "base/portable/Utf8.h"
#include "windowkit/ActiveXUI.h"
#include "windowkit/ButtonUI.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/EditUI.h"
#include "windowkit/KitResources.h"
#include "windowkit/LabelUI.h"
#include "windowkit/ListUI.h"
#include "windowkit/OptionUI.h"
#include "windowkit/PaintManagerUI.h"
#include "windowkit/ProgressUI.h"
#include "windowkit/portable/AttributeValues.h"

// load_buffer is given wchar_t text with encoding_wchar, and node names are read straight into
// std::wstring, so a narrow pugixml build would not compile or would misread the text.
static_assert(sizeof(pugi::char_t) == sizeof(wchar_t), "pugixml is built with wide characters");

namespace windowkit {

namespace {

using Attributes = std::vector<std::pair<std::wstring, std::wstring>>;

// The skin's text as UTF-16: a byte-order mark says UTF-16 (either order) or UTF-8;
// without one the text is UTF-8. False for UTF-16 of an odd length.
bool decodeSkinText(const std::string& bytes, std::wstring& text) {
  // When bytes is shorter than the mark, compare sees strings of different lengths and returns
  // nonzero, so short or empty input falls through to UTF-8.
  auto starts = [&bytes](const char* mark, size_t length) { return bytes.compare(0, length, mark, length) == 0; };
  if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
    // The length includes the two-byte mark, so an even total means whole 16-bit units.
    if (bytes.size() % 2 != 0) return false;
    bool bigEndian = bytes[0] == '\xFE';
    text.clear();
    for (size_t i = 2; i < bytes.size(); i += 2) {
      // The unit's low byte comes first in little-endian order and second in big-endian order. For
      // example, FE FF 00 41 gives low 0x41 and high 0x00, so L"A".
      auto low = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
      auto high = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
      text += static_cast<wchar_t>(low | (high << 8));
    }
    return true;
  }
  // Only the three-byte UTF-8 mark is stripped. Text without any mark is decoded as UTF-8.
  text = base::utf8ToUtf16(starts("\xEF\xBB\xBF", 3) ? std::string_view(bytes).substr(3) : std::string_view(bytes));
  return true;
}

// An attribute list as "Default" elements give it ("textcolor=\"#FF000000\" font=\"2\""),
// read by the same parser as the skin. False when it is not one.
bool parseAttributeList(const std::wstring& list, Attributes& out) {
  pugi::xml_document doc;
  // Wrapping the list in a throwaway element lets the skin's own XML parser check quoting and
  // escapes.
  std::wstring element = L"<a " + list + L"/>";
  if (!doc.load_string(element.c_str())) return false;
  pugi::xml_node node = doc.first_child();
  // A list that closes the element and opens another, such as `x="1"/><b y="2"`, yields a second
  // node and is rejected.
  if (!node || node.next_sibling()) return false;
  // Pairs are appended, so callers pass an empty vector.
  for (pugi::xml_attribute a : node.attributes()) out.emplace_back(a.name(), a.value());
  return true;
}

// Used to recognise attribute families by suffix, such as "bkimage" or "hotimage" ending in
// "image".
bool endsWith(const std::wstring& text, const wchar_t* suffix) {
  std::wstring s(suffix);
  return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// Holds references to the caller's text, source name, manager and error, so it lives only for the
// buildSkin call that makes it. failed_ latches on the first fail and makes every later step
// return nullptr.
class Builder {
 public:
  Builder(const std::wstring& text, const std::wstring& source, IDialogBuilderCallback* callback,
          CPaintManagerUI& manager, SkinError& error)
      : text_(text), source_(source), callback_(callback), manager_(manager), error_(error) {}

  std::unique_ptr<CControlUI> build() {
    pugi::xml_document doc;
    // The size is in bytes, so the character count is multiplied by sizeof(wchar_t).
    pugi::xml_parse_result parsed = doc.load_buffer(text_.data(), text_.size() * sizeof(wchar_t),
                                                    pugi::parse_default, pugi::encoding_wchar);
    if (!parsed) {
      // fail treats the parser offset as a character index into text_.
      fail(static_cast<ptrdiff_t>(parsed.offset), base::utf8ToUtf16(parsed.description()));
      return nullptr;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
      fail(0, L"no element");
      return nullptr;
    }
    // Any other root is built as a bare control tree, without window attributes, fonts or
    // defaults.
    if (std::wstring(root.name()) != L"Window") {
      std::unique_ptr<CControlUI> tree = buildControl(root);
      if (!tree) fail(root, L"no control of a known class");
      // buildControl returns nullptr without failing for an unknown class, so the "no control"
      // message is added here. failed_ also catches errors deeper in the tree.
      return failed_ ? nullptr : std::move(tree);
    }
    if (!applyWindow(root)) return nullptr;
    std::unique_ptr<CControlUI> tree;
    for (pugi::xml_node child : root.children()) {
      // Comments, text and the Font and Default elements that applyWindow already handled are
      // skipped.
      if (child.type() != pugi::node_element || isResource(child)) continue;
      if (tree) {
        fail(child, L"a window holds one root control");
        return nullptr;
      }
      // An element of an unknown class returns nullptr without failing, so tree stays empty and a
      // later control element may still become the root.
      tree = buildControl(child);
      if (failed_) return nullptr;
    }
    if (!tree) fail(root, L"the window holds no control");
    return failed_ ? nullptr : std::move(tree);
  }

 private:
  static bool isResource(pugi::xml_node node) {
    std::wstring name = node.name();
    return name == L"Font" || name == L"Default";
  }

  void fail(ptrdiff_t offset, const std::wstring& message) {
    // Only the first error is kept, so the report names what stopped the build.
    if (failed_) return;
    failed_ = true;
    error_.file = source_;
    error_.message = message;
    error_.line = 1;
    error_.column = 1;
    size_t end = offset < 0 ? 0 : std::min(static_cast<size_t>(offset), text_.size());
    for (size_t i = 0; i < end; ++i) {
      if (text_[i] == L'\n') {
        ++error_.line;
        error_.column = 1;
      } else {
        ++error_.column;
      }
    }
  }

  // At the element's "<" (the parser gives the offset of its name).
  void fail(pugi::xml_node node, const std::wstring& message) {
    // offset_debug points at the name, so one is subtracted to reach "<". A negative value passes
    // through and reports 1,1.
    ptrdiff_t name = node.offset_debug();
    fail(name > 0 ? name - 1 : name, L"<" + std::wstring(node.name()) + L">: " + message);
  }

  // Runs to the end before any control is built, so every Font and Default applies regardless of
  // where it sits among the window's children.
  bool applyWindow(pugi::xml_node window) {
    for (pugi::xml_attribute a : window.attributes()) {
      if (!applyWindowAttribute(a.name(), a.value())) {
        fail(window, L"bad value \"" + std::wstring(a.value()) + L"\" for " + a.name());
        return false;
      }
    }
    for (pugi::xml_node child : window.children()) {
      std::wstring name = child.name();
      if (name == L"Font" && !addFont(child)) return false;
      if (name == L"Default" && !addDefault(child)) return false;
    }
    return true;
  }

  // Attribute names not listed here are accepted and ignored.
  bool applyWindowAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"size" || name == L"roundcorner" || name == L"mininfo" || name == L"maxinfo") {
      std::optional<Extent> extent = parseExtent(value);
      if (!extent) return false;
      SIZE size = {extent->cx, extent->cy};
      if (name == L"size") manager_.setInitSize(size);
      if (name == L"roundcorner") manager_.setRoundCorner(size);
      if (name == L"mininfo") manager_.setMinInfo(size);
      if (name == L"maxinfo") manager_.setMaxInfo(size);
      return true;
    }
    if (name == L"caption") {
      std::optional<Box> box = parseBox(value);
      if (!box) return false;
      manager_.setCaptionRect(RECT{box->left, box->top, box->right, box->bottom});
      return true;
    }
    if (name == L"defaultfontcolor" || name == L"disabledfontcolor") {
      std::optional<uint32_t> color = parseColor(value);
      if (!color) return false;
      if (name == L"defaultfontcolor") manager_.setDefaultTextColor(*color);
      else manager_.setDefaultDisabledColor(*color);
      return true;
    }
    return true;
  }

  // The id must be a non-negative integer and the name non-empty. Attributes other than size,
  // bold, italic, underline and default are ignored.
  bool addFont(pugi::xml_node font) {
    std::optional<int> id = parseInteger(font.attribute(L"id").value());
    FontSpec spec;
    spec.name = font.attribute(L"name").value();
    if (!id || *id < 0 || spec.name.empty()) {
      fail(font, L"a font needs an id and a name");
      return false;
    }
    bool isDefault = false;
    for (pugi::xml_attribute a : font.attributes()) {
      std::wstring name = a.name();
      if (name == L"size") {
        std::optional<int> size = parseInteger(a.value());
        // The comma expression records the error and then returns false.
        if (!size || *size <= 0) return fail(font, L"bad font size"), false;
        spec.size = *size;
      } else if (name == L"bold" || name == L"italic" || name == L"underline" || name == L"default") {
        std::optional<bool> on = parseBoolean(a.value());
        if (!on) return fail(font, L"bad value for " + name), false;
        if (name == L"bold") spec.bold = *on;
        if (name == L"italic") spec.italic = *on;
        if (name == L"underline") spec.underline = *on;
        if (name == L"default") isDefault = *on;
      }
    }
    // Whether the font can be made is decided by the manager's font table.
    if (!manager_.fonts().add(*id, spec, isDefault)) {
      fail(font, L"the font cannot be made");
      return false;
    }
    return true;
  }

  // The list is checked now, so a malformed list is reported at its Default element. Only the raw
  // text is stored, and it is parsed again for each control of the class.
  bool addDefault(pugi::xml_node node) {
    std::wstring className = node.attribute(L"name").value();
    std::wstring list = node.attribute(L"value").value();
    Attributes attributes;
    if (className.empty() || !parseAttributeList(list, attributes)) {
      fail(node, L"a default needs a class name and an attribute list");
      return false;
    }
    manager_.setDefaultAttributes(className, list);
    return true;
  }

  // A non-null callback result wins even for a class name the kit knows. The caller takes
  // ownership of the new control.
  CControlUI* makeControl(const std::wstring& className) {
    if (callback_)
      if (CControlUI* custom = callback_->createCustomControl(className)) return custom;
    return createKitControl(className);
  }

  // Applies one attribute, with the checks that need the skin: image files present and
  // fonts defined.
  bool applyAttribute(CControlUI& control, pugi::xml_node element, const std::wstring& name,
                      const std::wstring& value) {
    // The control rejects malformed values itself. The checks below add what only the skin can
    // tell.
    if (!control.setAttribute(name, value)) {
      fail(element, L"bad value \"" + value + L"\" for " + name);
      return false;
    }
    // An image value that does not parse as a description is not checked here, because
    // setAttribute already accepted it.
    if (endsWith(name, L"image") && !value.empty()) {
      std::optional<ImageDescription> image = parseImageDescription(value);
      if (image && !manager_.images().exists(image->file)) {
        fail(element, L"image file \"" + image->file + L"\" is not in the skin");
        return false;
      }
    }
    // Only a non-negative integer value is looked up. For example, font="2" with no Font of id 2
    // fails with "unknown font id 2".
    if (endsWith(name, L"font")) {
      std::optional<int> id = parseInteger(value);
      if (id && *id >= 0 && !manager_.fonts().has(*id)) {
        fail(element, L"unknown font id " + value);
        return false;
      }
    }
    return true;
  }

  // The unique_ptr deletes the control, and any children still held by it, when a failure returns
  // early.
  std::unique_ptr<CControlUI> buildControl(pugi::xml_node element) {
    std::wstring className = element.name();
    std::unique_ptr<CControlUI> control(makeControl(className));
    if (!control) return nullptr;  // a class nobody knows builds nothing
    // Defaults are applied before the element's own attributes, so an own value is set after, and
    // can replace, the class value. Errors in a default are reported at the control's element.
    if (const std::wstring* defaults = manager_.getDefaultAttributes(className)) {
      Attributes attributes;
      parseAttributeList(*defaults, attributes);
      for (const auto& a : attributes)
        if (!applyAttribute(*control, element, a.first, a.second)) return nullptr;
    }
    for (pugi::xml_attribute a : element.attributes()) {
      if (!applyAttribute(*control, element, a.name(), a.value())) return nullptr;
    }
    // getInterface returns nullptr unless the control is a container. The void* is cast back to
    // the interface it names.
    auto* container = static_cast<IContainerUI*>(control->getInterface(L"IContainer"));
    for (pugi::xml_node child : element.children()) {
      if (child.type() != pugi::node_element) continue;
      // Any child element fails here, even one of an unknown class.
      if (!container) {
        fail(child, className + L" holds no controls");
        return nullptr;
      }
      std::unique_ptr<CControlUI> built = buildControl(child);
      if (failed_) return nullptr;
      // release passes the child to add, so this unique_ptr no longer deletes it. A null child
      // from an unknown class is skipped.
      if (built) container->add(built.release());
    }
    return control;
  }

  const std::wstring& text_;
  const std::wstring& source_;
  IDialogBuilderCallback* callback_;
  CPaintManagerUI& manager_;
  SkinError& error_;
  bool failed_ = false;
};

}  // namespace

std::wstring SkinError::text() const {
  if (line == 0) return file + L": " + message;
  return file + L"(" + std::to_wstring(line) + L"," + std::to_wstring(column) + L"): " + message;
}

CControlUI* createKitControl(const std::wstring& className) {
  // The static table is built once, on the first call. Each entry allocates a new control that the
  // caller owns.
  static const std::map<std::wstring, std::function<CControlUI*()>> kinds = {
      {L"Control", [] { return new CControlUI; }},
      {L"Label", [] { return new CLabelUI; }},
      {L"Text", [] { return new CTextUI; }},
      {L"Button", [] { return new CButtonUI; }},
      {L"Option", [] { return new COptionUI; }},
      {L"Edit", [] { return new CEditUI; }},
      {L"Container", [] { return new CContainerUI; }},
      {L"VerticalLayout", [] { return new CVerticalLayoutUI; }},
      {L"HorizontalLayout", [] { return new CHorizontalLayoutUI; }},
      {L"TabLayout", [] { return new CTabLayoutUI; }},
      {L"List", [] { return new CListUI; }},
      {L"ListHeader", [] { return new CListHeaderUI; }},
      {L"ListHeaderItem", [] { return new CListHeaderItemUI; }},
      {L"ListContainerElement", [] { return new CListContainerElementUI; }},
      {L"Progress", [] { return new CProgressUI; }},
      {L"ActiveX", [] { return new CActiveXUI; }},
  };
  auto it = kinds.find(className);
  return it == kinds.end() ? nullptr : it->second();
}

std::unique_ptr<CControlUI> buildSkin(const std::string& bytes, const std::wstring& sourceName,
                                      IDialogBuilderCallback* callback, CPaintManagerUI& manager, SkinError& error) {
  // Resets the caller's error, so fields from an earlier build never mix with this one.
  error = SkinError();
  std::wstring text;
  // This error leaves line at 0, so text() gives the "file: message" form.
  if (!decodeSkinText(bytes, text)) {
    error.file = sourceName;
    error.message = L"not UTF-8 or UTF-16 text";
    return nullptr;
  }
  return Builder(text, sourceName, callback, manager, error).build();
}

// folder is joined to file without a separator, so folder must end with its own.
std::unique_ptr<CControlUI> buildSkinFile(const std::wstring& folder, const std::wstring& file,
                                          IDialogBuilderCallback* callback, CPaintManagerUI& manager,
                                          SkinError& error) {
  error = SkinError();
  std::string bytes;
  if (!windowkit::loadSkinFile(folder + file, bytes)) {
    error.file = folder + file;
    error.message = L"no such skin file";
    return nullptr;
  }
  // Set before building, so applyAttribute's image-file checks look under this folder. It stays
  // set even when the build fails.
  manager.images().setFolder(folder);
  return buildSkin(bytes, folder + file, callback, manager, error);
}

}  // namespace windowkit
