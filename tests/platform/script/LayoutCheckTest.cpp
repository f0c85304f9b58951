// The layout check on a headless tree with the fixed monospace metric
// (6 px a character, 10 px lines): each fault a player would see is named,
// and what a player cannot see (scrolled away, under a dialog, a widget's
// own parts) is left alone.

#include "platform/script/LayoutCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/VBoxContainer.h"

namespace qel {
namespace {

class LayoutCheckTest : public test::UiFixture {
protected:
    template <typename T>
    T* place(T* c, Rect2 r) {
        c->set_position(r.position);
        c->set_size(r.size);
        return c;
    }
    std::vector<std::string> faults() {
        layout();
        return LayoutCheck::faults(*tree.root(), *vp);
    }
};

TEST_F(LayoutCheckTest, ASoundScreenHasNoFault) {
    place(add<Button>("Play"), {10, 10, 100, 30});
    place(add<Label>("Ready"), {10, 50, 100, 20});
    place(add<LineEdit>(), {10, 80, 200, 24});
    // A button's text in a label of its own lies inside it: no overlap.
    auto* b = place(add<Button>("Go"), {300, 10, 100, 30});
    place(b->make_child<Label>("inside"), {4, 4, 60, 12});
    // A label on the middle of a taller row.
    auto* row = place(add<HBoxContainer>(), {10, 120, 300, 40});
    row->make_child<Label>("Name")->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    row->make_child<Button>("Save")->set_custom_minimum_size({0, 40});
    EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(LayoutCheckTest, EachFaultIsNamedWithTheWidget) {
    struct Case {
        const char* what;
        std::function<void()> build;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"past the right edge",
         [this] {
             place(add<Button>("Save"), {760, 10, 100, 30});
         },
         "the button \"Save\" at (760, 10, 100 x 30) lies outside the window"},
        {"two buttons on each other",
         [this] {
             place(add<Button>("Save"), {10, 10, 100, 30});
             place(add<Button>("Load"), {60, 20, 100, 30});
         },
         "the button \"Save\" and the button \"Load\" overlap at (61, 21, 48 x 18)"},
        {"a label too narrow for its text",
         [this] {
             auto* l = add<Label>("Achievements");
             l->set_overrun(OverrunBehavior::CLIP);
             place(l, {10, 10, 30, 12});
         },
         "the text of the label \"Achievements\" is cut short at (10, 10, 30 x 12)"},
        {"a field too narrow for its placeholder",
         [this] {
             auto* f = place(add<LineEdit>(), {10, 10, 40, 24});
             f->set_placeholder("Say something to everyone");
         },
         "the text of the field \"Say something to everyone\" is cut short at (10, 10, 40 x 24)"},
        {"a label at the top of a taller row",
         [this] {
             auto* row = place(add<HBoxContainer>(), {10, 10, 300, 40});
             row->make_child<Label>("Name");
             row->make_child<Button>("Save")->set_custom_minimum_size({0, 40});
         },
         "the label \"Name\" sits at the top of its row at (10, 10, 24 x 40)"},
    };
    for (const Case& c : cases) {
        while (!screen->children().empty()) screen->children().back()->free_now();
        c.build();
        const std::vector<std::string> found = faults();
        ASSERT_FALSE(found.empty()) << c.what;
        EXPECT_EQ(found.front(), c.fault) << c.what;
    }
}

TEST_F(LayoutCheckTest, WhatAScrollAreaHidesOrADialogCoversIsNotLookedAt) {
    auto* scroll = place(add<ScrollContainer>(), {10, 10, 200, 100});
    auto* rows = scroll->make_child<VBoxContainer>();
    for (int i = 0; i < 30; ++i) rows->make_child<Button>("Row " + std::to_string(i));
    // A dialog over the lower screen: the buttons under it are out of sight.
    place(add<Button>("Under"), {300, 300, 100, 30});
    place(add<Button>("Under too"), {320, 310, 100, 30});
    place(add<Panel>(), {250, 250, 300, 200});
    EXPECT_EQ(faults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qel
