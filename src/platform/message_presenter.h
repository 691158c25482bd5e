#pragma once

#include <QString>

namespace junction {

enum class BoxKind {
    // An error that left a handler: owned by the application, shown over the active window.
    ErrorReport,
    // The square root's own report: no owner, brought to the foreground.
    MathError,
};

enum class BoxIcon { Error };

struct MessageBoxRequest {
    BoxKind kind;
    QString caption;
    QString text;
    BoxIcon icon;
};

// Shows the program's message boxes. Every box goes through one presenter, so that tests can
// see what a box would show without running a modal loop.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Returns when the user has dismissed the box.
    virtual void show(const MessageBoxRequest& request) = 0;
};

// The real boxes: modal to the application, plain text only, one OK button. The box fits on the
// screen with the whole message: long lines wrap, anywhere if need be, and a long text scrolls.
class QtMessagePresenter final : public MessagePresenter {
public:
    void show(const MessageBoxRequest& request) override;
};

}  // namespace junction
