// The shipped sounds: every sound that a spell record, the bank's
// description, the code's tables or the music constants name exists and
// decodes; and the tool that composes them writes the same sounds twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/audio/SoundFileReader.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "presentation/AudioManager.h"
#include "presentation/ElementAudio.h"
#include "presentation/MatchSound.h"
#include "presentation/OriginalSounds.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks the sound content on disk against the tables and records that refer to it. One test
// gathers the ids used by the bank's description and the code and looks each up in the spell or
// unit bank, whose files it has decoded first. Another collects content paths from constants,
// tables and spell records and decodes each file. The last, built only when QEL_SOUND_GEN is
// defined, runs the generator twice and compares its output. They share decode, which reports
// failure as an empty result.
const fs::path CONTENT = QEL_CONTENT_DIR;

// Reads in chunks until the reader has no more to give. A file that can't be opened gives an empty
// vector, the same as one without samples, so callers need only test for empty.
std::vector<std::int16_t> decode(const fs::path& file) {
    SoundFileReader r;
    std::vector<std::int16_t> out;
    if (!r.open(file.string())) return out;
    while (r.read(out, 65536) > 0) {
    }
    return out;
}

bool decodes(const std::string& content_path) { return !decode(CONTENT / content_path).empty(); }

// A missing or malformed description gives a null json, which the caller's is_object check turns
// into a test failure.
json description() {
    auto text = Files::read(CONTENT / "Audio/Original/sounds.json");
    if (!text) return {};
    auto d = Json::parse(*text);
    return d ? *d : json{};
}

TEST(SoundContent, EveryBankEntryAndReferenceResolves) {
    const json d = description();
    ASSERT_TRUE(d.is_object());
    for (const char* bank : {"spell", "unit"})
        for (const auto& [id, e] : d[bank].items())
            EXPECT_TRUE(decodes("Audio/Original/" + e["name"].get<std::string>() + ".wav")) << bank << " " << id;
    // A set, because several tables may name the same id: each is then checked and reported once.
    std::set<int> spell_ids;
    auto need = [&](const json& v) { spell_ids.insert(v.get<int>()); };
    // Only the first element of an impact list is taken as a sound id.
    for (const auto& [t, list] : d["impact"].items()) need(list.front());
    for (const auto& [s, id] : d["strike_by_owner_state"].items()) need(id);
    for (const auto& [s, id] : d["fist_by_owner_state"].items()) need(id);
    for (const char* k : {"familiar_charge", "charge_up", "select_spell"})
        for (const auto& id : d[k]) need(id);
    for (const char* k : {"sound", "water_sound", "clam_sound"}) need(d["bounce"][k]);
    for (const auto& row : OriginalSounds::BOOK_IMPACTS)
        for (int id : row) spell_ids.insert(id);
    for (int id : {OriginalSounds::WHOOSH, OriginalSounds::WHOOSH_UNNATURAL, MatchSound::UI_SOUND_MAP_CLICK,
                   MatchSound::UI_SOUND_NEXT_UNIT})
        spell_ids.insert(id);
    for (int id = 0; id < OriginalSounds::CAST_IDS; ++id) spell_ids.insert(OriginalSounds::CAST_BASE + id);
    // The banks are JSON objects, so ids are looked up as text. Finding the entry is enough here,
    // as the loop over both banks has already decoded its file.
    for (int id : spell_ids) EXPECT_TRUE(d["spell"].contains(std::to_string(id))) << "spell " << id;
    std::set<int> unit_ids = {OriginalSounds::FOOTSTEPS, OriginalSounds::JUMP_FORWARDS, OriginalSounds::JUMP_UPWARDS,
                              OriginalSounds::LANDING,   OriginalSounds::WENDREL_DEATH, OriginalSounds::SPLASH};
    for (const auto& [s, list] : d["unit_sounds"].items()) {
        EXPECT_EQ(list.size(), 3u) << s;
        for (const auto& id : list) unit_ids.insert(id.get<int>());
    }
    // A state with its own packaged files is skipped, since the next test decodes those. Any other
    // must lead to a state that the description has sounds for.
    for (const auto& [from, to] : OriginalSounds::VOID_SOUND_STATES)
        if (!OriginalSounds::OUR_UNIT_SOUNDS.count(from)) {
            EXPECT_TRUE(d["unit_sounds"].contains(std::to_string(to)));
        }
    for (int id : unit_ids) EXPECT_TRUE(d["unit"].contains(std::to_string(id))) << "unit " << id;
}

TEST(SoundContent, EveryNamedPackagedSoundDecodes) {
    std::vector<std::string> paths = {
        std::string(AudioManager::THEME), std::string(MatchSound::DEFAULT_MUSIC),
        std::string(MatchSound::ARCANE_THEME), std::string(MatchSound::FLAME_THEME),
        "Audio/Sound Effects/natural_trajectile_loop.wav", "Audio/Smoke/raven.wav",
        "Audio/Sound Effects/Flame Familiar Power Up.wav", "Audio/Sound Effects/Stone Familiar Power Up.wav",
        "Audio/Sound Effects/Storm Familiar Power Up.wav", "Audio/Sound Effects/Frost Familiar Power Up.wav",
        "Audio/Sound Effects/Underdark Familiar Charge.wav", "Audio/Sound Effects/Overlight Familiar Power Up.wav",
        "Audio/Void/void_orb.wav"};
    for (const auto& [state, files] : OriginalSounds::OUR_UNIT_SOUNDS)
        for (auto f : files) paths.emplace_back(f);
    for (auto f : ElementAudio::PACKAGED) paths.emplace_back(f);
    // Every sound a spell record names.
    for (const auto& entry : fs::recursive_directory_iterator(CONTENT / "Spells")) {
        if (entry.path().extension() != ".json") continue;
        auto text = Files::read(entry.path());
        auto rec = text ? Json::parse(*text) : std::nullopt;
        // Records that can't be read or parsed, and JSON that isn't an object, name no sounds and
        // are passed over.
        if (!rec || !rec->is_object()) continue;
        // Fields are found by their name's ending, so a new "..._sound" field in a record is
        // covered without a change here. An empty string means that the record names no sound.
        for (const auto& [key, value] : rec->items())
            if (key.size() > 6 && key.ends_with("_sound") && value.is_string() && !value.get<std::string>().empty())
                paths.push_back(value.get<std::string>());
    }
    for (const std::string& p : paths) EXPECT_TRUE(decodes(p)) << p;
}

#ifdef QEL_SOUND_GEN
TEST(SoundContent, TheToolWritesTheSameSoundsTwice) {
    const fs::path out = fs::path(QEL_TEST_OUTPUT_DIR) / "presentation" / "sound_gen";
    // Files left by an earlier run would otherwise be compared as if the tool had just written
    // them.
    fs::remove_all(out);
    for (const char* run : {"a", "b"}) {
        // The quotes keep paths with spaces whole, and the redirection relies on a POSIX shell.
        const std::string cmd = std::string("\"") + QEL_SOUND_GEN + "\" \"" + (out / run).string() + "\" > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    int compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(out / "a")) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), out / "a");
        const fs::path twin = out / "b" / rel;
        ASSERT_TRUE(fs::exists(twin)) << rel;
        const std::string ext = e.path().extension().string();
        // WAV and JSON files must match byte for byte. Other files need only decode to the same
        // samples, so their encoded bytes may differ.
        if (ext == ".wav" || ext == ".json") {
            EXPECT_EQ(Files::read(e.path()), Files::read(twin)) << rel;
        } else {
            const auto a = decode(e.path()), b = decode(twin);
            // Without this, two files that both fail to decode would count as equal.
            EXPECT_FALSE(a.empty()) << rel;
            EXPECT_EQ(a, b) << rel;
        }
        ++compared;
    }
    // Keeps the test from passing when the tool succeeds but writes few files or none.
    EXPECT_GT(compared, 100);
}
#endif

}  // namespace
}  // namespace qel
