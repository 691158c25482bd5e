#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace junction::testing {

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file name of this test process's own: CTest runs test cases in parallel processes.
inline std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "/junction-" + std::to_string(getpid()) + "-" + name;
}

inline std::string writeTempFile(const std::string& name, const std::string& text) {
    const std::string path = tempPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline std::string shellQuote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// A program of this build: the build writes every program into the folder that
// JUNCTION_BIN_DIR names.
inline std::string programPath(const std::string& name) {
    const char* folder = std::getenv("JUNCTION_BIN_DIR");
    EXPECT_NE(folder, nullptr) << "JUNCTION_BIN_DIR names the folder of the programs under test";
    return folder ? std::string(folder) + "/" + name : "false";
}

struct RunSettings {
    // Standard input.
    std::string stdinPath = "/dev/null";
    // Variables taken out of the environment, such as DISPLAY.
    std::vector<std::string> unset;
};

// Runs a program of the build in the C locale and collects what it printed.
inline ProgramRun runProgram(const std::string& name, const std::vector<std::string>& args,
                             const RunSettings& settings = {}) {
    const std::string outPath = tempPath("out");
    const std::string errPath = tempPath("err");
    std::string command = "env";
    for (const std::string& variable : settings.unset)
        command += " -u " + variable;
    command += " LC_ALL=C " + shellQuote(programPath(name));
    for (const std::string& arg : args)
        command += " " + shellQuote(arg);
    command += " <" + shellQuote(settings.stdinPath) + " >" + outPath + " 2>" + errPath;
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(outPath), readFile(errPath)};
}

}  // namespace junction::testing
