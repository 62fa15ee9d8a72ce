#pragma once
#include <functional>
#include <string_view>

namespace glacier {

/// The game's diagnostic log: one line (which may hold line breaks) at a time, to stderr unless a
/// sink is set (tests capture it).
struct Log {
    static void Write(std::string_view line);
    /// Where lines go instead of stderr; empty to go back to stderr.
    static inline std::function<void(std::string_view)> sink;
};

}  // namespace glacier
