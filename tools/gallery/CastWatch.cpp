/*
 * Records what a match shows, sounds and logs through three listeners: a view on its event log, an
 * observer on the sound path and a sink on the log. The caller sets the frame before the match
 * runs it, and points and sounds are stamped with that number as they arrive; log lines carry
 * none. The destructor takes all three off again, so the Game must outlive the watch.
 */
#include "CastWatch.h"

#include "core/DetMath.h"
#include "match/Game.h"
#include "match/MatchEventLog.h"
#include "platform/log/Log.h"
#include "presentation/SfxPlayer.h"

namespace qel {

namespace {

// Lines kept per match: a match that logs more than this is reported by its first ones.
constexpr size_t MAX_ERRORS = 64;
constexpr size_t MAX_LINE = 300;

}  // namespace

class CastWatch::View final : public MatchEventView {
public:
    // Shared by the event view and the sound observer, so both stamp with the same number.
    int frame = 0;
    std::vector<ShownPoint> points;

    void drain(std::span<const MatchEvent> events) override {
        const Visitor v{this};
        for (const MatchEvent& e : events) std::visit(v, e);
    }

private:
    void shown(Vec2 at, bool blast) { points.push_back({frame, at, blast}); }

    // Every kind with a place in the world adds its point; the rest say nothing.
    struct Visitor : IgnoredKinds<MusicStarted, FirstTurnOpened, UiSoundPlayed, SpellPicked, FlameThemePlayed,
                                  MasterMuteSet, SpellSoundPlayed, MatchNoted, TallyNoted, CastSounded, ImpactSounded,
                                  SummonSounded, UnitSounded, BounceSounded> {
        using IgnoredKinds::operator();
        View* view;
        explicit Visitor(View* v) : view(v) {}
        void operator()(const ExplosionShown& e) const { view->shown(e.at, true); }
        void operator()(const BurstShown& e) const { view->shown(e.at, true); }
        void operator()(const LightBurstShown& e) const { view->shown(e.at, true); }
        void operator()(const BoomRecorded& e) const { view->shown(DetMath::make(e.x, e.y), true); }
        // A bolt adds two points in one frame, and only its end can answer first_blast.
        void operator()(const BoltShown& e) const {
            view->shown(e.from, false);
            view->shown(e.to, true);
        }
        void operator()(const UnitPuffShown& e) const { view->shown(e.at, false); }
        void operator()(const FrostPuffShown& e) const { view->shown(e.at, false); }
        void operator()(const PuffShown& e) const { view->shown(e.at, false); }
        void operator()(const FirePuffShown& e) const { view->shown(e.at, false); }
        void operator()(const TowerSmokeShown& e) const { view->shown(e.at, false); }
        void operator()(const CrackleShown& e) const { view->shown(e.at, false); }
        void operator()(const HealOrbSent& e) const { view->shown(e.from, false); }
        void operator()(const GlowTrailShown& e) const { view->shown(e.at, false); }
    };
    // A new event kind stops the build here until it is given a handler or listed as ignored.
    static_assert(handles_every_match_event<Visitor>);
};

CastWatch::CastWatch(Game& game) : _game(game), _view(std::make_shared<View>()) {
    _game.events().attach(_view);
    // A start without a sound is still kept, with an empty path.
    SfxPlayer::set_observer([this](const SfxStart& s) {
        _sounds.push_back({_view->frame, s.sound ? s.sound->path : std::string(), s.bus});
    });
    _sink = Log::add_sink([this](LogLevel level, std::string_view line) {
        // The map's worker threads log too.
        const std::lock_guard<std::mutex> hold(_lines_lock);
        // Tested under the lock, because the size read here may be changing on another thread.
        if (level == LogLevel::INFO || _errors.size() >= MAX_ERRORS) return;
        _errors.emplace_back(line.substr(0, MAX_LINE));
    });
}

// The sink and the observer capture this, so they must be gone before the members are.
CastWatch::~CastWatch() {
    Log::remove_sink(_sink);
    SfxPlayer::set_observer(nullptr);
    _game.events().detach(_view.get());
}

void CastWatch::set_frame(int frame) { _view->frame = frame; }

// Returns a copy, as a worker thread may add a line once the lock is released.
std::vector<std::string> CastWatch::errors() const {
    const std::lock_guard<std::mutex> hold(_lines_lock);
    return _errors;
}

const std::vector<ShownPoint>& CastWatch::points() const { return _view->points; }

// Takes the first match in order of arrival, which is the earliest frame as long as set_frame only
// moves forward.
int CastWatch::first_blast(int from) const {
    for (const ShownPoint& p : _view->points)
        if (p.blast && p.frame >= from) return p.frame;
    return -1;
}

}  // namespace qel
