#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace junction {

// Whether Qt will start on X (its "xcb" platform) and on nothing else, given QT_QPA_PLATFORM and
// XDG_SESSION_TYPE as the environment holds them: only then does a display that cannot be opened
// certainly stop it. An empty platform means Qt's own choice, X unless the session is Wayland.
bool startsOnXAlone(std::string_view qpaPlatform, std::string_view sessionType);

// The one line (without its line break) that reports an X display that cannot be opened; the
// display is named as DISPLAY gives it, null when DISPLAY is not set.
std::string displayFailureLine(std::string_view program, const char* display);

// Qt aborts the process when its platform cannot start. Called before the application object
// exists: when Qt would start on X alone and the display named by DISPLAY cannot be opened, the
// line that says so, headed by the executable's file name; nothing otherwise.
std::optional<std::string> displayStartFailure(std::string_view executablePath);

}  // namespace junction
