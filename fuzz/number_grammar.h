#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

// A second reading of the number grammar, written apart from the parser as a state machine, so
// that the fuzz target can judge the parser's verdict on every text:
//   blank* sign? digit* (separator digit*)? ((E|e) sign? digit*)? blank* end
// with a digit or the separator before the exponent, and the exponent read only while it is
// below 500 (a digit after that fails the text).
struct GrammarMatch {
    bool matches = false;
    bool negative = false;
    std::string mantissaDigits;  // the integer and fraction digits, in order
    long fractionDigits = 0;
    long exponent = 0;  // signed
};

inline GrammarMatch matchNumberGrammar(std::string_view text, char separator) {
    enum class State {
        LeadingBlanks,
        Sign,
        Integer,
        Fraction,
        ExponentLetter,
        ExponentSign,
        ExponentDigits,
        TrailingBlanks,
        Failed
    };
    GrammarMatch m;
    bool negativeExponent = false;
    State state = State::LeadingBlanks;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool sign = c == '+' || c == '-';
        const bool letter = c == 'E' || c == 'e';
        switch (state) {
            case State::LeadingBlanks:
                if (c == ' ') {
                } else if (sign) {
                    m.negative = c == '-';
                    state = State::Sign;
                } else if (digit) {
                    m.mantissaDigits += c;
                    state = State::Integer;
                } else if (c == separator) {
                    state = State::Fraction;
                } else {
                    state = State::Failed;
                }
                break;
            case State::Sign:
                if (digit) {
                    m.mantissaDigits += c;
                    state = State::Integer;
                } else if (c == separator) {
                    state = State::Fraction;
                } else {
                    state = State::Failed;
                }
                break;
            case State::Integer:
                if (digit) {
                    m.mantissaDigits += c;
                } else if (c == separator) {
                    state = State::Fraction;
                } else if (letter) {
                    state = State::ExponentLetter;
                } else if (c == ' ') {
                    state = State::TrailingBlanks;
                } else {
                    state = State::Failed;
                }
                break;
            case State::Fraction:
                if (digit) {
                    m.mantissaDigits += c;
                    ++m.fractionDigits;
                } else if (letter) {
                    state = State::ExponentLetter;
                } else if (c == ' ') {
                    state = State::TrailingBlanks;
                } else {
                    state = State::Failed;
                }
                break;
            case State::ExponentLetter:
                if (sign) {
                    negativeExponent = c == '-';
                    state = State::ExponentSign;
                    break;
                }
                [[fallthrough]];
            case State::ExponentSign:
            case State::ExponentDigits:
                if (digit && m.exponent < 500) {
                    m.exponent = m.exponent * 10 + (c - '0');
                    state = State::ExponentDigits;
                } else if (c == ' ') {
                    state = State::TrailingBlanks;
                } else {
                    state = State::Failed;
                }
                break;
            case State::TrailingBlanks:
                if (c != ' ')
                    state = State::Failed;
                break;
            case State::Failed:
                break;
        }
        if (state == State::Failed)
            return GrammarMatch{};
    }
    m.matches = state != State::LeadingBlanks && state != State::Sign;
    if (negativeExponent)
        m.exponent = -m.exponent;
    return m;
}

// Whether a text of the grammar lies within the extended range, judged from its decimal digits
// alone: the largest extended value is about 1.19E4932, so a value or digit string below 10^4932
// fits and one of 10^4933 or more does not; in between either answer is right.
enum class RangeVerdict { Fits, Exceeds, Either };

struct DecimalMagnitude {
    long significantDigits;  // D: the mantissa digits from the first non-zero one
    long magnitude;          // M: the value lies in [10^(M-1), 10^M) when D > 0
};

inline DecimalMagnitude decimalMagnitude(const GrammarMatch& m) {
    const std::size_t first = m.mantissaDigits.find_first_not_of('0');
    const long d =
        first == std::string::npos ? 0 : static_cast<long>(m.mantissaDigits.size() - first);
    return {d, d + m.exponent - m.fractionDigits};
}

inline RangeVerdict rangeVerdict(const GrammarMatch& m) {
    const DecimalMagnitude dm = decimalMagnitude(m);
    if (dm.significantDigits == 0)
        return RangeVerdict::Fits;
    // The digits are gathered into one accumulator before scaling, so they must fit as well.
    const long widest = std::max(dm.significantDigits, dm.magnitude);
    if (widest >= 4934)
        return RangeVerdict::Exceeds;
    if (widest == 4933)
        return RangeVerdict::Either;
    return RangeVerdict::Fits;
}

// The correctly rounded value of the text from the C library, for comparison.
inline long double libraryValue(const GrammarMatch& m) {
    std::string normalized = m.negative ? "-" : "";
    normalized += m.mantissaDigits.empty() ? "0" : m.mantissaDigits;
    normalized += 'e';
    normalized += std::to_string(m.exponent - m.fractionDigits);
    return std::strtold(normalized.c_str(), nullptr);
}
