/*
 * Throws the exceptions for the faults that the inline arithmetic checks detect.
 */
#include "junction/numeric_model.h"

#include "platform/exceptions.h"

namespace junction {

void throwInvalidOp() {
    throw EInvalidOp();
}
void throwZeroDivide() {
    throw EZeroDivide();
}
void throwOverflow() {
    throw EOverflow();
}

}  // namespace junction
