/*
 * Turns semicolon-separated records into checked values, loads them into the run's progress, draws
 * that progress on the HUD and pays the rewards. The Parse functions accept a record whole or not
 * at all, and the Reset functions copy the accepted one's values into Modules. The UpdateValue
 * functions read those values and not the record, so a Reset has to run before the panels can show
 * a newly accepted one. BonusMissionsChallenge leaves the sums and the saving to GrantReward and
 * shows the amount it returns.
 */
#include <cstdio>
#include "missions/DailyRecords.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/Modules.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/UI.h"

namespace glacier::missions {
namespace {

// The parts are views into `text`, so they are valid only as long as its characters are. Empty
// parts are kept and there is at least one: "5," gives "5" and "", the last from a substr that
// starts exactly at the end.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(sep, from)) != std::string_view::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// A whole decimal number with an optional sign, nothing else; nothing when it does not fit.
std::optional<int32_t> Number(std::string_view text) {
    // from_chars takes a leading minus but no plus or space, so "-5" reads and "+5" does not. The
    // test p != end refuses trailing characters, as in "5x", and ec reports a number too large for
    // int32_t.
    int32_t v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->SetActive(on);
}

template <class T>
T* ComponentOf(GameObject* parent, std::string_view child) {
    GameObject* c = parent ? Modules::GetChildObject(parent, child) : nullptr;
    return c ? c->GetComponent<T>() : nullptr;
}

// The sum is made in 64 bits, so it cannot overflow before the cap is applied. The return value is
// the amount asked for, not the part that fitted: total 9, amount 5 and cap 10 leave the total at
// 10 and return 5.
int32_t AddCapped(int32_t& total, int32_t amount, int32_t cap) {
    const int64_t sum = static_cast<int64_t>(total) + amount;
    total = static_cast<int32_t>(std::min<int64_t>(sum, cap));
    return amount;
}

}  // namespace

std::optional<MissionRecord> ParseMission(std::string_view record) {
    const auto f = Split(record, ';');
    if (f.size() != 6) return std::nullopt;
    // Fields 0 and 1 are not looked at, so "a;b;0;5;1;300" reads as kind 0, count 5, reward kind 1
    // and amount 300.
    const auto kind = Number(f[2]), count = Number(f[3]), reward = Number(f[4]), amount = Number(f[5]);
    // The tests for missing numbers stand first, so the dereferences after them are reached only
    // when all four fields were read.
    if (!kind || !count || !reward || !amount || *kind < 0 || *count < 1 || *reward < 0 || *amount < 0)
        return std::nullopt;
    return MissionRecord{*kind, *count, *reward, *amount};
}

std::optional<ChallengeRecord> ParseChallenge(std::string_view record) {
    const auto f = Split(record, ';');
    if (f.size() != 5 || f[2].empty()) return std::nullopt;
    const auto reward = Number(f[3]);
    const auto range = Split(f[4], ',');
    if (!reward || *reward < 0 || range.size() != 2) return std::nullopt;
    const auto low = Number(range[0]), high = Number(range[1]);
    // Leaves at least one value to draw in ResetChallenge: "100,101" passes, "100,100" does not.
    if (!low || !high || *low < 0 || *high <= *low) return std::nullopt;
    ChallengeRecord c;
    // One string for each char of the word, so "SKI" becomes "S", "K" and "I", ready for one label
    // each.
    for (char ch : f[2]) c.letters.emplace_back(1, ch);
    c.rewardKind = *reward, c.low = *low, c.high = *high;
    return c;
}

// With 150, hundreds is 1 and rest is 50; 1 is odd, so it goes up and pays 200. With 149 the rest
// of 49 leaves 100. The upper limit is 2147483600, the largest multiple of 100 an int32_t holds.
int32_t CoinReward(int32_t amount) {
    const int64_t a = std::max<int64_t>(amount, 100);
    int64_t hundreds = a / 100;
    const int64_t rest = a % 100;
    if (rest > 50 || (rest == 50 && hundreds % 2 == 1)) ++hundreds;
    return static_cast<int32_t>(std::min<int64_t>(hundreds * 100, std::numeric_limits<int32_t>::max() / 100 * 100));
}

int32_t GrantReward(int32_t kind, int32_t amount) {
    // A negative amount counts as 0 and so cannot take anything away; for coins, CoinReward then
    // lifts the 0 to its minimum of 100.
    amount = std::max(amount, 0);
    switch (kind) {
        case 0: {
            const int32_t coins = CoinReward(amount);
            AddCapped(Modules::totalCoin, coins, std::numeric_limits<int32_t>::max());
            Modules::SaveCoin();
            return coins;
        }
        case 1:
            AddCapped(Modules::totalKey, amount, std::numeric_limits<int32_t>::max());
            Modules::SaveKey();
            return amount;
        case 2:
            // The cap is the larger of the limit and the present total, so a player already above
            // the limit keeps what they have: with a limit of 10 and a total of 12, the total
            // stays 12. The next two kinds follow the same rule.
            AddCapped(Modules::totalSkis, amount, std::max(Modules::maxHoverboard, Modules::totalSkis));
            Modules::SaveSkis();
            return amount;
        case 3:
            AddCapped(Modules::totalHeadStart, amount, std::max(Modules::maxHeadstart, Modules::totalHeadStart));
            Modules::SaveHeadStart();
            return amount;
        case 4:
            AddCapped(Modules::totalScoreBooster, amount,
                      std::max(Modules::maxScorebooster, Modules::totalScoreBooster));
            Modules::SaveScoreBooster();
            return amount;
        // No total changes and nothing is saved, yet the amount is still returned for display.
        default: return amount;
    }
}

void ResetMissions() {
    // With no accepted record the progress values are left as they were, not zeroed.
    if (Modules::dataMissionsUse.empty()) return;
    const auto m = ParseMission(Modules::dataMissionsUse);
    if (!m) {
        Modules::dataMissionsUse.clear();
        Modules::SaveDataMissions();
        return;
    }
    Modules::indexItemMissions = m->kind;
    Modules::totalItemMissions = m->count;
    Modules::indexBonusMissions = m->rewardKind;
    Modules::totalBonusMissions = m->amount;
    Modules::runItemMissions = 0;
}

void ResetChallenge() {
    if (Modules::dataChallengeUse.empty()) return;
    auto c = ParseChallenge(Modules::dataChallengeUse);
    // Cleared before the record is judged, so letters collected for an earlier word are gone
    // whether or not this one reads.
    Modules::listTextColect.clear();
    if (!c) {
        Modules::listTextRequire.clear();
        Modules::dataChallengeUse.clear();
        Modules::SaveDataChallenge();
        return;
    }
    Modules::listTextRequire = std::move(c->letters);
    Modules::indexBonusChallenge = c->rewardKind;
    // Drawn anew at each reset, so the same accepted record can promise a different amount after
    // the next one.
    Modules::totalBonusChallenge = Random::Range(c->low, c->high);
}

void UpdateValueMissions() {
    GameObject* panel = Modules::panelMissions.get();
    if (auto* icon = ComponentOf<Image>(panel, "IconMissions")) {
        const auto& kinds = Modules::listMissions;
        const int i = Modules::indexItemMissions;
        // A kind past the list leaves the icon as it is.
        if (i >= 0 && i < static_cast<int>(kinds.size())) icon->sprite = kinds[static_cast<std::size_t>(i)].icon;
        // A kind with no icon of its own shows none rather than a blank square.
        icon->gameObject()->SetActive(!icon->sprite.empty());
    }
    // Progress below zero is shown as 0, so a run value of -1 with a total of 5 reads "0/5".
    if (auto* text = ComponentOf<Label>(panel, "TextMissions"))
        text->text = std::to_string(std::max(Modules::runItemMissions, 0)) + "/" +
                     std::to_string(Modules::totalItemMissions);
}

void UpdateValueChallenge() {
    GameObject* panel = Modules::panelChallenge.get();
    GameObject* content = panel ? Modules::GetChildObject(panel, "Content") : nullptr;
    GameObject* first = content ? Modules::GetChildObject(content, "Text") : nullptr;
    if (!first) return;
    static const Color kCollected(1, 235 / 255.0f, 4 / 255.0f, 1), kAwaited(0, 40 / 255.0f, 70 / 255.0f, 1);
    const auto& letters = Modules::listTextRequire;
    // Only the number of collected letters matters below, not which they are: with "SKI" and one
    // collected, the label at index 0 gets the collected colour and the other two the awaited one.
    const std::size_t collected = Modules::listTextColect.size();
    // One label a letter: "Text" for the first, copies of it after. The copies of the last refresh
    // are used again (a refresh on every letter picked up creates nothing), new ones made only
    // for a longer word, and those a shorter word leaves over are destroyed.
    int next = 0;
    // Walks the children with the shared `next`, skipping the template and destroyed objects. As
    // the position carries over from the letter loop to the clean-up loop, the clean-up meets only
    // copies that no letter has used.
    auto nextCopy = [&]() -> GameObject* {
        while (next < content->childCount()) {
            GameObject* c = content->GetChild(next++);
            if (c && c != first && !c->IsDestroyed()) return c;
        }
        return nullptr;
    };
    for (std::size_t i = 0; i < letters.size(); ++i) {
        GameObject* label = i == 0 ? first : nextCopy();
        if (!label) {
            label = GameObject::Instantiate(first, content);
            // Moves past the copy just made, which would otherwise be handed out again for the
            // next letter or destroyed as a leftover.
            next = content->childCount();
        }
        if (auto* l = label ? label->GetComponent<Label>() : nullptr) {
            l->text = letters[i];
            l->color = i < collected ? kCollected : kAwaited;
        }
    }
    while (GameObject* extra = nextCopy()) GameObject::Destroy(extra);
}

// Finds its parts by position: child 1 of the panel is the body, whose children 0, 1 and 2 are the
// icon, the amount and the title. Reordering them in the panel breaks this. Missing parts are
// skipped, but the reward is paid all the same.
void BonusMissionsChallenge(int32_t kind, std::string_view title, int32_t amount) {
    Show(Modules::panelBonus, true);
    GameObject* panel = Modules::panelBonus.get();
    GameObject* body = panel && panel->childCount() > 1 ? panel->GetChild(1) : nullptr;
    GameObject* titleLabel = body && body->childCount() > 2 ? body->GetChild(2) : nullptr;
    if (titleLabel) {
        titleLabel->SetActive(!title.empty());
        if (auto* l = titleLabel->GetComponent<Label>(); l && !title.empty()) {
            l->text.assign(title);
            l->fontList = 0;
        }
    }
    // Paid before the label is written, because the label shows the returned amount: 250 of kind 0
    // appears as "x200".
    const int32_t paid = GrantReward(kind, amount);
    if (body && body->childCount() > 1) {
        const auto& icons = Modules::listIconBonus;
        if (auto* icon = body->GetChild(0)->GetComponent<Image>(); icon && kind >= 0 &&
                                                                   kind < static_cast<int32_t>(icons.size()))
            icon->sprite = icons[static_cast<std::size_t>(kind)];
        if (auto* l = body->GetChild(1)->GetComponent<Label>()) {
            // Room enough for the x, the ten digits of the largest int32_t and the terminator;
            // GrantReward returns no negative amount.
            char buf[16];
            std::snprintf(buf, sizeof buf, "x%d", static_cast<int>(paid));
            l->text.assign(buf);
        }
    }
}

}  // namespace glacier::missions
