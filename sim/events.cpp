// The controller event log, ctrl["events"]: the log's sequence numbers (kOpEventLogInfoRead), the count
// and the list of the events from a number on, by class and locale (kOpEventCountRead, kOpEventsRead), and
// the clear (kOpEventLogClear), which keeps the items for the listings that include deleted events, and
// the controller shut-down (kOpCtrlShutdown), which records the newest event as the last clean shutdown.
// Other areas post into it through postEvent; the log keeps the newest kMaxEvents. Numbers compare in log
// order (EventLogOrder), as they wrap.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "wire/blocks/EventBlocks.h"
#include "config_model.h"
#include "sim_fields.h"
#include "sim_state.h"

namespace sim {

#define SIM_EVENT_CODE(name, code, eventClass, locale, argType, description)                                 \
    const EventCode name = {code, eventClass, locale, argType, description};
#include "event_codes.def"
#undef SIM_EVENT_CODE

namespace {

const Json& events(const Json& ctrl) {
    return list(ctrl, "events");
}

uint32_t nextSeq(const Json& log) {
    return uint32_t(num(log, "nextSeq", 1));
}

uint32_t seqOf(const Json& item) {
    return uint32_t(num(item, "seq", 0));
}

// A count or list read from a number on, with its class and locale word.
struct Selection {
    Selection(const Json& log, uint32_t first, uint32_t selector)
        : info(eventLogInfo(log)), order(info), firstPlace(order.place(first)),
          lowestClass(int8_t(selector >> 24)), localeMask(uint16_t(selector)) {}

    // An item at or after the first number that passes the class and the locale.
    bool takes(const Json& item) const {
        const int8_t itemClass = int8_t(num(item, "class", 0));
        const uint16_t locale = uint16_t(num(item, "locale", 0));
        return order.place(seqOf(item)) >= firstPlace && itemClass >= lowestClass &&
               (localeMask == kEventLocaleAll || (locale & localeMask) != 0);
    }

    EventLogInfoBlock info;
    EventLogOrder order;
    uint32_t firstPlace;
    int8_t lowestClass;
    uint16_t localeMask;
};

// Makes room for the event numbered seq: drops the oldest items past the bound, and those half the
// numbers or more behind it, which would not compare in log order. Dropped items are emptied first, as a
// document is; dropping before the new item goes in keeps the list within the room it has.
void makeRoom(Json& items, uint32_t seq) {
    size_t drop = items.size() >= kMaxEvents ? items.size() - kMaxEvents + 1 : 0;
    while (drop < items.size() && seq - seqOf(items[drop]) >= EventLogOrder::kHalf) {
        ++drop;
    }
    if (drop == 0) {
        return;
    }
    for (size_t i = 0; i < drop; ++i) {
        dropDocument(&items[i]);
    }
    items.erase(items.begin(), items.begin() + std::ptrdiff_t(drop));
}

// The first item a read from this sequence number looks at: no earlier item passes it.
Json::const_iterator fromSeq(const Json& ctrl, const Json& items, uint32_t firstSeq) {
    const size_t at = firstEventFrom(ctrl, firstSeq);
    return at == 0 ? items.begin() : items.begin() + std::ptrdiff_t(at);
}

EventRecord record(const Json& item) {
    EventRecord r{};
    r.seq = seqOf(item);
    const Json* sinceReboot = present(item, "sinceReboot");
    r.time = sinceReboot ? kEventTimeSinceRebootMark | (uint32_t(num(item, "sinceReboot", 0)) &
                                                        kEventTimeSinceRebootMask)
                         : uint32_t(num(item, "time", 0));
    r.code = uint32_t(num(item, "code", 0));
    r.locale = uint16_t(num(item, "locale", 0));
    r.eventClass = int8_t(num(item, "class", 0));
    r.argType = uint8_t(num(item, "argType", 0));
    const std::string args = hexBytes(text(item, "args", ""));
    std::memcpy(r.args, args.data(), std::min<size_t>(args.size(), sizeof r.args));
    putText(r.description, sizeof r.description, text(item, "description", ""), Pad::Terminated);
    return r;
}

} // namespace

EventLogInfoBlock eventLogInfo(const Json& log) {
    EventLogInfoBlock info{};
    info.newest = nextSeq(log) - 1;
    const Json& items = list(log, "items");
    info.oldest = items.empty() ? nextSeq(log) : seqOf(items.front());
    info.clear = uint32_t(num(log, "clearSeq", 0));
    info.shutdown = uint32_t(num(log, "shutdownSeq", 0));
    info.boot = uint32_t(num(log, "bootSeq", 0));
    return info;
}

uint32_t postEvent(Json& ctrl, uint32_t code, int8_t eventClass, uint16_t locale, uint8_t argType,
                   const void* args, size_t argBytes, const std::string& description) {
    Json& log = member(ctrl, "events");
    const uint32_t seq = nextSeq(log);
    Json item = Json::object();
    item["seq"] = seq;
    item["time"] = num(list(ctrl, "clock"), "time", 0);
    item["code"] = code;
    item["class"] = eventClass;
    item["locale"] = locale;
    item["argType"] = argType;
    item["args"] = bytesHex(args, args ? std::min<size_t>(argBytes, kEventArgsBytes) : 0);
    item["description"] = description.substr(0, kEventDescriptionBytes - 1);
    Json& items = arrayMember(log, "items");
    makeRoom(items, seq);
    items.push_back(item);
    log["nextSeq"] = uint32_t(seq + 1);
    markDirty();
    return seq;
}

uint32_t postEvent(Json& ctrl, const EventCode& event, const void* args, size_t argBytes) {
    return postEvent(ctrl, event.code, event.eventClass, event.locale, event.argType, args, argBytes,
                     event.description);
}

void pdRefArg(const Json& ctrl, const Json& drive, uint8_t out[4]) {
    const uint16_t deviceId = uint16_t(num(drive, "deviceId", 0xFFFF));
    out[0] = uint8_t(deviceId);
    out[1] = uint8_t(deviceId >> 8);
    out[2] = uint8_t(num(drive, "enclIndex", enclosureIndex(ctrl, uint16_t(num(drive, "enclDeviceId", 0xFFFF)))));
    out[3] = uint8_t(num(drive, "slot", 0));
}

void ldRefArg(uint16_t targetId, uint8_t out[4]) {
    out[0] = uint8_t(targetId);
    out[1] = uint8_t(targetId >> 8);
    out[2] = 0;
    out[3] = 0;
}

SIM_DCMD(kOpEventLogInfoRead, Dir::FromFw, fixedLength(sizeof(EventLogInfoBlock))) {
    EventLogInfoBlock info = eventLogInfo(events(call.ctrl));
    return call.reply(&info, sizeof info);
}

SIM_DCMD(kOpEventCountRead, Dir::FromFw, fixedLength(sizeof(uint32_t))) {
    const Json& log = events(call.ctrl);
    const uint32_t first = call.mboxWord(0);
    const Selection selection(log, first, call.mboxWord(1));
    uint32_t count = 0;
    if (selection.order.before(selection.info.newest, first)) {
        call.reply(&count, sizeof count);
        return kEventStatusPastNewest;
    }
    const Json& items = list(log, "items");
    for (auto it = fromSeq(call.ctrl, items, first); it != items.end(); ++it) {
        count += selection.takes(*it);
    }
    return call.reply(&count, sizeof count);
}

// As many records as fit after the head, in sequence order, written straight into the caller's buffer.
SIM_DCMD(kOpEventsRead, Dir::FromFw, atLeast(sizeof(EventListHead))) {
    const uint32_t room = (call.length - uint32_t(sizeof(EventListHead))) / uint32_t(sizeof(EventRecord));
    EventListHead head{0, 0};
    const Json& log = events(call.ctrl);
    const Selection selection(log, call.mboxWord(0), call.mboxWord(1));
    const Json& items = list(log, "items");
    for (auto it = fromSeq(call.ctrl, items, call.mboxWord(0)); it != items.end(); ++it) {
        if (head.count >= room) {
            break;
        }
        if (!selection.takes(*it)) {
            continue;
        }
        const EventRecord r = record(*it);
        std::memcpy(call.out + eventListLength(head.count), &r, sizeof r);
        ++head.count;
    }
    return call.reply(&head, sizeof head);
}

SIM_DCMD(kOpEventLogClear, Dir::None, fixedLength(0)) {
    Json& log = member(call.ctrl, "events");
    log["clearSeq"] = nextSeq(log);
    markDirty();
    return 0;
}

// Mailbox byte 0 is the shut-down mode; every mode records the shutdown alike.
SIM_DCMD(kOpCtrlShutdown, Dir::None, fixedLength(0)) {
    Json& log = member(call.ctrl, "events");
    log["shutdownSeq"] = nextSeq(log) - 1;
    markDirty();
    return 0;
}

} // namespace sim
