// Packs source pictures and flag lists into a QELMAPRES art file.
//
//   qel-mapres-pack <manifest.txt> <out.bin>
//
// The manifest, one directive a line ('#' starts a comment; paths are
// relative to the manifest's folder):
//   magic QELMAPRES1|QELMAPRES2      two sprite arrays, or three with bank16
//   array textures|doodads|bank16    the array the next lines add to
//   pic <picture.png> <palette.txt> [crop]
//                                    one sprite: every pixel of alpha 128 or
//                                    more must be a colour of the palette
//                                    (hex, one a line) and becomes its first
//                                    index; others are 0. crop keeps only
//                                    the used rectangle and records its
//                                    offset inside the frame.
//   none                             an absent entry
//   flags slope_limited|tilts <0|1>...
// The output is written atomically; nothing is written on any error.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image/ImageIO.h"
#include "platform/io/AtomicFile.h"
#include "world/MapResFile.h"

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Prints the reason behind its place and returns 1, so that main can report and leave with a
// single "return fail(...)".
int fail(const std::string& where, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), why.c_str());
    return 1;
}

// Appends one colour for each line that is not blank, so an index counts colours and not file
// lines. A missing file and a file without colours both give false.
bool read_palette(const fs::path& path, std::vector<uint32_t>& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // The mask keeps the low 24 bits: FF102030 is stored as 102030, the form that make_pic
        // looks up.
        out.push_back(static_cast<uint32_t>(std::stoul(line, nullptr, 16)) & 0xFFFFFFu);
    }
    return !out.empty();
}

// Turns one picture into palette indexes. When it returns false, why holds the message and pic may
// be half filled, so the caller must drop it.
bool make_pic(const fs::path& picture, const std::vector<uint32_t>& palette, bool crop, Pic& pic, std::string& why) {
    const Image img = ImageIO::load(picture.string());
    if (img.empty()) {
        why = "cannot read " + picture.string();
        return false;
    }
    std::map<uint32_t, uint8_t> index;
    // Runs from the last entry down to 1, so that of two equal colours the lower index is written
    // last and wins. Entry 0 is left out because index 0 marks an unpainted pixel; a colour found
    // at entry 0 alone counts as missing. Entries from 256 on do not fit the one-byte index and
    // are skipped.
    for (size_t i = palette.size(); i-- > 1;) {
        if (i < 256) index[palette[i]] = static_cast<uint8_t>(i);
    }
    int x0 = 0, y0 = 0, x1 = img.width(), y1 = img.height();
    if (crop) {
        // Starts with an inverted rectangle, so the first opaque pixel sets all four sides. x1 and
        // y1 lie one past the last used pixel: used columns 3..9 give x0 = 3 and x1 = 10, which is
        // a width of 7.
        x0 = img.width();
        y0 = img.height();
        x1 = y1 = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (img.get_pixel(x, y).a < 128) continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
        }
        // With no opaque pixel the rectangle is still inverted. Zeroing it avoids negative sizes
        // and yields a sprite of 0 by 0 drawn pixels that keeps its frame size.
        if (x1 <= x0) x0 = y0 = x1 = y1 = 0;
    }
    // width and height stay those of the full frame even after a crop; off_x and off_y say where
    // the drawn part sits in it.
    pic.width = img.width();
    pic.height = img.height();
    pic.off_x = x0;
    pic.off_y = y0;
    pic.drawn_w = x1 - x0;
    pic.drawn_h = y1 - y0;
    pic.palette = palette;
    // Filled with 0, so the pixels skipped below for low alpha need no write of their own.
    pic.idx.assign(static_cast<size_t>(pic.drawn_w) * static_cast<size_t>(pic.drawn_h), 0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color8 c = img.get_pixel(x, y);
            if (c.a < 128) continue;
            const uint32_t rgb = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
            auto it = index.find(rgb);
            if (it == index.end()) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "colour %06X at (%d, %d) is not in the palette", rgb, x, y);
                why = buf;
                return false;
            }
            // Rows are packed at the drawn width, not the frame width. With x0 = 3, y0 = 5 and
            // drawn_w = 7, pixel (4, 6) lands at 1 * 7 + 1 = 8.
            pic.idx[static_cast<size_t>(y - y0) * static_cast<size_t>(pic.drawn_w) + static_cast<size_t>(x - x0)] =
                it->second;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <manifest.txt> <out.bin>\n", argv[0]);
        return 2;
    }
    const fs::path manifest = argv[1];
    const fs::path base = manifest.parent_path();
    std::ifstream in(manifest);
    if (!in) return fail(manifest.string(), "cannot open");
    MapResSet set;
    // Used when no magic line is given. The value is read just once, after the loop, so a magic
    // line may stand anywhere and the last one counts.
    bool with_bank16 = true;
    // Points into set at the array being filled and stays null until the first array line. Naming
    // an array again goes on appending to it.
    std::vector<std::optional<Pic>>* array = nullptr;
    std::map<std::string, std::vector<uint32_t>> palettes;
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        const std::string where = manifest.string() + ":" + std::to_string(line_no);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string op;
        words >> op;
        if (op == "magic") {
            std::string m;
            words >> m;
            if (m != "QELMAPRES1" && m != "QELMAPRES2") return fail(where, "unknown magic " + m);
            with_bank16 = m == "QELMAPRES2";
        } else if (op == "array") {
            std::string name;
            words >> name;
            array = name == "textures" ? &set.textures : name == "doodads" ? &set.doodads
                    : name == "bank16"  ? &set.bank16
                                        : nullptr;
            if (array == nullptr) return fail(where, "unknown array " + name);
        } else if (op == "none" || op == "pic") {
            if (array == nullptr) return fail(where, "no array named yet");
            if (op == "none") {
                // An absent entry still takes a slot, so the sprites after it keep their index.
                array->emplace_back();
                continue;
            }
            std::string picture, palette, crop;
            words >> picture >> palette >> crop;
            // Palettes are cached under the name written in the manifest. The first use creates an
            // empty vector, which is the sign that the file has yet to be read; read_palette
            // refuses empty palettes, so a loaded one is not read again.
            auto& pal = palettes[palette];
            if (pal.empty() && !read_palette(base / palette, pal)) return fail(where, "cannot read palette " + palette);
            Pic pic;
            std::string why;
            // A missing third word leaves crop empty, and any word but "crop" keeps the whole
            // frame.
            if (!make_pic(base / picture, pal, crop == "crop", pic, why)) return fail(where, why);
            array->push_back(std::move(pic));
        } else if (op == "flags") {
            std::string name;
            words >> name;
            // Flags go to their own lists whatever array is current, and several lines of one name
            // add up. Numbers other than 0 are stored as 1.
            std::vector<uint8_t>* flags = name == "slope_limited" ? &set.slope_limited
                                          : name == "tilts"       ? &set.tilts
                                                                  : nullptr;
            if (flags == nullptr) return fail(where, "unknown flags " + name);
            int v;
            while (words >> v) flags->push_back(v != 0 ? 1 : 0);
        } else {
            return fail(where, "unknown directive " + op);
        }
    }
    const std::vector<uint8_t> bytes = MapResFile::write(set, with_bank16);
    if (!AtomicFile::write(argv[2], std::span<const uint8_t>(bytes))) return fail(argv[2], "cannot write");
    std::printf("%s: %zu textures, %zu doodads, %zu bank sprites, %zu bytes\n", argv[2], set.textures.size(),
                set.doodads.size(), set.bank16.size(), bytes.size());
    return 0;
}
