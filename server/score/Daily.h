#pragma once
// The day's mission and challenge: the record texts the game fetches, the authored rotation that
// fills a day nobody set, and the checks an operator's record passes before it is stored.
// Days are the server's, in UTC, written YYYY-MM-DD.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Rules.h"

namespace glacier::score {

/// Mission token kinds the game draws on its track, and the reward kinds it pays
/// (0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters).
inline constexpr int kMissionKinds = 4;
inline constexpr int kRewardKinds = 5;
inline constexpr int kMaxMissionCount = 500;
inline constexpr int kMaxRewardAmount = 100000;
inline constexpr std::size_t kMaxWordLetters = 12;

/// The UTC day of `t`, "YYYY-MM-DD".
std::string UtcDay(std::time_t t);
/// True for a real calendar day written "YYYY-MM-DD".
bool ValidDay(std::string_view day);

/// The rotation's record for `day` (a valid day): "DAY;sN;kind;count;reward;amount" for missions,
/// "DAY;sN;WORD;reward;lo,hi" for challenges.
std::string ScheduledRecord(TableKind kind, const std::string& day);

/// An operator's mission "DAY;op;kind;count;reward;amount" from its fields, or nothing with
/// `error` set when a field is out of range.
std::optional<std::string> OperatorMission(const std::string& day, const std::vector<std::string>& fields,
                                           std::string& error);
/// An operator's challenge "DAY;op;WORD;reward;lo,hi", checked the same way.
std::optional<std::string> OperatorChallenge(const std::string& day, const std::vector<std::string>& fields,
                                             std::string& error);

}  // namespace glacier::score
