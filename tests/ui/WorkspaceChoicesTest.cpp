// Workspace decisions outside the connection: area options, the account panel, updates.
#include <gtest/gtest.h>

#include "ui/portable/AreaOptions.h"
#include "ui/portable/UpdatePrompt.h"
#include "ui/portable/UserPanel.h"

namespace {

using namespace ui;

// Marks the first count options visible and the option at selected as selected. A negative
// selected marks none, and count 0 leaves every option hidden.
AreaOptions shown(size_t count, int selected) {
  AreaOptions options{};
  for (size_t i = 0; i < count; ++i) options[i].visible = true;
  if (selected >= 0) options[static_cast<size_t>(selected)].selected = true;
  return options;
}

TEST(AreaOptions, NamesOfTheBlockUpToTen) {
  // The block is a run of names, each ended by a null, and an empty name ends the block. A null
  // pointer or a block that starts empty gives no names.
  EXPECT_EQ(areaNamesFromBlock(L"香港\0日本\0美国\0\0"), (std::vector<std::wstring>{L"香港", L"日本", L"美国"}));
  EXPECT_TRUE(areaNamesFromBlock(L"\0").empty());
  EXPECT_TRUE(areaNamesFromBlock(nullptr).empty());
  const wchar_t eleven[] = L"a\0b\0c\0d\0e\0f\0g\0h\0i\0j\0k\0\0";
  const std::vector<std::wstring> names = areaNamesFromBlock(eleven);
  // Reading stops after ten names, so "k" is dropped.
  ASSERT_EQ(names.size(), 10u) << "the eleventh name is ignored";
  EXPECT_EQ(names.back(), L"j");
}

TEST(AreaOptions, ReselectTakesADetourThroughTheNeighbour) {
  struct Case {
    const char* name;
    AreaOptions options;
    std::optional<size_t> detour;
    std::optional<size_t> option;
  };
  AreaOptions hiddenSelected = shown(3, -1);
  hiddenSelected[5].selected = true;
  // When a visible option is selected, the detour is option 1 and the choice then returns to the
  // selected option. With none selected, or only a hidden one, there is no choice, and the stored
  // area has to be asked for.
  const Case cases[] = {
      {"first selected: detour through line_1", shown(3, 0), 1, 0},
      {"line_2 selected: detour through line_1", shown(3, 2), 1, 2},
      {"nothing selected: ask for the stored area", shown(3, -1), std::nullopt, std::nullopt},
      {"hidden option selected: ask for the stored area", hiddenSelected, std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<AreaReselect> choice = reselectArea(c.options);
    ASSERT_EQ(choice.has_value(), c.option.has_value()) << c.name;
    if (!choice) continue;
    EXPECT_EQ(choice->detour, *c.detour) << c.name;
    EXPECT_EQ(choice->option, *c.option) << c.name;
  }
}

TEST(AreaOptions, StoredAreaNeverSelectsAHiddenOption) {
  struct Case {
    int32_t stored;
    size_t areas;
    std::optional<size_t> option;
  };
  // Each triple is the stored index, the number of visible areas and the expected option. A stored
  // index among the visible areas is kept; one beyond them or a negative one falls back to option
  // 0, and with no visible areas there is no option at all.
  const Case cases[] = {
      {2, 3, 2}, {9, 10, 9}, {5, 3, 0}, {12, 3, 0}, {-1, 3, 0}, {0, 0, std::nullopt}, {4, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storedAreaOption(c.stored, shown(c.areas, -1)), c.option)
        << c.stored << " with " << c.areas << " areas";
  }
}

TEST(AreaOptions, SavedAreaIsTheFirstShownSelectedOption) {
  // Only visible selected options count; with none the saved index is 0.
  EXPECT_EQ(selectedAreaIndex(shown(3, 2)), 2);
  EXPECT_EQ(selectedAreaIndex(shown(3, -1)), 0);
  AreaOptions hidden = shown(3, -1);
  hidden[6].selected = true;
  EXPECT_EQ(selectedAreaIndex(hidden), 0) << "a hidden selected option does not count";
}

TEST(UserPanel, VariantTryoutAndExpiredNotice) {
  struct Case {
    const char* name;
    UserPanelInput input;
    bool variant;
    bool tryout;
    bool expired;
    std::optional<int32_t> captionX;
  };
  // The icon tag packs two x positions, 120 in the high 16 bits and 96 in the low. The day caption
  // takes 96 while days remain and 120 when the expired notice shows.
  const int32_t tag = (120 << 16) | 96;
  // The variant needs both the second input flag and the low bit of the third field. Try-out
  // follows the fourth field alone, with or without the variant. Expired shows only in the variant
  // case with 0x11 as the third field, and no caption moves when the icon is untagged or absent.
  const Case cases[] = {
      {"plain panel", {true, true, 0, 0, L"30天", true, true, 1, tag}, false, false, false,
       std::nullopt},
      {"no ui_config", {true, false, 1, 0, L"30天", true, true, 1, tag}, false, false, false,
       std::nullopt},
      {"expired without the variant is just text", {true, true, 2, 0, L"已过期", true, true, 1, tag},
       false, false, false, std::nullopt},
      {"variant, days left", {true, true, 1, 0, L"30天", true, true, 1, tag}, true, false, false,
       96},
      {"variant, expired", {true, true, 0x11, 0, L"已过期", true, true, 1, tag}, true, false, true,
       120},
      {"variant, expired, no lab_day_timeout", {true, true, 1, 0, L"已过期", false, true, 1, tag},
       true, false, false, 96},
      {"variant, untagged icon stays", {true, true, 1, 0, L"30天", true, true, 0, tag}, true, false,
       false, std::nullopt},
      {"variant, no icon", {true, true, 1, 0, L"30天", true, false, 5, tag}, true, false, false,
       std::nullopt},
      {"try-out account", {true, true, 1, 1, L"1天", true, true, 0, tag}, true, true, false,
       std::nullopt},
      {"try-out account without the variant", {true, true, 0, 1, L"1天", true, true, 0, tag},
       false, true, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const UserPanelPlan plan = planUserPanel(c.input);
    EXPECT_EQ(plan.variant, c.variant) << c.name;
    EXPECT_EQ(plan.tryoutAccount, c.tryout) << c.name;
    EXPECT_EQ(plan.expired, c.expired) << c.name;
    EXPECT_EQ(plan.dayCaptionX, c.captionX) << c.name;
  }
}

TEST(UserPanel, ClaimButtonsFollowTheFreeHour) {
  UserPanelInput input;
  // Every other field keeps its default, so freeHourLeft alone decides whether the claim buttons
  // are enabled.
  input.freeHourLeft = true;
  EXPECT_TRUE(planUserPanel(input).claimEnabled);
  input.freeHourLeft = false;
  EXPECT_FALSE(planUserPanel(input).claimEnabled);
}

TEST(UpdatePrompt, OfferAsksForcedUpdateRunsAtOnceBothOnlyWithAPackageToCheck) {
  const wchar_t* const URL = L"http://127.0.0.1:18080/files/update.zip";
  const wchar_t* const MD5 = L"0123456789abcdef0123456789ABCDEF";
  struct Case {
    const char* name;
    int32_t status;
    const wchar_t* url;
    const wchar_t* md5;
    UpdateStep step;
    int32_t textId;
  };
  // Status 200 asks before running and -1 runs without asking, but both need a web address and a
  // 32-character hex digest in either case; otherwise they fall back to telling the user. 80003
  // tells the user a different text, and any other status, 0 included, does nothing.
  const Case cases[] = {
      {"offer", 200, URL, MD5, UpdateStep::ASK_THEN_RUN, 162},
      {"forced update runs without asking", -1, URL, MD5, UpdateStep::RUN, 0},
      {"forced update without an address", -1, L"", MD5, UpdateStep::TELL, 162},
      {"offer without an address", 200, L"", MD5, UpdateStep::TELL, 162},
      {"address that is no web address", 200, L"file:///C:/update.exe", MD5, UpdateStep::TELL, 162},
      {"no digest", 200, URL, L"", UpdateStep::TELL, 162},
      {"digest that is no MD5", -1, URL, L"0123456789abcdef0123456789abcdeg", UpdateStep::TELL, 162},
      {"no newer version", 80003, L"", L"", UpdateStep::TELL, 163},
      {"no reply", 0, URL, MD5, UpdateStep::NOTHING, 0},
      {"other status", 400, URL, MD5, UpdateStep::NOTHING, 0},
  };
  for (const Case& c : cases) {
    const UpdatePlan plan = planUpdateReply(c.status, c.url, c.md5);
    EXPECT_EQ(plan.step, c.step) << c.name;
    EXPECT_EQ(plan.textId, c.textId) << c.name;
  }
}

}  // namespace
