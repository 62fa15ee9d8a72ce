#include "content/TrackPassability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace glacier {

namespace {

constexpr float kDt = 1.0f / 60.0f;       // one frame of the game
constexpr float kStepsPerSecond = 50.0f;  // obstacles move per physics step
constexpr float kRangeRunObj = 100.0f;    // obstacles start to move this far ahead of the hero
constexpr float kEps = 1e-3f;
constexpr int kMaxFrames = 4000;
constexpr int kMaxChoices = 6;            // obstacles with a stand-in checked both ways; more: both at once

// One obstacle box in the segment's frame (z from the segment centre) before it moves.
struct Box {
    float x0, x1, y0, y1, z0, z1;
    float speed;      // towards the hero once moving, units per second at speedGame 1
    float ownerNear;  // near end of the obstacle that carries the box (it decides when to move)
};

void AddBoxes(const ObstacleSpec& o, const TrackData& data, float speed, float ownerNear, std::vector<Box>& out) {
    const ObstacleBoxShape shape = BoxShapeOf(o.kind);
    const float lane = data.tuning.laneWidth;
    if (shape.top > shape.bottom) {
        const float len = o.length > 0 ? o.length : DefaultLength(o.kind);
        const float x = lane * static_cast<float>(o.lane), half = 0.5f * lane * shape.widthShare;
        out.push_back({x - half, x + half, o.y + shape.bottom, o.y + shape.top, o.z - 0.5f * len, o.z + 0.5f * len,
                       speed, ownerNear});
    }
    for (const auto& p : o.parts) AddBoxes(p, data, speed, ownerNear, out);
}

void AddObstacle(const ObstacleSpec& o, const SegmentSpec& s, const TrackData& data, std::vector<Box>& out) {
    const float len = o.length > 0 ? o.length : DefaultLength(o.kind);
    const float speed = o.speedMove < 0 ? -o.speedMove * kStepsPerSecond : 0.0f;
    AddBoxes(o, data, speed, 0.5f * s.length + o.z - 0.5f * len, out);
}

const ObstacleSpec* FindObstacle(const SegmentSpec& s, const std::string& id) {
    for (const auto* list : {&s.obstacles, &s.alternates})
        for (const auto& o : *list)
            if (o.id == id) return &o;
    return nullptr;
}

// The obstacle shown when `o` is not, following stand-ins that are themselves obstacles; nullptr
// when the stand-in is a pickup or nothing.
const ObstacleSpec* StandIn(const SegmentSpec& s, const ObstacleSpec& o) {
    const ObstacleSpec* cur = &o;
    for (int guard = 0; guard < 8 && cur && !cur->other.empty(); ++guard) {
        const ObstacleSpec* next = FindObstacle(s, cur->other);
        if (!next) return nullptr;
        if (next->percentShow > 0) return next;
        cur = next;
    }
    return nullptr;
}

// The sets of boxes the segment can show: every shown obstacle, and for each one that may give
// way to a stand-in, either itself or the stand-in.
std::vector<std::vector<Box>> Variants(const SegmentSpec& s, const TrackData& data) {
    std::vector<Box> fixed;
    std::vector<std::pair<const ObstacleSpec*, const ObstacleSpec*>> choices;
    for (const auto& o : s.obstacles) {
        const ObstacleSpec* other = o.percentShow < 100 ? StandIn(s, o) : nullptr;
        if (o.percentShow <= 0) {
            if (other) AddObstacle(*other, s, data, fixed);
        } else if (!other) {
            AddObstacle(o, s, data, fixed);  // absent now and then, which is never harder
        } else if (choices.size() < static_cast<size_t>(kMaxChoices)) {
            choices.emplace_back(&o, other);
        } else {
            AddObstacle(o, s, data, fixed);
            AddObstacle(*other, s, data, fixed);
        }
    }
    std::vector<std::vector<Box>> out;
    for (unsigned mask = 0; mask < (1u << choices.size()); ++mask) {
        std::vector<Box> boxes = fixed;
        for (size_t i = 0; i < choices.size(); ++i)
            AddObstacle(*(mask & (1u << i) ? choices[i].second : choices[i].first), s, data, boxes);
        out.push_back(std::move(boxes));
    }
    return out;
}

// The hero's states, numbered: running in a lane, changing lane (four directions, k frames in),
// jumping in a lane (frame j of the jump), rolling in a lane (frame r of the roll).
struct States {
    int laneFrames, jumpFrames, rollFrames;
    std::vector<float> jumpY;  // feet height at each frame of a jump
    int changeBase() const { return 3; }
    int jumpBase() const { return changeBase() + 4 * (laneFrames - 1); }
    int rollBase() const { return jumpBase() + 3 * jumpFrames; }
    int count() const { return rollBase() + 3 * rollFrames; }
};

constexpr int kFrom[4] = {-1, 0, 0, 1};
constexpr int kTo[4] = {0, -1, 1, 0};

int ChangeIndex(int from, int to) {
    for (int d = 0; d < 4; ++d)
        if (kFrom[d] == from && kTo[d] == to) return d;
    return -1;
}

States MakeStates(const HeroReach& h, float speedGame) {
    States st{};
    st.laneFrames = std::max(1, static_cast<int>(std::ceil(h.laneWidth / (h.laneSpeed * kDt) - kEps)));
    float y = 0;
    while (y < h.jumpHeight - kEps) {
        y = std::min(h.jumpHeight, y + h.riseSpeed * kDt);
        st.jumpY.push_back(y);
    }
    for (int i = 0, n = static_cast<int>(std::lround(h.hang / kDt)); i < n; ++i) st.jumpY.push_back(y);
    float vy = -h.fallPush * speedGame * h.numSpeedAct;
    while (y > 0 && st.jumpY.size() < 600) {
        vy -= h.gravity * kDt;
        y += vy * kDt;
        st.jumpY.push_back(std::max(y, 0.0f));
    }
    st.jumpFrames = static_cast<int>(st.jumpY.size());
    st.rollFrames = std::max(1, static_cast<int>(std::lround(h.rollTime / kDt)));
    return st;
}

struct Pose {
    float x, y, h;
};

Pose PoseOf(const States& st, const HeroReach& h, int s) {
    const float w = h.laneWidth;
    if (s < st.changeBase()) return {w * static_cast<float>(s - 1), 0, h.height};
    if (s < st.jumpBase()) {
        const int d = (s - st.changeBase()) / (st.laneFrames - 1), k = (s - st.changeBase()) % (st.laneFrames - 1) + 1;
        const float moved = std::min(w, static_cast<float>(k) * h.laneSpeed * kDt);
        return {w * static_cast<float>(kFrom[d]) + static_cast<float>(kTo[d] - kFrom[d]) * moved, 0, h.height};
    }
    if (s < st.rollBase()) {
        const int lane = (s - st.jumpBase()) / st.jumpFrames - 1, j = (s - st.jumpBase()) % st.jumpFrames;
        return {w * static_cast<float>(lane), st.jumpY[static_cast<size_t>(j)], h.height};
    }
    const int lane = (s - st.rollBase()) / st.rollFrames - 1;
    return {w * static_cast<float>(lane), 0, 0.5f * h.height};
}

// The states the hero can be in on the next frame from state `s`.
template <class F>
void Successors(const States& st, int s, F&& to) {
    auto run = [&](int lane) { to(lane + 1); };
    auto change = [&](int from, int dir) {
        const int target = from + dir;
        if (target < -1 || target > 1) return;
        if (st.laneFrames <= 1) return run(target);
        to(st.changeBase() + ChangeIndex(from, target) * (st.laneFrames - 1));
    };
    auto jump = [&](int lane) { to(st.jumpBase() + (lane + 1) * st.jumpFrames); };
    auto roll = [&](int lane) { to(st.rollBase() + (lane + 1) * st.rollFrames); };
    if (s < st.changeBase()) {
        const int lane = s - 1;
        run(lane);
        change(lane, -1);
        change(lane, 1);
        jump(lane);
        roll(lane);
    } else if (s < st.jumpBase()) {
        const int d = (s - st.changeBase()) / (st.laneFrames - 1), k = (s - st.changeBase()) % (st.laneFrames - 1) + 1;
        if (k + 1 < st.laneFrames) to(s + 1);
        else run(kTo[d]);
    } else if (s < st.rollBase()) {
        const int lane = (s - st.jumpBase()) / st.jumpFrames - 1, j = (s - st.jumpBase()) % st.jumpFrames;
        if (j + 1 < st.jumpFrames) to(s + 1);
        else run(lane);
    } else {
        // A lane change or a jump ends a roll at once.
        const int lane = (s - st.rollBase()) / st.rollFrames - 1, r = (s - st.rollBase()) % st.rollFrames;
        if (r + 1 < st.rollFrames) to(s + 1);
        else run(lane);
        change(lane, -1);
        change(lane, 1);
        jump(lane);
    }
}

// The offset a box has moved towards the hero by time t.
float Moved(const Box& b, float t, float v, float speedGame) {
    if (b.speed <= 0) return 0;
    const float start = (b.ownerNear - kRangeRunObj) / v;  // when its owner comes within range
    return b.speed * speedGame * std::max(0.0f, t - start);
}

}  // namespace

HeroReach HeroReach::From(const TrackData& data) {
    HeroReach h;
    const HeroTuning& t = data.hero;
    h.laneWidth = t.moveLeftRight;
    h.laneSpeed = t.numSpeedAct * t.speedMoveLeftRight;
    h.riseSpeed = t.numSpeedAct * t.speedJumpNormal;
    h.jumpHeight = t.jumpNormalHeight;
    h.numSpeedAct = t.numSpeedAct;
    h.rollTime = t.numSpeedAni > 0 ? 2.4f / t.numSpeedAni : 0.8f;
    return h;
}

namespace {

// A set of hero states, one bit each.
struct Bits {
    std::vector<uint64_t> w;
    explicit Bits(int n = 0) : w(static_cast<size_t>((n + 63) / 64), 0) {}
    void Set(int i) { w[static_cast<size_t>(i) >> 6] |= uint64_t{1} << (i & 63); }
    bool Get(int i) const { return (w[static_cast<size_t>(i) >> 6] >> (i & 63)) & 1u; }
    bool Any() const {
        for (uint64_t x : w)
            if (x) return true;
        return false;
    }
    bool Meets(const Bits& o) const {
        for (size_t i = 0; i < w.size(); ++i)
            if (w[i] & o.w[i]) return true;
        return false;
    }
};

// The hero's states at one run speed and how they follow each other: made once per speed.
struct Runner {
    HeroReach h;
    float speedGame = 1;
    States st{};
    int n = 0;
    std::vector<Pose> poses;
    Bits chain;
    std::vector<std::pair<int, std::vector<int>>> special;
    std::vector<std::pair<Bits, std::vector<int>>> rollExits;
};

Runner MakeRunner(const TrackData& data, float speedGame) {
    Runner run;
    run.h = HeroReach::From(data);
    run.speedGame = speedGame;
    run.st = MakeStates(run.h, speedGame);
    const States& st = run.st;
    const int n = run.n = st.count();
    for (int s = 0; s < n; ++s) run.poses.push_back(PoseOf(st, run.h, s));
    // Most states lead only to the next one of their chain (a lane change, jump or roll one
    // frame on): those move together as a shift of the bit set. The rest are listed: the ends of
    // the chains, running in a lane, and leaving a roll (for a lane change or a jump).
    Bits& chain = run.chain = Bits(n);
    auto& special = run.special;
    auto& rollExits = run.rollExits;
    for (int s = 0; s < n; ++s) {
        std::vector<int> to;
        Successors(st, s, [&](int t) { to.push_back(t); });
        const bool roll = s >= st.rollBase();
        const bool shifts = std::find(to.begin(), to.end(), s + 1) != to.end() && (roll || to.size() == 1);
        if (shifts) chain.Set(s);
        if (roll) {
            const int lane = (s - st.rollBase()) / st.rollFrames;
            if (rollExits.size() <= static_cast<size_t>(lane)) rollExits.resize(static_cast<size_t>(lane) + 1, {Bits(n), {}});
            auto& [members, exits] = rollExits[static_cast<size_t>(lane)];
            members.Set(s);
            for (int t : to)
                if (t != s + 1 && std::find(exits.begin(), exits.end(), t) == exits.end() &&
                    (t < st.changeBase() ? false : true))
                    exits.push_back(t);
            if (!shifts) special.emplace_back(s, std::vector<int>(to.begin(), to.begin() + 1));
        } else if (!shifts) {
            special.emplace_back(s, to);
        }
    }
    return run;
}

int Lanes(const Runner& run, const SegmentSpec& seg, const TrackData& data, float closedAt[3]) {
    const HeroReach& h = run.h;
    const float speedGame = run.speedGame;
    const float v = data.tuning.numEditSpeed * speedGame;  // the track's closing speed
    const int n = run.n;
    const HeroReach& hr = h;
    auto collidesWith = [&](const Box& b) {
        Bits hit(n);
        for (int s = 0; s < n; ++s) {
            const Pose& p = run.poses[static_cast<size_t>(s)];
            if (p.x - 0.5f * hr.width < b.x1 - kEps && p.x + 0.5f * hr.width > b.x0 + kEps && p.y < b.y1 - kEps &&
                p.y + p.h > b.y0 + kEps)
                hit.Set(s);
        }
        return hit;
    };

    int lanes = 7;
    if (closedAt)
        for (int i = 0; i < 3; ++i) closedAt[i] = 0;
    for (const std::vector<Box>& boxes : Variants(seg, data)) {
        std::vector<Bits> hits;
        hits.reserve(boxes.size());
        for (const Box& b : boxes) hits.push_back(collidesWith(b));
        auto zAt = [&](const Box& b, float t, float z) { return 0.5f * seg.length + z - v * t - Moved(b, t, v, speedGame); };
        // One set of reachable states per entry lane.
        Bits reach[3] = {Bits(n), Bits(n), Bits(n)}, next(n), blocked(n);
        for (int l = 0; l < 3; ++l) reach[l].Set(l);
        int alive = 7;
        for (int f = 0; f < kMaxFrames && alive; ++f) {
            const float t = static_cast<float>(f) * kDt;
            std::fill(blocked.w.begin(), blocked.w.end(), 0);
            // Once every box has gone past, the rest of the segment is open road.
            bool ahead = false;
            for (size_t i = 0; i < boxes.size(); ++i) {
                const Box& b = boxes[i];
                const float z0 = zAt(b, t, b.z0), z1 = zAt(b, t, b.z1);
                if (z1 > -0.5f * h.depth) ahead = true;
                if (z0 < 0.5f * h.depth - kEps && z1 > -0.5f * h.depth + kEps)
                    for (size_t k = 0; k < blocked.w.size(); ++k) blocked.w[k] |= hits[i].w[k];
            }
            if (!ahead) break;
            int now = 0;
            for (int l = 0; l < 3; ++l) {
                if (!(alive & (1 << l))) continue;
                Bits& r = reach[l];
                // Touching a box at this frame ends that state's ways.
                for (size_t k = 0; k < r.w.size(); ++k) r.w[k] &= ~blocked.w[k];
                if (!r.Any()) {
                    if (closedAt) closedAt[l] = v * t - 0.5f * seg.length;
                    continue;
                }
                now |= 1 << l;
                uint64_t carry = 0;
                for (size_t k = 0; k < r.w.size(); ++k) {
                    const uint64_t moved = r.w[k] & run.chain.w[k];
                    next.w[k] = (moved << 1) | carry;
                    carry = moved >> 63;
                }
                for (const auto& [from, to] : run.special)
                    if (r.Get(from))
                        for (int x : to) next.Set(x);
                for (const auto& [members, exits] : run.rollExits)
                    if (r.Meets(members))
                        for (int x : exits) next.Set(x);
                std::swap(r.w, next.w);
            }
            alive = now;
        }
        lanes &= alive;
    }
    return lanes;
}

}  // namespace

int PassableLanes(const SegmentSpec& seg, const TrackData& data, float speedGame, float closedAt[3]) {
    return Lanes(MakeRunner(data, speedGame), seg, data, closedAt);
}

std::vector<std::string> ValidatePassability(const TrackData& data) {
    std::vector<std::string> faults;
    const HeroReach h = HeroReach::From(data);
    const float speeds[] = {kPassStartSpeed, 0.5f * (kPassStartSpeed + data.tuning.maxSpeedGame),
                            data.tuning.maxSpeedGame};
    const Runner runners[] = {MakeRunner(data, speeds[0]), MakeRunner(data, speeds[1]), MakeRunner(data, speeds[2])};
    // Only segments that scenes lay are run through.
    std::map<std::string, bool> listed;
    for (const auto& sc : data.scenes)
        for (const auto& c : sc.codes) listed[c] = true;
    for (const auto& seg : data.segments) {
        if (!listed.count(seg.code)) continue;
        for (const auto& o : seg.obstacles) {
            if (!(o.speedMove < 0)) continue;
            const float len = o.length > 0 ? o.length : DefaultLength(o.kind);
            const float near = 0.5f * seg.length + o.z - 0.5f * len;
            const Box b{0, 0, 0, 0, 0, 0, -o.speedMove * kStepsPerSecond, near};
            for (float sg : speeds) {
                // Once in range it closes at track speed plus its own; by the time the hero reaches
                // the segment it must not have come all the way to the hero.
                if (near - Moved(b, 0, data.tuning.numEditSpeed * sg, sg) < 0.5f * h.depth) {
                    faults.push_back("segment " + seg.code + ": a moving " + (o.kind == ObstacleKind::train ? "train" : "obstacle") +
                                     " reaches the hero before its segment does");
                    break;
                }
            }
        }
        for (const Runner& run : runners) {
            const float sg = run.speedGame;
            float closed[3];
            const int lanes = Lanes(run, seg, data, closed);
            for (int l = 0; l < 3; ++l) {
                if (lanes & (1 << l)) continue;
                char buf[160];
                std::snprintf(buf, sizeof buf, "segment %s: no way through from lane %d at speed %.2f (closed at z %.1f)",
                              seg.code.c_str(), l - 1, static_cast<double>(sg), static_cast<double>(closed[l]));
                faults.emplace_back(buf);
            }
        }
    }
    return faults;
}

}  // namespace glacier
