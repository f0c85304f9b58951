/*
 * Builds small node trees and checks child order, sibling names, path lookup, reparenting, tags
 * and the enter, ready and exit callbacks. The order, name and reparenting cases use a bare Node
 * on the stack as parent and need no SceneTree; absolute paths and callbacks are checked with one.
 * Children are owned through unique_ptr, so the raw pointers from add_child and make_child are
 * borrowed: they stay usable while the parent, or the pointer handed back by remove_child, holds
 * the node.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

// Names in sibling order, so a single comparison checks both which children exist and where they
// stand.
std::vector<std::string> child_names(const Node& n) {
    std::vector<std::string> out;
    for (const auto& c : n.children()) out.push_back(c->name());
    return out;
}

TEST(Node, AddAtFrontIndexAndEndMoveRemove) {
    Node parent("P");
    parent.add_child(std::make_unique<Node>("B"));
    parent.add_child_front(std::make_unique<Node>("A"));
    parent.add_child(std::make_unique<Node>("D"));
    // An index means "insert before the child now there": with A, B, D present, 2 puts C in front
    // of D.
    parent.add_child(std::make_unique<Node>("C"), 2);
    EXPECT_EQ(child_names(parent), (std::vector<std::string>{"A", "B", "C", "D"}));

    EXPECT_TRUE(parent.move_child(parent.find_child("D"), 0));
    EXPECT_EQ(child_names(parent), (std::vector<std::string>{"D", "A", "B", "C"}));
    // -1 stands for the last place, so D goes from the front back to the end.
    EXPECT_TRUE(parent.move_child(parent.find_child("D"), -1));
    EXPECT_EQ(child_names(parent), (std::vector<std::string>{"A", "B", "C", "D"}));

    // Removal hands ownership to the caller and closes the gap: D drops from index 3 to 2.
    std::unique_ptr<Node> b = parent.remove_child(parent.find_child("B"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(child_names(parent), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(parent.find_child("D")->index_in_parent(), 2);
}

TEST(Node, NamesStayUniqueAmongSiblings) {
    Node parent("P");
    parent.add_child(std::make_unique<Node>("Puff"));
    Node* second = parent.add_child(std::make_unique<Node>("Puff"));
    Node* third = parent.add_child(std::make_unique<Node>("Puff"));
    EXPECT_EQ(second->name(), "Puff2");
    EXPECT_EQ(third->name(), "Puff3");
    // "Puff2" is taken by the second node, so the search goes on to "Puff3". The node's own
    // present name does not count as taken, or this would end in "Puff4".
    third->set_name("Puff2");
    EXPECT_EQ(third->name(), "Puff3");
    // A slash separates the steps of a path, so a name holding one could not be looked up by
    // get_node.
    Node* slash = parent.add_child(std::make_unique<Node>("a/b"));
    EXPECT_EQ(slash->name(), "a_b");
    int renamed = 0;
    second->renamed.connect([&] { ++renamed; });
    second->set_name("Smoke");
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(parent.find_child("Smoke"), second);
}

TEST(Node, NameLookupFollowsAddsRenamesAndRemovals) {
    Node parent("P");
    std::vector<Node*> sparks;
    for (int i = 0; i < 300; ++i) sparks.push_back(parent.make_child<Node>("Spark"));
    std::set<std::string> names;
    for (Node* s : sparks) {
        names.insert(s->name());
        EXPECT_EQ(parent.find_child(s->name()), s);
    }
    EXPECT_EQ(names.size(), sparks.size());

    Node* first = sparks[0];
    // The first of the 300 holds the bare name "Spark"; the others carry suffixes, so after this
    // rename nobody answers to it.
    first->set_name("Ember");
    EXPECT_EQ(parent.find_child("Spark"), nullptr);
    EXPECT_EQ(parent.find_child("Ember"), first);
    Node* again = parent.make_child<Node>("Spark");  // the freed name is free again
    EXPECT_EQ(again->name(), "Spark");

    std::unique_ptr<Node> out = parent.remove_child(parent.find_child("Ember"));
    EXPECT_EQ(parent.find_child("Ember"), nullptr);
    EXPECT_EQ(parent.make_child<Node>("Ember")->name(), "Ember");
    // The refused reparent leaves the node with `out`, which can then still be moved into
    // add_child. By then a new "Ember" exists, hence "Ember2".
    EXPECT_FALSE(out->reparent(&parent));  // no parent to leave
    EXPECT_EQ(parent.add_child(std::move(out))->name(), "Ember2");
}

TEST(Node, PathLookupAndSearch) {
    SceneTree tree;
    Node* game = tree.root()->make_child<Node>("Game");
    Node* hud = game->make_child<Node>("HUD");
    Node* anchor = hud->make_child<Node>("MinimapAnchor");
    Node* minimap = anchor->make_child<Node>("Minimap");
    Node* water = game->make_child<Node>("Water");

    EXPECT_EQ(game->get_node("HUD/MinimapAnchor/Minimap"), minimap);
    // The three steps up go through MinimapAnchor and HUD to Game, whose child Water is.
    EXPECT_EQ(minimap->get_node("../../../Water"), water);
    EXPECT_EQ(minimap->get_node("."), minimap);
    EXPECT_EQ(water->get_node("/root/Game/HUD"), hud);
    EXPECT_EQ(game->get_node("HUD/Nope/Minimap"), nullptr);
    // An absolute path has to start with the root's own name, as in "/root/Game/HUD".
    EXPECT_EQ(game->get_node("/Game"), nullptr);
    EXPECT_EQ(tree.root()->get_node(".."), nullptr);
    EXPECT_EQ(minimap->path(), "/root/Game/HUD/MinimapAnchor/Minimap");

    EXPECT_EQ(game->find_descendant("Minimap"), minimap);
    EXPECT_EQ(game->find_descendant("Game"), nullptr);  // not itself
    EXPECT_EQ(game->find_child("Minimap"), nullptr);    // not a direct child
    EXPECT_TRUE(game->is_ancestor_of(minimap));
    EXPECT_FALSE(minimap->is_ancestor_of(game));
}

TEST(Node, RefusesCyclesAndSecondParents) {
    LogCapture capture;
    Node top("Top");
    Node* mid = top.make_child<Node>("Mid");
    Node* leaf = mid->make_child<Node>("Leaf");
    EXPECT_FALSE(leaf->reparent(leaf));
    // Mid under its own descendant would cut both off from Top in a ring that owns itself.
    EXPECT_FALSE(mid->reparent(leaf));
    EXPECT_EQ(leaf->parent(), mid);
    EXPECT_EQ(top.add_child(nullptr), nullptr);
    EXPECT_TRUE(leaf->reparent(&top, 0));
    EXPECT_EQ(top.child(0), leaf);
    EXPECT_EQ(mid->child_count(), 0u);
}

TEST(Node, TagsHoldJsonValues) {
    Node n("Shot");
    EXPECT_FALSE(n.has_tag("smoke_mark"));
    EXPECT_TRUE(n.get_tag("smoke_mark").is_null());
    n.set_tag("smoke_mark", nlohmann::json::array({2, 3}));
    n.set_tag("through_portal", true);
    EXPECT_TRUE(n.has_tag("smoke_mark"));
    EXPECT_EQ(n.get_tag("smoke_mark")[1], 3);
    EXPECT_EQ(n.get_tag("missing", 5), 5);
    EXPECT_TRUE(n.remove_tag("through_portal"));
    EXPECT_FALSE(n.remove_tag("through_portal"));
    EXPECT_EQ(n.tags().size(), 1u);
}

// Borrows the log, which must outlive the node because leaving the tree still writes to it.
struct Hooked : Node {
    std::vector<std::string>* log;
    Hooked(std::string name, std::vector<std::string>* l) : Node(std::move(name)), log(l) {}
    void on_enter_tree() override { log->push_back("enter " + name()); }
    void on_ready() override { log->push_back("ready " + name()); }
    void on_exit_tree() override { log->push_back("exit " + name()); }
};

TEST(Node, EnterReadyExitOrderAndTreeEvents) {
    std::vector<std::string> log;
    SceneTree tree;
    std::vector<std::string> added;
    tree.node_added.connect([&](Node* n) { added.push_back(n->name()); });

    auto a = std::make_unique<Hooked>("A", &log);
    a->add_child(std::make_unique<Hooked>("B", &log));
    a->add_child(std::make_unique<Hooked>("C", &log));
    Node* raw = tree.root()->add_child(std::move(a));
    EXPECT_TRUE(raw->is_inside_tree());
    EXPECT_TRUE(raw->child(1)->is_inside_tree());
    // Enter goes parent first, ready children first: when A becomes ready, B and C already are.
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter C", "ready B", "ready C", "ready A"}));
    EXPECT_EQ(added, (std::vector<std::string>{"A", "B", "C"}));

    log.clear();
    std::unique_ptr<Node> out = tree.root()->remove_child(raw);
    EXPECT_FALSE(out->is_inside_tree());
    EXPECT_FALSE(out->child(0)->is_inside_tree());
    // Exit is the exact reverse of enter, so a child leaves while its parent is still in place.
    EXPECT_EQ(log, (std::vector<std::string>{"exit C", "exit B", "exit A"}));

    log.clear();
    tree.root()->add_child(std::move(out));  // ready runs only once
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter C"}));
}

}  // namespace
}  // namespace qel
