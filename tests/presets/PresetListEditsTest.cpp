// The presets panel's list edits and the names it proposes.
#include <gtest/gtest.h>

#include "CameraKeyAnimationPreset.h"
#include "PresetListEdits.h"
#include "TourAnimationPreset.h"

namespace {

// Built as not user-created, so tests can see which entries an edit marks as user-made.
std::shared_ptr<ViewPreset> View(const std::string& name) {
    auto view = std::make_shared<ViewPreset>();
    view->name = name;
    view->userCreated = false;
    return view;
}

std::vector<std::string> Names(const PresetList& presets) {
    std::vector<std::string> names;
    for (const auto& p : presets) names.push_back(p->name);
    return names;
}

TEST(PresetListEdits, DefaultNamesSkipTakenOnesIgnoringCase) {
    // The lowest free number is proposed, and "view2" takes 2 despite its case. When numbers 1 to
    // 9999 are all taken the result is an empty string.
    EXPECT_EQ("View3", DefaultViewName({"View1", "view2", "View4"}, "View"));
    EXPECT_EQ("View1", DefaultViewName({}, "View"));
    std::vector<std::string> all;
    for (int i = 1; i <= 9999; ++i) all.push_back("View" + std::to_string(i));
    EXPECT_EQ("", DefaultViewName(all, "View"));
    EXPECT_TRUE(IsPresetNameTaken({"Front Door"}, "FRONT door"));
    EXPECT_FALSE(IsPresetNameTaken({"Front Door"}, "Front Door 2"));
}

TEST(PresetListEdits, ExplodingATourReplacesItByItsKeyViews) {
    auto tour = std::make_shared<TourAnimationPreset>();
    tour->name = "Tour";
    for (const char* name : {"K1", "K2", "A"}) tour->keyViews.push_back(*View(name));
    PresetList presets{View("A"), View("B"), tour, View("D"), View("E")};
    // The tour at index 2 is replaced by copies of its three key views in their order, and the
    // count is returned. A key view may repeat an existing name. Only the inserted views become
    // user-created.
    EXPECT_EQ(3u, ExplodePreset(presets, 2));
    EXPECT_EQ((std::vector<std::string>{"A", "B", "K1", "K2", "A", "D", "E"}), Names(presets));
    for (std::size_t i = 2; i < 5; ++i) EXPECT_TRUE(presets[i]->userCreated);
    EXPECT_FALSE(presets[0]->userCreated);

    // Views, plain animations and key-frame animations without keys stay.
    auto emptyKeys = std::make_shared<CameraKeyAnimationPreset>();
    PresetList others{View("V"), std::make_shared<CameraAnimationPreset>(), emptyKeys};
    // The loop also tries index 3, one past the end, which likewise changes nothing and returns 0.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(0u, ExplodePreset(others, i));
    EXPECT_EQ(3u, others.size());
}

TEST(PresetListEdits, DeletingRowsKeepsTheOthersInOrder) {
    PresetList presets{View("0"), View("1"), View("2"), View("3"), View("4")};
    // Indices may come in any order. Duplicates and indices out of range are ignored, and the
    // remaining rows keep their order.
    DeletePresets(presets, {3, 1, 3, 42});
    EXPECT_EQ((std::vector<std::string>{"0", "2", "4"}), Names(presets));
}

TEST(PresetListEdits, InsertingAfterARowOrAtTheEnd) {
    PresetList presets{View("A"), View("B")};
    // Index 1 puts the new view at row 1, before B. Any index at or past the size appends.
    InsertPreset(presets, 1, View("New"));
    InsertPreset(presets, 3, View("Last"));
    InsertPreset(presets, 99, View("Later"));
    EXPECT_EQ((std::vector<std::string>{"A", "New", "B", "Last", "Later"}), Names(presets));
}

TEST(PresetListEdits, UpdatingAViewTakesEverythingButKeepsItUserCreated) {
    ViewPreset target = *View("Door");
    target.note = "old";
    ViewPreset fresh = *View("Door");
    fresh.position = {1, 2, 3};
    fresh.note = "from somewhere";
    // Every field is taken from the fresh view except the note, which ends up empty, and the
    // user-created mark, which is set.
    UpdateViewPreset(target, fresh);
    EXPECT_EQ(fresh.position, target.position);
    EXPECT_TRUE(target.note.empty());
    EXPECT_TRUE(target.userCreated);
}

}  // namespace
