/*
 * Device::device_id is given a folder and the path of a made-up machine-id file, so the results do
 * not depend on the machine running the tests. A usable machine id yields a derived id and writes
 * nothing; otherwise a random id is kept in the folder and reused; with neither source the result
 * is empty. The fixture supplies a fresh directory and the files. The last test looks at the real
 * machine instead.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/crypto/Crypto.h"
#include "platform/log/Log.h"
#include "platform/os/Device.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

class DeviceId : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests do not see each other's kept ids.
        _dir = fs::path(QEL_TEST_OUTPUT_DIR) / "os" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    std::string machine_id_file(const std::string& text) {
        fs::path path = _dir / ("machine-id-" + std::to_string(_files++));
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is used.
        std::ofstream(path) << text;
        return path.string();
    }
    // SetUp does not create this folder; device_id has to when it first keeps an id.
    std::string folder() const { return (_dir / "user").string(); }
    fs::path _dir;
    int _files = 0;
};

bool is_id(const std::string& id) {
    return id.size() == 64 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(DeviceId, DerivedFromTheMachineIdWithASalt) {
    const std::string machine = "0123456789abcdef0123456789abcdef";
    std::string a = Device::device_id(folder(), machine_id_file(machine + "\n"));
    EXPECT_TRUE(is_id(a)) << a;
    // Stable, case-blind, and independent of the fallback folder.
    EXPECT_EQ(Device::device_id("", machine_id_file(machine)), a);
    EXPECT_EQ(Device::device_id(folder(), machine_id_file("0123456789ABCDEF0123456789ABCDEF")), a);
    // Not the bare hash of the machine id, which other programs could match.
    EXPECT_NE(a, Crypto::sha256_hex(machine));
    EXPECT_NE(Device::device_id(folder(), machine_id_file("1123456789abcdef0123456789abcdef")), a);
    EXPECT_FALSE(fs::exists(fs::path(folder()) / "device_id"));
}

TEST_F(DeviceId, FallsBackToAKeptRandomId) {
    // Empty, a placeholder word, all zeros, too short, and 32 characters that are not all hex
    // digits.
    const std::string bad_ids[] = {"", "uninitialized\n", std::string(32, '0'), "0123", "zz23456789abcdef0123456789abcdef"};
    std::string first;
    for (const std::string& bad : bad_ids) {
        std::string id = Device::device_id(folder(), machine_id_file(bad));
        EXPECT_TRUE(is_id(id)) << "machine id '" << bad << "'";
        // The first round creates the id; the later ones must find it again.
        if (first.empty()) first = id;
        EXPECT_EQ(id, first) << "machine id '" << bad << "'";
    }
    fs::path kept = fs::path(folder()) / "device_id";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Device::device_id(folder(), (_dir / "missing").string()), first);
}

TEST_F(DeviceId, ReplacesACorruptKeptId) {
    fs::create_directories(folder());
    std::ofstream(fs::path(folder()) / "device_id") << "not an id";
    LogCapture log;
    std::string id = Device::device_id(folder(), (_dir / "missing").string());
    EXPECT_TRUE(is_id(id));
    EXPECT_EQ(log.errors_and_warnings(), 1u);
    // Shows that the replacement was saved, not made up for one call.
    EXPECT_EQ(Device::device_id(folder(), (_dir / "missing").string()), id);
}

TEST_F(DeviceId, NothingToGoOn) {
    LogCapture log;
    EXPECT_EQ(Device::device_id("", (_dir / "missing").string()), "");
    EXPECT_EQ(log.errors_and_warnings(), 1u);
}

TEST(Device, MachineFacts) {
    EXPECT_GE(Device::processor_count(), 1);
    // 64 shifted by 20 is 64 MiB in bytes, a low floor that shows the size is not in kilobytes or
    // zero.
    EXPECT_GT(Device::memory_size(), int64_t(64) << 20);
    EXPECT_EQ(Device::os_name(), "Linux");
    EXPECT_FALSE(Device::is_mobile());
#ifdef QEL_DEVELOPER_BUILD
    EXPECT_TRUE(Device::is_developer_build());
#else
    EXPECT_FALSE(Device::is_developer_build());
#endif
}

}  // namespace
}  // namespace qel
