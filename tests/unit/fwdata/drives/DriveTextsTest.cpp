// The shared drive texts that are counted without the C library's formatter.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fwdata/drives/DriveTexts.h"

// Every temperature a drive record can hold prints as the float sum printed with "%.2f" would.
TEST(DriveTexts, FahrenheitOfEveryTemperatureMatchesTheLibraryFormat) {
    for (u32 celsius = 0; celsius <= 255; ++celsius) {
        volatile float fahrenheit = float(celsius) * 1.8f;
        fahrenheit = fahrenheit + 32.0f;
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.2f", static_cast<double>(fahrenheit));
        EXPECT_EQ(pdFahrenheitText(u8(celsius)), expected) << celsius;
    }
    EXPECT_EQ(pdFahrenheitText(37), "98.60");
    EXPECT_EQ(pdFahrenheitText(0), "32.00");
}

TEST(DriveTexts, DrivePathWithAndWithoutEnclosure) {
    struct Case {
        u8 controller;
        u16 enclosure;
        u8 slot;
        const char* text;
    };
    const Case cases[] = {
        {0, 252, 3, "/c0/e252/s3"},
        {1, 65535, 7, "/c1/s7"},
        {3, 0, 255, "/c3/e0/s255"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drivePathText(c.controller, c.enclosure, c.slot), c.text) << c.text;
    }
}
