// The simulated machine: one JSON document kept in the state file, read when the file changes and
// written back atomically after a packet that changed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "sim_api.h"
#include "state_lock.h"

namespace sim {

// A state file larger than this is unreadable, and a write-back whose text would be larger is refused
// (the large benchmark machine takes 0.3 MiB, sixteen controllers of its size 2 MiB written with
// blanks): the run holds up to three texts of it at once (the one read, one read again under the lock,
// the one written back).
constexpr uint64_t kMaxStateBytes = 16ull << 20;
// Arrays and objects nested deeper than this make a state file unreadable.
constexpr unsigned kMaxStateDepth = 256;
// A text whose document would take more of the heap than this is unreadable, whatever its size: a
// byte of text may make a value of 30 bytes and more.
constexpr size_t kMaxStateCost = size_t(64) << 20;
// What the write-back keeps of the controllers it wrote, to write them again quickly (a copy of their
// members and of their texts), takes at most this of the heap, counted as the reader counts a document.
// Every run stays within 256 MiB with the document, its three texts, this and, while a large text is
// read before it is written, the document read from it.
constexpr size_t kMaxKeptCost = size_t(32) << 20;

// A whole number beyond the 64-bit range in a state text is kept as its text, so that a write-back
// gives it as it stood: a binary value of this subtype holding the digits.
constexpr uint64_t kBigIntegerSubtype = 0x4E;
// The text of such a number, or null for any other value.
const std::vector<uint8_t>* bigInteger(const Json& v);
// A JSON number of any kind, whole numbers beyond 64 bits included.
bool isNumber(const Json& v);
// A number member as a 64-bit value: negative numbers wrap (-1 is all ones), fractions are cut and
// numbers beyond the 64-bit range are clamped to it.
bool numberOf(const Json& v, uint64_t* out);
// Patch entries: {"offset": N, "bytes": "hex"} or {"offset": N, "value": V, "width": 1|2|4|8}; bytes
// past the length are dropped.
void applyPatches(const Json& patches, uint8_t* block, uint32_t length);

// What tells a changed state file from the one last read.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    timespec modified{};
    timespec changed{};
    uint32_t mode = 0;

    bool operator==(const FileIdentity& o) const;
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

// Where a controller's text stands in a state text, and whether it is the compact text the writer
// gives for it (no blank, escape, fraction, exponent, -0 or repeated member in it).
struct ControllerSpan {
    size_t offset = 0;
    size_t size = 0;
    bool compact = false;
};

// The text of a state file read into a document, as nlohmann's parser reads it, with arrays and
// objects nested at most maxDepth deep and taking at most costLimit of the heap; false (the
// document untouched) for any other text, *tooCostly telling whether the heap was why. Two
// differences: nothing but white space may follow the document (a NUL byte and text after it make
// the text refused), and whole numbers beyond 64 bits are kept as their text (kBigIntegerSubtype).
// The top object and the objects of its "controllers" and "faults" arrays keep room for members added
// later.
// spans, when given, gets the span of each element of the top object's "controllers" array.
bool readStateText(const std::string& text, unsigned maxDepth, Json* out,
                   std::vector<ControllerSpan>* spans = nullptr, bool* tooCostly = nullptr,
                   size_t costLimit = kMaxStateCost);
// The most the reader takes of the heap at its peak, for a text of this many bytes with that many
// growing objects: objects that keep room for members added later (the top object, and the elements of
// its "controllers" and "faults" arrays). It holds for every text: the rules of the reader it rests on
// and why each term is enough stand beside the reader's count (sim_json_read.cpp).
constexpr uint64_t kReadCostPerByte = 48;
constexpr uint64_t kReadCostPerGrowing = 4096;
constexpr uint64_t kReadCostFixed = 16384;
inline uint64_t mostReadCost(uint64_t textBytes, uint64_t growing) {
    return kReadCostPerByte * textBytes + kReadCostPerGrowing * growing + kReadCostFixed;
}
// The most the reader takes of the heap at once for the text, counted as it counts against the cost
// limit (with none); 0 when it refuses the text.
size_t readCostOf(const std::string& text);
// Tears the document down to null without taking anything from the heap (as its destructor may).
void dropDocument(Json* doc) noexcept;
// The heap malloc takes for a block of n bytes, as this build's malloc counts it: the bytes and a size
// word, rounded up to its alignment (that of max_align_t) and at least its smallest chunk of four
// words; a block from its mapping threshold on is mapped in whole pages, with its size word and room for
// the alignment.
constexpr size_t heapBlock(size_t n) {
    constexpr size_t step = alignof(std::max_align_t);
    constexpr size_t smallest = (4 * sizeof(size_t) + step - 1) & ~(step - 1);
    constexpr size_t mappedFrom = size_t(128) << 10;
    constexpr size_t page = 4096;
    const size_t chunk = (n + sizeof(size_t) + step - 1) & ~(step - 1);
    if (chunk < mappedFrom) {
        return n == 0 ? 0 : chunk < smallest ? smallest : chunk;
    }
    return (chunk + sizeof(size_t) + step - 1 + page - 1) & ~(page - 1);
}
// The document as compact JSON text: nlohmann's dump(-1), invalid UTF-8 replaced, whole numbers
// beyond 64 bits as they were read.
std::string writeStateText(const Json& doc);
// The same text, with each controller whose span in keep is compact copied from old as it stands
// (its value unchanged since old was read or written); spans gets each controller's span in the text.
// Empty (no state text is) for a document nested deeper than kMaxStateDepth.
std::string writeStateText(const Json& doc, const std::string& old, const std::vector<ControllerSpan>& keep,
                           std::vector<ControllerSpan>* spans);
// What a write of the state text came to: whether the reader takes the text.
enum class TextWrite {
    Readable,
    MayCostTooMuch, // within the size and the depth, but past what mostReadCost is sure of: a read tells
    TooLarge,       // longer than the limit: the writer stopped there
    TooDeep,        // nested deeper than kMaxStateDepth: the writer stopped there
};
// The same into *text, written over (a buffer kept from write to write keeps its room), at most limit
// bytes of it; the writer stops making a text longer than the limit or nested deeper than
// kMaxStateDepth (then the text is cut). The buffer never takes more than limit + 1 bytes (one for the
// caller's line end, which the text's cost is judged with).
TextWrite writeStateText(const Json& doc, const std::string& old, const std::vector<ControllerSpan>& keep,
                         std::vector<ControllerSpan>* spans, std::string* text, size_t limit);

// The variables the library reads, taken from the environment when a packet starts: a change between
// packets is seen by the next one, and the environment is scanned only when it changed.
enum class EnvVar { State, Trace, TraceDecoded, LockWait };
// Takes a new look at the environment (each packet, first).
void lookAtEnvironment();
// A number that moves whenever a look found the environment changed.
uint64_t environmentChanges();
// The value of the variable, as getenv gave it at the last look, or null.
const char* envValue(EnvVar var);

class State {
public:
    static State& get() {
        // Never destroyed: the document of a large machine would take as long to free as to read.
        static State* state = new State;
        return *state;
    }

    // Brings the document in line with the state file (the path of ARDSIM_STATE, or
    // "ardsim-state.json"), without the lock: looked at on every packet and read again when its
    // identity changed. A missing file gives the built-in default machine, to be written back like a
    // change. False when the file exists but is no state: not a regular file, larger than
    // kMaxStateBytes, nested deeper than kMaxStateDepth, taking more than kMaxStateCost, not a JSON
    // object, or not readable. Such a file is never written.
    bool sync();
    bool valid() const { return valid_; }
    // Whether the file last read is no state for what its document would take of the heap.
    bool tooCostly() const { return !valid_ && tooCostly_; }
    Json& doc() { return doc_; }
    // Changes whenever this controller of the document may have changed (a new load, a change by a
    // packet that looked it up); for an object that is none of the document's controllers, with
    // every change.
    uint64_t revisionOf(const Json* ctrl) const;
    // Changes with every load and every change that may reach past the controllers looked up.
    uint64_t loadRevision() const { return loadRevision_; }
    // Changes with every load and every change.
    uint64_t revision() const { return revision_; }

    // A change by the packet: to the controllers it looked up, else to anything in the document.
    void markDirty();
    // A change to write back that touches no configuration (fault counters): the indexes built on
    // the document stay.
    void markCountersDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    // Whether the packet changed the machine: not only fault counters, nor only the default machine
    // made for a missing file.
    bool changed() const { return changed_; }
    // Moves whenever a text other than the one last read or written was taken for the document.
    uint64_t fileChanges() const { return fileChanges_; }
    // Moves whenever the state file's path changed.
    uint64_t pathChanges() const { return pathChanges_; }

    // The state's lock (state_lock.h), taken by a packet that changed the document, by a read that
    // keeps the machine for the next packet, and by the packet after one to end that keeping; asked
    // again after the packet ran again, it judges the packet again when it now asks more. All the
    // waits of a run on one state together last at most lockWaitMs(); once that is spent, the lock is
    // taken only when it is free. Unlocked: no lock file can be made (nor the state written).
    // Refused: a lock file that is no lock; lockRefusal() says why.
    using Lock = StateLock::Take;
    bool needsLock() const { return dirty_ || keepAsked_ || lock_.keeping(); }
    Lock lock();
    const std::string& lockRefusal() const { return lock_.why(); }
    // Ends the packet: drops a change not written back and releases the lock, keeping the machine for
    // the next packet when the packet asked so.
    void endPacket();
    // Keeps the machine from this packet to the end of the next one: no other run changes it in
    // between, unless it judges this run waiting (StateLock).
    void keepToNextPacket() { keepAsked_ = true; }
    // A whole-block write refused because the block changed since the run read it (block_views.h).
    void markStaleBlock() { staleBlock_ = true; }
    void clearStaleBlock() { staleBlock_ = false; }
    bool staleBlock() const { return staleBlock_; }
    // Under the lock: whether the document the packet changed is still the file's. When another run
    // replaced the file meanwhile, the file is read again (the packet's changes are dropped) and the
    // answer is false: the packet must run again.
    bool current();
    // Drops the packet's changes: the next packet reads the file again.
    void discard();
    // What a write-back came to. But for Failed, the file is untouched: the text would be one the
    // reader refuses (longer than kMaxStateBytes, nested deeper than kMaxStateDepth, or its document
    // taking more than kMaxStateCost).
    enum class WriteBack { Ok, Failed, TooLarge, TooDeep, TooCostly };
    // Its mark in the trace; empty for Ok, which is never marked.
    static const char* markOf(WriteBack w);
    // Writes the document back when it changed (Ok when it had not). After a failed write the next
    // packet reads the file again; a changed machine that was never written (its file missing) is
    // made anew from the default machine.
    WriteBack flush();

    // The controller whose library id this is, or null (also when the library hides its controllers).
    // A packet changes the top-level members and the controller it looked up here, no other: the
    // write-back copies the text of every controller not looked up since the last load or write.
    Json* controller(uint32_t libraryId);
    // The same walk for a reader that changes nothing: no look-up is recorded, and the controllers a
    // library that hides them lists are found too.
    const Json* controllerWithId(uint32_t libraryId);
    bool idOfController(const Json& ctrl, uint32_t* libraryId);
    // Library id of the n-th controller of the document.
    static uint32_t libraryIdOf(const Json& ctrl, size_t index);

    static const char* statePath();
    static const char* defaultMachine();
    // How long a run waits for the lock in all: ARDSIM_LOCK_WAIT milliseconds, default 10 s.
    static long lockWaitMs();

private:
    enum class Read { Missing, Unreadable, Done };
    static Read readFile(const std::string& path, std::string* text, FileIdentity* id, bool* settled);
    void adopt(std::string text, const FileIdentity& id, bool settled);
    // Takes the controllers' spans in text_ for the document just read or written: none looked up yet.
    void keepSpans(std::vector<ControllerSpan> spans);
    // A new document: every revision moves.
    void reloaded();
    // Takes the places of the document's controllers; false when they moved since last taken.
    bool placeControllers();
    WriteBack write();
    // Removes the temporary files of write-backs that never finished (a run killed in its write):
    // under the lock no other write is under way.
    void removeStaleTemporaries();

    std::string path_;
    uint64_t pathLook_ = 0; // the environment's look path_ was taken at
    std::string text_;      // the file's content as last read or written
    std::string next_;      // the text being written; the room of an earlier text
    // Each controller's span in text_ and the controller it is of; a controller looked up since is
    // no longer compact there.
    std::vector<ControllerSpan> spans_;
    std::vector<const Json*> spanOwners_;
    FileIdentity id_; // the file's identity when text_ was read or written
    // The file's last change lies a clock tick before text_ was read, or it is the file this
    // process wrote under the lock: any later change shows in its identity. Until then a file may
    // change within the tick without a new time stamp.
    bool settled_ = false;
    bool loaded_ = false;
    bool valid_ = false;
    bool tooCostly_ = false;
    bool dirty_ = false;
    bool changed_ = false;
    uint64_t fileChanges_ = 0;
    bool created_ = false; // the document is the default machine for a missing file, not yet written
    bool memoryOnly_ = false;
    uint64_t revision_ = 0;
    uint64_t loadRevision_ = 0;
    // The document's controllers as at the last load or change, and by position the revision of the
    // last change to each.
    std::vector<const Json*> ctrlPlaces_;
    std::vector<uint64_t> ctrlRevisions_;
    std::vector<size_t> lookedUp_; // positions of the controllers the packet looked up
    // The controllers by library id, in document order, as at revision idsRevision_; hidden when the
    // library hides them.
    struct Listed {
        uint32_t libraryId;
        size_t index;
        Json* ctrl;
    };
    std::vector<Listed> listed_;
    bool hidden_ = false;
    uint64_t idsRevision_ = 0;
    bool idsKept_ = false;
    // listed_, taken anew when the document changed.
    const std::vector<Listed>& listed();
    Json doc_;

    StateLock lock_;
    bool keepAsked_ = false;
    bool staleBlock_ = false;
    uint64_t pathChanges_ = 0;
    int64_t waitedNs_ = 0;       // the run's waits for the lock of this state so far
    std::string sweptPath_;      // the state whose stale temporary files were removed
    int writtenFd_ = -1; // the file last written, held open
};

} // namespace sim
