#pragma once
// What one gallery match does besides its pixels, frame by frame: the
// points its events show something at (explosions, bursts, bolts, puffs),
// the frames a blast was shown, the sounds the audio side was asked to start
// and the warnings and errors logged. It only listens: the match's event log
// gets one more view, the sound path one observer and the log one sink.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Vec2.h"

namespace qel {

class Game;

struct HeardSound {
    int frame = 0;
    std::string path;
    std::string bus;
};

struct ShownPoint {
    int frame = 0;
    Vec2 at;
    // A blast (an explosion, a burst, a bolt's end) rather than a trail.
    bool blast = false;
};

class CastWatch {
public:
    // Listens to the match's events, the sound path and the log until it ends.
    explicit CastWatch(Game& game);
    ~CastWatch();
    CastWatch(const CastWatch&) = delete;
    CastWatch& operator=(const CastWatch&) = delete;

    // The frame the next events, sounds and lines belong to.
    void set_frame(int frame);

    const std::vector<ShownPoint>& points() const;
    const std::vector<HeardSound>& sounds() const { return _sounds; }
    std::vector<std::string> errors() const;
    // The first frame at or after `from` a blast was shown; -1 when none was.
    int first_blast(int from) const;

private:
    class View;
    Game& _game;
    std::shared_ptr<View> _view;
    std::vector<HeardSound> _sounds;
    mutable std::mutex _lines_lock;
    std::vector<std::string> _errors;
    int _sink = -1;
};

}  // namespace qel
