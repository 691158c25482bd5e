#pragma once

#include <exception>
#include <string>

namespace junction {

// Every error the program reports is one of these and carries one message text (UTF-8).
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Zero divided by zero, or an ordered comparison that meets a NaN.
class EInvalidOp : public Exception {
public:
    EInvalidOp();
};

// A non-zero number divided by zero.
class EZeroDivide : public Exception {
public:
    EZeroDivide();
};

// A result too large for the format it is rounded to.
class EOverflow : public Exception {
public:
    EOverflow();
};

// The silent kind: unwinds like any other, never shown.
class EAbort : public Exception {
public:
    EAbort();
    using Exception::Exception;
};

extern const char* const kInvalidOpMessage;
extern const char* const kZeroDivideMessage;
extern const char* const kOverflowMessage;

}  // namespace junction
