/*
 * Reads the number at the start of a text and returns its value with a flag set when the value
 * overflowed. ReadLeadingNumber first tries ReadPlainDecimal, a quick path for short plain
 * decimals. Otherwise a BlankFreeCursor walks the text as if blanks, tabs and line feeds were
 * absent: "&H" or "&O" sends it to ReadRadix, and anything else goes to ReadDecimal, which gathers
 * sign, digits and exponent into a NumberBuffer and converts them with from_chars. Text after the
 * number is ignored, and a text with no digits gives an empty LeadingNumber.
 */
#include "payroll/LeadingNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace lanchou::payroll {
namespace {

// Walks the text as if blanks, tabs and line feeds were not there.
class BlankFreeCursor {
public:
    // Skipping at once means peek starts on the first real character.
    explicit BlankFreeCursor(std::string_view text) : text_(text) { skip(); }
    bool atEnd() const { return pos_ >= text_.size(); }
    // At the end peek gives '\0', which callers never treat as a digit, sign or point.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    void advance() {
        ++pos_;
        skip();
    }
    // A mark is taken after blanks have been skipped. reset returns there when an "e" or "&" turns
    // out not to start part of a number.
    std::size_t mark() const { return pos_; }
    void reset(std::size_t mark) { pos_ = mark; }

private:
    void skip() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) {
            ++pos_;
        }
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads digits until one is not valid in the radix. Past 0xFFFFFFFF the remaining digits are still
// consumed but not added, and the result is +inf with the overflow flag. Since value is at most
// 0xFFFFFFFF before each multiply, the product cannot wrap. No digits at all gives 0.
LeadingNumber ReadRadix(BlankFreeCursor& in, int radix) {
    std::uint64_t value = 0;
    bool tooBig = false;
    for (;;) {
        int d = HexValue(in.peek());
        if (in.atEnd() || d < 0 || d >= radix) break;
        if (!tooBig) {
            value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
            tooBig = value > 0xFFFFFFFFu;
        }
        in.advance();
    }
    if (tooBig) return {std::numeric_limits<double>::infinity(), true};
    // Up to FFFF the digits are a 16-bit two's-complement number, above it 32-bit.
    std::int64_t v = static_cast<std::int64_t>(value);
    // &H8000 gives -32768, &HFFFF gives -1 and &H10000 stays 65536; &HFFFFFFFF gives -1 as a
    // 32-bit number.
    if (value <= 0xFFFF) {
        if (v >= 0x8000) v -= 0x10000;
    } else if (v >= 0x80000000LL) {
        v -= 0x100000000LL;
    }
    return {static_cast<double>(v), false};
}

// Small buffer that spills to the heap only for unusually long numbers.
class NumberBuffer {
public:
    // The first 96 characters go into local_. The 97th copies them to heap_ and appends itself,
    // and from then on data() points at heap_.
    void push(char c) {
        if (size_ < sizeof(local_)) {
            local_[size_++] = c;
            return;
        }
        if (heap_.empty()) heap_.assign(local_, size_);
        heap_.push_back(c);
        ++size_;
    }
    const char* data() const { return heap_.empty() ? local_ : heap_.data(); }
    std::size_t size() const { return size_; }

private:
    char local_[96];
    std::size_t size_ = 0;
    std::string heap_;
};

LeadingNumber ReadDecimal(BlankFreeCursor& in) {
    bool negative = false;
    if (in.peek() == '+' || in.peek() == '-') {
        negative = in.peek() == '-';
        in.advance();
    }
    NumberBuffer buf;
    // With "0" first, the buffer always starts with a digit: ".5" becomes "0.5" and "5." becomes
    // "05.".
    buf.push('0');  // so that ".5" and "5." both convert
    bool seenPoint = false;
    bool seenDigit = false;
    // Decimal exponent of the first significant digit, to tell overflow from underflow.
    long long leadExponent = 0;
    bool seenNonZero = false;
    long long intDigits = 0;
    long long zerosAfterPoint = 0;
    while (!in.atEnd()) {
        char c = in.peek();
        if (IsDigit(c)) {
            seenDigit = true;
            if (!seenPoint) {
                // Leading zeros before the point are not counted, so "00012" has 3 integer digits.
                if (seenNonZero || c != '0') ++intDigits;
            } else if (!seenNonZero && c == '0') {
                ++zerosAfterPoint;
            }
            if (c != '0') seenNonZero = true;
            buf.push(c);
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            buf.push('.');
        } else {
            break;
        }
        in.advance();
    }
    if (!seenDigit) return {};
    // "123.4" gives 3 and "0.004" gives -2: the power of ten of the first nonzero digit is
    // leadExponent - 1.
    leadExponent = intDigits > 0 ? intDigits : -zerosAfterPoint;

    long long exponent = 0;
    char c = in.peek();
    // A d or D is taken as an exponent letter too. It is rewritten as "e" below, so "1.5d3"
    // converts as "01.5e3", which is 1500.
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
        std::size_t mark = in.mark();
        in.advance();
        bool expNegative = false;
        if (in.peek() == '+' || in.peek() == '-') {
            expNegative = in.peek() == '-';
            in.advance();
        }
        if (!in.atEnd() && IsDigit(in.peek())) {
            while (!in.atEnd() && IsDigit(in.peek())) {
                // Saturate: anything this large is out of range either way.
                if (exponent < 1000000000LL) exponent = exponent * 10 + (in.peek() - '0');
                in.advance();
            }
            if (expNegative) exponent = -exponent;
        } else {
            in.reset(mark);  // "5e" or "5e+" : the letter is not part of the number
        }
    }
    // Digits and exponent go to from_chars as a single text, so the result is rounded once.
    if (exponent != 0) {
        char tail[24];
        tail[0] = 'e';
        auto [end, ec] = std::to_chars(tail + 1, tail + sizeof(tail), exponent);
        (void)ec;
        for (char* p = tail; p != end; ++p) buf.push(*p);
    }

    double value = 0;
    auto [ptr, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // A first significant digit above the point after scaling means the value is too large,
        // and gives ±inf with the flag: "1e400" has 1 + 400 > 0. Otherwise the value underflowed
        // and becomes 0, as for "1e-400" or any all-zero mantissa such as "0.0e999".
        if (seenNonZero && leadExponent + exponent > 0) {
            return {negative ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity(),
                    true};
        }
        value = 0;
    } else if (ec != std::errc()) {
        value = 0;
    }
    if (std::isinf(value)) return {negative ? -value : value, true};
    return {negative ? -value : value, false};
}

// Every power of ten up to 1e22 is exactly representable as a double.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Most entries are short plain decimals such as "5000" or "21.75". When the
// digits fit in 2^53 and the point is at most 22 places in, both the digits and
// the power of ten are exact doubles and one division rounds correctly.
// Anything else (blanks, exponents, hex, more digits) is left to the full reader.
bool ReadPlainDecimal(std::string_view text, double& value) {
    const char* p = text.data();
    const char* end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t digits = 0;
    int count = 0;
    int places = -1;
    for (; p != end; ++p) {
        char c = *p;
        if (c >= '0' && c <= '9') {
            // More than 16 digits, leading zeros included, are left to the full reader. Sixteen
            // digits stay far below 2^64, and the 2^53 check follows below.
            if (++count > 16) return false;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (places >= 0) ++places;
        } else if (c == '.' && places < 0) {
            places = 0;
        } else {
            break;
        }
    }
    if (count == 0) return false;
    // A blank or an exponent letter right after the digits could continue the number in the full
    // reader ("12 34" reads as 1234), so such texts go there. Any other character simply ends the
    // number.
    if (p != end) {
        char c = *p;
        if (c == ' ' || c == '\t' || c == '\n' || c == 'e' || c == 'E' || c == 'd' || c == 'D') {
            return false;
        }
    }
    if (digits > (1ULL << 53) || places > 22) return false;
    double v = static_cast<double>(digits);
    // "21.75" gives 2175 / 100, both exact, so the one division gives the nearest double to 21.75.
    if (places > 0) v /= kExactPow10[places];
    value = negative ? -v : v;
    return true;
}

}  // namespace

LeadingNumber ReadLeadingNumber(std::string_view text) {
    if (text.empty()) return {};
    double plain;
    if (ReadPlainDecimal(text, plain)) return {plain, false};
    BlankFreeCursor in(text);
    if (in.peek() == '&') {
        std::size_t mark = in.mark();
        in.advance();
        char kind = in.peek();
        if (kind == 'h' || kind == 'H') {
            in.advance();
            return ReadRadix(in, 16);
        }
        if (kind == 'o' || kind == 'O') {
            in.advance();
            return ReadRadix(in, 8);
        }
        // An "&" not followed by h or o is no number, even when digits follow it.
        in.reset(mark);
        return {};
    }
    return ReadDecimal(in);
}

}  // namespace lanchou::payroll
