// The authored track in data/: it loads, passes the validator and covers every kind of content;
// the validator rejects each fault it is there for; the templates built from it keep the rules
// the segment reset relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "content/TrackBuilder.h"
#include "content/TrackData.h"
#include "content/TrackPassability.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "track/BarrierController.h"
#include "track/BarrierInformation.h"
#include "track/BonusRoadDown.h"
#include "track/CreatePoolTerrains.h"
#include "track/SegmentItem.h"

namespace glacier {
namespace {

// Checks the track data by loading a fresh copy through Shipped() and then treating it in one of
// three ways. Some tests read the loaded scenes and segments and measure coverage, spacing and
// difficulty. Others damage the copy in memory and look for the expected text among the faults
// that ValidateTrackData returns, or feed PassableLanes small hand-made rows. The last group
// builds engine objects from the data and inspects them, and needs the engine reset around each
// test. Scenes name segments by code, so most checks walk a scene's codes and resolve them with
// FindSegment.
TrackData Shipped() {
    TrackData d;
    std::string error;
    EXPECT_TRUE(LoadTrackData(std::string(GLACIER_SOURCE_DIR) + "/data", d, error)) << error;
    return d;
}

// Calls f on the obstacle first and then on its nested parts, to whatever depth they go. A
// replacement named in `other` is an id, not a nested piece, so it is not followed from here.
void Visit(const ObstacleSpec& o, const std::function<void(const ObstacleSpec&)>& f) {
    f(o);
    for (const auto& p : o.parts) Visit(p, f);
}

TEST(TrackData, ShippedFilesPassTheValidator) {
    const TrackData d = Shipped();
    // Comparing with an empty vector, rather than asking whether the result is empty, makes a
    // failure print the faults themselves.
    EXPECT_EQ(ValidateTrackData(d), std::vector<std::string>{});
}

TEST(TrackData, ShippedTrackCoversEveryKindOfContent) {
    const TrackData d = Shipped();
    EXPECT_GE(d.segments.size(), 24u);
    EXPECT_GE(d.NormalScenes().size(), 3u);
    EXPECT_GE(d.BonusScenes().size(), 1u);
    // The sets hold distinct enum values as ints, so their sizes tell how many different kinds
    // turned up, however often each occurs.
    std::set<int> kinds, barriers, fallings;
    bool wallLeft = false, wallRight = false, moving = false, lights = false, horn = false, parts = false;
    bool menuYes = false, menuNo = false, coins = false, items = false, alternate = false;
    for (const auto& s : d.segments) {
        (s.supportMenu ? menuYes : menuNo) = true;
        coins |= !s.coins.empty();
        items |= !s.items.empty();
        // Going through pointers to the two lists avoids copying them. Alternates count towards
        // coverage just as the regular obstacles do.
        for (const auto* list : {&s.obstacles, &s.alternates})
            for (const auto& top : *list) {
                // Replacements and parts are looked for on top-level obstacles only, while the
                // fields inside Visit are also gathered from nested pieces.
                alternate |= !top.other.empty();
                parts |= !top.parts.empty();
                Visit(top, [&](const ObstacleSpec& o) {
                    kinds.insert(static_cast<int>(o.kind));
                    // A trap road adds its own kind and then stops, so its barrier and falling
                    // types cannot fill a gap left by the real obstacles in the two sets below.
                    if (o.kind == ObstacleKind::trapRoad) return;
                    barriers.insert(static_cast<int>(o.typeBarrier));
                    fallings.insert(static_cast<int>(o.typeFalling));
                    wallLeft |= o.wallLeft;
                    wallRight |= o.wallRight;
                    moving |= o.speedMove < 0;
                    // Lights count here only on a piece that also moves, which means a negative
                    // speedMove. A parked obstacle with its lights on leaves the flag unset.
                    lights |= o.lights && o.speedMove < 0;
                    horn |= o.horn;
                });
            }
    }
    // The sizes are exact, not minimums. If the data starts using an eighth obstacle kind, this
    // fails until the number is raised with it.
    EXPECT_EQ(kinds.size(), 7u);
    EXPECT_EQ(barriers.size(), 4u);
    EXPECT_EQ(fallings.size(), 4u);
    EXPECT_TRUE(wallLeft && wallRight && moving && lights && horn && parts);
    EXPECT_TRUE(menuYes && menuNo && coins && items && alternate);
}

// A run starts at the head of a normal scene, in the tutorial too: those segments stand still.
TEST(TrackData, NormalScenesOpenWithStillSegments) {
    const TrackData d = Shipped();
    for (int i : d.NormalScenes()) {
        const SceneSpec& sc = d.scenes[static_cast<size_t>(i)];
        // Looks at the first maxShowTerrainFront codes, the stretch shown ahead when a run begins.
        // The codes are indexed without a bounds check, so a normal scene must be at least that
        // long.
        for (int k = 0; k < d.tuning.maxShowTerrainFront; ++k) {
            const SegmentSpec* s = d.FindSegment(sc.codes[static_cast<size_t>(k)]);
            // An assertion that leaves the test, because s is dereferenced right below.
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->supportMenu) << sc.name << " " << s->code;
            for (const auto& o : s->obstacles) {
                EXPECT_NE(o.kind, ObstacleKind::trapRoad) << s->code;
                EXPECT_EQ(o.speedMove, 0.0f) << s->code;
            }
        }
    }
}

// The first segment that `pred` accepts (the cases below pick their target by content).
SegmentSpec& Pick(TrackData& d, const std::function<bool(const SegmentSpec&)>& pred) {
    // The result refers into d.segments, so a change made through it changes the track under test.
    // It stays valid only while no segment is added or removed.
    for (auto& s : d.segments)
        if (pred(s)) return s;
    // ADD_FAILURE marks the test as failed without leaving the function, which must still return a
    // reference. The first segment serves for that, so the list may not be empty.
    ADD_FAILURE() << "no such segment in the shipped track";
    return d.segments.front();
}

// Finds a segment by its code for editing. If two segments share a code the first one wins, and an
// unknown code is reported by Pick.
SegmentSpec& Code(TrackData& d, const std::string& code) {
    return Pick(d, [&](const SegmentSpec& s) { return s.code == code; });
}

// The first obstacle must have no parts, so that the cases below can give ids to two separate
// top-level obstacles without a nested piece playing a role.
bool TwoObstacles(const SegmentSpec& s) { return s.obstacles.size() >= 2 && s.obstacles[0].parts.empty(); }
// The counterpart of TwoObstacles: the first obstacle has at least one part, which the "owner" and
// "nose" case needs for its parts.at(0).
bool WithParts(const SegmentSpec& s) { return !s.obstacles.empty() && !s.obstacles[0].parts.empty(); }

// Each case damages its own copy of the shipped track and names a fragment of the fault it must
// cause. One change may break several rules at once, so the expected text may appear anywhere in
// the list of faults.
TEST(TrackData, ValidatorRejectsEachFault) {
    struct Case {
        const char* name;
        std::function<void(TrackData&)> mutate;
        const char* expect;
    };
    // The edits that use fixed indexes rely on the shape of the shipped data: at least two scenes,
    // and at least seven segments for the duplicate code. Those that depend on content choose
    // their segment through Pick, so that reordering the segments does not break them.
    const Case cases[] = {
        {"code without template", [](TrackData& d) { d.scenes[0].codes.push_back("ZZZ"); }, "names no segment"},
        {"scene too short", [](TrackData& d) { d.scenes[0].codes.resize(3); }, "too short for the shown window"},
        {"bonus shorter than its run",
         [](TrackData& d) { d.tuning.maxShowTerrainBack = 40; },
         "shorter than its backward run"},
        {"substitute missing",
         [](TrackData& d) { Code(d, d.scenes[0].codes[1]).substitutes = {d.scenes[1].codes.back()}; },
         "is not in the scene"},
        {"alternate inside its owner",
         [](TrackData& d) {
             // The obstacle "owner" names "nose" as its replacement, but "nose" is its own first
             // part. It would have to stand in for the very obstacle that contains it.
             auto& o = Pick(d, WithParts).obstacles[0];
             o.id = "owner";
             o.parts.at(0).id = "nose";
             o.other = "nose";
         },
         "is part of the obstacle itself"},
        {"alternate is its owner",
         [](TrackData& d) {
             // The shortest form of the same fault: the obstacle's replacement carries the
             // obstacle's own id. The validator must report it as part of itself, not as a cycle.
             auto& o = Pick(d, TwoObstacles).obstacles[0];
             o.id = "self";
             o.other = "self";
         },
         "is part of the obstacle itself"},
        {"replacement cycle",
         [](TrackData& d) {
             // Here a is replaced by b and b by a. Neither contains the other, so the check on
             // parts does not apply, and only following the chain a, b, a shows that it never
             // ends.
             auto& obs = Pick(d, TwoObstacles).obstacles;
             obs[0].id = "a";
             obs[1].id = "b";
             obs[0].other = "b";
             obs[1].other = "a";
         },
         "cycle"},
        {"unknown alternate",
         [](TrackData& d) { Pick(d, TwoObstacles).obstacles[0].other = "nowhere"; }, "does not exist"},
        {"lane off the track", [](TrackData& d) { Pick(d, TwoObstacles).obstacles[0].lane = 2; }, "off the track"},
        {"duplicate code", [](TrackData& d) { d.segments[6].code = d.segments[5].code; }, "used twice"},
        {"no normal scene",
         [](TrackData& d) {
             // With the bonus flag set on all scenes there is none left in which a normal run
             // could take place.
             for (auto& s : d.scenes) s.bonus = true;
         },
         "no normal scene"},
        {"unknown look", [](TrackData& d) { d.segments[3].look = "lava"; }, "look lava is not defined"},
        {"segment of another look",
         [](TrackData& d) { Code(d, d.scenes[1].codes[0]).look = d.scenes[0].look; },
         "wears the look"},
        {"tunnel without exit",
         [](TrackData& d) {
             // Picks a segment by its tunnel scenery and then removes all its endTunner items. The
             // tunnel itself stays, so the missing exit marker is what is wrong with it.
             auto& s = Pick(d, [](const SegmentSpec& x) {
                 return std::any_of(x.scenery.begin(), x.scenery.end(),
                                    [](const ScenerySpec& sc) { return sc.kind == SceneryKind::tunnel; });
             });
             std::erase_if(s.items, [](const ItemSpotSpec& i) { return i.kind == TypeItems::endTunner; });
         },
         "no exit marker"},
        {"lamp in the road",
         [](TrackData& d) {
             ScenerySpec lamp;
             // Side 0 puts the lamp on neither bank, which is the fault this case expects by name.
             lamp.side = 0;
             d.segments[2].scenery.push_back(lamp);
         },
         "off the banks"},
    };
    for (const Case& c : cases) {
        // Loading again for each case keeps the damage of one from showing up in the faults of the
        // next.
        TrackData d = Shipped();
        c.mutate(d);
        const auto faults = ValidateTrackData(d);
        bool found = false;
        for (const auto& f : faults) found |= f.find(c.expect) != std::string::npos;
        // On a failure the first fault found is printed, which shows whether the validator noticed
        // something else or nothing at all.
        EXPECT_TRUE(found) << c.name << ": " << (faults.empty() ? "no fault" : faults.front());
    }
}

TEST(TrackData, MalformedDocumentsAreReportedNotThrown) {
    TrackData d;
    std::string error;
    // The lone brace is not complete JSON, so this one fails in the parser. The two documents
    // further down are valid JSON with wrong content. All must come back as false with a message,
    // since an exception would end the test.
    EXPECT_FALSE(ParseTrackData("{", "{}", "{}", d, error));
    EXPECT_FALSE(error.empty());
    // An obstacle kind that does not exist. The message must contain the offending word, so text
    // left in `error` by the previous call would not pass.
    EXPECT_FALSE(ParseTrackData(R"({"segments":[{"code":"A","obstacles":[{"kind":"dragon"}]}]})", "{}", "{}", d, error));
    EXPECT_NE(error.find("dragon"), std::string::npos);
    // The name is right but the type is wrong: a string where a number belongs. The message has to
    // name the field.
    EXPECT_FALSE(ParseTrackData(R"({"segments":[{"code":"A","length":"long"}]})", "{}", "{}", d, error));
    EXPECT_NE(error.find("length"), std::string::npos);
}

TEST(TrackData, SanitizingDropsWhatTheTrackCannotStream) {
    TrackData d = Shipped();
    // Two different kinds of damage: one unknown code in the middle of an otherwise good scene,
    // and a scene cut down to two codes. The first should cost only that code, the second the
    // whole scene.
    d.scenes[0].codes.insert(d.scenes[0].codes.begin() + 2, "ZZZ");
    d.scenes[1].codes.resize(2);
    // A non-empty result shows that the repair was reported and not made silently.
    EXPECT_FALSE(SanitizeTrackData(d).empty());
    EXPECT_EQ(std::count(d.scenes[0].codes.begin(), d.scenes[0].codes.end(), "ZZZ"), 0);
    // The short scene is emptied but keeps its place in d.scenes, so the indexes of the other
    // scenes still hold. It must only vanish from NormalScenes, which is checked by looking for
    // index 1.
    EXPECT_TRUE(d.scenes[1].codes.empty());
    const auto normal = d.NormalScenes();
    EXPECT_EQ(std::count(normal.begin(), normal.end(), 1), 0);
}

// Every kind of pickup, power-up and scenery can be met in normal play, power-ups in several
// segments; the scenes wear looks of their own.
TEST(TrackData, ShippedTrackHasEverythingInPlay) {
    const TrackData d = Shipped();
    EXPECT_GE(d.segments.size(), 80u);
    std::map<TypeItems, int> segmentsWith;  // over the segments the normal scenes lay
    bool lamp = false, yellowLamp = false, tunnel = false, gateWithPoint = false, movingSled = false,
         movingTrain = false, trap = false;
    std::set<std::string> looks;
    for (int i : d.NormalScenes()) {
        looks.insert(d.scenes[static_cast<size_t>(i)].look);
        for (const auto& code : d.scenes[static_cast<size_t>(i)].codes) {
            const SegmentSpec* s = d.FindSegment(code);
            ASSERT_NE(s, nullptr);
            // A set, so that a segment counts once for each kind it holds: three magnets in one
            // segment add 1 to the magnet count, not 3.
            std::set<TypeItems> here;
            for (const auto* list : {&s->items, &s->itemAlternates})
                for (const auto& it : *list) {
                    here.insert(it.kind);
                    gateWithPoint |= it.kind == TypeItems::nextGate && it.hasFollow;
                }
            // Coins are kept in a list of their own, so they have to be added by hand to be
            // counted as a pickup kind.
            if (!s->coins.empty()) here.insert(TypeItems::coin);
            for (TypeItems k : here) ++segmentsWith[k];
            for (const auto& sc : s->scenery) {
                lamp |= sc.kind == SceneryKind::lamp;
                yellowLamp |= sc.kind == SceneryKind::lamp && sc.yellow;
                tunnel |= sc.kind == SceneryKind::tunnel;
            }
            for (const auto& o : s->obstacles) {
                // Movement, lights and horn must meet on the same sled. Three sleds with one of
                // them each would not do, and the same goes for the train below.
                movingSled |= o.kind == ObstacleKind::sled && o.speedMove < 0 && o.lights && o.horn;
                movingTrain |= o.kind == ObstacleKind::train && o.speedMove < 0 && o.lights && o.horn;
            }
        }
    }
    for (int i : d.BonusScenes())
        for (const auto& code : d.scenes[static_cast<size_t>(i)].codes)
            if (const SegmentSpec* s = d.FindSegment(code)) {
                // Items of the bonus scenes go into the same counts, which lets a pickup found
                // only there satisfy the check on all kinds.
                for (const auto& it : s->items) ++segmentsWith[it.kind];
                for (const auto& o : s->obstacles) trap |= o.kind == ObstacleKind::trapRoad;
            }
    // Walks the enum by number from 0 to endTunner, so endTunner has to remain the last pickup
    // kind. Indexing the map creates a zero for a kind that was never met, and that zero then
    // fails the check.
    for (int k = 0; k <= static_cast<int>(TypeItems::endTunner); ++k)
        EXPECT_GE(segmentsWith[static_cast<TypeItems>(k)], 1) << "pickup kind " << k;
    for (TypeItems p : {TypeItems::sneaker, TypeItems::magnet, TypeItems::jetpack, TypeItems::trampoline,
                        TypeItems::xpoint, TypeItems::hoverbike, TypeItems::balloon, TypeItems::roadBonus})
        EXPECT_GE(segmentsWith[p], 3) << "power-up " << static_cast<int>(p);
    EXPECT_TRUE(lamp && yellowLamp && tunnel && gateWithPoint && movingSled && movingTrain && trap);
    // Scenes with the looks A, B and A would give two looks for three scenes and fail.
    EXPECT_EQ(looks.size(), d.NormalScenes().size());  // each normal scene its own look
}

// After a flight the ground pickups and the short obstacles laid meanwhile stay hidden; what
// remains to dodge are the long ones. Along every normal scene, looping, no more than 3 s of
// track at a run's start speed go by without one.
TEST(TrackData, AfterAFlightSomethingComesWithinThreeSeconds) {
    const TrackData d = Shipped();
    // Speed along the track is numEditSpeed times the run's speed value, so this is the distance
    // covered in three seconds at the start of a run.
    const float reach = 3.0f * d.tuning.numEditSpeed * kPassStartSpeed;
    for (int i : d.NormalScenes()) {
        const SceneSpec& sc = d.scenes[static_cast<size_t>(i)];
        std::vector<float> starts;  // near ends of long obstacles along the scene
        float at = 0;
        // A scene repeats, so two laps are laid end to end. The second brings in the gap between
        // the last long obstacle of one lap and the first of the next.
        for (int lap = 0; lap < 2; ++lap)
            for (const auto& code : sc.codes) {
                const SegmentSpec* s = d.FindSegment(code);
                for (const auto& o : s->obstacles) {
                    // A length of 0 means that the data gives none, and the kind's default length
                    // applies.
                    const float len = o.length > 0 ? o.length : DefaultLength(o.kind);
                    // An obstacle that shows up only some of the time cannot be relied on, so it
                    // must have a percentShow of 100. Its z counts from the segment's centre. With
                    // at = 100, a segment of 60 and a train of 24 at z = 10, the near end is 100 +
                    // 30 + 10 - 12 = 128.
                    if (len > 3.0f && o.percentShow >= 100 && o.kind != ObstacleKind::trapRoad)
                        starts.push_back(at + 0.5f * s->length + o.z - 0.5f * len);
                }
                at += s->length;
            }
        // Obstacles need not be listed by distance within a segment, and the loop below compares
        // neighbours.
        std::sort(starts.begin(), starts.end());
        // Gaps run from near end to near end, so the length of the earlier obstacle is part of the
        // distance.
        for (size_t k = 1; k < starts.size(); ++k)
            EXPECT_LE(starts[k] - starts[k - 1], reach) << sc.name << " after " << starts[k - 1];
    }
}

// Difficulty rises along each normal scene: its last third carries more obstacles per unit of
// track than its first third, and more of them move.
TEST(TrackData, DifficultyRisesAlongEveryScene) {
    const TrackData d = Shipped();
    for (int i : d.NormalScenes()) {
        const auto& codes = d.scenes[static_cast<size_t>(i)].codes;
        // Returns obstacles per unit of track over the codes from `from` up to but not including
        // `to`, and adds the moving ones to `moving`. Dividing by length keeps long segments from
        // looking harder than they are.
        auto measure = [&](size_t from, size_t to, int& moving) {
            float len = 0, count = 0;
            for (size_t k = from; k < to; ++k) {
                const SegmentSpec* s = d.FindSegment(codes[k]);
                len += s->length;
                for (const auto& o : s->obstacles) {
                    count += 1;
                    moving += o.speedMove < 0;
                }
            }
            return count / len;
        };
        // Integer division: 20 codes give thirds of 6, codes 0 to 5 against 14 to 19, and the
        // middle 8 are left out. Both ranges hold the same number of segments, which is why the
        // moving obstacles can be compared as plain counts. A scene needs at least three codes, or
        // the ranges are empty and the density is 0 / 0.
        const size_t third = codes.size() / 3;
        int movingFirst = 0, movingLast = 0;
        const float first = measure(0, third, movingFirst), last = measure(codes.size() - third, codes.size(), movingLast);
        EXPECT_GT(last, first) << d.scenes[static_cast<size_t>(i)].name;
        EXPECT_GT(movingLast, movingFirst) << d.scenes[static_cast<size_t>(i)].name;
    }
}

// The way-through check over small fixtures: which entry lanes get through a segment of one row.
TEST(TrackPassability, FixtureRowsFromEachLane) {
    // A mask has a bit set for each entry lane that gets through. So 7 means all three lanes, 0
    // none, 6 (binary 110) lanes 0 and 1, and 4 only lane 1.
    struct Case {
        const char* name;
        std::vector<ObstacleSpec> row;
        int startSpeedLanes, topSpeedLanes;  // masks: bit 0 lane -1, bit 1 lane 0, bit 2 lane 1
    };
    auto ob = [](ObstacleKind k, int lane, float z, float speedMove = 0, float length = 0) {
        ObstacleSpec o;
        o.kind = k;
        o.lane = lane;
        o.z = z;
        o.speedMove = speedMove;
        o.length = length;
        return o;
    };
    using K = ObstacleKind;
    // A train is 24 long and centred on its z, so at z = -13 it covers -25 to -1, and at z = 20 it
    // covers 8 to 32.
    auto train = [&](int lane, float z, float speedMove = 0) { return ob(K::train, lane, z, speedMove, 24); };
    const Case cases[] = {
        {"trains across the road", {train(-1, 0), train(0, 0), train(1, 0)}, 0, 0},
        {"fences across: jump", {ob(K::lowBarrier, -1, 0), ob(K::lowBarrier, 0, 0), ob(K::lowBarrier, 1, 0)}, 7, 7},
        {"bars across: roll", {ob(K::highBarrier, -1, 0), ob(K::highBarrier, 0, 0), ob(K::highBarrier, 1, 0)}, 7, 7},
        // A long bar is rolled under; a long fence under a long bar is neither jumped nor rolled.
        {"a long bar: roll", {ob(K::highBarrier, -1, 0, 0, 18), ob(K::highBarrier, 0, 0, 0, 18),
                              ob(K::highBarrier, 1, 0, 0, 18)}, 7, 7},
        {"a long fence under a long bar", {ob(K::lowBarrier, 0, 0, 0, 24), ob(K::highBarrier, 0, 0, 0, 24),
                                           train(-1, 0), train(1, 0)}, 0, 0},
        {"two trains well ahead: change lanes", {train(-1, 20), train(0, 20)}, 7, 7},
        // Five units past the entry there is time to cross one lane at a run's start, but not two,
        // and at top speed not even one.
        {"two trains at the entry", {train(-1, -13), train(0, -13)}, 6, 4},
        // The only open lane has a train coming down it while the others are closed.
        {"a train coming down the open lane", {train(-1, 0), train(0, 0), train(1, 14, -0.2f)}, 0, 0},
        {"a ramp is ground", {ob(K::ramp, 0, -20), train(-1, 10), train(1, 10)}, 7, 7},
    };
    const TrackData shipped = Shipped();  // the scene's tuning: lane changes, jumps and rolls
    for (const Case& c : cases) {
        // The track holds no scenes or segments of its own. The segment is handed to PassableLanes
        // directly, and only the tuning and the hero's values come from the shipped data.
        TrackData d;
        d.tuning = shipped.tuning;
        d.hero = shipped.hero;
        SegmentSpec s;
        s.code = "X";
        s.obstacles = c.row;
        EXPECT_EQ(PassableLanes(s, d, kPassStartSpeed), c.startSpeedLanes) << c.name;
        // The same row at the highest speed leaves less time to change lanes, so a lane that is
        // open at the start speed may be closed here.
        EXPECT_EQ(PassableLanes(s, d, d.tuning.maxSpeedGame), c.topSpeedLanes) << c.name;
    }
}

// An impassable segment in a scene is a fault of the data, named by segment and lane; so is a
// moving obstacle that would arrive before its own segment.
TEST(TrackPassability, ValidatorRejectsImpassableSegments) {
    TrackData d = Shipped();
    // Both this reference and `other` below point into d.segments. They must be different
    // segments, or the sled would overwrite the wall.
    SegmentSpec& s = Code(d, d.scenes[0].codes.back());
    ObstacleSpec wall;
    wall.kind = ObstacleKind::train;
    wall.length = 24;
    wall.z = 10;
    s.obstacles.clear();
    // The same train in all three lanes, covering -2 to 22, leaves no gap whichever lane the hero
    // comes from. One fault per entry lane is therefore expected below.
    for (int lane : {-1, 0, 1}) {
        wall.lane = lane;
        s.obstacles.push_back(wall);
    }
    ObstacleSpec early;
    early.kind = ObstacleKind::sled;
    early.lane = 0;
    early.z = -20;
    early.speedMove = -0.6f;
    SegmentSpec& other = Code(d, d.scenes[1].codes.back());
    // The sled replaces the segment's obstacles, so nothing else there can be the cause of the
    // fault.
    other.obstacles = {early};
    const auto faults = ValidateTrackData(d);
    auto has = [&](const std::string& text) {
        return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(text) != std::string::npos; });
    };
    for (int lane : {-1, 0, 1})
        EXPECT_TRUE(has("segment " + s.code + ": no way through from lane " + std::to_string(lane))) << lane;
    EXPECT_TRUE(has("segment " + other.code + ": a moving obstacle reaches the hero before its segment does"));
}

// Resets the engine before and after each test, because objects and Modules values are shared by
// the whole process and would otherwise carry over from one test to the next.
class TrackBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
    }
    void TearDown() override { Engine::Get().Reset(); }
};

TEST_F(TrackBuildTest, TemplatesKeepTheSegmentRules) {
    const TrackData d = Shipped();
    GameObject* holder = GameObject::Create("Templates");
    // Switched off before anything is built beneath it, so the templates never sit under an active
    // parent.
    holder->SetActive(false);
    const auto templates = BuildSegmentTemplates(d, holder);
    ASSERT_EQ(templates.size(), d.segments.size());
    for (GameObject* t : templates) {
        auto* info = t->GetComponent<TerrainInformation>();
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->coinDisplays && info->coinInsteads);
        // The display list is examined as it stands after GetStart, so this call has to come
        // before the loop.
        info->GetStart();
        for (auto& r : info->listDisplays)
            EXPECT_TRUE(r->GetComponent<BarrierController>() || FindSegmentItem(r.get()))
                << info->codeTerrain << " " << r->name;
        // Every obstacle collider names its whole obstacle, which decides for itself.
        std::vector<BarrierInformation*> records;
        t->GetComponentsInChildren(records, true);
        for (BarrierInformation* rec : records) {
            ASSERT_TRUE(rec->parentBarrier) << info->codeTerrain;
            EXPECT_NE(rec->gameObject()->GetComponent<BoxCollider>(), nullptr);
            // A bank is a collider that is never destroyed and names itself as its obstacle. It is
            // the one case allowed to have no BarrierController.
            const bool bank = rec->neverDestroy && rec->parentBarrier.get() == rec->gameObject();
            EXPECT_TRUE(bank || rec->parentBarrier->GetComponent<BarrierController>()) << info->codeTerrain;
        }
        // A trap piece moves itself and is a display object, so every laying restores it.
        std::vector<BonusRoadDown*> traps;
        t->GetComponentsInChildren(traps, true);
        for (BonusRoadDown* trap : traps) {
            EXPECT_EQ(trap->parentTran.get(), trap->gameObject());
            bool listed = false;
            // Compares object identity, not names, so another trap of the same name in the list
            // would not count.
            for (auto& r : info->listDisplays) listed |= r.get() == trap->gameObject();
            EXPECT_TRUE(listed) << info->codeTerrain;
        }
    }
}

TEST_F(TrackBuildTest, PoolBuildsEverySceneFromTheData) {
    const TrackData d = Shipped();
    GameObject* poolObj = GameObject::Create("PoolTerrains");
    CreatePoolTerrains* pool = SetUpTerrainPool(d, poolObj);
    ASSERT_NE(pool, nullptr);
    pool->StartBuild();
    int frames = 0;
    // The pool builds while frames pass, so the test has to drive them. The limit of 5000 frames,
    // about 83 seconds of game time, turns a stalled build into failed checks below instead of an
    // endless loop.
    while (pool->Progress() < 1.0f && frames < 5000) {
        Engine::Get().Frame(1.0 / 60.0);
        ++frames;
    }
    size_t codes = 0;
    // Counts places in the scenes, not distinct codes: a code used twice needs two instances,
    // since both places may be shown at once.
    for (const auto& sc : d.scenes) codes += sc.codes.size();
    EXPECT_EQ(pool->instancesCreated(), static_cast<int>(codes));
    ASSERT_EQ(pool->listUseTerrain.size(), d.scenes.size());
    for (size_t i = 0; i < d.scenes.size(); ++i)
        for (size_t j = 0; j < d.scenes[i].codes.size(); ++j) {
            // Scene i and place j in the pool match scene i and code j in the data. The instances
            // must be inactive, as nothing has been laid on the track yet.
            const auto& inst = pool->listUseTerrain[i].listTerrain[j];
            ASSERT_TRUE(inst);
            EXPECT_EQ(inst->codeTerrain, d.scenes[i].codes[j]);
            EXPECT_FALSE(inst->gameObject()->activeSelf());
        }
}

}  // namespace
}  // namespace glacier
