#include "content/ContentRegistry.h"

#include <algorithm>
#include <vector>

namespace glacier {

namespace {

template <class Fn>
struct Entry {
    int order;
    Fn fn;
};

std::vector<Entry<ContentRegistry::LoadingBuilder>>& LoadingBuilders() {
    static std::vector<Entry<ContentRegistry::LoadingBuilder>> list;
    return list;
}
std::vector<Entry<ContentRegistry::MainGameBuilder>>& MainGameBuilders() {
    static std::vector<Entry<ContentRegistry::MainGameBuilder>> list;
    return list;
}

template <class List, class Fn>
void Add(List& list, Fn fn, int order) {
    if (!fn) return;
    // Insert after every entry of the same or a lower order: stable by insertion.
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const auto& e) { return o < e.order; });
    list.insert(at, {order, std::move(fn)});
}

template <class List, class Parts>
void Run(const List& list, Parts& parts) {
    // A copy: a builder may add further builders for the next time the scene is built.
    auto copy = list;
    for (auto& e : copy) e.fn(parts);
}

}  // namespace

void ContentRegistry::AddLoadingBuilder(LoadingBuilder fn, int order) { Add(LoadingBuilders(), std::move(fn), order); }
void ContentRegistry::AddMainGameBuilder(MainGameBuilder fn, int order) {
    Add(MainGameBuilders(), std::move(fn), order);
}
void ContentRegistry::BuildLoading(LoadingSceneParts& parts) { Run(LoadingBuilders(), parts); }
void ContentRegistry::BuildMainGame(MainGameParts& parts) { Run(MainGameBuilders(), parts); }
void ContentRegistry::Clear() {
    LoadingBuilders().clear();
    MainGameBuilders().clear();
}

}  // namespace glacier
