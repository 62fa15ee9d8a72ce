/*
 * Keeps one process-wide list of connections, which constructors add to and destructors remove
 * from. The reporting functions copy that list and sort the copy by name, while lookup and
 * unbinding walk it in registration order. A scene build ends in Check, which turns the result of
 * Open into a pass or a message on stderr.
 */
#include "platform/Connection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace glacier {

std::vector<ConnectionBase*>& Connections::Registry() {
    // A function-local list, so connections defined as static members anywhere can register
    // themselves during static initialisation in any order.
    static auto* list = new std::vector<ConnectionBase*>();  // never destroyed: see ~ConnectionBase
    return *list;
}

// Only the pointer is kept, so the name's characters must outlive the connection; a string literal
// does.
ConnectionBase::ConnectionBase(const char* name) : name_(name) { Connections::Registry().push_back(this); }

// Static connections are destroyed at exit and still reach for the list here, which is why the
// list itself is never freed.
ConnectionBase::~ConnectionBase() {
    auto& list = Connections::Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

namespace {
bool ByName(const ConnectionBase* a, const ConnectionBase* b) { return std::strcmp(a->name(), b->name()) < 0; }
}  // namespace

std::vector<std::string> Connections::Open() {
    // Sorting a copy leaves the registration order alone, and Find depends on it to return the
    // earliest of two equal names.
    std::vector<ConnectionBase*> list = Registry();
    std::sort(list.begin(), list.end(), ByName);
    std::vector<std::string> names;
    for (const ConnectionBase* c : list)
        if (!c->bound()) names.emplace_back(c->name());
    return names;
}

std::vector<std::pair<std::string, std::string>> Connections::NotBuiltYet() {
    std::vector<ConnectionBase*> list = Registry();
    std::sort(list.begin(), list.end(), ByName);
    std::vector<std::pair<std::string, std::string>> waiting;
    for (const ConnectionBase* c : list)
        if (c->bound() && !c->notBuiltYet().empty()) waiting.emplace_back(c->name(), c->notBuiltYet());
    return waiting;
}

std::vector<std::string> Connections::All() {
    std::vector<ConnectionBase*> list = Registry();
    std::sort(list.begin(), list.end(), ByName);
    std::vector<std::string> names;
    for (const ConnectionBase* c : list) names.emplace_back(c->name());
    return names;
}

void Connections::UnbindGroup(std::string_view group) {
    for (ConnectionBase* c : Registry()) {
        const std::string_view name = c->name();
        // The size test keeps name[group.size()] in range, and the dot stops partial matches:
        // "Hero" does not empty "HeroHooks.handleGameOver".
        if (name.size() > group.size() && name.substr(0, group.size()) == group && name[group.size()] == '.')
            c->Unbind();
    }
}

void Connections::UnbindAll() {
    for (ConnectionBase* c : Registry()) c->Unbind();
}

ConnectionBase* Connections::Find(std::string_view name) {
    for (ConnectionBase* c : Registry())
        if (name == c->name()) return c;
    return nullptr;
}

bool Connections::Check(std::string_view scene) {
    const std::vector<std::string> open = Open();
    // A connection bound to a "not built yet" target counts as bound, so it does not fail the
    // check.
    if (open.empty()) return true;
    std::string message(scene);
    message += " was built with open connections: ";
    for (size_t i = 0; i < open.size(); ++i) {
        if (i) message += ", ";
        message += open[i];
    }
    std::fprintf(stderr, "%s\n", message.c_str());
    return false;
}

}  // namespace glacier
