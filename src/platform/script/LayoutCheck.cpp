/*
 * Measures controls in the window's logical units and reports layout faults as readable sentences.
 * The scan in faults() first gathers the buttons, fields and non-empty labels that can be seen,
 * each with its visible rectangle and stacking position, then tests each one alone and each pair
 * once. Rectangles come from shown_rect, which cuts logical_rect by the parent's clip, while the
 * text tests compare sizes in the control's own local units. Sizes and clips are read as the last
 * layout left them, so a layout has to run first.
 */
#include "platform/script/LayoutCheck.h"

#include <algorithm>

#include "platform/gfx/CanvasLayer.h"
#include "platform/scene/Node.h"
#include "platform/ui/BaseButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/LinkButton.h"
#include "platform/script/WidgetLookup.h"
#include "platform/ui/UiViewport.h"

namespace qel {

namespace {

struct Shown {
    const Control* control;
    Rect2 rect;
    // Where it is drawn in the stack: its layer and its z index.
    const CanvasLayer* layer;
    int z;
};

// Adds up z indices towards the root, stopping after the first item whose z is not relative or
// before the first ancestor that is not a canvas item. A control with relative z 1 under a parent
// with absolute z 5 gives 6, and the grandparent no longer counts.
int z_of(const Control& c) {
    int z = 0;
    for (const Node* n = &c; n; n = n->parent()) {
        const auto* item = dynamic_cast<const CanvasItem*>(n);
        if (!item) break;
        z += item->z_index();
        if (!item->z_as_relative()) break;
    }
    return z;
}

// A field answers with its placeholder, not with what was typed; an empty result makes who() fall
// back to the node name.
std::string text_of(const Control& c) {
    if (const auto* b = dynamic_cast<const Button*>(&c)) return b->text();
    if (const auto* l = dynamic_cast<const LinkButton*>(&c)) return l->text();
    if (const auto* l = dynamic_cast<const Label*>(&c)) return l->text();
    if (const auto* f = dynamic_cast<const LineEdit*>(&c)) return f->placeholder();
    return {};
}

// Used both to pick the controls to test and, in faults(), to tell a covering panel from a
// neighbour that merely overlaps.
bool looked_at(const Control& c) {
    if (dynamic_cast<const BaseButton*>(&c) || dynamic_cast<const LineEdit*>(&c)) return true;
    const auto* l = dynamic_cast<const Label*>(&c);
    return l && !l->text().empty();
}

std::string who(const Control& c) {
    const char* kind = dynamic_cast<const LineEdit*>(&c)     ? "field"
                       : dynamic_cast<const Label*>(&c)      ? "label"
                       : dynamic_cast<const BaseButton*>(&c) ? "button"
                                                             : "widget";
    std::string text = text_of(c);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return std::string("the ") + kind + " \"" + (text.empty() ? c.name() : text) + "\"";
}

std::string where(const Rect2& r) {
    return "(" + std::to_string(int(r.position.x)) + ", " + std::to_string(int(r.position.y)) + ", " +
           std::to_string(int(r.size.x)) + " x " + std::to_string(int(r.size.y)) + ")";
}

// The layer's transform comes after the global one, so controls on different layers land in one
// space and can be compared with the window.
Vector2 to_logical(const Control& c, Vector2 local) {
    Vector2 p = c.global_transform().xform(local);
    if (const CanvasLayer* layer = c.canvas_layer()) p = layer->transform().xform(p);
    return p;
}

}  // namespace

Rect2 LayoutCheck::logical_rect(const Control& c) {
    const Vector2 a = to_logical(c, {});
    const Vector2 b = to_logical(c, c.size());
    // Min and abs keep the size positive under a mirroring transform: corners at x 100 and 40 give
    // position 40 and width 60.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

Rect2 LayoutCheck::shown_rect(const Control& c) {
    const Rect2 whole = logical_rect(c);
    // The clip the last layout found is in local space and holds this
    // control's own clip too: only what ancestors cut counts here.
    const Control* parent = c.parent_control();
    if (!parent || !parent->clip_rect()) return whole;
    const Rect2& local = *parent->clip_rect();
    const Vector2 a = to_logical(*parent, local.position);
    const Vector2 b = to_logical(*parent, local.end());
    // The clip is in the parent's local space, hence the parent's transform for its corners. A
    // control scrolled fully out leaves no area, and faults() skips it.
    return whole.intersection({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}});
}

bool LayoutCheck::text_cut(const Control& c) {
    const Vector2 size = c.size();
    if (const auto* l = dynamic_cast<const Label*>(&c)) {
        if (l->text().empty()) return false;
        // An ellipsis is a label's own way to shorten a long name; a plain cut is not.
        if (l->overrun() == OverrunBehavior::ELLIPSIS) return false;
        if (l->overrun() == OverrunBehavior::CLIP) {
            const TextFont font{l->get_theme_font("font"), l->get_theme_font_size("font_size")};
            const Vector2 margins = l->get_theme_stylebox("normal")->minimum_size();
            return font.width(l->displayed_text()) + margins.x > size.x + SLACK;
        }
        // Wrapped text can only run out of height: 3 lines of 20 need 60, so a height of 50 is a
        // cut as long as SLACK is below 10.
        if (l->autowrap() != AutowrapMode::OFF) return l->line_count() * l->line_height() > size.y + SLACK;
        const Vector2 need = l->combined_minimum_size();
        return need.x > size.x + SLACK || need.y > size.y + SLACK;
    }
    if (const auto* b = dynamic_cast<const Button*>(&c)) {
        if (b->text().empty()) return false;
        const TextFont font{b->get_theme_font("font"), b->get_theme_font_size("font_size")};
        const Vector2 margins = b->get_theme_stylebox("normal")->minimum_size();
        const Vector2 need{font.width(b->text()) + margins.x, font.metrics().line_height() + margins.y};
        return need.x > size.x + SLACK || need.y > size.y + SLACK;
    }
    if (const auto* f = dynamic_cast<const LineEdit*>(&c)) {
        // A placeholder is read whole or not at all; a typed text scrolls.
        if (f->text().empty() && !f->placeholder().empty()) {
            const TextFont font{f->get_theme_font("font"), f->get_theme_font_size("font_size")};
            const Vector2 margins = f->get_theme_stylebox("normal")->minimum_size();
            if (font.width(f->placeholder()) + margins.x > size.x + SLACK) return true;
        }
    }
    // Reached by fields whose placeholder fits or is not showing, and by controls that are neither
    // label nor button.
    const Vector2 need = c.combined_minimum_size();
    return need.x > size.x + SLACK || need.y > size.y + SLACK;
}

// Gap that centring the text would leave above it, or 0 when the label is not top-aligned directly
// inside a horizontal row. Text 20 high in a label 60 high gives 20.
float LayoutCheck::raised_by(const Control& c) {
    const auto* l = dynamic_cast<const Label*>(&c);
    if (!l || l->text().empty() || l->vertical_alignment() != VAlign::TOP) return 0.0f;
    if (!dynamic_cast<const HBoxContainer*>(c.parent())) return 0.0f;
    const float text_h =
        static_cast<float>(l->line_count()) * l->line_height() + l->get_theme_stylebox("normal")->minimum_size().y;
    return std::max(0.0f, (c.size().y - text_h) / 2.0f);
}

std::vector<std::string> LayoutCheck::faults(const Node& root, const UiViewport& vp) {
    const Rect2 window{{}, vp.logical_size()};
    std::vector<Shown> shown;
    WidgetLookup::each_control(root, [&](const Control& c) {
        if (!looked_at(c) || !c.is_visible_in_tree()) return;
        if (c.size().x <= 0.0f || c.size().y <= 0.0f) return;
        if (c.inherited_modulate().a < 0.05f) return;
        if (const CanvasLayer* layer = c.canvas_layer(); layer && !layer->is_visible()) return;
        const Rect2 rect = shown_rect(c);
        if (!rect.has_area()) return;
        // Under a page or dialog laid over it: the player does not see it.
        if (window.contains(rect.center()))
            if (const Control* top = vp.control_at(rect.center());
                top && !WidgetLookup::related(top, &c) && !looked_at(*top))
                return;
        shown.push_back({&c, rect, c.canvas_layer(), z_of(c)});
    });
    std::vector<std::string> out;
    auto add = [&out](std::string line) {
        // Past MAX_FAULTS further lines are dropped without notice, so a full list may be
        // incomplete.
        if (out.size() < MAX_FAULTS) out.push_back(std::move(line));
    };
    const Rect2 room = window.grow(SLACK);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        // The intersection equals the rectangle only when it lies wholly inside the grown window.
        if (room.intersection(a.rect) != a.rect)
            add(who(*a.control) + " at " + where(a.rect) + " lies outside the window");
        if (text_cut(*a.control)) add("the text of " + who(*a.control) + " is cut short at " + where(a.rect));
        if (raised_by(*a.control) > RAISED) add(who(*a.control) + " sits at the top of its row at " + where(a.rect));
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& b = shown[j];
            // A dialog or page drawn over the screen covers what it lies on.
            if (WidgetLookup::related(a.control, b.control) || a.layer != b.layer || a.z != b.z) continue;
            // Both rectangles shrink by SLACK on every side, so neighbours must overlap by more
            // than twice SLACK in both directions to be reported. The place printed is this
            // shrunken overlap.
            const Rect2 both = a.rect.grow(-SLACK).intersection(b.rect.grow(-SLACK));
            if (both.has_area()) add(who(*a.control) + " and " + who(*b.control) + " overlap at " + where(both));
        }
    }
    return out;
}

}  // namespace qel
