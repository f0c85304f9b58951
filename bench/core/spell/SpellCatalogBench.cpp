// Loading a content folder of 200 spell records and building the catalogue,
// against reading the same files and parsing their JSON in the same run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "platform/log/Log.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The constructor writes twelve records a book, which makes 144 with twelve books, and the
// remaining 56 become sub-records.
constexpr int RECORDS = 200;

// 144 book records (12 a book) and 56 sub-records that book records reference,
// each with a realistic spread of fields.
struct Content {
    // The folder name carries the process id, so runs at the same time do not share files. Entries
    // in paths are relative to this root, which is the form the content folder is asked for.
    fs::path root;
    std::vector<std::string> paths;

    Content() {
        root = fs::temp_directory_path() / ("qel_spell_bench_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left behind, so that just the
        // records written below are found.
        fs::remove_all(root);
        int made = 0;
        for (int book = 0; book < qel::Loadout::BOOK_COUNT; ++book) {
            std::string dir = std::string(qel::Loadout::BOOK_DIRS[book]);
            for (int k = 0; k < 12; ++k) {
                int id = qel::Loadout::first_id(book) + k;
                json r = record(id, "Spell " + std::to_string(id));
                r["spell_id"] = id;
                r["icon"] = "Spells/Spell Sprite Sheet/icons/" + std::to_string(id) + ".png";
                // The first 56 book records get a sub-record: all twelve in each of books 0 to 3,
                // then the first eight of book 4.
                if (made < RECORDS - 144) {
                    // Paths are joined by plain concatenation, so the separator after the book's
                    // folder has to come from BOOK_DIRS itself.
                    std::string sub = dir + "Parts/part_" + std::to_string(id) + ".json";
                    write(sub, record(-1, "Part of " + std::to_string(id)));
                    r["secondary_spell"] = sub;
                    r["secondary_count"] = 4;
                    ++made;
                }
                write(dir + "spell_" + std::to_string(id) + ".json", r);
            }
        }
    }
    // Runs at process exit, as the object is static. The error_code form keeps a failed removal
    // from throwing out of the destructor.
    ~Content() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The JSON library turns a braced list into an object when every element is a pair starting
    // with a string, and into an array otherwise. So the outer list becomes the record, while {64,
    // 64} stays an array. The id serves just for spell_type: 25 gives 2, and -1 gives 0.
    static json record(int id, const std::string& name) {
        return {
            {"spell_name", name},
            {"description", "A spell made for the benchmark, with a sentence of text like real ones."},
            {"spell_type", (id < 0 ? 0 : id / 12) % 12},
            {"spell_category", 0},
            {"projectile_texture", "Spells/Spell Texture/ball.png"},
            {"projectile_scale", 1.5},
            {"projectile_color", {1.0, 0.8, 0.6, 1.0}},
            {"hitbox_radius", 6.0},
            {"base_speed", 650.0},
            {"damage_min", 10},
            {"damage_max", 45},
            {"explosion_radius", 40.0},
            {"knockback_force", 3.5},
            {"explosion_sprite_sheet", "Spells/Explosion sprite sheets/arcaneexplosion.png"},
            {"explosion_frame_count", 8},
            {"explosion_frame_size", {64, 64}},
            {"puff_sprite_sheet", "Spells/Puff sprite sheets/puff.png"},
            {"puff_color", {0.5, 0.5, 1.0}},
            {"cooldown_turns", 1},
            {"cast_sound", "Audio/cast.ogg"},
            {"explosion_sound", "Audio/boom.ogg"},
            {"damage_immune_creature_types", {3, 4}},
            {"behavior_script", "homing_bolt"},
            {"original_particle_type", 12},
        };
    }

    void write(const std::string& rel, const json& r) {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(p) << r.dump(1, '\t');
        paths.push_back(rel);
    }
};

// Built on first use and shared by the three benchmarks. Each of them asks for the root before its
// loop, which keeps the writing of files out of the timings.
Content& content() {
    static Content c;
    return c;
}

void BM_ReadFiles(benchmark::State& state) {
    qel::FolderContentDir dir(content().root);
    for (auto _ : state) {
        size_t bytes = 0;
        // The result of read is dereferenced directly, so every listed file must still be there
        // and readable.
        for (const std::string& p : content().paths) bytes += dir.read(p, 1 << 20)->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["records"] = static_cast<double>(content().paths.size());
}
BENCHMARK(BM_ReadFiles)->Unit(benchmark::kMillisecond);

void BM_ReadAndParseJson(benchmark::State& state) {
    qel::FolderContentDir dir(content().root);
    for (auto _ : state) {
        size_t keys = 0;
        // Passing false makes malformed text yield a discarded value instead of an exception. The
        // file is read again here, so this time includes that of BM_ReadFiles.
        for (const std::string& p : content().paths) keys += json::parse(*dir.read(p, 1 << 20), nullptr, false).size();
        benchmark::DoNotOptimize(keys);
    }
}
BENCHMARK(BM_ReadAndParseJson)->Unit(benchmark::kMillisecond);

void BM_LoadCatalogue(benchmark::State& state) {
    // Console logging is switched off so that printing does not enter the timing, and is switched
    // on again at the end.
    qel::Log::set_console(false);
    qel::SpellLoader::set_content(std::make_shared<qel::FolderContentDir>(content().root));
    for (auto _ : state) {
        // Both the catalogue and the loader's cache are dropped in every iteration; if either
        // stayed, later iterations would reuse earlier work instead of loading the folder.
        qel::Loadout::reset_catalog();
        qel::SpellLoader::clear_cache();
        benchmark::DoNotOptimize(qel::Loadout::catalog().size());
    }
    // The size has to be taken before the content is unset below. The loader and catalogue are
    // process-wide, so they are then emptied to leave nothing of this folder behind.
    state.counters["catalogue"] = static_cast<double>(qel::Loadout::catalog().size());
    qel::SpellLoader::set_content(nullptr);
    qel::SpellLoader::clear_cache();
    qel::Loadout::reset_catalog();
    qel::Log::set_console(true);
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
