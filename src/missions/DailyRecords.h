#pragma once
// The day's mission and challenge records as the score server sends them, and what the game does
// with an accepted one: the run's progress, the HUD panels and the reward.
//   mission   "id;id;kind;count;reward-kind;amount"
//   challenge "id;id;WORD;reward-kind;low,high"   (the reward drawn from low included to high excluded)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glacier::missions {

struct MissionRecord {
    int32_t kind = 0, count = 0, rewardKind = 0, amount = 0;
};
struct ChallengeRecord {
    std::vector<std::string> letters;
    int32_t rewardKind = 0, low = 0, high = 0;
};

/// A mission record, or nothing when it is not one: a field count other than six (checked before
/// any field is read), a number field that is not a whole decimal number, a negative kind or
/// reward kind, a count below one or a negative amount.
std::optional<MissionRecord> ParseMission(std::string_view record);
/// A challenge record, or nothing: a field count other than five, an empty word, a reward kind
/// that is not a number, or a range that is not "low,high" with 0 <= low < high.
std::optional<ChallengeRecord> ParseChallenge(std::string_view record);

/// The coins a reward of `amount` pays: at least 100, rounded to the nearest hundred, a half
/// going to the even hundred (250 pays 200, 350 pays 400).
int32_t CoinReward(int32_t amount);

/// Pays a reward by kind (0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters), each
/// kept to its cap and saved; any other kind pays nothing. Returns the amount paid as shown.
int32_t GrantReward(int32_t kind, int32_t amount);

/// Modules.ResetMissions / ResetChallenge: the accepted record's progress, zeroed for a new run.
/// A saved record that does not read as one is dropped (saved empty) so the next preparation
/// fetches a fresh one.
void ResetMissions();
void ResetChallenge();

/// Modules.UpdateValueMissions / UpdateValueChallenge: the run HUD's progress panels.
void UpdateValueMissions();
void UpdateValueChallenge();

/// Modules.BonusMissionsChallenge: shows the reward panel and pays the reward.
void BonusMissionsChallenge(int32_t kind, std::string_view title, int32_t amount);

}  // namespace glacier::missions
