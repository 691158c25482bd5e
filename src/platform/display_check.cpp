#include "platform/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace junction {

namespace {

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// Opens and closes a connection to the display as Qt's X platform will open it.
bool canConnectToDisplay() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    // A failed connection is an object too, and is released the same way.
    xcb_disconnect(connection);
    return connected;
}

}  // namespace

bool startsOnXAlone(std::string_view qpaPlatform, std::string_view sessionType) {
    if (qpaPlatform.empty())
        return sessionType != "wayland";
    // A list separated by ";" is tried in order: a second entry is a way out.
    if (qpaPlatform.find(';') != std::string_view::npos)
        return false;
    // Options follow the name after ":".
    return qpaPlatform.substr(0, qpaPlatform.find(':')) == "xcb";
}

std::string displayFailureLine(std::string_view program, const char* display) {
    std::string line(program);
    if (display && *display) {
        line += ": cannot open the X display \"";
        line += display;
        line += '"';
    } else {
        line += ": cannot open an X display: DISPLAY is not set";
    }
    return line;
}

std::optional<std::string> displayStartFailure(std::string_view executablePath) {
    if (!startsOnXAlone(environment("QT_QPA_PLATFORM"), environment("XDG_SESSION_TYPE")))
        return std::nullopt;
    if (canConnectToDisplay())
        return std::nullopt;
    const std::size_t slash = executablePath.rfind('/');
    const std::string_view program =
        slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    return displayFailureLine(program, std::getenv("DISPLAY"));
}

}  // namespace junction
