// printf-style formatting into a string without the C library's formatter for the common conversions.
#include "core/TextFormat.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Types.h"

namespace {

struct Spec {
    bool left = false;
    bool zero = false;
    char sign = 0; // '+' or ' ' for a non-negative signed number
    int width = 0;
    // -1 means that no precision was given, which differs from 0: "%.0d" prints nothing for the
    // value 0, while "%d" prints "0".
    int precision = -1;
};

// Collects the text in a stack buffer and hands it to the string in large pieces.
class Sink {
public:
    explicit Sink(std::string& target) : out(target), used(0) {}
    // Also runs when formatFast gives up, so text built up to that point still reaches the target;
    // appendFormatV has to cut it off again.
    ~Sink() { flush(); }
    void put(char c) {
        if (used == sizeof buffer) {
            flush();
        }
        buffer[used++] = c;
    }
    void put(const char* text, size_t length) {
        // The buffer is flushed before a long piece goes straight to the string, which keeps the
        // pieces in order.
        if (length > sizeof buffer - used) {
            flush();
            if (length > sizeof buffer) {
                out.append(text, length);
                return;
            }
        }
        std::memcpy(buffer + used, text, length);
        used += length;
    }
    void fill(size_t count, char c) {
        while (count > 0) {
            if (used == sizeof buffer) {
                flush();
            }
            const size_t piece = count < sizeof buffer - used ? count : sizeof buffer - used;
            std::memset(buffer + used, c, piece);
            used += piece;
            count -= piece;
        }
    }
    void flush() {
        out.append(buffer, used);
        used = 0;
    }

private:
    std::string& out;
    char buffer[256];
    size_t used;
};

// Digits of the value in the base, lowest first, into the buffer; the count of digits.
int digitsOf(unsigned long long value, unsigned base, bool upper, char* buffer) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    int n = 0;
    // 64-bit division is a library call on this target: the high part only while it is needed.
    while (value > 0xFFFFFFFFULL) {
        buffer[n++] = digits[value % base];
        value /= base;
    }
    u32 low = u32(value);
    // Gives at least one digit, so 0 prints as "0". A value that went through the loop above is
    // still above 0 here, so no leading zero appears.
    do {
        buffer[n++] = digits[low % base];
        low /= base;
    } while (low != 0);
    return n;
}

// The order of output is blanks, sign, padding zeros, precision zeros, digits, then blanks for a
// left-aligned number. The sign comes before the zeros: "%05d" of -42 has a body of 3 and a room
// of 2, giving "-0042".
void appendInteger(Sink& out, const Spec& spec, unsigned long long magnitude, char sign, unsigned base,
                   bool upper) {
    // The longest case is a 64-bit value in decimal, 20 digits; sign and zeros go directly to the
    // sink.
    char buffer[24];
    int count = 0;
    // A precision of 0 prints no digit for the value 0.
    if (!(magnitude == 0 && spec.precision == 0)) {
        count = digitsOf(magnitude, base, upper, buffer);
    }
    const int zeros = spec.precision > count ? spec.precision - count : 0;
    const int body = (sign ? 1 : 0) + zeros + count;
    const int room = spec.width > body ? spec.width - body : 0;
    // A given precision or the "-" flag switches zero padding off: "%06.3d" of 7 gives three
    // blanks and "007".
    if (!spec.left && !(spec.zero && spec.precision < 0)) {
        out.fill(size_t(room), ' ');
    }
    if (sign) {
        out.put(sign);
    }
    if (!spec.left && spec.zero && spec.precision < 0) {
        out.fill(size_t(room), '0');
    }
    out.fill(size_t(zeros), '0');
    while (count > 0) {
        out.put(buffer[--count]);
    }
    if (spec.left) {
        out.fill(size_t(room), ' ');
    }
}

void appendPiece(Sink& out, const Spec& spec, const char* text, size_t length) {
    // The widths are compared before subtracting because the unsigned difference would wrap for a
    // text longer than the width. Such a text is put out whole.
    const size_t room = spec.width > 0 && size_t(spec.width) > length ? size_t(spec.width) - length : 0;
    if (!spec.left) {
        out.fill(room, ' ');
    }
    out.put(text, length);
    if (spec.left) {
        out.fill(room, ' ');
    }
}

// Moves p past the digits and returns 0 when there are none, so a lone "." means precision 0. A
// further digit after a value above 100000 gives -1, which keeps the int from overflowing and
// sends the format to the C library.
int readNumber(const char*& p) {
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value > 100000) {
            return -1;
        }
        value = value * 10 + (*p++ - '0');
    }
    return value;
}

// The fast path; false (out left as it may be) for a format it does not build.
bool formatFast(std::string& target, const char* format, va_list args) {
    Sink out(target);
    const char* p = format;
    for (;;) {
        // Up to the next conversion or the end, in one search.
        const char* plain = strchrnul(p, '%');
        out.put(p, size_t(plain - p));
        if (*plain == '\0') {
            return true;
        }
        p = plain + 1;
        if (*p == '%') {
            out.put('%');
            ++p;
            continue;
        }
        // The bare conversions most texts use skip the reading of flags, width and size.
        if (*p == 's') {
            const char* text = va_arg(args, const char*);
            if (!text) {
                return false; // the C library's own text for a null
            }
            out.put(text, std::strlen(text));
            ++p;
            continue;
        }
        if (*p == 'd' || *p == 'u') {
            const bool isSigned = *p == 'd';
            const u32 raw = va_arg(args, unsigned);
            const bool negative = isSigned && i32(raw) < 0;
            // Subtracting in unsigned arithmetic gives the right magnitude even for the lowest
            // int: -2147483648 becomes 2147483648.
            appendInteger(out, Spec(), negative ? 0u - raw : raw, negative ? '-' : 0, 10, false);
            ++p;
            continue;
        }
        Spec spec;
        // Flags may come in any order and may repeat. A "0" is taken here as a flag, so "%08x"
        // leaves just the 8 for the width.
        for (;; ++p) {
            if (*p == '-') {
                spec.left = true;
            } else if (*p == '0') {
                spec.zero = true;
            } else if (*p == '+') {
                spec.sign = '+';
            } else if (*p == ' ') {
                // A "+" wins over a blank, whichever comes first.
                if (spec.sign != '+') {
                    spec.sign = ' ';
                }
            } else {
                break;
            }
        }
        spec.width = readNumber(p);
        if (spec.width < 0) {
            return false;
        }
        if (*p == '.') {
            ++p;
            spec.precision = readNumber(p);
            if (spec.precision < 0) {
                return false;
            }
        }
        int size = 0; // -2 hh, -1 h, 0 int, 1 long, 2 long long
        if (*p == 'h') {
            size = p[1] == 'h' ? -2 : -1;
            p += p[1] == 'h' ? 2 : 1;
        } else if (*p == 'l') {
            size = p[1] == 'l' ? 2 : 1;
            p += p[1] == 'l' ? 2 : 1;
        }
        const char conversion = *p;
        // The format ended inside a conversion. Returning before the step below keeps p from
        // passing the NUL.
        if (conversion == '\0') {
            return false;
        }
        ++p;
        switch (conversion) {
        case 'd':
        case 'i': {
            // Each size must read the type the caller passed, or the later arguments go out of
            // step. Arguments for h and hh arrive promoted to int, so they are read as int and
            // narrowed afterwards: "%hhd" of 200 prints -56.
            long long value = size == 2 ? va_arg(args, long long) : size == 1 ? va_arg(args, long) : va_arg(args, int);
            if (size == -1) {
                value = static_cast<short>(value);
            } else if (size == -2) {
                value = static_cast<signed char>(value);
            }
            const unsigned long long magnitude =
                value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
            appendInteger(out, spec, magnitude, value < 0 ? '-' : spec.sign, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned long long value = size == 2   ? va_arg(args, unsigned long long)
                                       : size == 1 ? va_arg(args, unsigned long)
                                                   : va_arg(args, unsigned);
            if (size == -1) {
                value = static_cast<unsigned short>(value);
            } else if (size == -2) {
                value = static_cast<unsigned char>(value);
            }
            // The sign is 0 here, so the "+" and blank flags have no effect on unsigned
            // conversions.
            appendInteger(out, spec, value, 0, conversion == 'u' ? 10 : 16, conversion == 'X');
            break;
        }
        case 'c': {
            if (size != 0 || spec.zero) {
                return false;
            }
            const char c = static_cast<char>(va_arg(args, int));
            // The length is passed as 1, so a NUL character is kept in the string; formatBounded
            // in Messages.cpp later cuts its text there.
            appendPiece(out, spec, &c, 1);
            break;
        }
        case 's': {
            if (size != 0 || spec.zero) {
                return false;
            }
            const char* text = va_arg(args, const char*);
            if (!text) {
                return false; // the C library's own text for a null
            }
            // With a precision, the text is read no further than that many bytes, so it needs no
            // NUL within them.
            const size_t length = spec.precision < 0 ? std::strlen(text) : strnlen(text, size_t(spec.precision));
            appendPiece(out, spec, text, length);
            break;
        }
        // Whatever was not recognised above ends here, such as "%f", "%p", "%zu", a "#" flag or a
        // "*" width, and is left to formatSlow.
        default:
            return false;
        }
    }
}

// Tries a stack buffer first. vsnprintf returns the full length even when the text was cut, so
// that length sizes the second attempt. A negative result appends nothing.
void formatSlow(std::string& out, const char* format, va_list args) {
    char small[256];
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    // A length of exactly 256 does not fit, because the closing NUL needs a byte too.
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        out.append(big.data(), static_cast<size_t>(n));
    }
    va_end(again);
}

} // namespace

// Appends after whatever the string already holds. The arguments are copied before the fast path
// reads them, so the slow path can start again from the first one.
void appendFormatV(std::string& out, const char* format, va_list args) {
    const size_t start = out.size();
    va_list again;
    va_copy(again, args);
    if (!formatFast(out, format, args)) {
        // Drops the partial text of the fast path, which would otherwise appear twice, and keeps
        // what the caller had in the string.
        out.resize(start);
        formatSlow(out, format, again);
    }
    va_end(again);
}
