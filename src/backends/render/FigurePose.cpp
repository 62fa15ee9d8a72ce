/*
 * Computes procedural poses for the figure from a clip name and a time between 0 and 1. PoseBone
 * lower-cases the name, Classify maps it to a family of movements by the words in it, Build fills
 * a Pose for the whole figure, and one bone of that is returned. Nothing is kept between calls, so
 * asking for each bone in turn with the same clip and time gives parts that fit together. Angles
 * are in degrees.
 */
#include "backends/render/FigurePose.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace glacier {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;

enum class Family { None, Idle, Cheer, Slump, Wave, Grab, OhNo, Run, Board, Jetpack, Hoverbike, Jump, Fall, Roll, Balloon, Look, Wall, CallBoard, Crash, Caught };

// The figure's pose for every bone at once; the bones index kFigureBones, the root comes last.
struct Pose {
    std::array<BonePose, 8> bones{};
    BonePose& head() { return bones[0]; }
    BonePose& body() { return bones[1]; }
    BonePose& armL() { return bones[2]; }
    BonePose& armR() { return bones[3]; }
    BonePose& legL() { return bones[4]; }
    BonePose& legR() { return bones[5]; }
    BonePose& board() { return bones[6]; }
    BonePose& root() { return bones[7]; }
};

// Finds the word anywhere in the text, even inside a longer word; the text must already be lower
// case.
bool Has(const std::string& lower, std::string_view word) { return lower.find(word) != std::string::npos; }

// The first match wins, so the order of the tests is part of the result. "callboard" has to be
// tested before "board", "idlewin" and "idlelose" before "idle", and the vehicles before "left"
// and "right": "board_left" is a Board clip that leans, not a Run. A new word must be checked
// against the tests above it.
Family Classify(const std::string& c) {
    if (c.empty()) return Family::None;
    if (Has(c, "catch")) return Family::Caught;
    if (Has(c, "die") || Has(c, "crash")) return Family::Crash;
    if (Has(c, "wall")) return Family::Wall;
    if (Has(c, "callskis") || Has(c, "callboard")) return Family::CallBoard;
    if (Has(c, "balloon") || Has(c, "driver")) return Family::Balloon;
    if (Has(c, "jump") || Has(c, "moveup")) return Family::Jump;
    if (Has(c, "fall")) return Family::Fall;
    if (Has(c, "down") || Has(c, "roll")) return Family::Roll;
    if (Has(c, "side") || Has(c, "look")) return Family::Look;
    if (Has(c, "ohno")) return Family::OhNo;
    if (Has(c, "grab")) return Family::Grab;
    if (Has(c, "action") || Has(c, "wave")) return Family::Wave;
    // The result screen's poses: the winner cheers, the loser slumps.
    if (Has(c, "idlewin") || Has(c, "cheer")) return Family::Cheer;
    if (Has(c, "idlelose") || Has(c, "slump")) return Family::Slump;
    if (Has(c, "idle") || Has(c, "menu")) return Family::Idle;
    if (Has(c, "rocket") || Has(c, "jetpack")) return Family::Jetpack;
    if (Has(c, "cable") || Has(c, "hoverbike")) return Family::Hoverbike;
    if (Has(c, "skis") || Has(c, "board")) return Family::Board;
    if (Has(c, "run") || Has(c, "left") || Has(c, "right") || Has(c, "bonus") || Has(c, "jumper"))
        return Family::Run;
    return Family::None;
}

// Arms and legs swing in opposite pairs. At t = 0.25 and stride 1, s is 1: the arms stand at 50
// and -50, the legs at -45 and 45, and the root is at its lowest, 0. It rises to 0.08 at t = 0 and
// 0.5, when the limbs pass each other, so there are two bounces per clip. The stride scales
// everything but the head.
void RunCycle(Pose& p, float t, float stride) {
    const float s = std::sin(kTwoPi * t);
    p.armL().euler.x = 50.0f * s * stride;
    p.armR().euler.x = -50.0f * s * stride;
    p.legL().euler.x = -45.0f * s * stride;
    p.legR().euler.x = 45.0f * s * stride;
    p.body().euler.x = 10.0f * stride;
    p.body().euler.y = 6.0f * s * stride;
    p.head().euler.x = 4.0f;
    p.root().offset.y = 0.08f * std::fabs(std::cos(kTwoPi * t)) * stride;
}

// Each case sets only what differs from the default pose; the rest stays as Pose made it. The name
// c is searched again just for a direction.
Pose Build(Family f, const std::string& c, float t) {
    Pose p;
    // Whatever is multiplied by k starts and ends at rest and peaks at t = 0.5, so such clips
    // blend into others without a jump.
    const float k = std::sin(kPi * t);  // 0 -> 1 -> 0 over a clip
    switch (f) {
        case Family::None: break;
        case Family::Idle: {
            const float b = std::sin(kTwoPi * t);
            // The arms mirror each other, between 4 and 8 degrees out from the body.
            p.armL().euler.z = -6.0f - 2.0f * b;
            p.armR().euler.z = 6.0f + 2.0f * b;
            p.head().euler.x = 3.0f * b;
            p.body().offset.y = 0.02f * b;
            break;
        }
        case Family::Cheer: {
            // Both arms up in a V, pumping, with a little hop on every beat.
            const float pump = std::sin(2.0f * kTwoPi * t);
            // The negative half of the sine is cut off, so the figure hops in the first half, up
            // to 0.22 at t = 0.25, and stands in the second.
            const float hop = std::max(0.0f, std::sin(kTwoPi * t));
            p.armL().euler = {-10.0f, 0, -150.0f - 15.0f * pump};
            p.armR().euler = {-10.0f, 0, 150.0f + 15.0f * pump};
            p.head().euler.x = -12.0f;
            p.body().euler.x = -6.0f;
            p.legL().euler.z = -10.0f * hop;
            p.legR().euler.z = 10.0f * hop;
            p.root().offset.y = 0.22f * hop;
            break;
        }
        case Family::Slump: {
            // Head hung, shoulders dropped, arms hanging in front, knees giving a little; only a
            // slow breath moves it.
            const float b = std::sin(kTwoPi * t);
            // One breath per clip moves the head between 35 and 41 degrees and the body between 18
            // and 22.
            p.head().euler.x = 38.0f + 3.0f * b;
            p.body().euler.x = 20.0f + 2.0f * b;
            p.body().offset.y = -0.05f;
            p.armL().euler = {-14.0f, 0, 5.0f};
            p.armR().euler = {-14.0f, 0, -5.0f};
            p.legL().euler.x = -12.0f;
            p.legR().euler.x = -12.0f;
            p.root().offset.y = -0.06f;
            break;
        }
        case Family::Wave:
            // The raised arm swings between 130 and 170 degrees, twice per clip.
            p.armR().euler.z = 150.0f + 20.0f * std::sin(2.0f * kTwoPi * t);
            p.armL().euler.z = -8.0f;
            p.head().euler.z = -8.0f;
            break;
        case Family::Grab:
            // The chaser lunges and reaches out with both hands.
            p.armL().euler = {-95.0f * k, 0, 10.0f * k};
            p.armR().euler = {-95.0f * k, 0, -10.0f * k};
            p.body().euler.x = 25.0f * k;
            p.legL().euler.x = -30.0f * k;
            p.legR().euler.x = 20.0f * k;
            break;
        case Family::OhNo:
            // The arms are up from the first moment, without k; only the head eases in and out.
            p.armL().euler = {-150.0f, 0, -30.0f};
            p.armR().euler = {-150.0f, 0, 30.0f};
            p.head().euler.x = -12.0f * k;
            break;
        case Family::Run: {
            RunCycle(p, t, 1.0f);
            // Lane changes lean into the move.
            const float lean = Has(c, "left") ? -1.0f : (Has(c, "right") ? 1.0f : 0.0f);
            // Only z is set, so the pitch and twist from RunCycle remain. For "left" at t = 0.5
            // the body leans 14 and the root 8 degrees.
            p.body().euler.z = -14.0f * lean * k;
            p.root().euler.z = -8.0f * lean * k;
            break;
        }
        case Family::Board: {
            // Surfer's stance: side on, knees bent, arms out for balance.
            const float sway = std::sin(kTwoPi * t);
            const float lean = Has(c, "left") ? -1.0f : (Has(c, "right") ? 1.0f : 0.0f);
            // The lean comes and goes with k while the sway runs on. For "left" at t = 0.5 the
            // sway is 0 and z is 18; without a direction only the sway of up to 3 degrees is left.
            p.body().euler = {12.0f, 25.0f, -18.0f * lean * (lean != 0 ? k : 0.0f) + 3.0f * sway};
            // Both arms subtract the sway, so they tip together like a balancing pole: -61 and 49
            // when sway is 1.
            p.armL().euler.z = -55.0f - 6.0f * sway;
            p.armR().euler.z = 55.0f - 6.0f * sway;
            p.legL().euler = {-20.0f, 0, -8.0f};
            p.legR().euler = {15.0f, 0, 8.0f};
            p.head().euler.y = -15.0f;
            p.root().offset.y = -0.08f + 0.03f * sway;
            break;
        }
        case Family::Jetpack: {
            const float s = std::sin(kTwoPi * t);
            p.body().euler.x = 25.0f;
            // The legs move against each other: 30 and 15 degrees when s is 1, 20 and 25 when it
            // is -1.
            p.legL().euler.x = 25.0f + 5.0f * s;
            p.legR().euler.x = 20.0f - 5.0f * s;
            p.armL().euler = {-30.0f, 0, -20.0f};
            p.armR().euler = {-30.0f, 0, 20.0f};
            p.root().offset.y = 0.05f * s;
            break;
        }
        case Family::Hoverbike: {
            const float s = std::sin(kTwoPi * t);
            p.legL().euler.x = -80.0f;
            p.legR().euler.x = -80.0f;
            p.armL().euler.x = -70.0f;
            p.armR().euler.x = -70.0f;
            p.body().euler.x = 15.0f;
            // The limbs are fixed in the riding pose; this bob is the only motion.
            p.root().offset.y = 0.04f * s;
            break;
        }
        case Family::Jump: {
            // Knees tuck up to the chest at the top of the jump, arms thrown up.
            p.legL().euler.x = -75.0f * k;
            p.legR().euler.x = -60.0f * k;
            p.armL().euler = {-120.0f * k, 0, -25.0f * k};
            p.armR().euler = {-100.0f * k, 0, 25.0f * k};
            p.body().euler.x = 15.0f * k;
            p.root().offset.y = 0.25f * k;
            break;
        }
        case Family::Fall:
            // This pose does not depend on t, so it can be held for a fall of any length.
            p.armL().euler = {-40.0f, 0, -70.0f};
            p.armR().euler = {-40.0f, 0, 70.0f};
            p.legL().euler.x = -25.0f;
            p.legR().euler.x = 10.0f;
            p.body().euler.x = -5.0f;
            break;
        case Family::Roll: {
            // A tight curl that tumbles forward once over the clip.
            const float curl = std::min(1.0f, 4.0f * k);
            p.body().euler.x = 55.0f * curl;
            p.head().euler.x = 35.0f * curl;
            p.legL().euler.x = -110.0f * curl;
            p.legR().euler.x = -110.0f * curl;
            p.armL().euler.x = -80.0f * curl;
            p.armR().euler.x = -80.0f * curl;
            // Ends on a full turn, which looks the same as the start, so leaving the clip causes
            // no snap.
            p.root().euler.x = 360.0f * t;
            p.root().offset.y = -0.35f * curl;
            break;
        }
        case Family::Balloon:
            p.armL().euler.z = -165.0f;
            p.armR().euler.z = 165.0f;
            // The legs paddle in turn between -20 and 0 degrees.
            p.legL().euler.x = -10.0f + 10.0f * std::sin(kTwoPi * t);
            p.legR().euler.x = -10.0f - 10.0f * std::sin(kTwoPi * t);
            break;
        case Family::Look: {
            const float dir = Has(c, "left") ? -1.0f : 1.0f;
            // Has to come before the lines below, since it also sets the body's y twist, which the
            // turn replaces. A stride of 0.6 shortens the arm swing from 50 to 30 degrees.
            RunCycle(p, t, 0.6f);
            p.head().euler.y = 50.0f * dir * k;
            p.body().euler.y = 20.0f * dir * k;
            break;
        }
        case Family::Wall: {
            // A name without "left" counts as right.
            const float dir = Has(c, "left") ? -1.0f : 1.0f;
            p.body().euler.z = 25.0f * dir * k;
            p.armL().euler.z = -60.0f * k;
            p.armR().euler.z = 60.0f * k;
            p.root().euler.z = 10.0f * dir * k;
            break;
        }
        case Family::CallBoard:
            p.armR().euler = {-170.0f * k, 0, 10.0f};
            p.armL().euler.z = -20.0f * k;
            p.root().offset.y = 0.3f * k;
            p.legL().euler.x = -40.0f * k;
            p.legR().euler.x = -40.0f * k;
            break;
        case Family::Crash: {
            // Hit from the front topples backwards, from behind forwards.
            const float dir = Has(c, "back") ? 1.0f : -1.0f;
            // The fall is complete at t = 0.4 and stays so, since a crashed figure must not get up
            // again as the k families do. At t = 0.2 it is half way, with the root at 40 degrees.
            const float fall = std::min(1.0f, 2.5f * t);
            p.root().euler.x = 80.0f * dir * fall;
            p.armL().euler = {-120.0f * fall, 0, -40.0f * fall};
            p.armR().euler = {-120.0f * fall, 0, 40.0f * fall};
            p.legL().euler.x = -20.0f * fall;
            // The sign is opposite to the root's, so the head bends against the direction of the
            // fall.
            p.head().euler.x = -20.0f * dir * fall;
            break;
        }
        case Family::Caught:
            p.armL().euler.z = -150.0f;
            p.armR().euler.z = 150.0f;
            p.head().euler.x = 20.0f;
            p.body().euler.x = 10.0f * k;
            break;
    }
    return p;
}

}  // namespace

bool IsFigureBone(std::string_view name) {
    for (std::string_view b : kFigureBones)
        if (b == name) return true;
    return false;
}

BonePose PoseBone(std::string_view bone, std::string_view clip, float normalizedTime) {
    std::string lower(clip);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // A NaN would pass through std::clamp unchanged, so non-finite times are turned into 0 first.
    // A time of 1.5 becomes 1, which means looping clips must be wrapped by the caller.
    const float t = std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0f, 1.0f) : 0.0f;
    const Family f = Classify(lower);
    if (f == Family::None) return {};
    Pose p = Build(f, lower, t);
    // An empty bone name asks for the root, the movement of the whole figure.
    if (bone.empty()) return p.root();
    for (size_t i = 0; i < std::size(kFigureBones); ++i)
        if (kFigureBones[i] == bone) return p.bones[i];
    // An unknown bone gets the default pose, just as a clip without a family does.
    return {};
}

}  // namespace glacier
