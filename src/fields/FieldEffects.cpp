/*
 * Holds one process-wide sink, which puff calls at once; while the sink is empty, puff returns
 * without doing anything.
 */
#include "fields/FieldEffects.h"

#include <utility>

namespace qel {

namespace {
FieldEffects::PuffSink& sink() {
    static FieldEffects::PuffSink s;
    return s;
}
}  // namespace

void FieldEffects::set_puff_sink(PuffSink s) { sink() = std::move(s); }

void FieldEffects::puff(Combat& combat, Puff kind, Point2 at, Point2 velocity) {
    if (const PuffSink& s = sink()) s(combat, kind, at, velocity);
}

}  // namespace qel
