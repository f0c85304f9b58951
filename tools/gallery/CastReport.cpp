#include "CastReport.h"

#include <algorithm>

#include "ContactSheet.h"
#include "CountingPorts.h"
#include "FrameDiff.h"
#include "NoOwnDrawing.h"
#include "presentation/OriginalSounds.h"

namespace qel {

namespace {

// The moments a spell's own drawing is told by: in flight and at the burst.
// At the release the caster's pose differs anyway, and a second after the
// burst the next turn's marks may be up.
constexpr size_t FIRST_DRAWN_MOMENT = 2;
constexpr size_t LAST_DRAWN_MOMENT = 3;

std::multiset<std::string> heard_from(const CastRun& run, int from) {
    std::multiset<std::string> out;
    for (const HeardSound& s : run.sounds)
        if (s.frame >= from && !s.path.empty()) out.insert(s.path);
    return out;
}

}  // namespace

const char* CastReport::how(CastOutcome outcome) {
    switch (outcome) {
        case CastOutcome::TURN_ENDED: return "the turn ended";
        case CastOutcome::TURN_WENT_ON: return "the turn went on";
        case CastOutcome::TIMED_OUT: return "resolve timed out";
        case CastOutcome::REFUSED: return "refused";
    }
    return "refused";
}

std::vector<std::string> CastReport::named_sounds(const Spell& spell) {
    std::vector<std::string> out;
    for (const SpellAsset* a : {&spell.cast_sound, &spell.travel_sound, &spell.explosion_sound, &spell.summon_sound})
        if (!a->empty()) out.push_back(a->path);
    for (const SoundPtr& s : {OriginalSounds::cast(&spell), OriginalSounds::impact(&spell)})
        if (s && !s->path.empty()) out.push_back(s->path);
    return out;
}

CastReport CastReport::of(const GallerySpell& spell, const CastRun& cast, const CastRun& without,
                          const std::vector<NullAnswer>& nulls) {
    CastReport r;
    r.resolved = cast.resolved();
    nlohmann::json& j = r.line;
    j["book"] = spell.book_name;
    j["id"] = spell.id;
    j["name"] = spell.name;
    j["record"] = spell.record ? spell.record->resource_path : std::string();
    j["resolved"] = r.resolved;
    j["how"] = how(cast.outcome);
    if (!cast.detail.empty()) j["detail"] = cast.detail;

    // Drawn: each moment after the release against the same frame of the match without the cast.
    nlohmann::json moments = nlohmann::json::object();
    int most = 0;
    for (size_t m = 0; m < cast.moments.size(); ++m) {
        const int frame = cast.moments[m];
        nlohmann::json e = {{"frame", frame}};
        const auto mine = cast.frames.find(frame);
        const auto theirs = without.frames.find(frame);
        if (mine != cast.frames.end() && theirs != without.frames.end() && !cast.area.empty()) {
            const int changed = FrameDiff::changed(mine->second, theirs->second, cast.area, cast.caster);
            e["changed"] = changed * SpellCast::SHRINK * SpellCast::SHRINK;
            if (m >= FIRST_DRAWN_MOMENT && m <= LAST_DRAWN_MOMENT) most = std::max(most, changed);
        }
        moments[ContactSheet::MOMENT_NAMES[m]] = e;
    }
    r.drew = most >= DRAWN_PIXELS;
    const char* why = r.drew ? nullptr : NoOwnDrawing::reason(spell.id);
    r.none_of_its_own = why != nullptr;
    j["drawn"] = {{"drew", r.drew},
                  {"area", cast.area.empty() ? nlohmann::json(nullptr)
                                             : nlohmann::json::array(
                                                   {cast.area.x * SpellCast::SHRINK, cast.area.y * SpellCast::SHRINK,
                                                    cast.area.w * SpellCast::SHRINK, cast.area.h * SpellCast::SHRINK})},
                  {"most_changed", most * SpellCast::SHRINK * SpellCast::SHRINK},
                  {"moments", moments}};
    if (why) j["drawn"]["none_of_its_own"] = why;

    // Sounds: what started from the pick on, less what the match without the
    // cast started then (it makes the same pick). Not from the release: a
    // click mode casts on the press, and the tick that takes a release may run
    // in the frame before the one counted as the release.
    nlohmann::json sounds = nlohmann::json::array();
    if (cast.release >= 0) {
        std::multiset<std::string> background = heard_from(without, 0);
        for (const HeardSound& s : cast.sounds) {
            if (s.frame < 0 || s.path.empty()) continue;
            if (const auto it = background.find(s.path); it != background.end()) {
                background.erase(it);
                continue;
            }
            sounds.push_back({{"path", s.path}, {"bus", s.bus}, {"frame", s.frame}});
        }
    }
    r.sounded = !sounds.empty();
    j["sounds"] = sounds;
    j["sounded"] = r.sounded;
    const std::vector<std::string> named = spell.record ? named_sounds(*spell.record) : std::vector<std::string>{};
    r.names_sound = !named.empty();
    j["named_sounds"] = named;

    nlohmann::json used = nlohmann::json::array();
    for (const NullAnswer& n : nulls) {
        nlohmann::json e = {{"port", n.port}, {"null", n.name}, {"listed", n.listed}};
        if (!n.known_gap.empty()) e["known_gap"] = n.known_gap;
        const auto calls = cast.null_calls.find(n.port);
        if (NullCallTally::counts(n.port)) e["calls"] = calls == cast.null_calls.end() ? 0 : calls->second;
        else e["calls"] = nullptr;
        if (calls != cast.null_calls.end() && calls->second > 0 && !n.listed) r.unlisted_calls.insert(n.port);
        used.push_back(e);
    }
    j["nulls"] = used;
    j["errors"] = cast.errors;
    return r;
}

}  // namespace qel
