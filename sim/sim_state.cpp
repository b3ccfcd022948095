// Loading, creating and writing back the state file.
#include "sim_state.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace sim {

const char* State::defaultMachine() {
    // Generated from tests/e2e/fixtures/default-machine.json (sim/CMakeLists.txt).
    static const char machine[] =
#include "sim_default_machine.inc"
        ;
    return machine;
}

State& State::get() {
    static State state;
    return state;
}

std::string State::statePath() {
    const char* env = std::getenv("ARDSIM_STATE");
    return env && *env ? env : "ardsim-state.json";
}

bool State::readFile(const std::string& path, std::string* text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return false;
    }
    text->clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text->append(buf, n);
    }
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) {
        text->assign(1, '\0'); // never equal to a state that was read
    }
    return true;
}

bool State::sync() {
    std::string path = statePath();
    std::string text;
    bool exists = readFile(path, &text);
    if (loaded_ && path == path_ && (exists ? text == text_ : memoryOnly_)) {
        return valid_;
    }
    path_ = path;
    loaded_ = true;
    dirty_ = false;
    memoryOnly_ = false;
    if (!exists) {
        doc_ = Json::parse(defaultMachine(), nullptr, false);
        valid_ = doc_.is_object();
        // A place that cannot be written keeps the machine in memory for the run.
        memoryOnly_ = valid_ && !write();
        return valid_;
    }
    text_ = text;
    doc_ = Json::parse(text, nullptr, false);
    valid_ = doc_.is_object();
    if (!valid_) {
        doc_ = Json::object();
    }
    return valid_;
}

bool State::flush() {
    if (!dirty_) {
        return true;
    }
    dirty_ = false;
    bool ok = write();
    memoryOnly_ = memoryOnly_ && !ok;
    return ok;
}

bool State::write() {
    std::string tmp = path_ + ".tmp." + std::to_string(getpid());
    // Text a handler stored that is not UTF-8 is written with replacement characters, never refused.
    std::string text = doc_.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    text_ = text;
    return true;
}

uint32_t State::libraryIdOf(const Json& ctrl, size_t index) {
    return uint32_t(num(ctrl, "libraryId", index));
}

Json* State::controller(uint32_t libraryId) {
    if (!valid_ || flag(list(doc_, "library"), "noControllers", false)) {
        return nullptr;
    }
    if (!doc_.contains("controllers") || !doc_["controllers"].is_array()) {
        return nullptr;
    }
    Json& ctrls = doc_["controllers"];
    for (size_t i = 0; i < ctrls.size(); ++i) {
        if (ctrls[i].is_object() && libraryIdOf(ctrls[i], i) == libraryId) {
            return &ctrls[i];
        }
    }
    return nullptr;
}

} // namespace sim
