#pragma once
// Pinned results compared line by line. Each case is one "label value" line;
// a differing case fails the test, and then every got and every expected line
// is written to test-output/pinned/<suite>.<test>.got.txt and .expected.txt,
// so a diff shows exactly which cases moved:
//
//   test::PinnedLines pinned;
//   for (const Case& c : cases) pinned.check("type 3 seed 7", world_arena_hash(3, 7), c.hash);

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qel::test {

class PinnedLines {
public:
    PinnedLines() = default;
    PinnedLines(const PinnedLines&) = delete;
    PinnedLines& operator=(const PinnedLines&) = delete;
    ~PinnedLines() {
        if (_faults > 0) _write();
    }

    template <typename T>
    void check(const std::string& label, const T& got, const T& expected) {
        std::ostringstream g, e;
        g << label << " " << got;
        e << label << " " << expected;
        _got.push_back(g.str());
        _expected.push_back(e.str());
        if (!(got == expected)) {
            ++_faults;
            ADD_FAILURE() << label << ": got " << got << ", expected " << expected;
        }
    }

private:
    void _write() const {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "pinned";
        for (char& ch : name) {
            if (ch == '/') ch = '_';
        }
        const std::filesystem::path dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "pinned";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const auto got = dir / (name + ".got.txt"), expected = dir / (name + ".expected.txt");
        std::ofstream(got) << _joined(_got);
        std::ofstream(expected) << _joined(_expected);
        ADD_FAILURE() << _faults << " pinned case(s) moved; compare: diff " << expected.string() << " " << got.string();
    }
    static std::string _joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines) out += l + "\n";
        return out;
    }

    std::vector<std::string> _got, _expected;
    int _faults = 0;
};

}  // namespace qel::test
