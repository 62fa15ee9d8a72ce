/*
 * Turns the track's three JSON files into one TrackData and serves it to the game. Text passes
 * through typed readers that throw ParseError on the first malformed value, and LoadTrackData
 * turns that into false and a message with the file's path. Validation comes after parsing and
 * works differently: it gathers faults as sentences and leaves the data alone, while
 * SanitizeTrackData takes out the scene codes and scenes that cannot be used. GameTrackData runs
 * load and sanitize once, on first use, and keeps the result for the life of the process.
 * GameTrackDataFaults reads the files afresh on each call, to report what they hold before any
 * repair.
 */
#include "content/TrackData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <type_traits>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "content/TrackPassability.h"
#include "platform/FileText.h"
#include "platform/Services.h"

namespace glacier {

using nlohmann::json;

// Returns a pointer into the segments vector, so it is good only until that vector is changed or
// the TrackData goes away. Codes are compared exactly, case included.
const SegmentSpec* TrackData::FindSegment(const std::string& code) const {
    // The first match wins: if two templates shared a code, the later one could not be reached
    // from a scene. ValidateTrackData reports such pairs.
    for (const auto& s : segments)
        if (s.code == code) return &s;
    // Null is an ordinary answer here; validation and sanitizing use it to detect codes that name
    // no template.
    return nullptr;
}

// Same contract as FindSegment: an exact name, the first match, null when there is none, and a
// pointer that lives only as long as the looks vector stays unchanged.
const LookSpec* TrackData::FindLook(const std::string& name) const {
    for (const auto& l : looks)
        if (l.name == name) return &l;
    return nullptr;
}

// Fixed shapes by kind; nothing in the data files can alter them. The sled's third value works out
// at 0.84 * 0.95 = 0.798, a little under the 0.84 of its neighbours.
ObstacleBoxShape BoxShapeOf(ObstacleKind kind) {
    switch (kind) {
        case ObstacleKind::lowBarrier: return {0.0f, 1.3f, 0.84f};
        case ObstacleKind::highBarrier: return {1.6f, 3.2f, 0.84f};
        case ObstacleKind::block: return {0.0f, 4.5f, 0.84f};
        case ObstacleKind::sled: return {0.3f, 3.5f, 0.84f * 0.95f};
        case ObstacleKind::train: return {0.0f, 4.0f, 0.84f};
        case ObstacleKind::ramp: return {0.0f, 0.0f, 0.84f};  // its steps are ground to run up
        case ObstacleKind::trapRoad: return {0.0f, 0.0f, 3.0f};
    }
    // Reached only by a kind without a case above. The switch has no default, so compilers that
    // warn about unhandled enum values can point out a newly added kind.
    return {};
}

// The parser does not fill these in: an obstacle whose JSON has no "length" keeps 0 in its spec,
// and code that wants the usual length of its kind has to ask for it here.
float DefaultLength(ObstacleKind k) {
    switch (k) {
        case ObstacleKind::lowBarrier: return 0.8f;
        case ObstacleKind::highBarrier: return 0.8f;
        case ObstacleKind::block: return 3.0f;
        case ObstacleKind::sled: return 8.0f;
        case ObstacleKind::train: return 24.0f;
        case ObstacleKind::ramp: return 12.0f;
        case ObstacleKind::trapRoad: return 20.0f;
    }
    // A kind without a case above gets this length, so a new kind needs its own case if 2 units do
    // not suit it.
    return 2.0f;
}

// Copies the values into the Modules globals. It is a one-time copy: changing this RunTuning
// afterwards has no effect on the game until Apply is called again.
void RunTuning::Apply() const {
    Modules::moreSpeedAni = moreSpeedAni;
    Modules::maxSpeedAni = maxSpeedAni;
    Modules::timeFarEnemy = timeFarEnemy;
    Modules::speedAddUseRocket = speedAddUseRocket;
    Modules::speedSlowCollider = speedSlowCollider;
    Modules::rangeReborn = rangeReborn;
    Modules::rangeRunObj = rangeRunObj;
    Modules::rangeShowCoin = rangeShowCoin;
    Modules::rangeTakeOff = rangeTakeOff;
    Modules::rangeHireBack = rangeHireBack;
    Modules::timeShowChest = timeShowChest;
    Modules::maxPitchCoin = maxPitchCoin;
    Modules::minPitchCoin = minPitchCoin;
    Modules::numChangePith = numChangePith;
}

// Returns positions in `scenes`, not copies, in file order. A scene with no codes is skipped,
// which is how SanitizeTrackData takes a scene out of play without shifting the others: normal,
// bonus, emptied normal, normal gives {0, 3}.
std::vector<int> TrackData::NormalScenes() const {
    std::vector<int> out;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (!scenes[i].bonus && !scenes[i].codes.empty()) out.push_back(static_cast<int>(i));
    return out;
}

// The counterpart for bonus scenes, with the same skipping of empty ones. An empty result is
// allowed: validation demands a normal scene but no bonus scene.
std::vector<int> TrackData::BonusScenes() const {
    std::vector<int> out;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].bonus && !scenes[i].codes.empty()) out.push_back(static_cast<int>(i));
    return out;
}

namespace {

// A malformed document: the message says where.
struct ParseError {
    // Grows a prefix at each level it is rethrown from, so the final text reads from the outside
    // in, as in: segments.json: segment "a1": field "z" is out of range.
    std::string what;
};

// --- Bounds of what a data file may hold ------------------------------------------------------
// A number is read only when it fits its field: a float-to-int conversion of 1e57, or of a
// double past the float range, is undefined, so such values are refused as malformed.

// A whole number within int's range (an integral float such as 5.0 counts).
int CheckedInt(const json& v, const char* key) {
    auto wrong = [&] { return ParseError{std::string("field \"") + key + "\" must be a whole number in range"}; };
    // True for both of the library's integer forms, signed and unsigned, so the unsigned one has
    // to be singled out inside.
    if (v.is_number_integer()) {
        // The library keeps whole numbers without a minus sign as unsigned. They are compared as
        // uint64_t because a value above the int64_t range would turn negative if read as signed:
        // 18446744073709551615 would come out as -1 and pass.
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw wrong();
            return static_cast<int>(v.get<uint64_t>());
        }
        // Negative whole numbers come this way. The comparison is made in 64 bits, before the
        // narrowing cast, so a value such as -3000000000 is still seen as too small.
        const int64_t n = v.get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) throw wrong();
        return static_cast<int>(n);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The finite test comes first, then the fraction test: 5.0 passes and gives 5, 5.5 is
        // refused. Both int limits are exact as doubles, so the range comparison has no rounding
        // at its edges.
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            throw wrong();
        return static_cast<int>(d);
    }
    throw ParseError{std::string("field \"") + key + "\" has the wrong type"};
}

// A finite number within float's range.
float CheckedFloat(const json& v, const char* key) {
    // Whole numbers are welcome in a float field, so a length may be written as 60 or 60.0.
    // Strings and booleans are refused.
    if (!v.is_number()) throw ParseError{std::string("field \"") + key + "\" has the wrong type"};
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        throw ParseError{std::string("field \"") + key + "\" is out of range"};
    return static_cast<float>(d);
}

// Reads one optional field. A missing key and an explicit null both give the fallback; a value
// that is present but of the wrong type is an error and never falls back silently.
template <class T>
T Get(const json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if constexpr (std::is_same_v<T, int>) {
        return CheckedInt(*it, key);
    } else if constexpr (std::is_same_v<T, float>) {
        return CheckedFloat(*it, key);
    } else {
        // The library's exception becomes a ParseError so that the callers which add a segment's
        // or a look's name can catch it. Left as it was, it would pass them by and reach
        // ParseTrackData with only the file known.
        try {
            return it->get<T>();
        } catch (const json::exception&) {
            throw ParseError{std::string("field \"") + key + "\" has the wrong type"};
        }
    }
}

// Spelling and case must match exactly. An obstacle without a "kind" arrives here as an empty
// string, which is not in the table, so the field is in effect required.
ObstacleKind KindOf(const std::string& s) {
    static const std::map<std::string, ObstacleKind> kinds = {
        {"lowBarrier", ObstacleKind::lowBarrier}, {"highBarrier", ObstacleKind::highBarrier},
        {"block", ObstacleKind::block},           {"sled", ObstacleKind::sled},
        {"train", ObstacleKind::train},           {"ramp", ObstacleKind::ramp},
        {"trapRoad", ObstacleKind::trapRoad}};
    auto it = kinds.find(s);
    if (it == kinds.end()) throw ParseError{"unknown obstacle kind \"" + s + "\""};
    return it->second;
}

// A missing field comes in as "normal" from ParseObstacleAt, so only a spelling that is present
// and not listed here throws.
TypeBarrier BarrierOf(const std::string& s) {
    if (s == "normal") return TypeBarrier::normal;
    if (s == "alwaysFall") return TypeBarrier::alwaysFall;
    if (s == "neverFall") return TypeBarrier::neverFall;
    if (s == "slowSpeed") return TypeBarrier::slowSpeed;
    throw ParseError{"unknown typeBarrier \"" + s + "\""};
}

// Works like BarrierOf, except that ParseObstacleAt supplies "back" when the field is missing.
TypeFalling FallingOf(const std::string& s) {
    if (s == "front") return TypeFalling::front;
    if (s == "back") return TypeFalling::back;
    if (s == "backScene") return TypeFalling::backScene;
    if (s == "policeCatch") return TypeFalling::policeCatch;
    throw ParseError{"unknown typeFalling \"" + s + "\""};
}

// The names accepted for an item spot's "kind". A new TypeItems value needs a row here before a
// data file can use it.
TypeItems ItemOf(const std::string& s) {
    static const std::map<std::string, TypeItems> kinds = {
        {"coin", TypeItems::coin},           {"key", TypeItems::key},
        {"scoreBooster", TypeItems::scoreBooster}, {"headStart", TypeItems::headStart},
        {"sneaker", TypeItems::sneaker},     {"magnet", TypeItems::magnet},
        {"jetpack", TypeItems::jetpack},     {"trampoline", TypeItems::trampoline},
        {"xpoint", TypeItems::xpoint},       {"hoverboard", TypeItems::hoverboard},
        {"mysteryBox", TypeItems::mysteryBox}, {"hoverbike", TypeItems::hoverbike},
        {"balloon", TypeItems::balloon},     {"missions", TypeItems::missions},
        {"challenge", TypeItems::challenge}, {"nextGate", TypeItems::nextGate},
        {"roadBonus", TypeItems::roadBonus}, {"boxBonus", TypeItems::boxBonus},
        {"startTunner", TypeItems::startTunner}, {"endTunner", TypeItems::endTunner}};
    auto it = kinds.find(s);
    if (it == kinds.end()) throw ParseError{"unknown item kind \"" + s + "\""};
    return it->second;
}

ObstacleSpec ParseObstacleAt(const json& j, int depth) {
    // Parts are read by recursion: a file nesting them without end would exhaust the stack.
    if (depth > kMaxPartsDepth)
        throw ParseError{"parts nest deeper than " + std::to_string(kMaxPartsDepth) + " levels"};
    // Get would find no keys in a number or a list and the trouble would surface as an unknown
    // kind; checking here gives a message that says what is really wrong.
    if (!j.is_object()) throw ParseError{"an obstacle is not a JSON object"};
    ObstacleSpec o;
    o.id = Get<std::string>(j, "id", "");
    o.kind = KindOf(Get<std::string>(j, "kind", ""));
    o.lane = Get<int>(j, "lane", 0);
    o.z = Get<float>(j, "z", 0);
    o.length = Get<float>(j, "length", 0);
    o.y = Get<float>(j, "y", 0);
    // Both chances default to 100. Their range is not checked while parsing: a 140 is stored as it
    // is and reported later by CheckObstacle.
    o.percentShow = Get<int>(j, "percentShow", 100);
    o.speedMove = Get<float>(j, "speedMove", 0);
    o.lights = Get<bool>(j, "lights", false);
    o.horn = Get<bool>(j, "horn", false);
    o.percentPlay = Get<int>(j, "percentPlay", 100);
    o.farMoreHide = Get<float>(j, "farMoreHide", 0);
    o.other = Get<std::string>(j, "other", "");
    o.typeBarrier = BarrierOf(Get<std::string>(j, "typeBarrier", "normal"));
    o.typeFalling = FallingOf(Get<std::string>(j, "typeFalling", "back"));
    o.wallLeft = Get<bool>(j, "wallLeft", false);
    o.wallRight = Get<bool>(j, "wallRight", false);
    o.neverDestroy = Get<bool>(j, "neverDestroy", false);
    o.supportSkis = Get<bool>(j, "supportSkis", false);
    // Unlike the fields read through Get, "parts": null is an error, because a null is present but
    // is not a list.
    if (auto it = j.find("parts"); it != j.end()) {
        if (!it->is_array()) throw ParseError{"\"parts\" is not a list"};
        // The list entry itself is depth 0 and its parts are depth 1. Depth kMaxPartsDepth is
        // still read and one more throws. This limit only protects the parser; validation is
        // stricter and reports parts that carry parts.
        for (const auto& p : *it) o.parts.push_back(ParseObstacleAt(p, depth + 1));
    }
    return o;
}

// Starts the depth count at 0 and gives ParseList the one-argument form it calls.
ObstacleSpec ParseObstacle(const json& j) { return ParseObstacleAt(j, 0); }

// Only types are checked here. A lane off the track or a count below 1 is left for
// ValidateTrackData, and a count that is too large for CheckTrackBounds.
CoinLineSpec ParseCoins(const json& j) {
    if (!j.is_object()) throw ParseError{"a coin line is not a JSON object"};
    CoinLineSpec c;
    c.id = Get<std::string>(j, "id", "");
    c.lane = Get<int>(j, "lane", 0);
    c.z = Get<float>(j, "z", 0);
    c.count = Get<int>(j, "count", 5);
    c.spacing = Get<float>(j, "spacing", 4);
    c.height = Get<float>(j, "height", 1);
    c.arc = Get<bool>(j, "arc", false);
    return c;
}

// A spot without a "kind" becomes a magnet, since that is the fallback handed to ItemOf; a
// misspelt one still throws.
ItemSpotSpec ParseItem(const json& j) {
    if (!j.is_object()) throw ParseError{"an item spot is not a JSON object"};
    ItemSpotSpec s;
    s.id = Get<std::string>(j, "id", "");
    s.lane = Get<int>(j, "lane", 0);
    s.z = Get<float>(j, "z", 0);
    s.height = Get<float>(j, "height", 1.2f);
    s.kind = ItemOf(Get<std::string>(j, "kind", "magnet"));
    // The key is looked up first because Get alone cannot tell "no follow" from an empty list.
    // Once the key is there, three numbers are required, so both null and [] are refused.
    if (auto it = j.find("follow"); it != j.end()) {
        const auto p = Get<std::vector<float>>(j, "follow", {});
        if (p.size() != 3) throw ParseError{"\"follow\" is not a point (three numbers)"};
        // The flag is what marks a follow point as given; the coordinates cannot do so, since 0,
        // 0, 0 is a valid point.
        s.hasFollow = true;
        for (int i = 0; i < 3; ++i) s.follow[i] = p[static_cast<size_t>(i)];
    }
    return s;
}

// An entry that is not an object has no "kind" to find, so it ends as an unknown scenery kind. The
// fields are read the same way for both kinds, whether or not a kind needs them.
ScenerySpec ParseScenery(const json& j) {
    ScenerySpec s;
    const std::string kind = Get<std::string>(j, "kind", "");
    if (kind == "lamp") s.kind = SceneryKind::lamp;
    else if (kind == "tunnel") s.kind = SceneryKind::tunnel;
    else throw ParseError{"unknown scenery kind \"" + kind + "\""};
    // Taken as any whole number here; ValidateTrackScenery reports a lamp whose side is neither -1
    // nor 1.
    s.side = Get<int>(j, "side", 1);
    s.z = Get<float>(j, "z", 0);
    s.length = Get<float>(j, "length", 20);
    s.yellow = Get<bool>(j, "yellow", false);
    return s;
}

// A missing colour, a null and an empty list all keep the fallback. Any other length than three
// throws. The components are not held to a range.
Rgb ParseRgb(const json& j, const char* key, Rgb fallback) {
    const auto c = Get<std::vector<float>>(j, key, {});
    if (c.empty()) return fallback;
    if (c.size() != 3) throw ParseError{std::string("colour \"") + key + "\" is not three numbers"};
    return {c[0], c[1], c[2]};
}

LookSpec ParseLook(const json& j) {
    LookSpec l;
    // Read before the try block so that the catch below has a name to put in the message.
    // ParseSegment reads its code early for the same reason.
    l.name = Get<std::string>(j, "name", "");
    try {
        // The look's own current value is the fallback, so LookSpec's defaults stand for each
        // colour the file leaves out, and a look has to list only what differs.
        l.lane = ParseRgb(j, "lane", l.lane);
        l.seam = ParseRgb(j, "seam", l.seam);
        l.snow = ParseRgb(j, "snow", l.snow);
        l.cliff = ParseRgb(j, "cliff", l.cliff);
        l.cliffDeep = ParseRgb(j, "cliffDeep", l.cliffDeep);
        l.fog = ParseRgb(j, "fog", l.fog);
        l.sky = ParseRgb(j, "sky", l.sky);
        l.laneGlow = Get<float>(j, "laneGlow", 0);
        // Stored as written; the four names that are accepted are checked in ValidateTrackScenery.
        l.sides = Get<std::string>(j, "sides", l.sides);
    } catch (const ParseError& e) {
        throw ParseError{"look \"" + l.name + "\": " + e.what};
    }
    return l;
}

// Builds the list in file order. A missing key gives an empty list, while a null or any other
// non-list throws. One bad entry throws out of the whole list; nothing is skipped.
template <class T, class F>
std::vector<T> ParseList(const json& j, const char* key, F parse) {
    std::vector<T> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (!it->is_array()) throw ParseError{std::string("\"") + key + "\" is not a list"};
    for (const auto& e : *it) out.push_back(parse(e));
    return out;
}

// The alternates go through the same readers as the lists they stand beside, so an obstacle, coin
// line or item is written in the same way in either place.
SegmentSpec ParseSegment(const json& j) {
    if (!j.is_object()) throw ParseError{"a segment is not a JSON object"};
    SegmentSpec s;
    s.code = Get<std::string>(j, "code", "");
    try {
        s.length = Get<float>(j, "length", 60);
        s.substitutes = Get<std::vector<std::string>>(j, "substitutes", {});
        s.percentSubstitute = Get<int>(j, "percentSubstitute", 0);
        s.supportMenu = Get<bool>(j, "supportMenu", true);
        // A segment that names no look wears "ice". As soon as the data defines any looks,
        // validation expects one of that name to be among them.
        s.look = Get<std::string>(j, "look", "ice");
        s.obstacles = ParseList<ObstacleSpec>(j, "obstacles", ParseObstacle);
        s.alternates = ParseList<ObstacleSpec>(j, "alternates", ParseObstacle);
        s.coins = ParseList<CoinLineSpec>(j, "coins", ParseCoins);
        s.coinAlternates = ParseList<CoinLineSpec>(j, "coinAlternates", ParseCoins);
        s.items = ParseList<ItemSpotSpec>(j, "items", ParseItem);
        s.itemAlternates = ParseList<ItemSpotSpec>(j, "itemAlternates", ParseItem);
        s.scenery = ParseList<ScenerySpec>(j, "scenery", ParseScenery);
    } catch (const ParseError& e) {
        throw ParseError{"segment \"" + s.code + "\": " + e.what};
    }
    return s;
}

json ParseDocument(const std::string& text, const char* name) {
    // The last argument turns the library's exceptions off: a syntax error yields a discarded
    // value, which is tested next. The message therefore names the document but not the position
    // of the error.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw ParseError{std::string(name) + " is not a JSON object"};
    return j;
}

// One tuning value a section may set: its name and where it goes.
struct TuningField {
    // Doubles as the JSON key, matched exactly, and as the name used in error messages.
    const char* name;
    // A row sets one of the three pointers, and which one decides the check: `f` takes any number,
    // `i` and `i32` only whole ones. They point into the TrackData being filled, so a table must
    // not outlive it.
    float* f = nullptr;
    int* i = nullptr;
    int32_t* i32 = nullptr;
    bool positive = true;  // must be above 0 (else at least 0)
};

// A section of tuning.json: every key must be one of `fields`, or "why", an object that says, for
// a value that is not the game's usual one, why the game ships it.
void ParseSection(const json& section, const char* name, const std::vector<TuningField>& fields) {
    auto where = [&](const std::string& key) { return std::string(name) + "." + key; };
    if (!section.is_object()) throw ParseError{std::string("\"") + name + "\" is not an object"};
    // Walks the keys of the file, not the fields of the table. That is what catches a misspelt
    // name, and a field the file does not mention keeps the value it already had.
    for (const auto& [key, value] : section.items()) {
        if (key == "why") {
            // Example: "why": {"laneWidth": "..."} is accepted in the "track" section and refused
            // in "hero", which has no value of that name. The names are checked against the table,
            // so a reason may stand for a value that the section leaves at its default.
            if (!value.is_object()) throw ParseError{where(key) + " must be an object of reasons by value name"};
            for (const auto& [k, reason] : value.items()) {
                bool known = false;
                for (const TuningField& f : fields) known |= k == f.name;
                if (!known) throw ParseError{where("why." + k) + " names no value of the section"};
                if (!reason.is_string() || reason.get<std::string>().empty())
                    throw ParseError{where("why." + k) + " must say why in words"};
            }
            continue;
        }
        const TuningField* field = nullptr;
        for (const TuningField& f : fields)
            if (key == f.name) field = &f;
        if (!field) throw ParseError{"unknown value " + where(key)};
        // Stricter than CheckedInt: a whole-number field written as 5.0 is refused here, since the
        // library stores it as a float.
        if (!value.is_number() || ((field->i || field->i32) && !value.is_number_integer()))
            throw ParseError{where(key) + " must be a " + ((field->i || field->i32) ? "whole number" : "number")};
        const double v = value.get<double>();
        // Written as a negated comparison so that a value which compares false with everything is
        // refused too. A 0 is refused for laneWidth but accepted for pointBySpeed, whose row
        // passes false for `positive`.
        if (field->positive ? !(v > 0) : !(v >= 0))
            throw ParseError{where(key) + " must be " + (field->positive ? "above 0" : "0 or more")};
        // Converted only within range: a float of 1e300 or an int of 1e12 is undefined.
        const std::string full = where(key);
        // The name passed on includes the section, so the message reads: field "track.laneWidth"
        // is out of range.
        if (field->f) *field->f = CheckedFloat(value, full.c_str());
        if (field->i) *field->i = CheckedInt(value, full.c_str());
        if (field->i32) *field->i32 = CheckedInt(value, full.c_str());
    }
}

void ParseTuning(const json& tu, TrackData& out) {
    // Unknown sections are refused before anything is stored, so a misspelt section name cannot
    // quietly leave its values at their defaults.
    for (const auto& [key, value] : tu.items())
        if (key != "track" && key != "hero" && key != "pickups" && key != "run")
            throw ParseError{"unknown section \"" + key + "\""};
    TrackTuning& t = out.tuning;
    HeroTuning& h = out.hero;
    RunTuning& r = out.run;
    // Rows are positional: name, float target, int target, int32_t target, then `positive`. A row
    // that ends in false must therefore fill the unused pointers with nullptr, and an int row puts
    // one nullptr before its target.
    const std::pair<const char*, std::vector<TuningField>> sections[] = {
        {"track",
         {{"numEditSpeed", &t.numEditSpeed}, {"pointBySpeed", &t.pointBySpeed, nullptr, nullptr, false},
          {"timeChangeSpeed", &t.timeChangeSpeed}, {"stepSpeedMove", &t.stepSpeedMove, nullptr, nullptr, false},
          {"destanShowMore", &t.destanShowMore, nullptr, nullptr, false},
          {"maxShowTerrainFront", nullptr, &t.maxShowTerrainFront}, {"maxShowTerrainBack", nullptr, &t.maxShowTerrainBack},
          {"laneWidth", &t.laneWidth}, {"maxSpeedGame", &t.maxSpeedGame}}},
        {"hero",
         {{"moveLeftRight", &h.moveLeftRight}, {"speedMoveLeftRight", &h.speedMoveLeftRight},
          {"speedMoveBack", &h.speedMoveBack}, {"jumpNormalHeight", &h.jumpNormalHeight},
          {"speedJumpNormal", &h.speedJumpNormal}, {"jumpPowerHeight", &h.jumpPowerHeight},
          {"speedJumpPower", &h.speedJumpPower}, {"numSpeedAct", &h.numSpeedAct}, {"numSpeedAni", &h.numSpeedAni}}},
        {"pickups", {{"heighItems", &out.pickups.heighItems}}},
        {"run",
         {{"moreSpeedAni", &r.moreSpeedAni, nullptr, nullptr, false}, {"maxSpeedAni", &r.maxSpeedAni},
          {"timeFarEnemy", nullptr, nullptr, &r.timeFarEnemy}, {"speedAddUseRocket", &r.speedAddUseRocket},
          {"speedSlowCollider", &r.speedSlowCollider, nullptr, nullptr, false}, {"rangeReborn", &r.rangeReborn},
          {"rangeRunObj", &r.rangeRunObj}, {"rangeShowCoin", &r.rangeShowCoin}, {"rangeTakeOff", &r.rangeTakeOff},
          {"rangeHireBack", &r.rangeHireBack}, {"timeShowChest", &r.timeShowChest}, {"maxPitchCoin", &r.maxPitchCoin},
          {"minPitchCoin", &r.minPitchCoin}, {"numChangePith", &r.numChangePith, nullptr, nullptr, false}}},
    };
    // Every section is optional. They are read in the table's order, whatever their order in the
    // file.
    for (const auto& [name, fields] : sections)
        if (auto it = tu.find(name); it != tu.end()) ParseSection(*it, name, fields);
    // Compared only after the sections are read, because the two keys may come in either order and
    // one may be left at its default. Raising only the minimum above the default maximum is
    // refused as well; equal values pass.
    if (r.minPitchCoin > r.maxPitchCoin) throw ParseError{"run.minPitchCoin is above run.maxPitchCoin"};
}

// Reads a data file of at most kMaxDataFileBytes; `why` says what is wrong otherwise.
bool ReadDataFile(const std::string& path, std::string& out, std::string& why) {
    // The error_code overloads keep the filesystem calls from throwing on an operating system
    // error, so failure leaves this function by its return value.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = std::filesystem::exists(path, ec) ? "is not a file" : "is missing";
        return false;
    }
    // The size is taken before the file is opened, so an oversized file is never loaded into
    // memory. A file of exactly kMaxDataFileBytes is accepted.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxDataFileBytes) {
        why = "is larger than " + std::to_string(kMaxDataFileBytes) + " bytes";
        return false;
    }
    // Binary mode hands the bytes over unchanged, with no newline translation on platforms that do
    // it.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // Streaming a buffer that yields no characters sets the fail bit on `ss`, so an empty file is
    // also reported as one that cannot be read.
    if (!in || !ss) {
        why = "cannot be read";
        return false;
    }
    out = ss.str();
    return true;
}

}  // namespace

// Checks form only, not sense; run ValidateTrackData or SanitizeTrackData on the result. When it
// returns false, `out` may be partly filled, for example with segments when the scenes failed, and
// must not be used.
bool ParseTrackData(const std::string& segmentsJson, const std::string& scenesJson, const std::string& tuningJson,
                    TrackData& out, std::string& error) {
    const char* file = "segments.json";  // the document being read, named in the error
    try {
        // Starts from the defaults, so nothing from an earlier load survives in a TrackData that
        // is used again.
        out = TrackData{};
        const json seg = ParseDocument(segmentsJson, "segments");
        out.segments = ParseList<SegmentSpec>(seg, "segments", ParseSegment);

        // Moves on before the next document is parsed; done later, a syntax error in the scenes
        // would be blamed on the segments file.
        file = "scenes.json";
        const json sc = ParseDocument(scenesJson, "scenes");
        out.scenes = ParseList<SceneSpec>(sc, "scenes", [](const json& j) {
            if (!j.is_object()) throw ParseError{"a scene is not a JSON object"};
            SceneSpec s;
            s.name = Get<std::string>(j, "name", "");
            s.bonus = Get<bool>(j, "bonus", false);
            s.look = Get<std::string>(j, "look", "");
            s.codes = Get<std::vector<std::string>>(j, "codes", {});
            return s;
        });
        // Looks are read from the scenes document, so errors in them carry that file's name too.
        out.looks = ParseList<LookSpec>(sc, "looks", ParseLook);

        file = "tuning.json";
        // Comes after the reset above and writes straight into `out`, so values absent from the
        // tuning file stay at their defaults.
        ParseTuning(ParseDocument(tuningJson, "tuning"), out);
    } catch (const ParseError& e) {
        error = std::string(file) + ": " + e.what;
        return false;
    } catch (const json::exception& e) {
        error = std::string(file) + ": " + e.what();
        return false;
    }
    return true;
}

// `dataDir` comes without a closing slash, as one is added here. `error` is written only on
// failure.
bool LoadTrackData(const std::string& dataDir, TrackData& out, std::string& error) {
    std::string seg, sc, tu;
    const std::string base = dataDir + "/track/";
    // All three files are read before any is parsed, so a missing tuning.json is reported even
    // when segments.json is malformed. Each pair carries the address of the string its text goes
    // into.
    for (auto [name, text] : {std::pair{"segments.json", &seg}, std::pair{"scenes.json", &sc},
                              std::pair{"tuning.json", &tu}}) {
        std::string why;
        if (!ReadDataFile(base + name, *text, why)) {
            error = base + name + ": " + why;
            return false;
        }
    }
    if (ParseTrackData(seg, sc, tu, out, error)) return true;
    error = base + error;  // the parser's message starts with the file's name
    return false;
}

// ---------------------------------------------------------------------------------------------
// Validation
// ---------------------------------------------------------------------------------------------

namespace {

// Lists an obstacle's id first, then those of its parts, depth first. Objects without an id are
// left out, so any number of them can exist without counting as duplicates.
void CollectIds(const ObstacleSpec& o, std::vector<std::string>& ids) {
    if (!o.id.empty()) ids.push_back(o.id);
    for (const auto& p : o.parts) CollectIds(p, ids);
}

// Goes by the kinds in the segment's own obstacle list.
bool HasTrap(const SegmentSpec& s) {
    for (const auto& o : s.obstacles)
        if (o.kind == ObstacleKind::trapRoad) return true;
    return false;
}

void CheckObstacle(const SegmentSpec& s, const ObstacleSpec& o, const std::set<std::string>& known,
                   std::vector<std::string>& faults) {
    // An obstacle without an id is reported by its segment alone, so several unnamed ones with the
    // same fault give the same sentence, which is later reduced to one.
    const std::string where = "segment " + s.code + (o.id.empty() ? "" : " obstacle " + o.id);
    if (o.lane < -1 || o.lane > 1) faults.push_back(where + ": lane " + std::to_string(o.lane) + " is off the track");
    if (o.percentShow < 0 || o.percentShow > 100 || o.percentPlay < 0 || o.percentPlay > 100)
        faults.push_back(where + ": a chance outside 0..100");
    if (!o.other.empty()) {
        std::vector<std::string> own;
        CollectIds(o, own);
        // Tested before `known`, because the obstacle's own ids and those of its parts are in
        // `known` as well and would pass as existing objects.
        if (std::find(own.begin(), own.end(), o.other) != own.end())
            faults.push_back(where + ": the object shown instead (" + o.other + ") is part of the obstacle itself");
        else if (!known.count(o.other))
            faults.push_back(where + ": the object shown instead (" + o.other + ") does not exist");
    }
    // Parts are held to one level, and only the obstacle that carries them may name a replacement.
    // Both cases are faults, not parse errors, so the data still loads.
    for (const auto& p : o.parts) {
        if (!p.other.empty()) faults.push_back(where + ": a part cannot have an object shown instead");
        if (!p.parts.empty()) faults.push_back(where + ": parts cannot carry parts");
    }
}

// Sizes the track builder can make without running out of memory or time: a coin line, a
// segment, the lists and the scene lists are bounded, so a typo of a few zeros is a fault.
void CheckTrackBounds(const TrackData& data, std::vector<std::string>& faults) {
    // The limits here are inclusive: kMaxSegments templates are accepted and one more is a fault.
    // The same holds for the other bounds below.
    if (data.segments.size() > kMaxSegments)
        faults.push_back("segments: more than " + std::to_string(kMaxSegments) + " templates");
    if (data.scenes.size() > kMaxScenes) faults.push_back("scenes: more than " + std::to_string(kMaxScenes));
    for (const auto& sc : data.scenes)
        if (sc.codes.size() > kMaxSceneCodes)
            faults.push_back("scene " + sc.name + ": more than " + std::to_string(kMaxSceneCodes) + " codes");
    const TrackTuning& t = data.tuning;
    if (t.maxShowTerrainFront > kMaxShownSegments || t.maxShowTerrainBack > kMaxShownSegments)
        faults.push_back("tuning: the shown counts must be at most " + std::to_string(kMaxShownSegments));
    for (const auto& s : data.segments) {
        const std::string where = "segment " + s.code;
        if (s.length > kMaxSegmentLength)
            faults.push_back(where + ": length over " + std::to_string(static_cast<int>(kMaxSegmentLength)));
        // A coin line counts as one thing here, however many coins it has; the coins themselves
        // are bounded per line below.
        const size_t things = s.obstacles.size() + s.alternates.size() + s.coins.size() + s.coinAlternates.size() +
                              s.items.size() + s.itemAlternates.size();
        if (things > kMaxSegmentObjects)
            faults.push_back(where + ": more than " + std::to_string(kMaxSegmentObjects) + " objects");
        for (const auto* list : {&s.coins, &s.coinAlternates})
            for (const auto& c : *list)
                if (c.count > kMaxCoinsPerLine)
                    faults.push_back(where + ": a coin line of " + std::to_string(c.count) + " coins (at most " +
                                     std::to_string(kMaxCoinsPerLine) + ")");
    }
}

}  // namespace

// Collects every fault it finds and changes nothing; an empty result means no fault was found. The
// opening words of each sentence matter: GameTrackDataFaults picks the file to name from them.
std::vector<std::string> ValidateTrackData(const TrackData& data) {
    std::vector<std::string> faults;
    CheckTrackBounds(data, faults);
    const TrackTuning& t = data.tuning;
    // ParseSection already refuses counts of 0 and less, so this is for data that was filled in
    // without the parser.
    if (t.maxShowTerrainFront < 1 || t.maxShowTerrainBack < 1) faults.push_back("the shown counts must be at least 1");

    std::set<std::string> codes;
    for (const auto& s : data.segments) {
        if (s.code.empty()) faults.push_back("a segment has no code");
        // A repeat is a fault because FindSegment returns the first template of a code, which
        // would leave the second unused.
        if (!codes.insert(s.code).second) faults.push_back("segment code " + s.code + " is used twice");
        // The negated form also catches a length that is not a number, for which `length <= 0`
        // would be false.
        if (!(s.length > 0)) faults.push_back("segment " + s.code + " has no length");
        if (s.percentSubstitute < 0 || s.percentSubstitute > 100)
            faults.push_back("segment " + s.code + ": substitution chance outside 0..100");

        // Ids are unique within the segment; "other" links point at one of them.
        std::vector<std::string> ids;
        for (const auto& o : s.obstacles) CollectIds(o, ids);
        for (const auto& o : s.alternates) CollectIds(o, ids);
        for (const auto& c : s.coins) if (!c.id.empty()) ids.push_back(c.id);
        for (const auto& c : s.coinAlternates) if (!c.id.empty()) ids.push_back(c.id);
        for (const auto& i : s.items) if (!i.id.empty()) ids.push_back(i.id);
        for (const auto& i : s.itemAlternates) if (!i.id.empty()) ids.push_back(i.id);
        std::set<std::string> known;
        // Obstacles, parts, coin lines and items share one set of names, alternates included, so a
        // coin line and a barrier cannot both be called "a".
        for (const auto& id : ids)
            if (!known.insert(id).second) faults.push_back("segment " + s.code + ": id " + id + " is used twice");
        // Has to follow the loop that fills `known`: an obstacle may name an object that stands
        // later in the file, or one among the alternates, coins or items.
        for (const auto& o : s.obstacles) CheckObstacle(s, o, known, faults);
        for (const auto& o : s.alternates) CheckObstacle(s, o, known, faults);

        // A chain of replacements that comes back to its start would start itself for ever.
        std::map<std::string, std::string> next;
        // Maps each named obstacle to its replacement. Coin lines and items have no entry, so a
        // chain that reaches one ends there.
        for (const auto* list : {&s.obstacles, &s.alternates})
            for (const auto& o : *list)
                if (!o.id.empty() && !o.other.empty()) next[o.id] = o.other;
        // Each id is tried as a start. With a to b to a, both a and b are reported. With x to a to
        // b to a, the walk from x never meets x again, so x itself is not reported.
        for (const auto& [start, _] : next) {
            std::string cur = start;
            // A cycle cannot have more links than the map has entries, so this many steps are
            // enough to return to the start. The bound also ends a walk that enters a cycle its
            // start is not part of.
            for (size_t steps = 0; steps <= next.size(); ++steps) {
                auto it = next.find(cur);
                if (it == next.end()) break;
                cur = it->second;
                if (cur == start) {
                    faults.push_back("segment " + s.code + ": obstacle " + start + " is replaced by itself in a cycle");
                    break;
                }
            }
        }
        for (const auto* list : {&s.coins, &s.coinAlternates})
            for (const auto& c : *list)
                if (c.lane < -1 || c.lane > 1 || c.count < 1)
                    faults.push_back("segment " + s.code + ": a coin line is off the track or empty");
        for (const auto* list : {&s.items, &s.itemAlternates})
            for (const auto& i : *list)
                if (i.lane < -1 || i.lane > 1) faults.push_back("segment " + s.code + ": an item spot is off the track");
    }

    // NormalScenes leaves out scenes without codes, so a file whose normal scenes are all empty is
    // reported here too.
    if (data.NormalScenes().empty()) faults.push_back("there is no normal scene");
    for (const auto& sc : data.scenes) {
        const std::string where = "scene " + sc.name;
        for (const auto& code : sc.codes)
            if (!data.FindSegment(code)) faults.push_back(where + ": code " + code + " names no segment");
        const size_t n = sc.codes.size();
        // The shown window takes maxShowTerrainFront segments and one more. With a front count of
        // 5, a scene of 5 codes is reported as "5 segments, 6 needed".
        if (n < static_cast<size_t>(t.maxShowTerrainFront) + 1)
            faults.push_back(where + " is too short for the shown window (" + std::to_string(n) + " segments, " +
                             std::to_string(t.maxShowTerrainFront + 1) + " needed)");
        // Bonus scenes have to pass both length checks. With a front count of 4 and a back count
        // of 6, a bonus scene of 5 codes passes the first and fails this one, which needs 7.
        if (sc.bonus && n < static_cast<size_t>(t.maxShowTerrainBack) + 1)
            faults.push_back(where + " is shorter than its backward run (" + std::to_string(n) + " segments, " +
                             std::to_string(t.maxShowTerrainBack + 1) + " needed)");
        // A substitute has to be listed in the same scene; existing as a template is not enough.
        // Codes that name no segment are skipped, as the loop above has reported them.
        for (const auto& code : sc.codes) {
            const SegmentSpec* seg = data.FindSegment(code);
            if (!seg) continue;
            for (const auto& sub : seg->substitutes)
                if (std::find(sc.codes.begin(), sc.codes.end(), sub) == sc.codes.end())
                    faults.push_back(where + ": substitute " + sub + " of " + code + " is not in the scene");
        }
        // The tutorial repeats the first segments of a normal scene with every obstacle hidden;
        // a trap piece there would drop a beginner off the track.
        if (!sc.bonus)
            for (size_t i = 0; i < n && i < static_cast<size_t>(t.maxShowTerrainFront); ++i)
                if (const SegmentSpec* seg = data.FindSegment(sc.codes[i]); seg && HasTrap(*seg))
                    faults.push_back(where + ": trap segment " + seg->code + " among the tutorial's first segments");
    }
    for (auto& f : ValidateTrackScenery(data)) faults.push_back(std::move(f));
    for (auto& f : ValidatePassability(data)) faults.push_back(std::move(f));
    // Duplicate reports of one substitute in scenes that repeat a code are noise: keep one.
    std::sort(faults.begin(), faults.end());
    // unique removes only neighbours that are equal, which is why the sort has to come first. The
    // result is in alphabetical order, not in the order of the files.
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    return faults;
}

// Checks looks, lamps and tunnels, including what ties scenes to looks. ValidateTrackData runs it
// as one of its steps, but it needs no other check to have run before it.
std::vector<std::string> ValidateTrackScenery(const TrackData& data) {
    std::vector<std::string> faults;
    std::set<std::string> names;
    for (const auto& l : data.looks) {
        if (!names.insert(l.name).second) faults.push_back("look " + l.name + " is defined twice");
        if (l.sides != "cliffs" && l.sides != "seracs" && l.sides != "depot" && l.sides != "pillars")
            faults.push_back("look " + l.name + ": unknown side scenery \"" + l.sides + "\"");
    }
    // Data that defines no looks at all is allowed, and then the look names used by segments and
    // scenes are not checked for existence.
    const bool looks = !data.looks.empty();
    for (const auto& s : data.segments) {
        if (looks && !data.FindLook(s.look)) faults.push_back("segment " + s.code + ": look " + s.look + " is not defined");
        // A marker counts at a tunnel's mouth when it lies within a few units of it.
        auto marker = [&](TypeItems kind, float z) {
            // Only `items` is searched, and a distance of exactly 4 still counts. For a mouth at
            // -10, an entry marker from -14 to -6 is accepted.
            for (const auto& i : s.items)
                if (i.kind == kind && std::fabs(i.z - z) <= 4.0f) return true;
            return false;
        };
        for (const auto& sc : s.scenery) {
            const std::string where = "segment " + s.code;
            if (sc.kind == SceneryKind::lamp && sc.side != -1 && sc.side != 1)
                faults.push_back(where + ": a lamp stands off the banks (side " + std::to_string(sc.side) + ")");
            if (sc.kind != SceneryKind::tunnel) continue;
            // A tunnel's z is its middle, and a segment runs from minus half to plus half of its
            // length. In a segment of 60, a tunnel of 20 at z = 0 spans -10 to 10 and fits; at z =
            // 25 it spans 15 to 35 and passes the end at 30.
            const float z0 = sc.z - 0.5f * sc.length, z1 = sc.z + 0.5f * sc.length;
            if (!(sc.length > 0) || z0 < -0.5f * s.length || z1 > 0.5f * s.length)
                faults.push_back(where + ": a tunnel does not fit in its segment");
            if (!marker(TypeItems::startTunner, z0)) faults.push_back(where + ": a tunnel has no entry marker at its mouth");
            if (!marker(TypeItems::endTunner, z1)) faults.push_back(where + ": a tunnel has no exit marker at its end");
        }
    }
    for (const auto& sc : data.scenes) {
        // A scene that names no look may mix segments of different looks; one that names a look
        // must have each of its segments wear it.
        if (sc.look.empty()) continue;
        if (looks && !data.FindLook(sc.look)) faults.push_back("scene " + sc.name + ": look " + sc.look + " is not defined");
        for (const auto& code : sc.codes)
            if (const SegmentSpec* seg = data.FindSegment(code); seg && seg->look != sc.look)
                faults.push_back("scene " + sc.name + ": segment " + code + " wears the look " + seg->look + ", not " +
                                 sc.look);
    }
    return faults;
}

// Returns the faults as found before any change, so the report describes the data as written. Only
// scene code lists are altered; the remaining faults are reported and their data stays in place.
std::vector<std::string> SanitizeTrackData(TrackData& data) {
    std::vector<std::string> faults = ValidateTrackData(data);
    const TrackTuning& t = data.tuning;
    for (auto& sc : data.scenes) {
        // Removal comes before the length test below, because dropping unknown codes can make a
        // scene too short.
        sc.codes.erase(std::remove_if(sc.codes.begin(), sc.codes.end(),
                                      [&](const std::string& c) { return !data.FindSegment(c); }),
                       sc.codes.end());
        // Mirrors the length rules of ValidateTrackData: with a front count of 4 and a back count
        // of 6, a normal scene needs 5 codes and a bonus scene needs 7.
        const size_t need = static_cast<size_t>(sc.bonus ? std::max(t.maxShowTerrainFront, t.maxShowTerrainBack)
                                                         : t.maxShowTerrainFront) + 1;
        // A scene the track cannot stream is emptied; the controller never picks an empty one.
        if (sc.codes.size() < need) sc.codes.clear();
    }
    return faults;
}

namespace {
// Held in a function so that the string is built on first use, whichever source file's start-up
// code asks for it first. GameTrackData writes it while loading.
std::string& GameTrackErrorStore() {
    static std::string error;
    return error;
}
}  // namespace

// Forces the load first; without that call, an early reader would find an empty string and take it
// for success. It stays empty when the files load, even if validation found faults, as those go to
// stderr.
const std::string& GameTrackDataError() {
    GameTrackData();
    return GameTrackErrorStore();
}

// The files are read on the first call only, and later edits to them are not seen. The language
// makes this initialisation run once even with several threads, and the reference stays valid from
// then on.
const TrackData& GameTrackData() {
    // Code run from this initialiser must work on the `d` it is given: calling GameTrackData again
    // before it finishes would re-enter a static that is still being built.
    static const TrackData data = [] {
        TrackData d;
        std::string& error = GameTrackErrorStore();
        // A failed load may leave `d` half filled, so an empty TrackData is returned in its place.
        if (!LoadTrackData(ContentDataDir(), d, error)) {
            std::fprintf(stderr, "track data: %s\n", error.c_str());
            return TrackData{};
        }
        // Faults do not stop the game: each is printed once and the repaired data is used.
        for (const auto& f : SanitizeTrackData(d)) std::fprintf(stderr, "track data: %s\n", f.c_str());
        return d;
    }();
    return data;
}

// Loads its own copy and skips sanitizing, so neither the cached data nor its repairs affect the
// report, and edits made since start-up are seen.
std::vector<std::string> GameTrackDataFaults() {
    TrackData d;
    std::string error;
    const std::string base = ContentDataDir() + "/track/";
    // A file that cannot be read or parsed gives a list with this single entry; it already carries
    // the path, so none is added.
    if (!LoadTrackData(ContentDataDir(), d, error)) return {error};
    std::vector<std::string> faults;
    // The file is chosen by the sentence's opening: "segment" gives segments.json, "scene" or
    // "there is no normal scene" gives scenes.json, and anything else gives tuning.json. Rewording
    // the start of a fault can therefore change the file it is listed under.
    for (const auto& f : ValidateTrackData(d)) {
        // Each fault is about one file: templates, scene lists or tuning.
        const char* file = f.rfind("segment", 0) == 0 ? "segments.json"
                         : f.rfind("scene", 0) == 0 || f.rfind("there is no normal scene", 0) == 0 ? "scenes.json"
                                                                                                     : "tuning.json";
        faults.push_back(base + file + ": " + f);
    }
    return faults;
}

}  // namespace glacier
