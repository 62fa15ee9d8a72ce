#pragma once
// The score server's own rules for what it accepts and how it answers: field cleaning, number
// parsing, the table whitelist and the plain-text reply format the game reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glacier::score {

/// What a whitelisted "table" value holds.
enum class TableKind { Scores, Missions, Challenges };

/// The kind of a "table" value, or nothing for a table the server does not keep.
std::optional<TableKind> LookUpTable(std::string_view table);

/// Field caps, in bytes of UTF-8.
inline constexpr std::size_t kMaxIdBytes = 128;
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxAvatarBytes = 512;
inline constexpr std::size_t kMaxCountryBytes = 16;
/// The largest win, loss or failure count one post may add.
inline constexpr int64_t kMaxDelta = 1000;

/// `in` without ";", control characters, line breaks (U+0085, U+2028, U+2029 too) and invalid
/// UTF-8, cut at a character boundary to at most `maxBytes`; so no field can forge a record or a line.
std::string CleanField(std::string_view in, std::size_t maxBytes);

/// A whole number from 0 to 2,147,483,647 written in decimal digits only; nothing otherwise.
std::optional<int64_t> ParseScore(std::string_view text);

/// A post's win/lose/fail delta: absent is 0, otherwise digits only from 0 to kMaxDelta.
std::optional<int64_t> ParseDelta(const std::string* text);

/// The list length asked for: 30 when absent or not a number, else clamped to 1..100.
int ParseLimit(const std::string* text);

/// One record of a list reply.
struct ListRow {
    std::string name, avatar;
    int64_t score = 0;
};

/// The list reply: one "name;avatar;score" line a record, joined by line feeds; "null" for none.
std::string FormatList(const std::vector<ListRow>& rows);

/// A cleaned field, with "Null" standing for an empty one (as the game itself sends it).
std::string CleanOrNull(std::string_view in, std::size_t maxBytes);

}  // namespace glacier::score
