// The class filters of the two syntaxes: legacy class bits, object-syntax exact classes.
#include <gtest/gtest.h>

#include <cstring>

#include "CpMgmt/CmdPro/events/AdpEventLogCp.h"
#include "CpMgmt/CmdPro/events/EventsCp.h"
#include "parsers/events/AdpEventLogPo.h"

namespace {

// Zeroes the whole record before setting the class, so the cases differ in the class alone and no
// field is read uninitialised.
EventRecord ofClass(int8_t eventClass) {
    EventRecord r;
    std::memset(&r, 0, sizeof r);
    r.eventClass = eventClass;
    return r;
}

TEST(EventFilters, LegacyClassBits) {
    struct Case {
        u8 filter;
        int8_t eventClass;
        bool passes;
    };
    // A zero filter lets classes -2 and 4 through. A nonzero filter needs the bit of the event's
    // class: WARNING | FATAL takes 1 and 3 but refuses 2 between them. The 0x78 rows use classes
    // outside 0 to 3, down to the lowest int8_t, which must be refused.
    const Case cases[] = {
        {0, -2, true},
        {0, 4, true},
        {AdpEventLogPo::CLASS_INFO, 0, true},
        {AdpEventLogPo::CLASS_INFO, 1, false},
        {AdpEventLogPo::CLASS_WARNING | AdpEventLogPo::CLASS_FATAL, 1, true},
        {AdpEventLogPo::CLASS_WARNING | AdpEventLogPo::CLASS_FATAL, 2, false},
        {AdpEventLogPo::CLASS_WARNING | AdpEventLogPo::CLASS_FATAL, 3, true},
        {0x78, -1, false},
        {0x78, 4, false},
        {0x78, -128, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << int(c.filter) << " class " << int(c.eventClass));
        EXPECT_EQ(AdpEventLogCp::passesFilter(ofClass(c.eventClass), c.filter), c.passes);
    }
}

TEST(EventFilters, ObjectSyntaxWordsSelectOneClass) {
    struct Case {
        const char* word;
        int8_t eventClass;
        bool passes;
    };
    // Words match in either case and select one class exactly, not a minimum severity: "fatal"
    // takes 3 and refuses 4, "warning" refuses 2.
    const Case cases[] = {
        {"info", 0, true},    {"INFO", 1, false},     {"Warning", 1, true}, {"warning", 2, false},
        {"critical", 2, true}, {"fatal", 3, true},     {"fatal", 4, false},  {"other", -2, true},
        {"", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.word << " class " << int(c.eventClass));
        EXPECT_EQ(EventsCp::passes(ofClass(c.eventClass), EventsCp::filterClass(c.word)), c.passes);
    }
}

} // namespace
