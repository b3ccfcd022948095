// The formatter against the C library: conversions, flags, widths, precisions and sizes, and what it hands over.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "core/TextFormat.h"

namespace {

// Formats the same arguments with appendFormatV and with vsnprintf and expects equal texts. Both
// helpers start their result with "<", which shows that appendFormatV adds to the string and keeps
// what was there. The SAME macro runs the two side by side, and loops cross lists of formats with
// lists of edge values. Outputs too long for the reference buffer are compared with texts built by
// hand.
std::string formatted(const char* format, ...) {
    std::string out = "<";
    va_list args;
    va_start(args, format);
    appendFormatV(out, format, args);
    va_end(args);
    return out;
}

// vsnprintf returns the full length even when it cuts the output, and that length is used to build
// the string. Cases given to SAME must therefore come out shorter than 512 characters.
std::string reference(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? "<" : "<" + std::string(buffer, size_t(n));
}

// Each case formats the same arguments both ways.
#define SAME(...) EXPECT_EQ(formatted(__VA_ARGS__), reference(__VA_ARGS__)) << #__VA_ARGS__

} // namespace

TEST(TextFormat, SignedNumbers) {
    // INT_MIN has no positive counterpart in an int, so its digits cannot come from simply
    // negating it. Zero matters for "%.0d", which prints no digits at all.
    const int ints[] = {0, 1, -1, 7, 42, -42, 123456, INT_MAX, INT_MIN};
    // The closing bar makes padding on the right visible. "%hhd" keeps the low byte: 123456 prints
    // as 64.
    const char* formats[] = {"%d", "%i", "%5d", "%-5d|", "%05d", "%.3d", "%8.3d", "%-8.3d|", "%0.2d", "%.0d",
                             "%+d", "% d", "%+05d", "% 5d", "%02d", "%04d", "%.2d", "%1d", "%hd", "%hhd"};
    for (const char* format : formats) {
        for (int value : ints) {
            SAME(format, value);
        }
    }
    const long long wide[] = {0, -1, 9876543210LL, LLONG_MAX, LLONG_MIN};
    for (long long value : wide) {
        SAME("%lld", value);
        SAME("%.16lld ", value);
        SAME("%-20lld|", value);
    }
    SAME("%ld %ld", 0L, LONG_MIN);
}

TEST(TextFormat, UnsignedAndHexNumbers) {
    const unsigned values[] = {0u, 1u, 9u, 10u, 15u, 16u, 255u, 0xABCDu, 0xFFFFFFFFu};
    // "%hhX" of 0xABCD prints CD, and "%+u" prints no sign because the flag applies to signed
    // conversions.
    const char* formats[] = {"%u", "%x", "%X", "%.4x ", "%0.4X", "%04x", "%.2x", "%.8x", "%6u", "%15u",
                             "%-6u|", "%+u", "%hx", "%hhX", "%.0x", "%02X"};
    for (const char* format : formats) {
        for (unsigned value : values) {
            SAME(format, value);
        }
    }
    // The middle value has a run of zeros inside it that must not be lost; with "%.16llx" zero
    // prints as sixteen zeros.
    const unsigned long long wide[] = {0ULL, 0x5000c50000000001ULL, ULLONG_MAX};
    for (unsigned long long value : wide) {
        SAME("%llx", value);
        SAME("%.16llx ", value);
        SAME("%.16llX", value);
        SAME("%llu", value);
    }
    SAME("%lu %lx %.8lx ", 4000000000UL, 0xDEADUL, 0xBEEFUL);
}

TEST(TextFormat, TextsCharactersAndPlainParts) {
    const char* texts[] = {"", "a", "Online", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    // Precision cuts before width pads: "%8.3s|" turns "Online" into five spaces and "Onl". A
    // width never cuts, so the 26 letters pass whole through "%-25s|".
    const char* formats[] = {"%s", "%-s", "%10s|", "%-10s|", "%-25s|", "%.5s|", "%.0s|", "%8.3s|", "%-8.3s|",
                             "x%sy%%z", "%.127s"};
    for (const char* format : formats) {
        for (const char* text : texts) {
            SAME(format, text);
        }
    }
    SAME("%c%c%c", 'a', ' ', '~');
    SAME("%3c|%-3c|", 'x', 'y');
    SAME("no conversions\n");
    SAME("100%%\n");
    SAME("Adapter #%d: %s (0x%04X) %c\n", 3, "ok", 0xBEu, 'Z');
}

TEST(TextFormat, EmbeddedNulIsKept) {
    // The length is given because a plain literal would end at the NUL; the four characters are
    // "<", "a", NUL and "b".
    EXPECT_EQ(formatted("a%cb", 0), std::string("<a\0b", 4));
}

// Falling back means starting again from the first argument. In the last case "%d" has already
// taken 12 when "%e" is met, yet the library must still read 12 first.
TEST(TextFormat, FormatsLeftToTheLibrary) {
    // Floats, the alternate form, star widths, other modifiers and a null text all come out as vsnprintf's.
    SAME("%.2f|%5.1f", 3.14159, -2.25);
    SAME("%#x %#o %o", 255u, 8u, 8u);
    SAME("%*d|%.*s|", 5, 42, 2, "abc");
    SAME("%zu %p", size_t(7), static_cast<void*>(nullptr));
    SAME("%s|%.3s", static_cast<const char*>(nullptr), static_cast<const char*>(nullptr));
    SAME("%5%|");
    SAME("trailing %");
    // What the fast part appended before it gave up is not kept.
    SAME("%d then %e", 12, 1.5);
}

TEST(TextFormat, LongOutput) {
    std::string text(3000, 'q');
    EXPECT_EQ(formatted("[%s]", text.c_str()), "<[" + text + "]");
    // The width alone makes 600 characters: 599 spaces and the digit.
    EXPECT_EQ(formatted("%600d", 1), "<" + std::string(599, ' ') + "1");
}
