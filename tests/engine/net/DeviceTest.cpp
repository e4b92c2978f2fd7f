// The device id: one random id per install, kept beside the store, never the machine's own.

#include "engine/net/Device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/Services.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Device;
using testing_support::ReadFile;

// Every test gets an empty folder and its own scope of services. The folder becomes the data
// folder only where a test sets it, which lets one test run without any.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.valid()); }
    const engine::Services::Scope services;
    testing_support::TempFolder temp;
};

TEST_F(DeviceTest, TheIdIsMadeOnceAndReadBackByEveryLaterLaunch) {
    engine::Services::SetDataFolderPath(temp.path());
    const std::string id = Device::UniqueId();
    EXPECT_TRUE(Device::IsUniqueId(id)) << id;
    // This call may be answered from memory, so reading the id back from the file is proved
    // further down, in a fresh scope.
    EXPECT_EQ(Device::UniqueId(), id);
    EXPECT_EQ(ReadFile(temp / "device-id"), id + "\n");
    struct stat st {};
    ASSERT_EQ(::stat((temp / "device-id").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the owner may read and write,
    // and nobody else may do either.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    {
        const engine::Services::Scope nextLaunch;  // a new launch on the same data folder
        engine::Services::SetDeviceId("");
        EXPECT_EQ(Device::UniqueId(), id);
    }

    testing_support::TempFolder other;  // another install
    engine::Services::SetDataFolderPath(other.path());
    EXPECT_NE(Device::UniqueId(), id);
}

TEST_F(DeviceTest, AFileThatHoldsNoIdIsKeptAsideAndANewIdMade) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the id is asked for.
    std::ofstream(temp / "device-id") << "not an id at all";
    engine::Services::SetDataFolderPath(temp.path());
    testing_support::LogCapture log;
    const std::string id = Device::UniqueId();
    EXPECT_TRUE(Device::IsUniqueId(id));
    EXPECT_EQ(log.Count("does not hold a device id"), 1);
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        // A match of rfind at position 0 is a test for the prefix, so whatever follows it in the
        // name does not matter.
        if (entry.path().filename().string().rfind("device-id.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(ReadFile(entry.path()), "not an id at all");
        }
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(DeviceTest, WithoutADataFolderARunHasAnIdOfItsOwnAndSaysSo) {
    testing_support::LogCapture log;
    const std::string id = Device::UniqueId();
    EXPECT_TRUE(Device::IsUniqueId(id));
    EXPECT_EQ(Device::UniqueId(), id);
    // Two calls were made but one message is expected: the id is kept for the run and the notice
    // is not repeated.
    EXPECT_EQ(log.Count("no data folder for the device id"), 1);
}

TEST_F(DeviceTest, OnlyThirtyTwoLowerCaseHexDigitsAreAnId) {
    // Each refused text differs from a good id in one respect: capitals, 31 digits, 33 digits, a g
    // among the digits, or no text at all.
    const std::pair<const char*, bool> cases[] = {{"0123456789abcdef0123456789abcdef", true},
                                                  {"0123456789ABCDEF0123456789abcdef", false},
                                                  {"0123456789abcdef0123456789abcde", false},
                                                  {"0123456789abcdef0123456789abcdef0", false},
                                                  {"0123456789abcdeg0123456789abcdef", false},
                                                  {"", false}};
    for (const auto& [text, ok] : cases) EXPECT_EQ(Device::IsUniqueId(text), ok) << text;
}

}  // namespace
