// Casts every castable spell in the shipped client's match, in a hidden
// window, one short match each on a fixed arena, and writes per book a
// contact sheet and per spell a JSON line (gallery.jsonl) of what it did.
//
//   qel-gallery <out-folder> [--per-book N] [--spells id,id,...]
//
// Ends with "spells: N cast, R resolved, D drew, O draw nothing of their
// own, S sounded, hooks left neutral: H"; O counts the spells that changed no
// pixel and draw nothing of their own in this match (NoOwnDrawing); H counts
// the ports a null object answered during the casts that the window profile
// does not list. Exit 0 once the run is written
// (a spell that fails is a line of the list, not a failure of the run), 2 on
// a command line or output folder it refuses, 1 without a window, when the
// window is closed before the end (what was cast is written) or a file of
// the folder cannot be written.

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "CastReport.h"
#include "ContactSheet.h"
#include "GalleryOptions.h"
#include "GallerySpells.h"
#include "GameWindow.h"
#include "OutputFolder.h"
#include "SpellCast.h"
#include "app/MatchAssembly.h"
#include "app/NullPortMarker.h"
#include "app/ProcessInstalls.h"
#include "core/FolderContentDir.h"
#include "match/Game.h"
#include "match/MatchDraft.h"
#include "platform/audio/AudioServer.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/PngCodec.h"
#include "platform/input/InputRouter.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"
#include "presentation/AudioManager.h"

using namespace qel;

namespace {

constexpr const char* LINES_FILE = "gallery.jsonl";
constexpr int RESIZE_FRAMES = 120;

// The null objects the window profile's root binds, read from its port sheet.
std::vector<NullAnswer> window_nulls() {
    MatchNeeds needs;
    needs.local_sample = [](Game&) { return nlohmann::json::array(); };
    needs.quit_program = [](int) {};
    const AssembledMatch m = MatchAssembly::build(MatchKind::WINDOW, std::move(needs));
    const MatchProfile& profile = MatchProfile::of(MatchKind::WINDOW);
    std::vector<NullAnswer> out;
    for (const PortBinding& b : m.ports) {
        if (!b.null) continue;
        const NullPortNote note = b.null->null_port();
        out.push_back({b.port, std::string(note.name), std::string(note.reason), std::string(note.known_gap),
                       profile.null_at(b.port) != nullptr});
    }
    return out;
}

std::string sheet_name(const GallerySpell& s) {
    std::string n = s.book_name;
    for (char& c : n) c = (c == ' ') ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "book-%02d-", s.book);
    return prefix + n + ".png";
}

std::string caption(const GallerySpell& s, const CastReport& r) {
    std::string c = std::to_string(s.id) + "  " + s.name + "  -  " + r.line.value("how", std::string());
    c += r.drew ? ", drew" : r.none_of_its_own ? ", draws nothing of its own" : ", drew nothing";
    c += r.sounded ? ", sounded" : ", silent";
    const auto errors = r.line.value("errors", nlohmann::json::array());
    if (!errors.empty()) c += ", " + std::to_string(errors.size()) + " logged";
    return c;
}

bool write_sheet(const OutputFolder& out, const std::string& name, const ContactSheet& sheet) {
    std::string error;
    if (out.write(name, PngCodec::encode(sheet.render()), error)) return true;
    std::fprintf(stderr, "qel-gallery: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<GalleryOptions> o =
        GalleryOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!o) {
        std::fprintf(stderr, "qel-gallery: %s\n%s\n", error.c_str(), GalleryOptions::usage());
        return 2;
    }
    const std::unique_ptr<OutputFolder> out = OutputFolder::open(o->out_folder, error);
    if (!out) {
        std::fprintf(stderr, "qel-gallery: %s\n", error.c_str());
        return 2;
    }
    const ProcessInstalls installs(std::make_shared<FolderContentDir>(UserPaths::content_root().string()));
    std::vector<GallerySpell> spells = GallerySpells::all();
    if (!o->ids.empty()) {
        auto chosen = GallerySpells::with_ids(spells, o->ids, error);
        if (!chosen) {
            std::fprintf(stderr, "qel-gallery: %s\n", error.c_str());
            return 2;
        }
        spells = std::move(*chosen);
    } else {
        spells = GallerySpells::first_of_each_book(spells, o->per_book);
    }

    // The window and sound as the client opens them for a match on screen.
    SceneTree tree;
    GlFrameLoop loop(tree);
    if (!GameWindow::open(loop, true)) return 1;
    // A smaller window than a person's: a software renderer draws it in a fraction of the time.
    loop.window().set_size(SpellCast::WINDOW_WIDTH, SpellCast::WINDOW_HEIGHT);
    for (int i = 0; i < RESIZE_FRAMES && loop.window().width() != SpellCast::WINDOW_WIDTH; ++i) loop.frame(1.0 / 60);
    AudioServer::shared().open();
    tree.add_singleton(std::make_unique<AudioManager>());
    auto* router = tree.root()->make_child<InputRouter>();
    loop.set_router(router);
    // The match's own lines go to each spell's record, not the console.
    Log::set_console(false);

    const std::vector<NullAnswer> nulls = window_nulls();
    std::map<std::string, std::string> null_ports;
    for (const NullAnswer& n : nulls) null_ports[n.port] = n.name;
    SpellCast caster(tree, loop, *router, null_ports);

    const int thumb_w = loop.window().width() / SpellCast::SHRINK;
    const int thumb_h = loop.window().height() / SpellCast::SHRINK;
    std::string lines;
    int resolved = 0, drew = 0, none_of_its_own = 0, sounded = 0;
    std::set<std::string> neutral;
    bool written = true;
    bool closed = false;
    size_t cast_count = 0;
    for (size_t i = 0; i < spells.size() && !closed;) {
        const int book = spells[i].book;
        ContactSheet sheet("Book of " + spells[i].book_name, thumb_w, thumb_h);
        const std::string name = sheet_name(spells[i]);
        for (; i < spells.size() && spells[i].book == book; ++i) {
            const GallerySpell& s = spells[i];
            const CastRun cast = caster.cast(s);
            const CastRun without = cast.window_closed ? CastRun{} : caster.without_cast(s, cast.moments);
            if (cast.window_closed || without.window_closed) {
                closed = true;
                break;
            }
            const CastReport r = CastReport::of(s, cast, without, nulls);
            ++cast_count;
            resolved += r.resolved;
            drew += r.drew;
            none_of_its_own += r.none_of_its_own;
            sounded += r.sounded;
            neutral.insert(r.unlisted_calls.begin(), r.unlisted_calls.end());
            lines += r.line.dump() + "\n";
            written = out->write(LINES_FILE, lines, error) && written;
            ContactSheet::Row row;
            for (size_t m = 0; m < cast.moments.size() && m < row.frames.size(); ++m)
                if (const auto f = cast.frames.find(cast.moments[m]); f != cast.frames.end()) row.frames[m] = f->second;
            row.caption = caption(s, r);
            row.failed = !r.resolved || (!r.drew && !r.none_of_its_own) || (r.names_sound && !r.sounded);
            std::printf("%s: %s\n", s.book_name.c_str(), row.caption.c_str());
            sheet.add(std::move(row));
            std::fflush(stdout);
        }
        if (!sheet.empty()) written = write_sheet(*out, name, sheet) && written;
    }
    if (closed) std::fprintf(stderr, "qel-gallery: the window was closed; the run stops with what it cast\n");
    if (!written) std::fprintf(stderr, "qel-gallery: %s\n", error.c_str());
    std::printf(
        "spells: %zu cast, %d resolved, %d drew, %d draw nothing of their own, %d sounded, hooks left neutral: "
        "%zu\n",
        spells.size(), resolved, drew, none_of_its_own, sounded, neutral.size());
    Log::set_console(true);
    tree.root()->remove_child(router);
    AudioServer::shared().close();
    return written && !closed ? 0 : 1;
}
