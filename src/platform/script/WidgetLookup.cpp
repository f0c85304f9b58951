/*
 * Resolves a widget reference by walking the node tree once, sorting matches into three ranked
 * groups and testing them in rank order until one is usable. The test and the returned centre use
 * the same logical point, so the spot checked for bounds and covering is the spot handed back,
 * converted to window units when there is a viewport.
 */
#include "platform/script/WidgetLookup.h"

#include <functional>
#include <vector>

#include "platform/gfx/CanvasLayer.h"
#include "platform/scene/Node.h"
#include "platform/ui/BaseButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/LinkButton.h"
#include "platform/ui/UiViewport.h"

namespace qel {

namespace {

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool interactive(const Control& c) {
    return dynamic_cast<const BaseButton*>(&c) != nullptr || dynamic_cast<const LineEdit*>(&c) != nullptr;
}

// Why a step cannot use this widget; empty when it can.
std::string problem_of(const Control& c, const UiViewport* vp, bool enabled, const std::string& ref) {
    const std::string who = "the widget " + in_quotes(ref);
    // Only the first failing test is reported, so a widget both hidden and disabled reads as
    // hidden.
    if (!c.is_visible_in_tree()) return who + " is hidden";
    if (c.size().x <= 0.0f || c.size().y <= 0.0f) return who + " has no size on screen";
    if (enabled) {
        if (const auto* b = dynamic_cast<const BaseButton*>(&c); b && b->is_disabled()) return who + " is disabled";
        if (const auto* f = dynamic_cast<const LineEdit*>(&c); f && !f->is_editable()) return who + " is disabled";
    }
    if (vp) {
        const Vector2 at = WidgetLookup::logical_centre(c);
        // Only the centre is tested: a widget partly off the window passes while its middle is
        // inside.
        if (!Rect2{{}, vp->logical_size()}.contains(at)) return who + " lies outside the window";
        // What takes the pointer there: the widget, a part of it, or what holds it.
        if (const Control* top = vp->control_at(at); top && !WidgetLookup::related(top, &c))
            return who + " is covered by " + in_quotes(top->name());
    }
    return {};
}

}  // namespace

void WidgetLookup::each_control(const Node& node, const std::function<void(Control&)>& visit) {
    // A node is visited before its own children, which gives tree order. The root itself is not
    // visited, and nodes that are no controls are still searched.
    for (const auto& child : node.children()) {
        if (auto* c = dynamic_cast<Control*>(child.get())) visit(*c);
        each_control(*child, visit);
    }
}

bool WidgetLookup::related(const Node* a, const Node* b) {
    for (const Node* n = a; n; n = n->parent())
        if (n == b) return true;
    for (const Node* n = b; n; n = n->parent())
        if (n == a) return true;
    return false;
}

Vector2 WidgetLookup::logical_centre(const Control& c) {
    Vector2 p = c.global_transform().xform(c.size() * 0.5f);
    // The layer's transform goes on after the control's own; without it the centre of a control on
    // a moved or scaled layer would be wrong.
    if (const CanvasLayer* layer = c.canvas_layer()) p = layer->transform().xform(p);
    return p;
}

std::optional<std::string> WidgetLookup::shown_text(const Control& c) {
    if (const auto* b = dynamic_cast<const Button*>(&c)) return b->text();
    if (const auto* l = dynamic_cast<const LinkButton*>(&c)) return l->text();
    if (const auto* l = dynamic_cast<const Label*>(&c)) return l->text();
    if (const auto* f = dynamic_cast<const LineEdit*>(&c)) return f->placeholder();
    return std::nullopt;
}

WidgetLookup::Found WidgetLookup::find(const Node& root, const UiViewport* vp, std::string_view reference,
                                       bool enabled) {
    const std::string ref(reference);
    std::vector<Control*> by_name, by_text_active, by_text_plain;
    each_control(root, [&](Control& c) {
        // The name is tried first and ends the matter, so a widget whose name and text both match
        // is listed once.
        if (c.name() == ref) by_name.push_back(&c);
        else if (const std::optional<std::string> text = shown_text(c); text && *text == ref)
            (interactive(c) ? by_text_active : by_text_plain).push_back(&c);
    });
    Found found;
    for (const std::vector<Control*>* group : {&by_name, &by_text_active, &by_text_plain})
        for (Control* c : *group) {
            std::string why = problem_of(*c, vp, enabled, ref);
            if (why.empty()) {
                found.control = c;
                found.problem.clear();
                const Vector2 at = logical_centre(*c);
                found.centre = vp ? vp->mapping().to_window(at) : at;
                return found;
            }
            // Later failures do not replace the first: with a hidden match and then a disabled
            // one, the answer says hidden.
            if (found.problem.empty()) found.problem = std::move(why);
        }
    if (found.problem.empty()) found.problem = "no widget is named or shows " + in_quotes(ref);
    return found;
}

}  // namespace qel
