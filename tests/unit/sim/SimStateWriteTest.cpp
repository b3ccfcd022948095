// The write-back's bounds: a text past a limit is not made past it, a change whose text would pass the
// state's size limit is refused with the file as it was, what the writer keeps between writes stays
// within its budget, the writer's pieces of escaped text give nlohmann's text, and a machine kept in
// memory for want of a writable place marks the write-backs that fail.
#include "support/SimHarness.h"

#include "sim_state.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/CtrlTimeBlock.h"

#include <dirent.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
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
        const bool written =
            sim::writeStateText(r.doc, std::string(), {}, &spans, &text, r.limit) != sim::TextWrite::TooLarge;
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
        EXPECT_EQ(sim::writeStateText(r.doc, std::string(), {}, &spans, &kept, r.limit) !=
                      sim::TextWrite::TooLarge,
                  written);
        if (written) {
            EXPECT_EQ(kept, full);
        }
    }
}

// A text as long as its limit is written and one a byte longer refused, whatever put fills the room
// last and whatever room the buffer had: the room a put grows to may be the limit exactly.
TEST(SimStateWrite, TextAsLongAsItsLimitIsWritten) {
    // Texts of the length: a text alone (one put of it all), an object ending in a put of one byte,
    // and an array of many small puts.
    const auto docs = [](size_t length) {
        std::vector<Json> d;
        if (length >= 2) {
            d.push_back(std::string(length - 2, 'a'));
        }
        if (length >= 8) {
            d.push_back({{"p", std::string(length - 8, 'a')}});
        }
        // [0,0,...] of an odd length, [10,0,...] of an even one.
        if (length >= 3) {
            std::string zeros = length % 2 ? "[0" : "[10";
            while (zeros.size() + 1 < length) {
                zeros += ",0";
            }
            d.push_back(Json::parse(zeros + "]"));
        }
        return d;
    };
    for (size_t length = 2; length <= 2100; ++length) {
        for (const Json& doc : docs(length)) {
            const std::string full = nlohmannText(doc);
            ASSERT_EQ(full.size(), length);
            // A new buffer, and buffers kept from shorter and longer texts.
            for (size_t room : {size_t(0), size_t(100), length - 1, length, size_t(3000)}) {
                std::vector<sim::ControllerSpan> spans;
                std::string text(room, 'x');
                ASSERT_EQ(sim::writeStateText(doc, std::string(), {}, &spans, &text, length),
                          sim::TextWrite::Readable)
                    << length << " bytes into a buffer of " << room << ": " << full;
                ASSERT_EQ(text, full);
                std::string shorter(room, 'x');
                ASSERT_EQ(sim::writeStateText(doc, std::string(), {}, &spans, &shorter, length - 1),
                          sim::TextWrite::TooLarge)
                    << length << " bytes into a buffer of " << room << ": " << full;
            }
        }
    }
}

// Arrays nested n deep around a zero.
Json nested(size_t n) {
    Json v = 0;
    for (size_t i = 0; i < n; ++i) {
        v = Json::array({std::move(v)});
    }
    return v;
}

// A value nested deeper than the reader takes is refused, beside the controllers, in a controller and
// in a controller's member written before (which the writer keeps); at the deepest the reader takes,
// the text is written and read.
TEST(SimStateWrite, TextNestedDeeperThanTheReaderTakesIsRefused) {
    struct Row {
        const char* where;
        size_t deepest; // arrays the reader takes there, below the top object and what holds them
        std::function<void(Json*, Json)> place;
    };
    const Row rows[] = {
        {"beside the controllers", sim::kMaxStateDepth - 1,
         [](Json* doc, Json v) { (*doc)["x"] = std::move(v); }},
        {"in a controller", sim::kMaxStateDepth - 3,
         [](Json* doc, Json v) { (*doc)["controllers"][0]["x"] = std::move(v); }},
        {"in a controller's member written before", sim::kMaxStateDepth - 4,
         [](Json* doc, Json v) { (*doc)["controllers"][0]["kept"]["x"] = std::move(v); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.where);
        Json doc = machineWith({0});
        doc["controllers"][0]["kept"] = {{"x", 0}};
        std::vector<sim::ControllerSpan> spans;
        std::string text;
        ASSERT_EQ(sim::writeStateText(doc, std::string(), {}, &spans, &text, 1 << 20),
                  sim::TextWrite::Readable);
        r.place(&doc, nested(r.deepest));
        EXPECT_EQ(sim::writeStateText(doc, std::string(), {}, &spans, &text, 1 << 20),
                  sim::TextWrite::Readable);
        Json read;
        EXPECT_TRUE(sim::readStateText(text, sim::kMaxStateDepth, &read));
        EXPECT_EQ(read, doc);
        sim::dropDocument(&read);
        r.place(&doc, nested(r.deepest + 1));
        EXPECT_EQ(sim::writeStateText(doc, std::string(), {}, &spans, &text, 1 << 20),
                  sim::TextWrite::TooDeep);
        sim::dropDocument(&doc);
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

// The write-backs' temporary files left in the folder.
size_t temporaryFilesIn(const std::string& folder) {
    size_t n = 0;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            n += std::string(e->d_name).find(".tmp.") != std::string::npos;
        }
        closedir(d);
    }
    return n;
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
    size_t temporaryFiles() { return temporaryFilesIn(dir.path()); }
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

// n empty objects in arrays of 100.
Json emptyObjects(size_t n) {
    Json all = Json::array();
    for (; n > 0; n -= std::min<size_t>(n, 100)) {
        all.push_back(filled(Json::object(), std::min<size_t>(n, 100)));
    }
    return all;
}

// The same as a text.
std::string emptyObjectsText(size_t n) {
    std::string text = "[";
    for (size_t i = 0; i < n; i += 100) {
        const size_t in = std::min<size_t>(n - i, 100);
        text += (i ? ",[" : "[") + std::string("{}");
        for (size_t k = 1; k < in; ++k) {
            text += ",{}";
        }
        text += "]";
    }
    return text + "]";
}

// The write-back of the run's own state: a change whose document the reader would refuse (nested too
// deep, or taking more than kMaxStateCost of the heap, which only a read of a text this large tells) is
// refused before the file is touched, and the next look reads the file again; a change that keeps the
// document within both is written, and the file reads. A controller's member past those the writer
// keeps an entry for is checked at its own depth too.
TEST(SimStateWriteRefusal, DocumentTheReaderWouldRefuseIsNotWritten) {
    enum Machine {
        Small,
        Large,   // its text too large for the bound to be sure of
        Crowded, // the change in a controller of more structured members than have entries
    };
    struct Row {
        const char* what;
        Machine machine;
        Json member;
        sim::State::WriteBack written;
        const char* mark;
    };
    const Row rows[] = {
        {"nested too deep", Small, nested(sim::kMaxStateDepth), sim::State::WriteBack::TooDeep,
         "write-too-deep"},
        {"nested as deep as read", Small, nested(sim::kMaxStateDepth - 1), sim::State::WriteBack::Ok, ""},
        {"taking too much of the heap", Large, emptyObjects(500000), sim::State::WriteBack::TooCostly,
         "write-unreadable-memory"},
        {"within the heap", Large, emptyObjects(1000), sim::State::WriteBack::Ok, ""},
        {"in the controller, nested too deep", Crowded, nested(sim::kMaxStateDepth - 2),
         sim::State::WriteBack::TooDeep, "write-too-deep"},
        {"in the controller, nested as deep as read", Crowded, nested(sim::kMaxStateDepth - 3),
         sim::State::WriteBack::Ok, ""},
    };
    // A small machine; one of 2,000,000 empty objects (some 57 MiB of the heap, 6 MB of text); one whose
    // controller has an object member for each of the writer's entries (kMostWrittenMembers), ahead of
    // the member the change adds.
    const std::string small = machineWith({0}).dump();
    const std::string large =
        small.substr(0, small.size() - 1) + ",\"junk\":" + emptyObjectsText(2000000) + "}\n";
    Json crowded = machineWith({0});
    for (int i = 0; i < 64; ++i) {
        crowded["controllers"][0]["m" + std::to_string(i)] = Json::object();
    }
    const std::string texts[] = {small, large, crowded.dump()};
    // Where the change adds its member.
    const auto holder = [](Machine m, Json& doc) -> Json& {
        return m == Crowded ? doc["controllers"][0] : doc;
    };
    sim::State& state = sim::State::get();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SimFiles files;
        const std::string& text = texts[r.machine];
        files.writeText(text);
        sim::lookAtEnvironment();
        ASSERT_TRUE(state.sync());
        // Looked up, so that the write-back writes the controller anew.
        ASSERT_NE(state.controller(0), nullptr);
        holder(r.machine, state.doc())["added"] = r.member;
        state.markDirty();
        EXPECT_EQ(state.flush(), r.written);
        EXPECT_STREQ(sim::State::markOf(r.written), r.mark);
        if (r.written == sim::State::WriteBack::Ok) {
            Json read;
            ASSERT_TRUE(sim::readStateText(files.state(), sim::kMaxStateDepth, &read)) << "the file reads";
            EXPECT_EQ(holder(r.machine, read)["added"], r.member);
            sim::dropDocument(&read);
        } else {
            EXPECT_TRUE(files.state() == text) << "the file as it was";
            EXPECT_EQ(temporaryFilesIn(files.dir.path()), 0u);
        }
        if (r.machine != Large) {
            ASSERT_TRUE(state.sync());
            EXPECT_EQ(holder(r.machine, state.doc()).contains("added"),
                      r.written == sim::State::WriteBack::Ok)
                << "the next look reads the file";
        }
        state.endPacket();
    }
}

// A missing state whose place cannot be written (under a file): the default machine made for it is
// kept in memory for the run, its first write-back failing unmarked. A later failed write-back of that
// machine is marked: fault counts alone stay in memory, a change is dropped with the machine, and the
// next look makes the default machine anew.
TEST(SimStateWriteBackInMemory, FailedWritesOfAMachineKeptInMemory) {
    SimFiles files;
    std::ofstream(files.dir.file("plain")) << "x";
    setenv("ARDSIM_STATE", files.dir.file("plain/state.json").c_str(), 1);
    sim::lookAtEnvironment();
    sim::State& state = sim::State::get();
    state.endPacket(); // nothing left of an earlier test's packet
    ASSERT_TRUE(state.sync());
    EXPECT_EQ(state.flush(), sim::State::WriteBack::Ok) << "the machine just made";
    state.endPacket();
    const Json made = state.doc();

    const Json faults = Json::parse(R"([{"type": 0, "command": 3, "nth": 2, "status": 45}])");
    state.doc()["faults"] = faults;
    state.markCountersDirty();
    const sim::State::WriteBack counted = state.flush();
    EXPECT_EQ(counted, sim::State::WriteBack::Failed) << "fault counts";
    EXPECT_STREQ(sim::State::markOf(counted), "write-failed");
    state.endPacket();
    ASSERT_TRUE(state.sync());
    EXPECT_EQ(state.doc()["faults"], faults) << "kept in memory";

    state.doc()["added"] = 1;
    state.markDirty();
    const sim::State::WriteBack changed = state.flush();
    EXPECT_EQ(changed, sim::State::WriteBack::Failed) << "a change";
    EXPECT_STREQ(sim::State::markOf(changed), "write-failed");
    state.endPacket();
    ASSERT_TRUE(state.sync());
    EXPECT_TRUE(state.doc() == made) << "the default machine anew";
    state.endPacket();

    setenv("ARDSIM_STATE", files.statePath.c_str(), 1);
    sim::lookAtEnvironment();
}

} // namespace
} // namespace testsupport
