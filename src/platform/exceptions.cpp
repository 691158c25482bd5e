/*
 * Gives the default-constructed error types their fixed UTF-8 texts; the three arithmetic texts
 * are also visible to other files as constants.
 */
#include "platform/exceptions.h"

namespace junction {

const char* const kInvalidOpMessage = "不正な浮動小数点数演算命令";
const char* const kZeroDivideMessage = "0 による浮動小数点数除算";
const char* const kOverflowMessage = "浮動小数点数のオーバーフロー";

EInvalidOp::EInvalidOp() : Exception(kInvalidOpMessage) {}
EZeroDivide::EZeroDivide() : Exception(kZeroDivideMessage) {}
EOverflow::EOverflow() : Exception(kOverflowMessage) {}
EAbort::EAbort() : Exception("中止しました") {}

}  // namespace junction
