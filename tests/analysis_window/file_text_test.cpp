// Files read for the window: whole, or up to the last line end of a file still being written;
// failures in the command line's words; pipes never hold the reading for good.
#include "analysis_window/file_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace junction {
namespace {

std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "/junction-" + std::to_string(getpid()) + "-" + name;
}

TEST(FileText, CompleteLinesEndAtTheLastLineEnd) {
    const struct {
        const char* text;
        const char* complete;
    } cases[] = {
        {"", ""},
        {"V,C", ""},
        {"V,C\n", "V,C\n"},
        {"V,C\n-1,2e-10\n-0.5,2.", "V,C\n-1,2e-10\n"},
        {"V,C\r\n-1,2e-10\r", "V,C\r\n"},
        {"V,C\r-1,2e-10\r-0.5,2.", "V,C\r-1,2e-10\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(completeLines(c.text), c.complete);
    }
}

TEST(FileText, ReadsAFileWholeAndCountsItsBytes) {
    const std::string path = tempPath("cv.csv");
    std::string text = "V,C\n";
    for (int i = 0; i < 200000; ++i)
        text += std::to_string(-i) + ",1e-10\n";
    std::ofstream(path, std::ios::binary) << text;
    ReadControl control;
    const FileText file = readFileText(path, control);
    EXPECT_EQ(file.problem, "");
    EXPECT_FALSE(file.cancelled);
    EXPECT_EQ(file.text, text);
    EXPECT_EQ(control.bytesRead, text.size());
    EXPECT_EQ(control.bytesTotal, text.size());

    ReadControl cancelled;
    cancelled.cancelled = true;
    const FileText none = readFileText(path, cancelled);
    EXPECT_TRUE(none.cancelled);
    EXPECT_EQ(none.text, "");
}

TEST(FileText, FailuresInTheCommandLinesWords) {
    ReadControl control;
    EXPECT_EQ(readFileText(tempPath("missing.csv"), control).problem,
              std::string("cannot open: ") + std::strerror(ENOENT));
    EXPECT_EQ(readFileText(::testing::TempDir(), control).problem,
              std::string("cannot read: ") + std::strerror(EISDIR));
}

// A pipe that nobody writes reads as empty at once; one whose writer says nothing holds the
// reading only until it is cancelled.
TEST(FileText, APipeNeverHoldsTheReadingForGood) {
    const std::string path = tempPath("pipe");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    ReadControl control;
    const FileText empty = readFileText(path, control);
    EXPECT_EQ(empty.problem, "");
    EXPECT_EQ(empty.text, "");

    // A writer that keeps the pipe open and writes nothing.
    std::thread writer([&] {
        const int fd = open(path.c_str(), O_WRONLY);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        close(fd);
    });
    // Wait until the writer has it open, then read and cancel after a while.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        control.cancelled = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const FileText held = readFileText(path, control);
    const auto waited = std::chrono::steady_clock::now() - start;
    canceller.join();
    writer.join();
    EXPECT_TRUE(held.cancelled);
    EXPECT_LT(waited, std::chrono::milliseconds(1200));
    unlink(path.c_str());
}

}  // namespace
}  // namespace junction
