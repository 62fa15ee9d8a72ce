/*
 * Loads the game's heroes, boards, shop goods, upgrades and rewards from five JSON files and
 * copies them into the static tables the game reads. LoadCatalog fetches the texts and
 * ParseCatalog passes each to its own parser; the parsers fill one CatalogData and add to one
 * shared list of fault messages rather than stopping at the first bad value. Faulty rows are still
 * added, so the data is only as good as the fault list says. GameCatalogData does this once and
 * keeps the faults for GameCatalogFaults. ApplyCatalog is a separate step that copies whatever it
 * is given without looking at faults.
 */
#include "content/CatalogData.h"

#include <nlohmann/json.hpp>
#include <cctype>
#include <set>

#include "content/TrackData.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "runner/HeroModel.h"
#include "platform/FileText.h"

namespace glacier {
namespace {

using json = nlohmann::json;

// Reads one object of a data file: every value it is asked for is checked, every fault is noted
// with the file and the place, and keys nobody asked for are faults too (a misspelt key would
// otherwise leave its value at the default without a word).
class Fields {
public:
    // Keeps references to the JSON value and the fault list, so both must outlive this object. The
    // destructor still reads the JSON, which is why the parsers declare their `j` before the
    // Fields built on it.
    Fields(const json& j, std::string where, std::vector<std::string>& faults)
        : j_(j), where_(std::move(where)), faults_(faults) {
        if (!j_.is_object()) Fault("is not an object");
    }
    // Unknown keys can only be told once the reading is over, so they are reported when the object
    // goes out of scope, early returns included. A reader must therefore ask for each key it
    // accepts, even optional ones. A value that is not an object was reported by the constructor,
    // and going through the items of an array here would report its indices as unknown fields.
    ~Fields() {
        if (!j_.is_object()) return;
        for (const auto& [key, value] : j_.items())
            if (key != "comment" && !asked_.count(key)) faults_.push_back(where_ + ": unknown field \"" + key + "\"");
    }
    void Fault(const std::string& what) { faults_.push_back(where_ + " " + what); }
    std::string At(const char* key) const { return where_ + "." + key; }

    // Returns a pointer into the JSON, or null when the key is absent. The key counts as asked for
    // either way, so an optional key never turns up as unknown. A key present with the value null
    // is found, and is left to the caller's type check to refuse.
    const json* Find(const char* key, bool required = true) {
        asked_.insert(key);
        if (!j_.is_object()) return nullptr;
        auto it = j_.find(key);
        if (it == j_.end()) {
            if (required) faults_.push_back(At(key) + " is missing");
            return nullptr;
        }
        return &*it;
    }
    // On a fault `out` keeps the value it came with, so the defaults of the record stand. There is
    // a lower limit only.
    void Number(const char* key, float& out, float lo, bool required = true) {
        if (const json* v = Find(key, required)) {
            if (!v->is_number() || !(v->get<double>() >= lo))
                faults_.push_back(At(key) + " must be a number of at least " + Num(lo));
            else
                out = v->get<float>();
        }
    }
    // Both limits are included. The JSON number must be written as an integer: 5 passes, 5.0 is
    // refused. The comparison is made in 64 bits so that a number too big for int32_t is refused
    // before it could be narrowed.
    void Whole(const char* key, int32_t& out, int32_t lo, int32_t hi, bool required = true) {
        if (const json* v = Find(key, required)) {
            if (!v->is_number_integer() || v->get<int64_t>() < lo || v->get<int64_t>() > hi)
                faults_.push_back(At(key) + " must be a whole number from " + std::to_string(lo) + " to " +
                                  std::to_string(hi));
            else
                out = v->get<int32_t>();
        }
    }
    // A price: shown as plain digits and read back as a whole number, so it must be one.
    void Price(const char* key, float& out) {
        int32_t whole = 0;
        // Whole reports failure only through the fault list, so an unchanged length means the
        // value was read. Otherwise `out` keeps its default instead of taking the 0 in `whole`.
        const size_t before = faults_.size();
        Whole(key, whole, 0, 100000000);
        if (faults_.size() == before) out = static_cast<float>(whole);
    }
    // An empty text passes; callers that need one with content check for that themselves.
    void Text(const char* key, std::string& out, bool required = true) {
        if (const json* v = Find(key, required)) {
            if (!v->is_string())
                faults_.push_back(At(key) + " must be a text");
            else
                out = v->get<std::string>();
        }
    }
    // Accepts exactly three digits: "007" passes, "7" and "07a" do not. The length is tested first
    // so that the digit tests stay inside the text, and a missing or non-text value gets only the
    // fault from Text. A malformed code has already been written to `out` and stays there beside
    // its fault.
    void Code(const char* key, std::string& out) {
        const size_t before = faults_.size();
        Text(key, out);
        if (faults_.size() == before && (out.size() != 3 || !std::isdigit(static_cast<unsigned char>(out[0])) ||
            !std::isdigit(static_cast<unsigned char>(out[1])) || !std::isdigit(static_cast<unsigned char>(out[2]))))
            faults_.push_back(At(key) + " must be a three-digit code, not \"" + out + "\"");
    }
    // The key is required here; for an optional colour the caller first asks Find with `required`
    // false. All components are checked before any is stored, so a bad one never leaves a
    // half-written colour. Three numbers give an opaque colour with alpha 1.
    void Colour(const char* key, Color& out) {
        if (const json* v = Find(key)) {
            bool ok = v->is_array() && (v->size() == 3 || v->size() == 4);
            for (size_t i = 0; ok && i < v->size(); ++i)
                ok = (*v)[i].is_number() && (*v)[i].get<double>() >= 0 && (*v)[i].get<double>() <= 1;
            if (!ok) {
                faults_.push_back(At(key) + " must be a colour: 3 or 4 numbers from 0 to 1");
                return;
            }
            out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
        }
    }
    // Two numbers, the first not above the second.
    void Range(const char* key, Vec2& out, float lo) {
        if (const json* v = Find(key)) {
            // The second number needs no test of its own against `lo`, since it may not be below
            // the first. With `lo` 0, [5, 5] and [0, 8] pass, while [8, 5] and [-1, 3] are refused
            // and leave `out` as it was.
            if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
                !((*v)[0].get<double>() >= lo) || (*v)[0].get<double>() > (*v)[1].get<double>()) {
                faults_.push_back(At(key) + " must be two numbers from " + Num(lo) + ", the smaller first");
                return;
            }
            out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        }
    }
    // Null means the list is missing or of another type, with the fault already noted, so callers
    // just return or skip. An empty list is not a fault here; the parsers find what it lacks by
    // their checks after the loop.
    const json* List(const char* key) {
        const json* v = Find(key);
        if (v && !v->is_array()) {
            faults_.push_back(At(key) + " must be a list");
            return nullptr;
        }
        return v;
    }

private:
    // Shortens a limit for a message: 0.5 comes out of to_string as "0.500000" and becomes "0.5".
    // For 10 the loop strips "10.000000" to "10." and stops at the point, so the zero of the whole
    // part survives; then the point goes too.
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const json& j_;
    std::string where_;
    std::vector<std::string>& faults_;
    // Keys passed to Find so far, whether or not they were present; the destructor compares the
    // object's keys with these.
    std::set<std::string> asked_;
};

// The last argument of parse turns exceptions off, so bad syntax gives a discarded value instead
// of a throw. An empty object is returned in that case, which lets the parsers run on as usual and
// find their fields missing.
json Parse(const CatalogFile& f, std::vector<std::string>& faults) {
    json j = json::parse(f.jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        faults.push_back(f.path + ": not a JSON object");
        return json::object();
    }
    return j;
}


void ParseHeroes(const CatalogFile& f, CatalogData& out, std::vector<std::string>& faults) {
    const json j = Parse(f, faults);
    Fields top(j, f.path, faults);
    const json* list = top.List("heroes");
    if (!list) return;
    // Codes and description numbers seen so far, to catch a second use of either.
    std::set<std::string> ids;
    std::set<int32_t> notes;
    const int32_t rows = static_cast<int32_t>(AllLanguages::heroInfoHero.size());
    for (size_t i = 0; i < list->size(); ++i) {
        HeroRecord h;
        // Faults name a hero by its position in the list, counted from 0, because its code may be
        // missing or wrong. The look below is named by code, so idHero has to be read before it.
        Fields e((*list)[i], f.path + ": hero " + std::to_string(i), faults);
        e.Code("idHero", h.idHero);
        e.Text("codeBody", h.codeBody);
        if (h.codeBody.empty()) e.Fault("has no codeBody");
        e.Price("costHero", h.costHero);
        // noteHero is an index into the hero descriptions: with 12 of them it runs from 0 to 11.
        // The max keeps the upper limit from becoming -1 when the table is empty.
        e.Whole("noteHero", h.noteHero, 0, std::max(0, rows - 1));
        e.Text("iconSale", h.iconSale, false);
        if (const json* look = e.Find("look")) {
            Fields l(*look, f.path + ": hero " + h.idHero + " look", faults);
            l.Colour("jacket", h.jacket);
            l.Colour("trousers", h.trousers);
            l.Colour("skin", h.skin);
            l.Colour("hat", h.hat);
            l.Colour("hair", h.hair);
            l.Text("hatStyle", h.hatStyle, false);
            // The test also runs when the field is absent, so the default style in HeroRecord must
            // itself be a known one. The same holds for hairStyle and extra.
            if (!IsHeroHatStyle(h.hatStyle)) l.Fault("has an unknown hatStyle \"" + h.hatStyle + "\"");
            l.Text("hairStyle", h.hairStyle, false);
            if (!IsHeroHairStyle(h.hairStyle)) l.Fault("has an unknown hairStyle \"" + h.hairStyle + "\"");
            l.Text("extra", h.extra, false);
            if (!IsHeroExtra(h.extra)) l.Fault("has an unknown extra \"" + h.extra + "\"");
            // Colour treats its key as required, so it is called only once the optional trim is
            // known to be there.
            if (l.Find("trim", false)) l.Colour("trim", h.trim);
            if (const json* build = l.Find("build", false)) {
                // Both factors must lie from 0.6 to 1.4, limits included. [1.2, 0.5] is refused as
                // a whole and the default build stays, so width and height never come from
                // different sources.
                bool ok = build->is_array() && build->size() == 2;
                for (size_t k = 0; ok && k < 2; ++k)
                    ok = (*build)[k].is_number() && (*build)[k].get<double>() >= 0.6 && (*build)[k].get<double>() <= 1.4;
                if (ok) h.build = {(*build)[0].get<float>(), (*build)[1].get<float>()};
                else l.Fault("build must be two numbers from 0.6 to 1.4 (width, height)");
            }
        }
        if (!h.idHero.empty() && !ids.insert(h.idHero).second) e.Fault("uses the code " + h.idHero + " twice");
        if (!notes.insert(h.noteHero).second) e.Fault("shares its description " + std::to_string(h.noteHero));
        // The hero is added even with faults, so the list keeps the file's order and positions,
        // and the gift codes can still be looked up in it.
        out.heroes.push_back(std::move(h));
    }
    if (!ids.count("001")) faults.push_back(f.path + ": there is no hero \"001\", the hero every player starts with");
}

// Follows the same pattern as ParseHeroes: unique three-digit codes, an unshared description each,
// and a board "001" that must exist. noteSkis indexes the hoverboard descriptions instead of the
// hero ones.
void ParseBoards(const CatalogFile& f, CatalogData& out, std::vector<std::string>& faults) {
    const json j = Parse(f, faults);
    Fields top(j, f.path, faults);
    const json* list = top.List("boards");
    if (!list) return;
    std::set<std::string> ids;
    std::set<int32_t> notes;
    const int32_t rows = static_cast<int32_t>(AllLanguages::heroInfoHoverboard.size());
    for (size_t i = 0; i < list->size(); ++i) {
        BoardRecord b;
        Fields e((*list)[i], f.path + ": board " + std::to_string(i), faults);
        e.Code("idSkis", b.idSkis);
        e.Price("costSkis", b.costSkis);
        e.Whole("noteSkis", b.noteSkis, 0, std::max(0, rows - 1));
        e.Text("iconSale", b.iconSale, false);
        if (const json* look = e.Find("look")) {
            Fields l(*look, f.path + ": board " + b.idSkis + " look", faults);
            l.Colour("deck", b.deck);
            l.Colour("stripe", b.stripe);
            // Unlike a hero's build, the size is required once there is a look. Zero is refused
            // for each of the three measures, and there is no upper limit.
            if (const json* size = l.Find("size")) {
                bool ok = size->is_array() && size->size() == 3;
                for (size_t k = 0; ok && k < 3; ++k) ok = (*size)[k].is_number() && (*size)[k].get<double>() > 0;
                if (ok)
                    b.size = {(*size)[0].get<float>(), (*size)[1].get<float>(), (*size)[2].get<float>()};
                else
                    l.Fault("size must be three numbers above 0 (width, thickness, length)");
            }
            l.Text("shape", b.shape, false);
            if (!IsBoardShape(b.shape)) l.Fault("has an unknown shape \"" + b.shape + "\"");
            l.Text("extra", b.extra, false);
            if (!IsBoardExtra(b.extra)) l.Fault("has an unknown extra \"" + b.extra + "\"");
            if (l.Find("trim", false)) l.Colour("trim", b.trim);
        }
        if (!b.idSkis.empty() && !ids.insert(b.idSkis).second) e.Fault("uses the code " + b.idSkis + " twice");
        if (!notes.insert(b.noteSkis).second) e.Fault("shares its description " + std::to_string(b.noteSkis));
        out.boards.push_back(std::move(b));
    }
    if (!ids.count("001")) faults.push_back(f.path + ": there is no board \"001\", the board every player starts with");
}

// The three limits are read before the list, so they are taken even when the goods are missing.
void ParseGoods(const CatalogFile& f, CatalogData& out, std::vector<std::string>& faults) {
    const json j = Parse(f, faults);
    Fields top(j, f.path, faults);
    top.Whole("maxHoverboard", out.maxHoverboard, 1, 1000000);
    top.Whole("maxHeadstart", out.maxHeadstart, 1, 1000000);
    top.Whole("maxScorebooster", out.maxScorebooster, 1, 1000000);
    const json* list = top.List("goods");
    if (!list) return;
    std::set<int32_t> codes;
    for (size_t i = 0; i < list->size(); ++i) {
        ShopGood g;
        Fields e((*list)[i], f.path + ": good " + std::to_string(i), faults);
        e.Whole("codeItem", g.codeItem, 2, 5);
        e.Whole("price", g.price, 1, 100000000);
        // Together with the loop at the end this demands each code from 2 to 5 exactly once. Rows
        // with the codes 2, 3, 3, 5 give two faults: code 3 is sold twice and good 4 has no price.
        if (!codes.insert(g.codeItem).second) e.Fault("sells code " + std::to_string(g.codeItem) + " twice");
        out.goods.push_back(g);
    }
    // The number in this message is the item code, while "good N" in the faults of a row is its
    // position in the list.
    for (int32_t code = 2; code <= 5; ++code)
        if (!codes.count(code)) faults.push_back(f.path + ": good " + std::to_string(code) + " has no price");
}

void ParseUpgrades(const CatalogFile& f, CatalogData& out, std::vector<std::string>& faults) {
    const json j = Parse(f, faults);
    Fields top(j, f.path, faults);
    top.Whole("maxLevelItem", out.maxLevelItem, 1, 30);
    top.Number("timeAddPerLevel", out.timeAddPerLevel, 0);
    top.Whole("basePrice", out.upgrades.basePrice, 1, 1000000);
    top.Number("maxCost", out.upgrades.maxCost, 1);
    const json* list = top.List("rows");
    if (!list) return;
    // The names a row may use for its power-up, matched exactly, capitals included. A kind added
    // here also needs its case in ApplyCatalog and a new row count in the check at the end.
    static const std::pair<const char*, TypeItems> kPowerUps[] = {
        {"jetpack", TypeItems::jetpack}, {"sneaker", TypeItems::sneaker},     {"magnet", TypeItems::magnet},
        {"xpoint", TypeItems::xpoint},   {"hoverbike", TypeItems::hoverbike}, {"hoverboard", TypeItems::hoverboard}};
    std::set<int32_t> codes;
    std::set<std::string> powerUps;
    for (size_t i = 0; i < list->size(); ++i) {
        UpgradeRow row;
        Vec2 time{0, 0};
        std::string powerUp;
        Fields e((*list)[i], f.path + ": row " + std::to_string(i), faults);
        e.Whole("codeItem", row.codeItem, 0, 5);
        e.Text("powerUp", powerUp);
        bool known = false;
        for (const auto& [name, kind] : kPowerUps)
            if (powerUp == name) {
                row.powerUp = kind;
                known = true;
            }
        if (!known) e.Fault("names no power-up that can be upgraded: \"" + powerUp + "\"");
        e.Text("nameKey", row.nameKey);
        if (!FindTextKey(row.nameKey)) e.Fault("names the text key \"" + row.nameKey + "\", which the language files lack");
        e.Range("timeUse", time, 0);
        if (!codes.insert(row.codeItem).second) e.Fault("uses the code " + std::to_string(row.codeItem) + " twice");
        if (known && !powerUps.insert(powerUp).second) e.Fault("upgrades " + powerUp + " a second time");
        // rows and timeUse are parallel lists: ApplyCatalog pairs them by index. Both grow for
        // every row, faulty or not, so that a bad row cannot shift the times of those after it.
        out.upgrades.rows.push_back(std::move(row));
        out.timeUse.push_back(time);
    }
    // Codes are limited to 0 to 5 and only known names enter powerUps, so six different ones of
    // each mean that none is left out. A seventh row has to repeat a code and is caught in the
    // loop.
    if (codes.size() != 6 || powerUps.size() != 6)
        faults.push_back(f.path + ": the table needs one row for each of the six power-ups, codes 0 to 5");
}

void ParseRewards(const CatalogFile& f, CatalogData& out, std::vector<std::string>& faults) {
    const json j = Parse(f, faults);
    Fields top(j, f.path, faults);
    // Each section is looked up on its own, so a missing one is reported and the rest are still
    // read.
    if (const json* box = top.Find("mysteryBox")) {
        Fields b(*box, f.path + ": mysteryBox", faults);
        b.Number("timeCreateItem", out.mysteryBox.timeCreateItem, 0);
        const int32_t rows = static_cast<int32_t>(AllLanguages::otherNameItemBonus.size());
        if (const json* list = b.List("rewards")) {
            std::set<int32_t> codes;
            int32_t sum = 0;
            for (size_t i = 0; i < list->size(); ++i) {
                MysteryBoxReward r;
                Fields e((*list)[i], f.path + ": mysteryBox reward " + std::to_string(i), faults);
                e.Whole("codeItem", r.codeItem, 0, 4);
                // Index into the bonus item names. Two rewards may share one, so unlike the
                // description numbers of heroes and boards it is not checked for repeats.
                e.Whole("indexInfo", r.indexInfo, 0, std::max(0, rows - 1));
                e.Whole("percent", r.percent, 0, 100);
                e.Range("valueItem", r.valueItem, 0);
                if (!codes.insert(r.codeItem).second) e.Fault("gives code " + std::to_string(r.codeItem) + " twice");
                // Every row counts towards the total, repeated codes too. Chances of 40, 30, 15,
                // 10 and 5 add up to 100 and pass; a single chance may be 0 as long as the total
                // holds.
                sum += r.percent;
                out.mysteryBox.rewards.push_back(r);
            }
            if (codes.size() != 5) faults.push_back(f.path + ": mysteryBox needs one reward for each of the codes 0 to 4");
            if (sum != 100)
                faults.push_back(f.path + ": mysteryBox chances add up to " + std::to_string(sum) + ", not 100");
        }
    }
    if (const json* video = top.Find("rewardedVideo")) {
        Fields v(*video, f.path + ": rewardedVideo", faults);
        v.Range("numberSkisBonus", out.numberSkisBonus, 0);
        v.Range("numberKeyBonus", out.numberKeyBonus, 0);
    }
    if (const json* cool = top.Find("cooldown")) {
        Fields c(*cool, f.path + ": cooldown", faults);
        // The longest cooldown is 86400 * 7 = 604800 seconds, one week; the shortest is one
        // second.
        c.Whole("secondsKey", out.freeRewards.secondsCooldownKey, 1, 86400 * 7);
        c.Whole("secondsSkis", out.freeRewards.secondsCooldownSkis, 1, 86400 * 7);
    }
    if (const json* gift = top.Find("welcomeGift")) {
        Fields g(*gift, f.path + ": welcomeGift", faults);
        g.Whole("coins", out.freeRewards.welcomeCoins, 0, 100000000);
        // Only the form of the code is checked here. Whether such a board exists is checked in
        // ParseCatalog, as is the hero of the share gift below.
        g.Code("codeSkisReward", out.codeSkisReward);
    }
    if (const json* share = top.Find("shareGift")) {
        Fields s(*share, f.path + ": shareGift", faults);
        s.Code("codeHeroReward", out.codeHeroReward);
    }
}

// A static inside a function is built on first use, so it is ready even if the catalog is asked
// for while other globals are still being set up.
std::vector<std::string>& GameCatalogFaultsStore() {
    static std::vector<std::string> faults;
    return faults;
}

}  // namespace

std::vector<std::string> ParseCatalog(const CatalogFiles& files, CatalogData& out) {
    // The parsers append to the lists in `out`, so without this reset a second call would add its
    // heroes and boards to those of the first.
    out = CatalogData{};
    std::vector<std::string> faults;
    ParseHeroes(files.heroes, out, faults);
    ParseBoards(files.boards, out, faults);
    ParseGoods(files.goods, out, faults);
    ParseUpgrades(files.upgrades, out, faults);
    ParseRewards(files.rewards, out, faults);
    // The gifts name a roster entry.
    auto hasHero = [&](const std::string& id) {
        for (const HeroRecord& h : out.heroes) if (h.idHero == id) return true;
        return false;
    };
    auto hasBoard = [&](const std::string& id) {
        for (const BoardRecord& b : out.boards) if (b.idSkis == id) return true;
        return false;
    };
    // Runs after all the parsers because it compares one file with another. An empty code is
    // passed over, since its absence or wrong form already has a fault of its own.
    if (!out.codeSkisReward.empty() && !hasBoard(out.codeSkisReward))
        faults.push_back(files.rewards.path + ": welcomeGift.codeSkisReward \"" + out.codeSkisReward +
                         "\" names no board of " + files.boards.path);
    if (!out.codeHeroReward.empty() && !hasHero(out.codeHeroReward))
        faults.push_back(files.rewards.path + ": shareGift.codeHeroReward \"" + out.codeHeroReward +
                         "\" names no hero of " + files.heroes.path);
    return faults;
}

// Reads all five files before parsing any, and parses even when some could not be read, so the
// faults of the others still come to light. The paths go into CatalogFiles by position, in the
// order of its members.
std::vector<std::string> LoadCatalog(const std::string& dataDir, CatalogData& out) {
    CatalogFiles files{{dataDir + "/rosters/heroes.json", {}},
                       {dataDir + "/rosters/boards.json", {}},
                       {dataDir + "/shop/goods.json", {}},
                       {dataDir + "/shop/upgrades.json", {}},
                       {dataDir + "/shop/rewards.json", {}}};
    std::vector<std::string> unread;
    for (CatalogFile* f : {&files.heroes, &files.boards, &files.goods, &files.upgrades, &files.rewards})
        if (!ReadFileText(f->path, f->jsonText)) unread.push_back(f->path + ": cannot be read");
    std::vector<std::string> faults = ParseCatalog(files, out);
    if (unread.empty()) return faults;
    // An unread file is named once, not again for each value it lacks.
    std::vector<std::string> kept = unread;
    for (std::string& fault : faults) {
        bool fromUnread = false;
        for (const std::string& u : unread) fromUnread |= fault.rfind(u.substr(0, u.find(':') + 1), 0) == 0;
        if (!fromUnread) kept.push_back(std::move(fault));
    }
    return kept;
}

// The first call reads the files and stores the faults; later calls return the same object, and
// changes to the files are not seen until the next start. The data is returned even when it has
// faults.
const CatalogData& GameCatalogData() {
    static const CatalogData data = [] {
        CatalogData d;
        GameCatalogFaultsStore() = LoadCatalog(ContentDataDir(), d);
        return d;
    }();
    return data;
}

const std::vector<std::string>& GameCatalogFaults() {
    // Called for its effect: it makes sure the load has happened. Without it an early caller would
    // get an empty list that looks like a catalog with no faults.
    GameCatalogData();
    return GameCatalogFaultsStore();
}

// Overwrites the shared tables with copies, so `data` need not live on afterwards. Code that has
// already copied values out of these tables will not see the new ones.
void ApplyCatalog(const CatalogData& data) {
    GameCatalog::heroes = data.heroes;
    GameCatalog::boards = data.boards;
    GameCatalog::goods = data.goods;
    GameCatalog::upgrades = data.upgrades;
    GameCatalog::mysteryBox = data.mysteryBox;
    GameCatalog::freeRewards = data.freeRewards;
    Modules::maxHoverboard = data.maxHoverboard;
    Modules::maxHeadstart = data.maxHeadstart;
    Modules::maxScorebooster = data.maxScorebooster;
    Modules::maxLevelItem = data.maxLevelItem;
    Modules::timeAddPerLevel = data.timeAddPerLevel;
    // Stops at the shorter list, so data built by hand with too few times is not read past its
    // end. A power-up without a row keeps the time it had, and if one appears twice the later row
    // wins.
    for (size_t i = 0; i < data.upgrades.rows.size() && i < data.timeUse.size(); ++i) {
        const Vec2 t = data.timeUse[i];
        switch (data.upgrades.rows[i].powerUp) {
            case TypeItems::jetpack: Modules::timeUseRocket = t; break;
            case TypeItems::sneaker: Modules::timeUsePower = t; break;
            case TypeItems::magnet: Modules::timeUseMagnet = t; break;
            case TypeItems::xpoint: Modules::timeUseXPoint = t; break;
            case TypeItems::hoverbike: Modules::timeUseCable = t; break;
            // Takes the hoverboard, and with it any kind not named above.
            default: Modules::timeUseSkis = t; break;
        }
    }
    Modules::numberSkisBonus = data.numberSkisBonus;
    Modules::numberKeyBonus = data.numberKeyBonus;
    Modules::codeSkisReward = data.codeSkisReward;
    Modules::codeHeroReward = data.codeHeroReward;
}

}  // namespace glacier
