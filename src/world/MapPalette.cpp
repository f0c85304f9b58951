/*
 * Reads colour palettes from text or binary and repaints RGBA pictures in place with them. A
 * palette reaches a picture by two paths: snap_nearest compares pixels with the palette directly,
 * while snap_buckets needs a table made beforehand by build_bucket_table. Palette order carries
 * meaning on both, since it settles ties and the table passes over entry 0. Nothing is kept
 * between calls, so the result depends on the arguments alone.
 */
#include "world/MapPalette.h"

#include <deque>
#include <set>
#include <unordered_map>

namespace qel {

namespace {

// Dropping "\r" as well lets parse_dump match "END" exactly in text with Windows line ends.
std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

// Accepts "0xFF8040", "#FF8040" and "FF8040" alike; a bare prefix or any non-hex character gives
// nullopt.
std::optional<uint64_t> parse_hex(std::string_view s) {
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    // Sixteen digits fill the 64 bits exactly, so the shifts below never push a digit out.
    if (s.empty() || s.size() > 16) return std::nullopt;
    uint64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    return v;
}

}  // namespace

std::string_view MapPalette::folder_for_type(int type) {
    switch (type) {
        case 0: return "Grassy_Hills";
        case 1: return "Reduro_Dudizera";
        case 2: return "Sky_Castles";
        case 3: return "Zovud_Odova";
        case 4: return "Verad_Izize";
        case 5: return "Graveyard";
        case 7: return "Rod_Or_Areririd";
        case 8: return "Arcane_Crystals";
        case 9: return "Goblin_Caves";
        default: return "";
    }
}

// A non-empty name means "inside a block". Colours outside a block are ignored, and a list is
// stored only at its END, so a block cut short by the end of the text or by another PALETTE line
// is dropped.
std::map<std::string, MapPalette::Palette> MapPalette::parse_dump(std::string_view text) {
    std::map<std::string, Palette> out;
    std::string name;
    Palette list;
    std::set<uint32_t> seen;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty()) {
            if (end == text.size()) break;
            continue;
        }
        if (line.starts_with("PALETTE")) {
            // Name: the second blank-separated word.
            name.clear();
            std::string_view rest = line;
            // "PALETTE Graveyard extra" yields "Graveyard"; with no second word the name stays
            // empty and the block's colours are skipped.
            int word = 0;
            while (!rest.empty()) {
                const size_t a = rest.find_first_not_of(" \t");
                if (a == std::string_view::npos) break;
                rest.remove_prefix(a);
                const size_t b = rest.find_first_of(" \t");
                const std::string_view w = rest.substr(0, b);
                if (word == 1) {
                    name = std::string(w);
                    break;
                }
                ++word;
                if (b == std::string_view::npos) break;
                rest.remove_prefix(b);
            }
            list.clear();
            seen.clear();
        } else if (line == "END") {
            if (!name.empty()) out[name] = list;
            name.clear();
        } else if (!name.empty()) {
            const auto v = parse_hex(line);
            if (v) {
                // The mask comes before the black test, so 0xFF000000 counts as black and
                // 0xFF102030 is the same colour as 0x102030.
                const uint32_t c = static_cast<uint32_t>(*v & 0xFFFFFFu);
                if (c != 0 && seen.insert(c).second) list.push_back(c);
            }
        }
        if (end == text.size()) break;
    }
    return out;
}

// Unlike parse_dump, this keeps black and repeats, so entries hold their positions. Bytes after
// the last counted colour are ignored.
std::optional<MapPalette::Palette> MapPalette::parse_palette_bin(std::span<const uint8_t> bytes) {
    auto u32 = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    if (bytes.size() < 4) return std::nullopt;
    const uint64_t count = u32(0);
    // Checked before reserve, so a false count cannot ask for a huge allocation. The 64-bit count
    // keeps the product from wrapping; a count of 3 needs 16 bytes.
    if (bytes.size() < 4 + count * 4) return std::nullopt;
    Palette p;
    p.reserve(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i) p.push_back(u32(static_cast<size_t>(4 + i * 4)) & 0xFFFFFFu);
    return p;
}

std::vector<uint8_t> MapPalette::encode_palette_bin(const Palette& palette) {
    std::vector<uint8_t> out;
    auto put = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(static_cast<uint32_t>(palette.size()));
    for (uint32_t c : palette) put(c & 0xFFFFFFu);
    return out;
}

void MapPalette::scan_colours(const RgbaView& pic, Palette& palette) {
    // Seeding with the palette's own entries lets several pictures be scanned into one list
    // without repeats.
    std::set<uint32_t> seen(palette.begin(), palette.end());
    for (int64_t y = 0; y < pic.height; ++y) {
        for (int64_t x = 0; x < pic.width; ++x) {
            const uint8_t* p = pic.at(x, y);
            if (p[3] < 201) continue;
            const uint32_t c = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            if (seen.insert(c).second) palette.push_back(c);
        }
    }
}

// Walks the pixels as one unbroken run of 4 bytes each, so rows must follow one another without
// gaps. On -1 the picture is untouched; a wholly transparent one returns 0.
int MapPalette::snap_nearest(const RgbaView& pic, const Palette& palette) {
    std::vector<uint32_t> cand;
    for (uint32_t c : palette) {
        if ((c & 0xFFFFFFu) != 0) cand.push_back(c & 0xFFFFFFu);
    }
    if (cand.empty() || pic.empty()) return -1;
    // Results per source colour; the order of this cache never shows.
    std::unordered_map<uint32_t, uint32_t> memo;
    const size_t n = static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height);
    uint8_t* p = pic.data;
    for (size_t i = 0; i < n; ++i, p += 4) {
        if (p[3] == 0) continue;
        const uint32_t src = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        auto it = memo.find(src);
        uint32_t best;
        if (it != memo.end()) {
            best = it->second;
        } else {
            int64_t best_d = INT64_MAX;
            best = cand[0];
            for (uint32_t c : cand) {
                const int64_t dr = int64_t(p[0]) - int64_t(c >> 16);
                const int64_t dg = int64_t(p[1]) - int64_t((c >> 8) & 255);
                const int64_t db = int64_t(p[2]) - int64_t(c & 255);
                const int64_t d = dr * dr + dg * dg + db * db;
                // Strictly less, so the earlier entry keeps a tie. For source 0x101010, 0x202020
                // scores 3 * 16 * 16 = 768 and 0x121010 scores 4, so the latter wins.
                if (d < best_d) {
                    best_d = d;
                    best = c;
                    if (d == 0) break;
                }
            }
            memo.emplace(src, best);
        }
        p[0] = static_cast<uint8_t>(best >> 16);
        p[1] = static_cast<uint8_t>(best >> 8);
        p[2] = static_cast<uint8_t>(best);
    }
    return static_cast<int>(memo.size());
}

MapPalette::BucketTable MapPalette::build_bucket_table(const Palette& palette) {
    BucketTable table;
    table.fill(-1);
    std::array<int64_t, 512> score;
    // Above the highest possible score, 7 * 255 = 1785, so the first colour to reach a bucket is
    // always taken.
    score.fill(int64_t(1) << 30);
    for (size_t i = 1; i < palette.size(); ++i) {
        const uint32_t c = palette[i] & 0xFFFFFFu;
        const int r = int(c >> 16), g = int((c >> 8) & 255), b = int(c & 255);
        const int k = bucket_of(uint8_t(r), uint8_t(g), uint8_t(b));
        // 0x402010 falls in bucket 2 * 64 + 1 * 8 + 0 = 136 with score 128 + 128 + 16 = 272;
        // 0x41210F shares the bucket but scores 277 and loses.
        const int64_t s = 2 * r + 4 * g + b;
        if (s < score[k]) {
            score[k] = s;
            table[k] = static_cast<int32_t>(c);
        }
    }
    // Seeds enter in rising bucket order, which with the fixed neighbour order settles equal
    // distances: if only buckets 0 and 2 are filled, bucket 1 takes the colour of 0. With fewer
    // than two palette entries there are no seeds and the table stays all -1.
    std::deque<int> queue;
    for (int k = 0; k < 512; ++k) {
        if (table[k] >= 0) queue.push_back(k);
    }
    while (!queue.empty()) {
        const int k = queue.front();
        queue.pop_front();
        const int r = k / 64, g = (k / 8) % 8, b = k % 8;
        const int next[6][3] = {{r - 1, g, b}, {r + 1, g, b}, {r, g - 1, b},
                                {r, g + 1, b}, {r, g, b - 1}, {r, g, b + 1}};
        for (const auto& q : next) {
            // Must precede the index sum: a blue step of 8 would otherwise land on blue 0 of the
            // next green row.
            if (q[0] < 0 || q[0] > 7 || q[1] < 0 || q[1] > 7 || q[2] < 0 || q[2] > 7) continue;
            const int nk = q[0] * 64 + q[1] * 8 + q[2];
            if (table[nk] >= 0) continue;
            // Filling at queueing time means a bucket is queued once at most and a palette colour
            // is never overwritten.
            table[nk] = table[k];
            queue.push_back(nk);
        }
    }
    return table;
}

int64_t MapPalette::snap_buckets(const RgbaView& pic, const BucketTable& table) {
    if (pic.empty()) return 0;
    int64_t written = 0;
    const size_t n = static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height);
    uint8_t* p = pic.data;
    for (size_t i = 0; i < n; ++i, p += 4) {
        if (p[3] == 0) continue;
        const int32_t c = table[bucket_of(p[0], p[1], p[2])];
        // Empty buckets hold -1, which the casts below would turn into white.
        if (c < 0) continue;
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
        // Counts a pixel even when its colour was already the table's.
        ++written;
    }
    return written;
}

}  // namespace qel
