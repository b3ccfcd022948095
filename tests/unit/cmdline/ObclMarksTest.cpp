// The entries that stand for "all" of a kind or for a drive without enclosure carry their mark; a number
// typed never does, also when it equals the mark's text.
#include "ObclTestSupport.h"

using namespace obtest;

namespace {

// The recorded object list as "key=text", "key=text(all)" and "key=text(none)".
std::string describeMarks(CmdObject& command) {
    // Entries are joined in recorded order, so a table row also fails when the parser records the
    // right entries in another order.
    std::string out;
    ObjectListView view(command.getObjectList());
    for (u32 i = 0; i < view.getCount(); ++i) {
        KeyValue* entry = view.getAt(i);
        out += (out.empty() ? "" : "|") + std::to_string(entry->getKey()) + "=" + entry->getValue();
        // The text cannot tell the two apart: "581" is stored for all and for a typed 581, "65535"
        // for no enclosure and for a typed 65535. So the entry itself is asked.
        if (isAllObjects(entry)) {
            out += "(all)";
        } else if (isNoEnclosure(entry)) {
            out += "(none)";
        }
    }
    return out;
}

// One table row: a line with the blank after its first slash that the parser expects, and the
// describeMarks text it must give.
struct MarkCase {
    const char* line;
    const char* recorded;
};

// googletest finds this by argument-dependent lookup and names a failing row by its line instead
// of dumping the struct's bytes.
inline void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class ObjectMarkTest : public testing::TestWithParam<MarkCase> {};

TEST_P(ObjectMarkTest, Records) {
    CmdObject command;
    // Scanner and parser state are reset inside parseObject, so rows do not depend on their order.
    // The recorded entries stay alive until the test ends, which lets describeMarks read them
    // after the parse.
    ParseResult result = parseObject(GetParam().line, command);
    EXPECT_EQ(result.status, 0) << result.printed;
    EXPECT_EQ(describeMarks(command), GetParam().recorded);
}

// Rows come in pairs that differ only in the mark: call and c581 both store 474=581, but just the
// first is "(all)". A slot without enclosure gets a 536 entry of 65535 marked "(none)", placed
// after the slot for s0 and before it for sall; a typed e65535 stores the same text unmarked.
INSTANTIATE_TEST_SUITE_P(Selectors, ObjectMarkTest,
                         testing::Values(MarkCase{"/ call show", "474=581(all)"},
                                         MarkCase{"/ c581 show", "474=581"},
                                         MarkCase{"/ c252 show", "474=252"},
                                         MarkCase{"/ c0/eall show", "474=0|536=581(all)"},
                                         MarkCase{"/ c0/e581 show", "474=0|536=581"},
                                         MarkCase{"/ c0/e581/sall show", "474=0|536=581|537=581(all)"},
                                         MarkCase{"/ c0/eall/s581 show", "474=0|536=581(all)|537=581"},
                                         MarkCase{"/ c0/s0 show", "474=0|537=0|536=65535(none)"},
                                         MarkCase{"/ c0/sall show", "474=0|536=65535(none)|537=581(all)"},
                                         MarkCase{"/ c0/e65535/s0 show", "474=0|536=65535|537=0"},
                                         MarkCase{"/ c0/vall show", "474=0|545=581(all)"},
                                         MarkCase{"/ c0/v581 show", "474=0|545=581"},
                                         MarkCase{"/ c0/pall show", "474=0|668=581(all)|669="},
                                         MarkCase{"/ c0/p581 show", "474=0|668=581|669="},
                                         MarkCase{"/ c0/dall show", "474=0|568=581(all)"},
                                         MarkCase{"/ c0/d581 show", "474=0|568=581"},
                                         MarkCase{"/ c0/fall show", "474=0|593=581(all)|131=show"},
                                         MarkCase{"/ c0/f581 show", "474=0|593=581|131=show"}));

// An enclosure holds for the numbers after it: in 4,d:5,252:6,7 the drives 4 and 5 have none,
// while 6 and 7 both get 252, and 539 closes the list with the count 4.
INSTANTIATE_TEST_SUITE_P(
    DriveLists, ObjectMarkTest,
    testing::Values(
        MarkCase{"/ c0 add vd type=raid0 drives=all", "474=0|478=0|535=581(all)|539=0"},
        MarkCase{"/ c0 add vd type=raid0 drives=252:581", "474=0|478=0|535=581|536=252|539=1"},
        MarkCase{"/ c0 add vd type=raid0 drives=4,d:5,252:6,7",
                 "474=0|478=0|535=4|536=65535(none)|535=5|536=65535(none)|535=6|536=252|535=7|536=252|539=4"},
        MarkCase{"/ c0 add vd type=raid0 drives=d:5,6",
                 "474=0|478=0|535=5|536=65535(none)|535=6|536=65535(none)|539=2"},
        MarkCase{"/ c0 add vd type=raid0 drives=65535:5,6",
                 "474=0|478=0|535=5|536=65535|535=6|536=65535|539=2"},
        MarkCase{"/ c0/e1/s2 start copyback target=:4", "474=0|536=1|537=2|504=|386=65535(none)|424=4"},
        MarkCase{"/ c0/e1/s2 start copyback target=65535:4", "474=0|536=1|537=2|504=|386=65535|424=4"}));

} // namespace
