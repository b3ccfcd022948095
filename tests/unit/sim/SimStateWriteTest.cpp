// The write-back's bounds: a text past a limit is not made past it, a change whose text would pass the
// state's size limit is refused with the file as it was, what the writer keeps between writes stays
// within its budget, and the writer's pieces of escaped text give nlohmann's text.
#include "support/SimHarness.h"

#include "sim_state.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/CtrlTimeBlock.h"

#include <dirent.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {
namespace {

std::string nlohmannText(const Json& doc) {
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Texts nlohmann escapes, longer than the writer's pieces and cut across them: runs of escapes, of
// two-byte characters, of stray continuation bytes, and characters left unfinished at every place near
// a piece's end.
TEST(SimStateWrite, LongEscapedTextsWriteAsNlohmannDoes) {
    std::vector<std::string> texts = {
        std::string(10000, '\n'),
        std::string(9000, '"'),
        std::string(9001, '\x80'),
        std::string(9002, '\xFF'),
    };
    std::string accents;
    for (int i = 0; i < 5000; ++i) {
        accents += "\xC3\xA9";
    }
    texts.push_back(accents);
    texts.push_back("a" + accents + "\x01" + accents);
    for (size_t at = 4090; at < 4102; ++at) {
        for (const char* odd : {"\xE2\x82", "\xC3", "\xF0\x9F\x98", "\x80", "\x01", "a"}) {
            std::string s = accents;
            s.insert(at, odd);
            texts.push_back(s);
            std::string t(8200, '\t');
            t.insert(at, odd);
            texts.push_back(t);
        }
    }
    for (const std::string& s : texts) {
        const Json doc = {{"s", s}, {s, 1}};
        ASSERT_EQ(sim::writeStateText(doc), nlohmannText(doc)) << s.size() << " bytes";
    }
}

// The writer stops at its limit: a text within it is written whole, a longer one is refused, and the
// buffer a refused text was written into takes no more room than the limit and a byte.
TEST(SimStateWrite, TextStopsAtItsLimit) {
    Json doc = Json::parse(R"({"controllers":[{"libraryId":0,"drives":[{"deviceId":1,"serial":"S1"}],
                              "events":{"items":["a\nb"]}}],"faults":[]})");
    doc["doubles"] = Json::array();
    for (int i = 0; i < 100000; ++i) {
        doc["doubles"].push_back(1e14);
    }
    doc["escapes"] = std::string(300000, '\n');
    const std::string whole = nlohmannText(doc);
    struct Row {
        const char* what;
        Json doc;
        size_t limit;
    };
    const Row rows[] = {
        {"a limit of the text's length", doc, whole.size()},
        {"a byte less", doc, whole.size() - 1},
        {"half of it, the doubles written", doc, whole.size() / 2},
        {"a limit within the escapes", doc, whole.size() - 1000},
        {"a limit within the first member", doc, 10},
        {"no room at all", doc, 0},
        {"an array beside the controllers", doc["doubles"], 1 << 20},
        {"a text alone", doc["escapes"], 1 << 19},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string full = nlohmannText(r.doc);
        std::vector<sim::ControllerSpan> spans;
        std::string text;
        const bool written = sim::writeStateText(r.doc, std::string(), {}, &spans, &text, r.limit);
        EXPECT_EQ(written, full.size() <= r.limit);
        if (written) {
            EXPECT_EQ(text, full);
        } else {
            EXPECT_LE(text.size(), r.limit);
            EXPECT_EQ(text, full.substr(0, text.size())) << "the text as far as it went";
        }
        EXPECT_LE(text.capacity(), std::max(r.limit + 1, std::string().capacity()));
        // A buffer kept from an earlier write keeps its room and gives the same answer.
        std::string kept(full.size() + 100, 'x');
        EXPECT_EQ(sim::writeStateText(r.doc, std::string(), {}, &spans, &kept, r.limit), written);
        if (written) {
            EXPECT_EQ(kept, full);
        }
    }
}

// The heap in use, as malloc counts it.
size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// An array of n copies of the value.
Json filled(const Json& value, size_t n) {
    Json a = Json::array();
    a.get_ptr<Json::array_t*>()->assign(n, value);
    return a;
}

// The writer keeps a copy of a written controller's members and of their texts, to copy them at its
// next write; what it keeps stays within kMaxKeptCost: a member too large for it is not kept, a member
// gone from its controller gives back what it kept, and a controller of more members than have entries
// is written as nlohmann writes it.
TEST(SimStateWrite, WhatTheWriterKeepsStaysWithinItsBudget) {
    if (testsupport::sanitized()) {
        GTEST_SKIP() << "the sanitizer runtime counts the heap its own way";
    }
    const size_t slack = 2u << 20; // the program's allocator keeps up to 1 MiB of small blocks
    std::vector<sim::ControllerSpan> spans;
    const auto keptBy = [&](const Json& doc) {
        const size_t before = heapInUse();
        EXPECT_EQ(sim::writeStateText(doc, std::string(), {}, &spans), nlohmannText(doc));
        return heapInUse() - before;
    };
    {
        // Some 2 MB of heap in a small member, 56 MB in a large one.
        Json doc = machineWith({0});
        doc["controllers"][0]["small"] = filled(Json(0), 200000);
        doc["controllers"][0]["large"] = filled(Json::object(), 2000000);
        const size_t kept = keptBy(doc);
        EXPECT_LE(kept, sim::kMaxKeptCost);
        EXPECT_GT(kept, 200000 * sizeof(Json)) << "the small member is kept";
        EXPECT_LE(keptBy(doc), slack) << "nothing more at the next write";
        sim::dropDocument(&doc);
    }
    {
        // A member of some 9 MB of heap and 1.5 MB of text, under another name at each write.
        Json doc = machineWith({0});
        const size_t before = heapInUse();
        const size_t member = 750000 * sizeof(Json);
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(round);
            doc["controllers"][0] = {{"libraryId", 0}, {"m" + std::to_string(round), filled(Json(0), 750000)}};
            keptBy(doc);
            EXPECT_LE(heapInUse() - before, 2 * member + member / 4 + slack) << "the document and one copy";
        }
        sim::dropDocument(&doc);
    }
    Json doc = machineWith({0});
    for (int i = 0; i < 100; ++i) {
        doc["controllers"][0]["m" + std::to_string(i)] = {{"n", i}};
    }
    for (int i : {0, 70, 99}) {
        SCOPED_TRACE(i);
        for (int round = 0; round < 3; ++round) {
            doc["controllers"][0]["m" + std::to_string(i)]["n"] = round + 1000;
            keptBy(doc);
        }
    }
}

class SimStateWriteBack : public SimTest {
protected:
    // A machine of one controller whose text, with a member "pad" of that many bytes, takes size bytes.
    static std::string padded(size_t size) {
        Json doc = machineWith({0});
        doc["pad"] = "";
        const std::string text = doc.dump();
        return text.substr(0, text.size() - 2) + std::string(size - text.size(), 'x') + "\"}";
    }
    size_t temporaryFiles() {
        size_t n = 0;
        if (DIR* d = opendir(dir.path().c_str())) {
            while (dirent* e = readdir(d)) {
                n += std::string(e->d_name).find(".tmp.") != std::string::npos;
            }
            closedir(d);
        }
        return n;
    }
};

// A change whose text, with its line end, reaches the size limit is written; one whose text would pass
// it is refused before the file is touched, answers as a failed write-back with a mark of its own, and
// the packets after it answer from the file.
TEST_F(SimStateWriteBack, ChangeWhoseTextWouldPassTheLimitIsRefused) {
    writeText(padded(4096));
    ASSERT_EQ(writeYear(2001), 0);
    const size_t grows = state().size() - 4096;
    ASSERT_GT(grows, 0u) << "the change lengthens the text";

    writeText(padded(size_t(sim::kMaxStateBytes) - grows));
    EXPECT_EQ(writeYear(2001), 0) << lastTrace();
    EXPECT_EQ(state().size(), sim::kMaxStateBytes);
    EXPECT_EQ(lastTrace().find(" STATE="), std::string::npos) << lastTrace();
    const uint32_t written = controllerTime();
    EXPECT_EQ(lastTrace().find(" STATE="), std::string::npos) << "the written text is read: " << lastTrace();

    for (size_t size : {size_t(sim::kMaxStateBytes) - grows + 1, size_t(sim::kMaxStateBytes)}) {
        SCOPED_TRACE(size);
        writeText(padded(size));
        const std::string before = state();
        const uint32_t time = controllerTime();
        EXPECT_EQ(writeYear(2001), 0x2D);
        EXPECT_NE(lastTrace().find(" STATE=write-too-large"), std::string::npos) << lastTrace();
        EXPECT_EQ(state(), before);
        EXPECT_EQ(temporaryFiles(), 0u);
        EXPECT_EQ(controllerTime(), time) << "the change is gone from memory too";
        EXPECT_NE(time, written);
        EXPECT_EQ(lastTrace().find(" STATE="), std::string::npos) << lastTrace();
    }
}

} // namespace
} // namespace testsupport
