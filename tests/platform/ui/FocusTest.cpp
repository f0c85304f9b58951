// Keyboard focus: taking it by click and by navigation, the order of Tab,
// direction keys, and the scope of a modal dialog.

#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/GridContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/LinkButton.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/VBoxContainer.h"

namespace qel::test {
namespace {

using Focus = UiFixture;

// Hidden, disabled, click-only and unfocusable controls are all passed over, which leaves the ring
// A, edit, B. With no owner yet, the first Tab enters at A; Tab from B and Shift+Tab from A both
// wrap.
TEST_F(Focus, TabWalksFocusableControlsInTreeOrderAndWraps) {
    auto* column = add<VBoxContainer>();
    auto* a = column->make_child<Button>("A");
    auto* hidden = column->make_child<Button>("H");
    hidden->hide();
    auto* disabled = column->make_child<Button>("D");
    disabled->set_disabled(true);
    column->make_child<Label>("not focusable");
    column->make_child<LinkButton>("click only")->set_focus_mode(FocusMode::CLICK);
    auto* edit = column->make_child<LineEdit>();
    auto* b = column->make_child<Button>("B");
    layout();

    EXPECT_FALSE(vp->has_focus_owner());
    EXPECT_TRUE(key(UiKey::TAB));
    EXPECT_EQ(vp->focus_owner(), a);
    key(UiKey::TAB);
    EXPECT_EQ(vp->focus_owner(), edit);
    key(UiKey::TAB);
    EXPECT_EQ(vp->focus_owner(), b);
    key(UiKey::TAB);
    EXPECT_EQ(vp->focus_owner(), a);
    shift(UiKey::TAB);
    EXPECT_EQ(vp->focus_owner(), b);
    EXPECT_TRUE(vp->has_focus_owner());

    // An explicit next control beats tree order: Tab from A now lands on B and skips the edit
    // field between them.
    a->set_focus_next(b);
    a->grab_focus();
    key(UiKey::TAB);
    EXPECT_EQ(vp->focus_owner(), b);
}

TEST_F(Focus, DirectionKeysPickTheNearestControlThatWay) {
    auto* grid = add<GridContainer>();
    // Cells fill row by row, 0 and 1 above 2 and 3, so right, down, left from cell 0 visits 1, 3
    // and 2.
    grid->set_columns(2);
    Button* cell[4];
    for (auto*& c : cell) {
        c = grid->make_child<Button>("x");
        c->set_custom_minimum_size({40, 20});
    }
    layout();
    cell[0]->grab_focus();
    EXPECT_TRUE(key(UiKey::RIGHT));
    EXPECT_EQ(vp->focus_owner(), cell[1]);
    key(UiKey::DOWN);
    EXPECT_EQ(vp->focus_owner(), cell[3]);
    key(UiKey::LEFT);
    EXPECT_EQ(vp->focus_owner(), cell[2]);
    // Nothing further up from the top row: the key stays unused for the game.
    cell[0]->grab_focus();
    EXPECT_FALSE(key(UiKey::UP));
    EXPECT_EQ(vp->focus_owner(), cell[0]);
    // An explicit neighbour wins over geometry.
    cell[0]->set_focus_neighbor(Side::RIGHT, cell[3]);
    // Geometry alone would pick cell 1 here; the neighbour set by hand sends focus to the diagonal
    // cell 3.
    key(UiKey::RIGHT);
    EXPECT_EQ(vp->focus_owner(), cell[3]);
}

TEST_F(Focus, ClicksTakeAndReleaseFocus) {
    auto* button = add<Button>("Go");
    button->set_offsets(0, 0, 100, 30);
    auto* plain = add<Control>("Plain");  // FocusMode::NONE, stops the pointer
    plain->set_offsets(200, 0, 300, 30);
    int exits = 0;
    button->focus_exited.connect([&] { ++exits; });
    layout();

    click({10, 10});
    EXPECT_TRUE(button->has_focus());
    click({250, 10});  // a control that takes no focus leaves it where it is
    EXPECT_TRUE(button->has_focus());
    EXPECT_FALSE(click({500, 500}));  // nothing there: focus goes, the game gets the click
    EXPECT_FALSE(vp->has_focus_owner());
    // Counted over all three clicks, so the click on the plain control did not drop focus and give
    // it back.
    EXPECT_EQ(exits, 1);
}

TEST_F(Focus, HidingOrFreeingTheOwnerReleasesFocus) {
    auto* panel = add<PanelContainer>();
    auto* edit = panel->make_child<LineEdit>();
    layout();
    ASSERT_TRUE(edit->grab_focus());
    panel->hide();
    EXPECT_FALSE(vp->has_focus_owner());
    EXPECT_FALSE(edit->grab_focus());  // hidden controls cannot take it
    panel->show();
    // Hiding the panel took the focus away, so the field grabs it again to give free_now an owner
    // to release.
    ASSERT_TRUE(edit->grab_focus());
    edit->free_now();
    // The field must not be touched any more, so the question goes to the viewport.
    EXPECT_FALSE(vp->has_focus_owner());
}

TEST_F(Focus, KeysReachTheOwnerThenItsAncestors) {
    auto* column = add<VBoxContainer>();
    auto* button = column->make_child<Button>("B");
    layout();
    button->grab_focus();
    std::vector<UiKey> seen;
    // The button has focus but no use for either key, so both travel up to the column, where this
    // handler records them.
    column->gui_input.connect([&](const UiEvent& e) {
        if (e.kind == UiEvent::Kind::KEY && e.pressed) {
            seen.push_back(e.key);
            // Accepting is what makes key() report F11 as used. Page Down is recorded too but not
            // accepted, so it comes back false.
            if (e.key == UiKey::F11) button->accept_event();
        }
    });
    EXPECT_TRUE(key(UiKey::F11));
    EXPECT_FALSE(key(UiKey::PAGE_DOWN));  // nobody used it
    EXPECT_EQ(seen, (std::vector<UiKey>{UiKey::F11, UiKey::PAGE_DOWN}));
}

TEST_F(Focus, ScrollAreaFollowsTheFocus) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_offsets(0, 0, 200, 100);
    auto* list = scroll->make_child<VBoxContainer>();
    // Without separation row i spans 30i to 30i + 30, which makes 300 px of rows in a 100 px view.
    list->add_theme_constant_override("separation", 0);
    std::vector<Button*> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(list->make_child<Button>("Row"));
        rows.back()->set_custom_minimum_size({0, 30});
    }
    layout();
    rows[5]->grab_focus();  // 150..180: below the fold
    // The least scroll that shows the whole row: its bottom edge at 180 less the view height of
    // 100.
    EXPECT_EQ(scroll->scroll_vertical(), 80.0f);
    rows[1]->grab_focus();  // 30..60: above it now
    // The view covered 80..180, so the row's top edge at 30 becomes the new offset.
    EXPECT_EQ(scroll->scroll_vertical(), 30.0f);
    scroll->set_follow_focus(false);
    // Row 9 lies at 270..300, outside the view, yet with following off the offset stays at 30.
    rows[9]->grab_focus();
    EXPECT_EQ(scroll->scroll_vertical(), 30.0f);
}

TEST_F(Focus, ModalDialogKeepsFocusInside) {
    auto* outside = add<Button>("Behind");
    outside->set_offsets(0, 0, 100, 30);
    auto* dialog = add<ModalDialog>();
    auto* inner = dialog->panel()->make_child<VBoxContainer>();
    auto* ok = inner->make_child<Button>("OK");
    auto* cancel = inner->make_child<Button>("Cancel");
    layout();
    outside->grab_focus();
    dialog->open();
    layout();
    // Opening the dialog takes the focus from the button behind it, and that button cannot grab it
    // back while the dialog is open.
    EXPECT_FALSE(vp->has_focus_owner());
    EXPECT_FALSE(outside->grab_focus());
    // With no owner inside yet, Tab enters at OK and then wraps between the two buttons without
    // reaching the one behind.
    key(UiKey::TAB);
    EXPECT_EQ(vp->focus_owner(), ok);
    key(UiKey::TAB);
    EXPECT_EQ(vp->focus_owner(), cancel);
    key(UiKey::TAB);
    EXPECT_EQ(vp->focus_owner(), ok);
    // Keys nobody inside uses still stop at the dialog.
    EXPECT_TRUE(key(UiKey::PAGE_DOWN));
    int closed = 0;
    dialog->closed.connect([&] { ++closed; });
    // Escape hides the dialog and emits closed once. The focus scope ends with it, so the outer
    // button can be focused again.
    EXPECT_TRUE(key(UiKey::ESCAPE));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dialog->is_visible());
    EXPECT_TRUE(outside->grab_focus());
}

}  // namespace
}  // namespace qel::test
