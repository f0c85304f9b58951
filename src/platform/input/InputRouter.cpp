/*
 * Passes each window event through the action map, the pre-widget hooks, the widget stage and the
 * tree's unhandled-input handlers until one consumes it. dispatch routes the event and may follow
 * it with an emulated touch or drag, which takes the same path through _route. While in a tree,
 * the node also drives the map's snapshot from tick_started.
 */
#include "platform/input/InputRouter.h"

#include <algorithm>

#include "platform/input/MouseButton.h"
#include "platform/input/UnhandledInputHandler.h"
#include "platform/scene/SceneTree.h"

namespace qel {

// The map is kept by reference and must outlive the router.
InputRouter::InputRouter(InputMap& map, std::string name) : Node(std::move(name)), _map(map) {}

InputRouter::~InputRouter() = default;

void InputRouter::on_enter_tree() {
    _tick_connection = tree()->tick_started.connect(this, [this] { _map.begin_tick(); });
}

void InputRouter::on_exit_tree() {
    if (_tick_connection) tree()->tick_started.disconnect(_tick_connection);
    _tick_connection = 0;
}

InputRouter::HookId InputRouter::add_pre_widget_hook(Hook hook, const Object* owner) {
    // Ids start at 1, so 0 can stand for a refused empty hook.
    if (!hook) return 0;
    HookEntry e;
    e.id = ++_next_hook;
    e.fn = std::move(hook);
    if (owner) {
        // Holding the life record, not the owner, lets the router see that the owner was freed
        // without touching it.
        e.owner = owner->life();
        e.has_owner = true;
    }
    _hooks.push_back(std::move(e));
    return _next_hook;
}

bool InputRouter::remove_pre_widget_hook(HookId id) {
    auto it = std::find_if(_hooks.begin(), _hooks.end(), [id](const HookEntry& e) { return e.id == id; });
    if (it == _hooks.end()) return false;
    it->fn = nullptr;  // the entry may be running: dropped by the next prune
    return true;
}

void InputRouter::_prune_hooks() {
    std::erase_if(_hooks, [](const HookEntry& e) {
        return !e.fn || (e.has_owner && e.owner->state == LifeState::FREED);
    });
}

void InputRouter::focus_lost() {
    _map.release_all();
    _emulated_left_down = false;
}

bool InputRouter::dispatch(InputEvent event) {
    // The result covers the original event only; whether the emulated one was consumed is not
    // reported.
    const bool consumed = _route(event);
    if (!_emulate_touch || event.is_emulated()) return consumed;
    if (const MouseButtonInput* b = event.as_mouse_button(); b && b->button == MouseButton::LEFT) {
        // Motion becomes a drag only after a left press was turned into a touch, so finger 0 never
        // drags before it is down. focus_lost clears this too.
        _emulated_left_down = b->pressed;
        InputEvent touch = InputEvent::touch(0, b->pressed, b->position);
        touch.set_emulated(true);
        _route(touch);
    } else if (const MouseMotionInput* m = event.as_mouse_motion();
               m && _emulated_left_down && (m->button_mask & MouseButton::mask(MouseButton::LEFT))) {
        InputEvent drag = InputEvent::drag(0, m->position, m->relative);
        drag.set_emulated(true);
        _route(drag);
    }
    return consumed;
}

bool InputRouter::_route(InputEvent& event) {
    _map.handle_event(event);

    _prune_hooks();
    // Hooks added by a hook first see the next event.
    const std::size_t hook_count = _hooks.size();
    // The size is tested again because a hook may dispatch another event, whose prune can shorten
    // the list.
    for (std::size_t i = 0; i < hook_count && i < _hooks.size(); ++i) {
        HookEntry& e = _hooks[i];
        if (!e.fn || (e.has_owner && e.owner->state == LifeState::FREED)) continue;
        // The copy also keeps the running function alive if the hook adds another and the vector
        // reallocates.
        Hook fn = e.fn;  // the hook may remove itself
        fn(event);
        if (event.is_consumed()) return true;
    }

    if (_widget_stage) {
        Hook stage = _widget_stage;
        stage(event);
        if (event.is_consumed()) return true;
    }

    SceneTree* t = tree();
    if (!t) return false;
    std::vector<NodeRef<Node>> handlers;
    // Handlers are collected as references first, since one handler may free or move others. Each
    // is checked again just before its turn.
    for (Node* n : t->nodes_in_group(UNHANDLED_GROUP)) handlers.emplace_back(n);
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        Node* n = it->get();
        if (!n || n->tree() != t || n->is_being_freed() || !n->can_process()) continue;
        if (auto* h = dynamic_cast<UnhandledInputHandler*>(n)) {
            h->on_unhandled_input(event);
            if (event.is_consumed()) return true;
        }
    }
    return false;
}

}  // namespace qel
