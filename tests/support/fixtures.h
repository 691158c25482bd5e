#pragma once

// The measured files in tests/fixtures (made by make_fixtures.py there), which every test folder
// reads: one place that knows where they are.

#include <fstream>
#include <sstream>
#include <string>

namespace junction::testing {

// The path of a fixture, as a command line would name it.
inline std::string fixture(const std::string& name) {
    return std::string(JUNCTION_FIXTURES_DIR) + "/" + name;
}

// A fixture's bytes, exactly as stored.
inline std::string fixtureText(const std::string& name) {
    std::ifstream in(fixture(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace junction::testing
