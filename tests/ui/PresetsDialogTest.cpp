// The presets dialog: confirmations held for the whole dialog, every text,
// and the ways it closes.

#include <algorithm>

#include "platform/scene/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/TextureRect.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/VBoxContainer.h"
#include "ui/PresetsDialog.h"
#include "ui/UiKitFixture.h"

namespace qel::test {
namespace {

// The dialog works against a list in memory: saved is what it finds stored, while saves, deletes,
// uses and closes log each call so that tests can check both what was called and how often.
class PresetsDialogTest : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        vp = UiViewport::install(tree, {1280, 720});
    }
    // The callbacks are set before the dialog joins the tree, because it may read the list as soon
    // as it is added. They capture the fixture, which outlives the dialog in its tree.
    PresetsDialog* open_dialog(std::vector<std::string> names) {
        saved = std::move(names);
        auto d = std::make_unique<PresetsDialog>();
        // The list is built from saved at each call, so a refresh after a save or a delete shows
        // the change.
        d->list_fn = [this] {
            std::vector<PresetEntry> out;
            for (const auto& n : saved) out.push_back({n, nullptr});
            return out;
        };
        d->save_fn = [this](const std::string& n) {
            saves.push_back(n);
            if (std::find(saved.begin(), saved.end(), n) == saved.end()) saved.push_back(n);
            // An empty string means the save went through; the dialog then reports "Saved ...".
            return std::string();
        };
        d->delete_fn = [this](const std::string& n) {
            deletes.push_back(n);
            saved.erase(std::remove(saved.begin(), saved.end(), n), saved.end());
        };
        d->use_fn = [this](const std::string& n) { uses.push_back(n); };
        d->closed.connect([this] { ++closes; });
        // The tree takes ownership and dialog is only a borrowed pointer, which moves on to the
        // newest dialog when a test opens several.
        dialog = static_cast<PresetsDialog*>(tree.root()->add_child(std::move(d)));
        vp->update_layout();
        return dialog;
    }
    // The "Delete" link of the row at index i.
    Button* row_button(int i, const char* which) {
        Node* row = dialog->rows()->children()[static_cast<size_t>(i)].get();
        Button* found = nullptr;
        // The row's subtree is walked with a stack instead of assuming where the links sit. The
        // result is null if no button matches, and the row index must exist.
        std::vector<Node*> stack{row};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            // A delete link waiting for its second press reads "Sure?", so a search for "Delete"
            // accepts that text too.
            if (auto* b = dynamic_cast<Button*>(n); b && (b->text() == which || (std::string(which) == "Delete" && b->text() == "Sure?")))
                found = b;
            for (const auto& c : n->children()) stack.push_back(c.get());
        }
        return found;
    }
    // The signal is sent by hand, so the dialog hears an edit even when the text is the same as
    // before.
    void type(const std::string& text) {
        dialog->name_field()->set_text(text);
        dialog->name_field()->text_changed.emit(text);
    }

    SceneTree tree;
    UiViewport* vp = nullptr;
    PresetsDialog* dialog = nullptr;
    std::vector<std::string> saved, saves, deletes, uses;
    int closes = 0;
};

TEST_F(PresetsDialogTest, ReplacingAskedOnceAndAskedAgainAfterTyping) {
    open_dialog({"fire"});
    // Names are matched without regard to case: "Fire" meets the stored "fire". The status shows
    // the name as typed, while pending_replace holds the stored spelling.
    type("Fire");
    dialog->_save();
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(dialog->status()->text(), "Fire is already saved - press Save again to replace it.");
    EXPECT_EQ(dialog->status()->get_theme_color("font_color"), UiKit::GOLD);
    EXPECT_EQ(dialog->pending_replace(), "fire");
    // The edit withdraws the first question, so the next save asks again and only the one after it
    // writes.
    type("Fire");  // any edit, even the same name again
    dialog->_save();
    EXPECT_TRUE(saves.empty());
    dialog->save_button()->pressed.emit();
    EXPECT_EQ(saves, std::vector<std::string>{"Fire"});
    EXPECT_EQ(dialog->status()->text(), "Saved Fire.");
    EXPECT_EQ(dialog->status()->get_theme_color("font_color"), UiKit::GOOD);
}

TEST_F(PresetsDialogTest, EnterSavesAndBlanksAreRefused) {
    open_dialog({});
    type("   ");
    // Spaces alone count as no name, so the save is refused before save_fn is reached.
    dialog->name_field()->text_submitted.emit("   ");
    EXPECT_EQ(dialog->status()->text(), "Give it a name first.");
    EXPECT_EQ(dialog->status()->get_theme_color("font_color"), UiKit::BAD);
    type("  Storm book ");
    // The signal carries an empty string, yet the save succeeds: the name is read from the field
    // and trimmed at both ends.
    dialog->name_field()->text_submitted.emit("");
    EXPECT_EQ(saves, std::vector<std::string>{"Storm book"});
    EXPECT_EQ(dialog->name_field()->max_length(), 24);
}

TEST_F(PresetsDialogTest, DeleteConfirmationMovesBetweenRows) {
    open_dialog({"one", "two"});
    Button* first = row_button(0, "Delete");
    Button* second = row_button(1, "Delete");
    ASSERT_TRUE(first && second);
    first->pressed.emit();
    EXPECT_EQ(first->text(), "Sure?");
    EXPECT_EQ(first->get_theme_color("font_color"), UiKit::BAD);
    // A press on another row moves the question there and deletes nothing. The first link keeps
    // its "Sure?" text, so pending_delete is what tells which preset is being asked about.
    second->pressed.emit();
    EXPECT_TRUE(deletes.empty());
    EXPECT_EQ(first->text(), "Sure?");
    EXPECT_EQ(dialog->pending_delete(), "two");
    // The second press in a row on the same link deletes. Its row goes away with it, so neither
    // button pointer is used after this.
    second->pressed.emit();
    EXPECT_EQ(deletes, std::vector<std::string>{"two"});
    EXPECT_EQ(dialog->status()->text(), "Deleted two.");
    EXPECT_EQ(dialog->rows()->children().size(), 1u);
}

TEST_F(PresetsDialogTest, TextsCarryTheNoun) {
    auto d = std::make_unique<PresetsDialog>();
    // The noun and the title are set before the dialog is added, since its labels are made from
    // them. No callbacks are given: without list_fn the list counts as empty.
    d->noun = "wendrel";
    d->title = "Saved wendrels";
    dialog = static_cast<PresetsDialog*>(tree.root()->add_child(std::move(d)));
    std::vector<std::string> texts;
    std::vector<Node*> stack{dialog};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* l = dynamic_cast<Label*>(n)) texts.push_back(l->text());
        for (const auto& c : n->children()) stack.push_back(c.get());
    }
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("SAVE THE CURRENT WENDREL AS"));
    EXPECT_TRUE(has("Nothing saved yet. Name the current wendrel below and save it."));
    EXPECT_TRUE(has("Saved wendrels"));
    dialog->_save();
    // With a name present, the save gets past the name check and ends at the absent save_fn, which
    // gives "Can't save." instead of a crash.
    type("x");
    dialog->_save();
    EXPECT_EQ(dialog->status()->text(), "Can't save.");
    EXPECT_EQ(dialog->close_link()->tooltip_text(), "Close (Esc)");
}

TEST_F(PresetsDialogTest, FourWaysToClose) {
    open_dialog({"a"});
    // One press both reports the preset and closes the dialog. closes keeps counting over all four
    // dialogs, so each step expects exactly one more and a double close would show.
    row_button(0, "Use")->pressed.emit();
    EXPECT_EQ(uses, std::vector<std::string>{"a"});
    EXPECT_EQ(closes, 1);
    tree.run_frame_ticks(0, 0.016);

    open_dialog({"a"});
    dialog->close_link()->pressed.emit();
    EXPECT_EQ(closes, 2);
    tree.run_frame_ticks(0, 0.016);

    open_dialog({"a"});
    vp->push_event(UiEvent::key_event(UiKey::ESCAPE, true));
    EXPECT_EQ(closes, 3);
    tree.run_frame_ticks(0, 0.016);

    open_dialog({"a"});
    // The point (5, 5) is near the corner of the 1280 x 720 view, away from the panel, so the
    // press counts as one outside it.
    vp->push_event(UiEvent::button_event({5, 5}, true));
    EXPECT_EQ(closes, 4);
}

TEST_F(PresetsDialogTest, BadEntriesAreLeftOut) {
    auto d = std::make_unique<PresetsDialog>();
    d->list_fn = [] {
        std::vector<PresetEntry> out;
        // Three entries give two rows: the one without a name is dropped. A byte that is not valid
        // UTF-8 or a picture node of the wrong kind costs an entry no row.
        out.push_back({std::nullopt, nullptr});
        out.push_back({std::string("bad\xff" "name"), std::make_unique<Node>("NotAWidget")});
        auto face = std::make_unique<TextureRect>();
        face->set_tag("portrait", true);
        out.push_back({std::string("face"), std::move(face)});
        return out;
    };
    dialog = static_cast<PresetsDialog*>(tree.root()->add_child(std::move(d)));
    ASSERT_EQ(dialog->rows()->children().size(), 2u);
    EXPECT_NE(row_button(0, "Use"), nullptr);
}

}  // namespace
}  // namespace qel::test
