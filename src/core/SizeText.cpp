// Size texts: parsing a size with its unit, sizes in blocks and the KB/MB/GB/TB text of a size.
#include "core/SizeText.h"

#include <cstdlib>
#include <cstring>

namespace {

// Indexed by the number of 1024 steps above KB. The largest u64 count of KB stops at index 6, so
// the look-up stays inside the table.
const char* const kSizeUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};

u32 decimalDigits(u32 value) {
    u32 digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

int utoa(u32 value, char* buffer) {
    char digits[16];
    int n = 0;
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < n; ++i) {
        buffer[i] = digits[n - 1 - i];
    }
    buffer[n] = '\0';
    return 0;
}

int parseSizeText(const char* text, u64* whole, u32* thousandths) {
    *whole = static_cast<u64>(static_cast<i64>(atol(text)));
    *thousandths = 0;
    const char* dot = strchr(text, '.');
    if (!dot) {
        return 0;
    }
    int fraction = atoi(dot + 1);
    if (fraction <= 0) {
        return 0;
    }
    u32 f = static_cast<u32>(fraction);
    u32 length = static_cast<u32>(strlen(dot + 1));
    u32 digits = decimalDigits(f);
    // atoi reads ".5", ".05" and ".005" alike as 5, so the count of characters after the dot
    // decides the scale: 500, 50 and 5 thousandths.
    if (length == digits && f >= 10 && f <= 99) {
        *thousandths = f * 10;
    } else if (length == 2 && f <= 9) {
        *thousandths = f * 10;
    } else if (length == digits && f <= 9) {
        *thousandths = f * 100;
    } else {
        *thousandths = f;
    }
    return 0;
}

int sizeToBlocks(u16 unit, u64 whole, u32 thousandths, bool hasFraction, u64* blocks) {
    // Shifts from a unit to 512-byte blocks: 2^11 blocks to the MB, 2^21 to the GB, 2^31 to the
    // TB. 1.5 GB is 2097152 + 500 * 2097152 / 1000 = 3145728 blocks.
    static const unsigned kShift[] = {11, 21, 31};
    if (unit > SIZE_UNIT_TB) {
        return 0;
    }
    unsigned shift = kShift[unit];
    u64 count = whole << shift;
    if (hasFraction) {
        // 64 bits for every unit, so a long fraction cannot wrap.
        count += (static_cast<u64>(thousandths) << shift) / 1000;
    }
    *blocks = count;
    return 0;
}

int formatSize(u64 value, char* buffer) {
    if (value < 1024) {
        utoa(u32(value), buffer);
        std::strcat(buffer, " KB");
        return 0;
    }
    u32 step = 1;
    // Stops one division early, so that value still holds the remainder the fraction is made from:
    // 1536 stays 1536, which is 1 whole and 512 of 1024, "1.5 MB".
    while (value / 1024 >= 1024) {
        value /= 1024;
        ++step;
    }
    char fraction[4];
    int n = 0;
    u64 rest = value % 1024;
    // Long division, cut after three digits without rounding. The first digit is made even for a
    // rest of 0, so 1024 gives "1.0 MB".
    do {
        rest *= 10;
        fraction[n++] = static_cast<char>('0' + rest / 1024);
        rest %= 1024;
    } while (n < 3 && rest != 0);
    fraction[n] = '\0';
    // "whole.fraction unit": the whole part is below 1024.
    utoa(u32(value / 1024), buffer);
    char* end = buffer + std::strlen(buffer);
    *end++ = '.';
    std::memcpy(end, fraction, size_t(n));
    end += n;
    *end++ = ' ';
    std::strcpy(end, kSizeUnits[step]);
    return 0;
}

std::string sizeText(u64 kb) {
    char buffer[32] = {};
    formatSize(kb, buffer);
    return buffer;
}

u64 blocksToKb(u64 blocks, u32 blockSize) {
    if (blockSize == 0 || blockSize == 512) {
        return blocks >> 1;
    }
    return static_cast<u64>(blockSize / 1024) * blocks;
}
