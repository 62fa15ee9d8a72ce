/*
 * Turns JSON screen descriptions into trees of game objects in two stages. Text is first parsed,
 * each node gets its style's keys merged in, and the typed result is kept as a ScreenSpec, with
 * faults collected as text along the way. BuildNode later walks a spec and creates the objects,
 * children before the parts that point at them. The shared library and its checked fault list are
 * each made once, on first use, so needs must be declared before the first check. Whatever depends
 * on the language is set while building and again by RelabelScreenTexts.
 */
#include "content/ScreenData.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "content/DataDir.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"
#include "platform/Animator.h"
#include "platform/FileText.h"
#include "platform/Layers.h"
#include "ui/gameover/Banners.h"

namespace glacier {

using nlohmann::json;

// Gives a pointer to the stored spec, not a copy, or null for an unknown name. A file that could
// be read but not parsed still has an entry here, with an empty node list, so a non-null result
// does not promise any nodes.
const ScreenSpec* ScreenLibrary::Find(std::string_view name) const {
    auto it = screens.find(name);
    return it == screens.end() ? nullptr : &it->second;
}

namespace {

// These serve both as the parent box of every root node and as the limits of the off-screen test,
// so the two stay in agreement.
constexpr float kScreenW = UIRect::kReferenceWidth, kScreenH = UIRect::kReferenceHeight;
// Reference units a box may stick out of the screen before it counts as off the screen.
constexpr float kScreenSlack = 0.5f;

// The keys each part of a node may carry; anything else is a fault (a typo must not pass quietly).
const std::set<std::string, std::less<>> kNodeKeys = {
    "name",  "comment", "style",  "anchor",    "anchorMin", "anchorMax", "pivot",       "pos",
    "size",  "stretch", "scale",  "active",    "offscreen", "image",     "label",       "button",
    "pointerArea",      "slider", "textField", "scrollView", "layoutGroup", "layoutElement", "animator",
    "colorBGWinLose", "children"};
// Block() checks a part's keys against its set, so a key newly read by Image() must be listed here
// too or it is reported as unknown. Unlike a node, a part accepts no "comment" key.
const std::set<std::string, std::less<>> kImageKeys = {"sprite", "color", "corner", "raycast",
                                                       "fill",   "fillAmount", "fillOrigin", "enabled"};
const std::set<std::string, std::less<>> kLabelKeys = {"text",  "textKey",  "font", "size",   "color",
                                                       "align", "richText", "wrap", "outline", "shadow"};
const std::set<std::string, std::less<>> kOutlineKeys = {"width", "color"};
const std::set<std::string, std::less<>> kShadowKeys = {"offset", "color"};
const std::set<std::string, std::less<>> kButtonKeys = {"interactable"};
const std::set<std::string, std::less<>> kSliderKeys = {"min", "max", "value", "wholeNumbers", "fill", "handle"};
const std::set<std::string, std::less<>> kTextFieldKeys = {"text", "placeholder", "limit", "content"};
const std::set<std::string, std::less<>> kScrollKeys = {"content", "viewport", "horizontal", "vertical"};
const std::set<std::string, std::less<>> kGroupKeys = {"axis",    "padding",           "spacing",
                                                       "childControlWidth", "childControlHeight", "fitContent"};
const std::set<std::string, std::less<>> kElementKeys = {"minWidth", "minHeight", "preferredWidth",
                                                         "preferredHeight", "ignoreLayout"};
const std::set<std::string, std::less<>> kAnimatorKeys = {"open", "close", "hideWhenClosed", "scaleTarget", "fade"};
const std::set<std::string, std::less<>> kWinLoseKeys = {"winBackground", "loseBackground", "winGlow", "loseGlow"};

// The shared part of every screen: named colours and named styles (partial nodes).
struct Styles {
    // Styles are kept as raw JSON and only merged when a node names one, because a style may
    // itself name another style and a node may override single keys of it. Colours are converted
    // up front, since they refer to nothing else.
    std::map<std::string, Color, std::less<>> colors;
    json styles = json::object();
};

// Reads one file's nodes, collecting faults instead of stopping at the first.
class Reader {
public:
    // The styles and the fault list are held by reference, so both must outlive the reader. One
    // reader serves one file; its name goes in front of each fault.
    Reader(std::string file, const Styles& styles, std::vector<std::string>& faults)
        : file_(std::move(file)), styles_(styles), faults_(faults) {}

    // Only records the fault. Callers carry on with a fallback value, which lets one pass report
    // several faults of a file, but also means a spec can hold defaults where the file was wrong.
    void Fault(const std::string& path, const std::string& what) {
        faults_.push_back(file_ + ": node \"" + path + "\": " + what);
    }

    // Reads one node and, by recursion, its children. The order matters: the style is merged
    // first, then the placement is read, since the children need this node's box as their parent,
    // and the references are checked last, when the children are known. A value that is not an
    // object yields an unnamed default node, which the caller still stores.
    ScreenNode Node(const json& raw, const std::string& parentPath, Rect parentRect) {
        ScreenNode n;
        if (!raw.is_object()) {
            Fault(parentPath + "/?", "is not a JSON object");
            return n;
        }
        // The name comes from the node as written, before the style is merged, because the path
        // has to exist for Resolve() to report style faults. A name given only by the style
        // therefore does not count.
        const std::string rawName = raw.contains("name") && raw["name"].is_string() ? raw["name"].get<std::string>() : "";
        // Paths are joined names: a root "Panel" has the path "Panel", and its child "Close" has
        // "Panel/Close".
        const std::string here = parentPath.empty() ? rawName : parentPath + "/" + rawName;
        const json j = Resolve(raw, here, 0);
        n.path = here;
        if (rawName.empty()) Fault(here, "has no \"name\"");
        n.name = rawName;
        // This runs on the merged keys, so an unknown key inside a style is reported at each node
        // that uses the style.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kNodeKeys.count(it.key())) Fault(here, "unknown key \"" + it.key() + "\"");

        // Placement: "stretch" (an inset) or anchors, pivot, position and size.
        if (j.contains("stretch")) {
            // The anchors span the parent and the size is what is added to that span. With a
            // centred pivot and no "pos", an inset of 10 in a parent 480 wide gives a size of -20,
            // thus a width of 460 starting at x = 10. The pivot and "pos" are still read below,
            // and another value of either shifts the box.
            const float inset = Number(j, "stretch", 0, here);
            n.anchorMin = {0, 0};
            n.anchorMax = {1, 1};
            n.size = {-2 * inset, -2 * inset};
            // When both forms are present the inset wins, as the other branch is not run; the
            // fault tells that the listed key has no effect. A style that stretches can be undone
            // with a null, which removes the key during the merge.
            for (const char* k : {"anchor", "anchorMin", "anchorMax", "size"})
                if (j.contains(k)) Fault(here, std::string("\"stretch\" and \"") + k + "\" together");
        } else {
            // "anchor" sets both corners to one point. The two longer keys come afterwards and use
            // that point as their fallback, so either of them can override just its own corner.
            if (j.contains("anchor")) n.anchorMin = n.anchorMax = Pair(j, "anchor", {0.5f, 0.5f}, here);
            n.anchorMin = Pair(j, "anchorMin", n.anchorMin, here);
            n.anchorMax = Pair(j, "anchorMax", n.anchorMax, here);
            n.size = Pair(j, "size", n.size, here);
        }
        n.pivot = Pair(j, "pivot", n.pivot, here);
        n.pos = Pair(j, "pos", n.pos, here);
        if (j.contains("scale")) {
            // A single number scales both axes: 1.5 becomes (1.5, 1.5).
            if (j["scale"].is_number()) n.scale = {j["scale"].get<float>(), j["scale"].get<float>()};
            else n.scale = Pair(j, "scale", n.scale, here);
        }
        n.active = Bool(j, "active", true, here);
        // The key needs a written reason, yet the permission is given even when the reason is
        // faulty, so that one mistake does not also produce an off-screen fault. It covers this
        // node only: each child that leaves the screen needs its own "offscreen".
        if (j.contains("offscreen")) {
            if (!j["offscreen"].is_string() || j["offscreen"].get<std::string>().empty())
                Fault(here, "\"offscreen\" must give the reason the box leaves the screen");
            n.mayLeaveScreen = true;
        }

        if (const json* b = Block(j, "image", kImageKeys, here)) n.image = Image(*b, here);
        if (const json* b = Block(j, "label", kLabelKeys, here)) n.label = Label(*b, here);
        // The optional itself says that there is a button, and the bool inside says whether it
        // reacts. An "interactable" of false therefore still gives the node a button.
        if (const json* b = Block(j, "button", kButtonKeys, here)) n.button = Bool(*b, "interactable", true, here);
        // This part has no settings. The empty set makes Block() report whatever key is put in it,
        // and its mere presence switches the part on.
        if (Block(j, "pointerArea", {}, here)) n.pointerArea = true;
        if (const json* b = Block(j, "slider", kSliderKeys, here)) {
            ScreenSliderSpec s;
            s.minValue = Number(*b, "min", 0, here);
            s.maxValue = Number(*b, "max", 1, here);
            // Without a "value" the slider starts at its minimum, so "min" has to be read first:
            // with a "min" of 5 and no "value", it starts at 5.
            s.value = Number(*b, "value", s.minValue, here);
            s.wholeNumbers = Bool(*b, "wholeNumbers", false, here);
            s.fill = String(*b, "fill", "", here);
            s.handle = String(*b, "handle", "", here);
            n.slider = s;
        }
        if (const json* b = Block(j, "textField", kTextFieldKeys, here)) {
            ScreenTextFieldSpec t;
            t.text = String(*b, "text", "", here);
            t.placeholder = String(*b, "placeholder", "", here);
            // JSON numbers are read as float here, and the cast drops a fraction: 12.7 becomes 12.
            t.characterLimit = static_cast<int>(Number(*b, "limit", 0, here));
            const std::string c = String(*b, "content", "standard", here);
            if (c == "alphanumeric") t.contentType = InputField::ContentType::Alphanumeric;
            else if (c == "integer") t.contentType = InputField::ContentType::IntegerNumber;
            else if (c != "standard") Fault(here, "unknown textField content \"" + c + "\"");
            n.textField = t;
        }
        if (const json* b = Block(j, "scrollView", kScrollKeys, here)) {
            ScreenScrollSpec s;
            s.content = String(*b, "content", "", here);
            s.viewport = String(*b, "viewport", "", here);
            s.horizontal = Bool(*b, "horizontal", false, here);
            s.vertical = Bool(*b, "vertical", true, here);
            // The content is the one reference that must be given. An empty viewport is accepted,
            // and LinkParts() then uses the scroll view's own rectangle.
            if (s.content.empty()) Fault(here, "scrollView has no \"content\"");
            n.scrollView = s;
        }
        if (const json* b = Block(j, "layoutGroup", kGroupKeys, here)) {
            ScreenLayoutGroupSpec g;
            const std::string axis = String(*b, "axis", "vertical", here);
            if (axis == "horizontal") g.axis = LayoutGroup::Axis::Horizontal;
            else if (axis != "vertical") Fault(here, "unknown layoutGroup axis \"" + axis + "\"");
            if (b->contains("padding")) {
                const json& p = (*b)["padding"];
                // The order is left, right, top, bottom, so [8, 8, 4, 0] means 8 at both sides, 4
                // above and 0 below. If one entry is not a number the whole list is refused and
                // the padding keeps its defaults.
                if (p.is_array() && p.size() == 4 && std::all_of(p.begin(), p.end(), [](const json& v) { return v.is_number(); })) {
                    g.paddingLeft = p[0].get<float>();
                    g.paddingRight = p[1].get<float>();
                    g.paddingTop = p[2].get<float>();
                    g.paddingBottom = p[3].get<float>();
                } else {
                    Fault(here, "\"padding\" must be [left, right, top, bottom]");
                }
            }
            g.spacing = Number(*b, "spacing", 0, here);
            g.childControlWidth = Bool(*b, "childControlWidth", false, here);
            g.childControlHeight = Bool(*b, "childControlHeight", false, here);
            g.fitContent = Bool(*b, "fitContent", false, here);
            n.layoutGroup = g;
        }
        if (const json* b = Block(j, "layoutElement", kElementKeys, here)) {
            ScreenLayoutElementSpec e;
            // A size that is not given is stored as -1, which keeps it apart from an explicit 0.
            e.minWidth = Number(*b, "minWidth", -1, here);
            e.minHeight = Number(*b, "minHeight", -1, here);
            e.preferredWidth = Number(*b, "preferredWidth", -1, here);
            e.preferredHeight = Number(*b, "preferredHeight", -1, here);
            e.ignoreLayout = Bool(*b, "ignoreLayout", false, here);
            n.layoutElement = e;
        }
        if (const json* b = Block(j, "animator", kAnimatorKeys, here)) {
            ScreenAnimatorSpec a;
            // The struct's own initial values act as the fallbacks, so the default durations are
            // defined in the spec type and not here.
            a.openSeconds = Number(*b, "open", a.openSeconds, here);
            a.closeSeconds = Number(*b, "close", a.closeSeconds, here);
            a.hideWhenClosed = Bool(*b, "hideWhenClosed", true, here);
            a.scaleTarget = String(*b, "scaleTarget", "", here);
            a.fade = Bool(*b, "fade", false, here);
            // This relies on the image block having been read earlier in this method. Moving the
            // animator above it would report every fading node.
            if (a.fade && !n.image) Fault(here, "the animator fades an image the node does not have");
            n.animator = a;
        }

        if (const json* b = Block(j, "colorBGWinLose", kWinLoseKeys, here)) {
            // Every colour is the screen's to choose: none may be left out.
            ScreenWinLoseSpec c;
            // Each missing colour is named on its own. The reads below still put white in its
            // place, so the spec is complete even when the file is not.
            for (const char* k : {"winBackground", "loseBackground", "winGlow", "loseGlow"})
                if (!b->contains(k)) Fault(here, std::string("colorBGWinLose has no \"") + k + "\"");
            c.winBackground = ColorOf(*b, "winBackground", Color::white(), here);
            c.loseBackground = ColorOf(*b, "loseBackground", Color::white(), here);
            c.winGlow = ColorOf(*b, "winGlow", Color::white(), here);
            c.loseGlow = ColorOf(*b, "loseGlow", Color::white(), here);
            n.winLoseColors = c;
        }

        // The box on the reference screen, as the layout will place it (scale aside).
        const Rect box = Place(n, parentRect);
        // The slack absorbs rounding: a left edge at -0.4 passes, one at -0.6 is reported. All
        // four sides are tested against the whole screen, not against the parent, so a child may
        // stick out of its parent freely.
        if (!n.mayLeaveScreen && (box.x < -kScreenSlack || box.y < -kScreenSlack ||
                                  box.xMax() > kScreenW + kScreenSlack || box.yMax() > kScreenH + kScreenSlack)) {
            std::ostringstream m;
            m << "box (" << box.x << ", " << box.y << ") to (" << box.xMax() << ", " << box.yMax()
              << ") leaves the 480 x 800 screen";
            Fault(here, m.str());
        }

        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                Fault(here, "\"children\" is not a list");
            } else {
                std::set<std::string> names;
                for (const json& c : j["children"]) {
                    // The child is stored before its name is compared, so a duplicate stays in the
                    // tree and is only reported. Unnamed children are left out of the comparison,
                    // having been reported already for lacking a name.
                    n.children.push_back(Node(c, here, box));
                    const std::string& childName = n.children.back().name;
                    if (!childName.empty() && !names.insert(childName).second)
                        Fault(here + "/" + childName, "name given twice under one parent");
                }
            }
        }
        // This has to follow the children, because the search walks the list that was just filled.
        CheckReferences(n);
        return n;
    }

private:
    // The node with its style's keys under its own: objects merge key by key, children merge by
    // name (a child named like one of the style's refines it), anything else replaces.
    json Resolve(const json& node, const std::string& path, int depth) {
        // Merges a node over its style and returns a new value, leaving the parsed file untouched.
        // Only this node's own style is expanded; children, including those that come from the
        // style, are expanded when Node() reaches them. On a bad style the node goes on with just
        // its own keys.
        if (!node.contains("style")) return node;
        json own = node;
        own.erase("style");
        if (!node["style"].is_string()) {
            Fault(path, "\"style\" is not a name");
            return own;
        }
        const std::string name = node["style"].get<std::string>();
        auto it = styles_.styles.find(name);
        if (it == styles_.styles.end()) {
            Fault(path, "unknown style \"" + name + "\"");
            return own;
        }
        // This stops styles that name each other in a circle. The node is depth 0 and its style
        // depth 1, so a chain may hold nine styles; one more is reported as well.
        if (depth > 8) {
            Fault(path, "style \"" + name + "\" refers to itself");
            return own;
        }
        // The style is fully resolved before the node's keys go on top, so the nearest definition
        // wins. Suppose the style has an image with a sprite and a red colour, and the node has an
        // image with only a blue colour: the result keeps the sprite and turns blue.
        json base = Resolve(*it, path, depth + 1);
        Merge(base, own);
        return base;
    }

    // Writes the keys of `over` into `base`, going down into objects that both sides have. Values
    // of different kinds, and arrays other than "children", are replaced whole, so a node's "pos"
    // never mixes with half of the style's.
    static void Merge(json& base, const json& over) {
        for (auto it = over.begin(); it != over.end(); ++it) {
            const std::string& k = it.key();
            if (it->is_null()) {  // null takes the style's key away ("stretch": null to place a child)
                // Removing the key is more than setting it to null: the reader then sees it as
                // absent and takes its fallback. When the style lacks the key nothing happens, and
                // the null does not get into the result either.
                base.erase(k);
                continue;
            }
            if (k == "children" && base.contains(k) && base[k].is_array() && it->is_array()) {
                for (const json& child : *it) {
                    // Equal names mean the same child, so its keys are merged in place and it
                    // keeps its position in the list. Children without a match are appended behind
                    // the style's. For example, a style with "Icon" and "Title" and a node with
                    // "Title" and "Badge" give Icon, Title, Badge.
                    auto same = std::find_if(base[k].begin(), base[k].end(), [&](const json& b) {
                        return b.is_object() && child.is_object() && b.contains("name") && child.contains("name") &&
                               b["name"] == child["name"];
                    });
                    if (same != base[k].end()) Merge(*same, child);
                    else base[k].push_back(child);
                }
            } else if (it->is_object() && base.contains(k) && base[k].is_object()) {
                Merge(base[k], *it);
            } else {
                base[k] = *it;
            }
        }
    }

    // A part's block: an object whose keys are all known, or nullptr when the node has none.
    const json* Block(const json& j, const char* key, const std::set<std::string, std::less<>>& known,
                      const std::string& path) {
        // Unknown keys are reported but do not make the block unusable; only a wrong type gives
        // null. The pointer refers into `j`, so it is valid only while the caller keeps that
        // object, as Node() does with its merged copy.
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_object()) {
            Fault(path, std::string("\"") + key + "\" is not an object");
            return nullptr;
        }
        for (auto k = it->begin(); k != it->end(); ++k)
            if (!known.count(k.key())) Fault(path, std::string("unknown key \"") + k.key() + "\" in \"" + key + "\"");
        return &*it;
    }

    // The value of `key` when it has the type `ok` accepts, else `fallback` (a fault when present).
    template <class T>
    T Typed(const json& j, const char* key, T fallback, const std::string& path, bool (json::*ok)() const,
            const char* what) {
        // An absent key is normal and gives the fallback silently, while a key of the wrong type
        // gives the fallback and a fault. The type test comes before the conversion because
        // get<T>() throws on a type it cannot convert.
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!((*it).*ok)()) {
            Fault(path, std::string("\"") + key + "\" is not " + what);
            return fallback;
        }
        return it->get<T>();
    }
    float Number(const json& j, const char* key, float fallback, const std::string& path) {
        return Typed<float>(j, key, fallback, path, &json::is_number, "a number");
    }
    bool Bool(const json& j, const char* key, bool fallback, const std::string& path) {
        return Typed<bool>(j, key, fallback, path, &json::is_boolean, "true or false");
    }
    std::string String(const json& j, const char* key, const char* fallback, const std::string& path) {
        return Typed<std::string>(j, key, fallback, path, &json::is_string, "a text");
    }
    // Both entries are taken or neither is: [10, "x"] is a fault and yields the whole fallback,
    // not a pair with a 10 in it.
    Vec2 Pair(const json& j, const char* key, Vec2 fallback, const std::string& path) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            Fault(path, std::string("\"") + key + "\" must be [x, y]");
            return fallback;
        }
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }

    Color ColorOf(const json& j, const char* key, Color fallback, const std::string& path) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        // A text is looked up among the named colours of the shared styles. An array is taken as
        // it stands, without any range check, and three numbers get an alpha of 1, so [1, 0, 0]
        // becomes (1, 0, 0, 1).
        if (it->is_string()) {
            auto c = styles_.colors.find(it->get<std::string>());
            if (c != styles_.colors.end()) return c->second;
            Fault(path, "unknown colour \"" + it->get<std::string>() + "\"");
            return fallback;
        }
        if (it->is_array() && (it->size() == 3 || it->size() == 4) &&
            std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); })) {
            return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                    it->size() == 4 ? (*it)[3].get<float>() : 1.0f};
        }
        Fault(path, std::string("\"") + key + "\" must be a colour name or [r, g, b, a]");
        return fallback;
    }

    ScreenImageSpec Image(const json& b, const std::string& path) {
        ScreenImageSpec s;
        s.sprite = String(b, "sprite", "", path);
        s.color = ColorOf(b, "color", s.color, path);
        s.cornerRadius = Number(b, "corner", s.cornerRadius, path);
        s.raycastTarget = Bool(b, "raycast", true, path);
        const std::string fill = String(b, "fill", "none", path);
        if (fill == "horizontal") s.fillMethod = FillMethod::Horizontal;
        else if (fill == "vertical") s.fillMethod = FillMethod::Vertical;
        else if (fill == "radial") s.fillMethod = FillMethod::Radial;
        else if (fill != "none") Fault(path, "unknown image fill \"" + fill + "\"");
        s.fillAmount = Number(b, "fillAmount", 1, path);
        const std::string origin = String(b, "fillOrigin", "start", path);
        if (origin == "end") s.fillOrigin = FillOrigin::End;
        else if (origin == "reading") s.fillReading = true;
        else if (origin != "start") Fault(path, "unknown image fill origin \"" + origin + "\"");
        s.enabled = Bool(b, "enabled", true, path);
        return s;
    }

    ScreenLabelSpec Label(const json& b, const std::string& path) {
        ScreenLabelSpec s;
        s.text = String(b, "text", "", path);
        s.textKey = String(b, "textKey", "", path);
        // Checking the key at load time brings a misspelt one to light even if its screen is never
        // opened. The key stays in the spec all the same.
        if (!s.textKey.empty() && !FindTextKey(s.textKey))
            Fault(path, "text key \"" + s.textKey + "\" is not in the language table");
        if (!s.textKey.empty() && !s.text.empty()) Fault(path, "both \"text\" and \"textKey\"");
        const std::string font = String(b, "font", "A", path);
        // "B" selects list 1, while "A" keeps the spec's default list. The actual font depends on
        // the language as well and is chosen in SetKeyText().
        if (font == "B") s.fontList = 1;
        else if (font != "A") Fault(path, "font list \"" + font + "\" is neither \"A\" nor \"B\"");
        s.fontSize = Number(b, "size", s.fontSize, path);
        s.color = ColorOf(b, "color", s.color, path);
        const std::string align = String(b, "align", "center", path);
        if (align == "left") s.align = TextAlign::Left;
        else if (align == "right") s.align = TextAlign::Right;
        else if (align == "start") s.alignReading = true;
        else if (align != "center") Fault(path, "unknown align \"" + align + "\"");
        s.richText = Bool(b, "richText", true, path);
        s.wrap = Bool(b, "wrap", true, path);
        if (const json* o = Block(b, "outline", kOutlineKeys, path)) {
            s.outline.width = Number(*o, "width", s.outline.width, path);
            s.outline.color = ColorOf(*o, "color", s.outline.color, path);
        }
        if (const json* o = Block(b, "shadow", kShadowKeys, path)) {
            s.shadow.offset = Pair(*o, "offset", s.shadow.offset, path);
            s.shadow.color = ColorOf(*o, "color", s.shadow.color, path);
        }
        return s;
    }

    // Works out a node's box from its anchors, pivot, position and size. Take a 480 x 800 parent,
    // anchors and pivot at 0.5, "pos" (0, 100) and size (200, 60): both anchors lie at (240, 400),
    // so the box is 200 x 60, its pivot falls on (240, 500) and its corner on (140, 470).
    static Rect Place(const ScreenNode& n, Rect parent) {
        const float ax0 = parent.x + parent.width * n.anchorMin.x, ay0 = parent.y + parent.height * n.anchorMin.y;
        const float ax1 = parent.x + parent.width * n.anchorMax.x, ay1 = parent.y + parent.height * n.anchorMax.y;
        // The size is added to the distance between the anchors. It is the real size when they
        // coincide and a difference from the span when they do not, which is why a stretched node
        // has a negative one.
        const float w = (ax1 - ax0) + n.size.x, h = (ay1 - ay0) + n.size.y;
        // The pivot point is first placed between the anchors, in the same proportion as within
        // the box, and then moved by "pos".
        const float px = ax0 + (ax1 - ax0) * n.pivot.x + n.pos.x, py = ay0 + (ay1 - ay0) * n.pivot.y + n.pos.y;
        return {px - w * n.pivot.x, py - h * n.pivot.y, w, h};
    }

    // Names a part refers to (a slider's fill, a scroll view's content...) must be below the node.
    void CheckReferences(const ScreenNode& n) {
        // An empty name means that the reference is not used and passes. The search covers all
        // levels under the node but leaves out the node itself, so a part cannot refer to its own
        // object. It needs std::function because a lambda cannot call itself by its own name.
        auto below = [&](const std::string& name) {
            std::function<bool(const ScreenNode&)> find = [&](const ScreenNode& p) {
                for (const ScreenNode& c : p.children)
                    if (c.name == name || find(c)) return true;
                return false;
            };
            if (!name.empty() && !find(n)) Fault(n.path, "refers to \"" + name + "\", which is not below it");
        };
        if (n.slider) {
            below(n.slider->fill);
            below(n.slider->handle);
        }
        if (n.textField) {
            below(n.textField->text);
            below(n.textField->placeholder);
        }
        if (n.scrollView) {
            below(n.scrollView->content);
            below(n.scrollView->viewport);
        }
        if (n.animator) below(n.animator->scaleTarget);
    }

    std::string file_;
    const Styles& styles_;
    std::vector<std::string>& faults_;
};

// Screens nest a few levels (the deepest shipped one has six objects under its root, some fifteen
// JSON levels). Reading, merging styles into and building a node all recurse into it, so a file
// nesting far deeper is refused before anything walks it rather than running out of stack.
constexpr int kMaxJsonDepth = 48;

// The document (discarded when the text is not JSON); `fault` says when it nests too deep.
json ParseBounded(const std::string& text, const std::string& file, std::string& fault) {
    bool tooDeep = false;
    // The flag stays set once the limit is passed, so every later event is refused too and no
    // partial document remains. The last argument turns exceptions off; broken text then comes
    // back as a discarded value.
    json j = json::parse(
        text, [&tooDeep](int depth, json::parse_event_t, json&) { return !(tooDeep = tooDeep || depth > kMaxJsonDepth); },
        false);
    // Depth is tested first because a refused document is no longer an object either, and the
    // second message would then blame its syntax.
    if (tooDeep) fault = file + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    else if (j.is_discarded() || !j.is_object()) fault = file + ": not a JSON object";
    return j;
}

const std::set<std::string, std::less<>> kStylesKeys = {"comment", "colors", "styles"};
const std::set<std::string, std::less<>> kScreenKeys = {"comment", "nodes"};

// Reads the shared styles file. If the text cannot be used the result is empty, not an error for
// the caller, so each node that names a style or a colour is then reported as well. The styles
// themselves are not checked here, only where a node uses them.
Styles ReadStyles(const std::string& text, const std::string& file, std::vector<std::string>& faults) {
    Styles s;
    std::string fault;
    const json j = ParseBounded(text, file, fault);
    if (!fault.empty()) {
        faults.push_back(fault);
        return s;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kStylesKeys.count(it.key())) faults.push_back(file + ": unknown key \"" + it.key() + "\"");
    if (j.contains("colors")) {
        for (auto it = j["colors"].begin(); it != j["colors"].end(); ++it) {
            const json& c = *it;
            // The same form as in ColorOf(), without names: a named colour cannot refer to another
            // one. A faulty entry is left out, so its users are reported too.
            if (c.is_array() && (c.size() == 3 || c.size() == 4) &&
                std::all_of(c.begin(), c.end(), [](const json& v) { return v.is_number(); }))
                s.colors[it.key()] = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                      c.size() == 4 ? c[3].get<float>() : 1.0f};
            else
                faults.push_back(file + ": colour \"" + it.key() + "\" must be [r, g, b, a]");
        }
    }
    if (j.contains("styles")) {
        if (j["styles"].is_object()) s.styles = j["styles"];
        else faults.push_back(file + ": \"styles\" is not an object");
    }
    return s;
}

constexpr std::string_view kStylesName = "styles";

// Turns one file's text into a spec. The name and the file path are filled in before anything can
// fail, so a spec that comes back without nodes can still be named in messages.
ScreenSpec ParseWithStyles(std::string_view name, const std::string& screenJson, const Styles& styles,
                           std::vector<std::string>& faults) {
    ScreenSpec spec;
    spec.name = std::string(name);
    spec.file = "data/ui/" + spec.name + ".json";
    std::string fault;
    const json j = ParseBounded(screenJson, spec.file, fault);
    if (!fault.empty()) {
        faults.push_back(fault);
        return spec;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kScreenKeys.count(it.key())) faults.push_back(spec.file + ": unknown key \"" + it.key() + "\"");
    if (!j.contains("nodes") || !j["nodes"].is_array() || j["nodes"].empty()) {
        faults.push_back(spec.file + ": \"nodes\" must list the screen's objects");
        return spec;
    }
    Reader reader(spec.file, styles, faults);
    std::set<std::string> names;
    for (const json& n : j["nodes"]) {
        // Root nodes have no parent path and are laid out against the full reference screen.
        spec.nodes.push_back(reader.Node(n, "", Rect{0, 0, kScreenW, kScreenH}));
        const std::string& nodeName = spec.nodes.back().name;
        // Roots are siblings like any others, so their names must differ as well. Otherwise
        // lookups by name, such as the one in BuildScreenNode(), would only reach the first.
        if (!nodeName.empty() && !names.insert(nodeName).second)
            reader.Fault(nodeName, "name given twice under one parent");
    }
    return spec;
}

// ---- building -------------------------------------------------------------------------------------

// A bar filled in the reading direction starts at the right edge in a right-to-left language.
void SetReadingFill(glacier::Image& img) {
    img.fillOrigin = LanguageRightToLeft(Modules::indexLanguage) ? FillOrigin::End : FillOrigin::Start;
}

// Lines aligned to where they start: the right edge in a right-to-left language.
void SetReadingAlign(Label& l) {
    l.align = LanguageRightToLeft(Modules::indexLanguage) ? TextAlign::Right : TextAlign::Left;
}

// Sets text and font together, because a language may need another font. An unknown key leaves the
// text as it was, and a missing font leaves the font. The label's `fontList` must be set
// beforehand, as it decides which font is fetched.
void SetKeyText(Label& l, const std::string& key) {
    if (const LangText* t = FindTextKey(key)) l.text = Text(*t, Modules::indexLanguage);
    if (const Font* f = LanguageFont(l.fontList, Modules::indexLanguage)) l.font = *f;
}

// An unused reference has an empty name and gives null, without a search.
GameObject* FindBelow(GameObject* root, const std::string& name) {
    return name.empty() ? nullptr : Modules::GetChildObject(root, name);
}

GameObject* BuildNode(const ScreenNode& n, GameObject* parent);

// Parts that point at descendants are set once the subtree exists.
void LinkParts(const ScreenNode& n, GameObject* go) {
    // Gives null both when the name is empty and when the object lacks a rectangle, so the parts
    // below may receive null links.
    auto rectOf = [go](const std::string& name) -> UIRect* {
        GameObject* o = FindBelow(go, name);
        return o ? o->GetComponent<UIRect>() : nullptr;
    };
    if (n.slider) {
        auto* s = go->AddComponent<Slider>();
        s->minValue = n.slider->minValue;
        s->maxValue = n.slider->maxValue;
        s->wholeNumbers = n.slider->wholeNumbers;
        s->fillRect = rectOf(n.slider->fill);
        s->handleRect = rectOf(n.slider->handle);
        // The value goes in after the range, the whole-number flag and the rectangles, so whatever
        // the setter reads of them is already in place.
        s->SetValueWithoutNotify(n.slider->value);
    }
    if (n.textField) {
        auto* f = go->AddComponent<InputField>();
        auto labelOf = [go](const std::string& name) -> glacier::Label* {
            GameObject* o = FindBelow(go, name);
            return o ? o->GetComponent<glacier::Label>() : nullptr;
        };
        f->textComponent = labelOf(n.textField->text);
        f->placeholder = labelOf(n.textField->placeholder);
        f->characterLimit = n.textField->characterLimit;
        f->contentType = n.textField->contentType;
    }
    if (n.scrollView) {
        auto* s = go->AddComponent<ScrollView>();
        s->content = rectOf(n.scrollView->content);
        // With no viewport named, the scroll view's own rectangle does the clipping window's job.
        // A viewport that is named but not found gives null instead of this default.
        s->viewport = n.scrollView->viewport.empty() ? go->GetComponent<UIRect>() : rectOf(n.scrollView->viewport);
        s->horizontal = n.scrollView->horizontal;
        s->vertical = n.scrollView->vertical;
    }
    if (n.animator) {
        // The animator was already added and given its durations in BuildNode(). Only its links
        // had to wait for the subtree, so it is looked up here and not added again.
        if (auto* a = go->GetComponent<Animator>()) {
            a->scaleTarget = FindBelow(go, n.animator->scaleTarget);
            if (n.animator->fade) a->fadeImage = go->GetComponent<glacier::Image>();
        }
    }
}

// Creates one object with its parts, then its children, then the links to them. The spec is only
// read, so the same one can be built any number of times. Parts are independent of each other
// unless noted, and each is added only if the file gave it.
GameObject* BuildNode(const ScreenNode& n, GameObject* parent) {
    GameObject* go = GameObject::Create(n.name, parent);
    go->layer = Layers::UI;
    auto* rect = go->AddComponent<UIRect>();
    rect->anchorMin = n.anchorMin;
    rect->anchorMax = n.anchorMax;
    rect->pivot = n.pivot;
    rect->anchoredPosition = n.pos;
    rect->sizeDelta = n.size;
    // Objects with a scale of 1 are left as created. The third axis stays at 1, since a screen
    // file has only two.
    if (n.scale.x != 1 || n.scale.y != 1) go->transform().localScale = {n.scale.x, n.scale.y, 1};
    if (n.image) {
        auto* img = go->AddComponent<glacier::Image>();
        img->sprite = n.image->sprite;
        img->color = n.image->color;
        img->cornerRadius = n.image->cornerRadius;
        img->raycastTarget = n.image->raycastTarget;
        img->fillMethod = n.image->fillMethod;
        img->fillAmount = n.image->fillAmount;
        img->fillOrigin = n.image->fillOrigin;
        if (n.image->fillReading) {
            // The added component is a marker by which RelabelScreenTexts() finds this image after
            // a language change. The call replaces the origin assigned just above.
            go->AddComponent<ScreenReadingFill>();
            SetReadingFill(*img);
        }
        if (!n.image->enabled) img->SetEnabled(false);
    }
    if (n.label) {
        auto* l = go->AddComponent<glacier::Label>();
        l->text = n.label->text;
        l->fontList = n.label->fontList;
        l->fontSize = n.label->fontSize;
        l->color = n.label->color;
        l->align = n.label->align;
        // The same pattern as for the fill: a marker for later relabelling, and the right side for
        // the current language now, in place of the spec's value.
        if (n.label->alignReading) {
            go->AddComponent<ScreenReadingAlign>();
            SetReadingAlign(*l);
        }
        l->richText = n.label->richText;
        l->wrap = n.label->wrap;
        l->outline = n.label->outline;
        l->shadow = n.label->shadow;
        if (!n.label->textKey.empty()) {
            // The key is kept on the object because the label holds only the finished text, from
            // which another language could not be derived. SetKeyText() runs after `fontList` is
            // assigned, which it reads. A label with plain text gets no such component and so
            // keeps its text when the language changes.
            go->AddComponent<ScreenText>()->key = n.label->textKey;
            SetKeyText(*l, n.label->textKey);
        }
    }
    if (n.button) go->AddComponent<Button>()->interactable = *n.button;
    if (n.pointerArea) go->AddComponent<PointerArea>();
    if (n.layoutGroup) {
        auto* g = go->AddComponent<LayoutGroup>();
        g->axis = n.layoutGroup->axis;
        g->paddingLeft = n.layoutGroup->paddingLeft;
        g->paddingRight = n.layoutGroup->paddingRight;
        g->paddingTop = n.layoutGroup->paddingTop;
        g->paddingBottom = n.layoutGroup->paddingBottom;
        g->spacing = n.layoutGroup->spacing;
        g->childControlWidth = n.layoutGroup->childControlWidth;
        g->childControlHeight = n.layoutGroup->childControlHeight;
        g->fitContent = n.layoutGroup->fitContent;
    }
    if (n.layoutElement) {
        auto* e = go->AddComponent<LayoutElement>();
        e->minWidth = n.layoutElement->minWidth;
        e->minHeight = n.layoutElement->minHeight;
        e->preferredWidth = n.layoutElement->preferredWidth;
        e->preferredHeight = n.layoutElement->preferredHeight;
        e->ignoreLayout = n.layoutElement->ignoreLayout;
    }
    if (n.animator)
        Animator::SetupPanel(*go->AddComponent<Animator>(), n.animator->openSeconds, n.animator->closeSeconds,
                             n.animator->hideWhenClosed);
    if (n.winLoseColors) {
        auto* c = go->AddComponent<ColorBGWinLose>();
        c->winBackground = n.winLoseColors->winBackground;
        c->loseBackground = n.winLoseColors->loseBackground;
        c->winGlow = n.winLoseColors->winGlow;
        c->loseGlow = n.winLoseColors->loseGlow;
    }
    for (const ScreenNode& c : n.children) BuildNode(c, go);
    // All descendants exist by now, since each child's call returned with its whole subtree built.
    // Calling this before the loop would find none of the names.
    LinkParts(n, go);
    // Switching the object off is the last step, once its subtree is complete and linked.
    if (!n.active) go->SetActive(false);
    return go;
}

}  // namespace

// Parses from text alone, without touching the disk or the shared library. Faults of the styles
// come before those of the screen, and both are appended to whatever the list already holds.
ScreenSpec ParseScreen(std::string_view name, const std::string& screenJson, const std::string& stylesJson,
                       std::vector<std::string>& faults) {
    const Styles styles = ReadStyles(stylesJson, "data/ui/styles.json", faults);
    return ParseWithStyles(name, screenJson, styles, faults);
}

// Reads each screen file under the data directory's "ui" folder. Faults are kept with the library,
// so a bad file does not stop the others from loading.
ScreenLibrary LoadScreenLibrary(const std::string& dataDir) {
    ScreenLibrary lib;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(dataDir) / "ui";
    std::string stylesText;
    // Without the styles nearly every node naming one would be reported, so loading ends with this
    // one fault and no screens.
    if (!ReadFileText((dir / "styles.json").string(), stylesText)) {
        lib.faults.push_back("data/ui/styles.json: cannot be read from " + dir.string());
        return lib;
    }
    const Styles styles = ReadStyles(stylesText, "data/ui/styles.json", lib.faults);
    std::vector<fs::path> files;
    std::error_code ec;
    // The error code form makes a folder that cannot be opened look empty. The styles file lies
    // among the screens and is skipped by its name, as it would otherwise be read as a screen.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json" && e.path().stem() != kStylesName)
            files.push_back(e.path());
    // A directory is listed in no fixed order. Sorting makes the order of the faults the same from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string text;
        const std::string name = f.stem().string();
        if (!ReadFileText(f.string(), text)) {
            lib.faults.push_back("data/ui/" + name + ".json: cannot be read");
            // An unreadable file gets no entry at all, so Find() gives null for it, unlike one
            // that is read but does not parse.
            continue;
        }
        lib.screens.emplace(name, ParseWithStyles(name, text, styles, lib.faults));
    }
    return lib;
}

const ScreenLibrary& GameScreens() {
    // Loaded on the first call and kept until the program ends, so changes to the files after that
    // are not seen. References and pointers into it stay usable because it is const.
    static const ScreenLibrary lib = LoadScreenLibrary(ContentDataDir());
    return lib;
}

namespace {
// The list is a local static so that it is created by the first call, even when that call comes
// from another file's static initialiser, where a plain global might not exist yet.
std::vector<std::pair<std::string, std::vector<ScreenNeed>>>& DeclaredNeeds() {
    static std::vector<std::pair<std::string, std::vector<ScreenNeed>>> needs;
    return needs;
}

const char* PartName(ScreenPart part) {
    switch (part) {
        case ScreenPart::Image: return "an image";
        case ScreenPart::Label: return "a label";
        case ScreenPart::Button: return "a button";
        case ScreenPart::Object: break;
    }
    return "an object";
}
}  // namespace

// Checks that each object the game looks up by path exists and has the part it expects. All needs
// are tested, so one missing object does not hide the next.
void CheckScreenNeeds(const ScreenSpec& spec, const std::vector<ScreenNeed>& needs, std::vector<std::string>& faults) {
    for (const ScreenNeed& need : needs) {
        const std::vector<ScreenNode>* level = &spec.nodes;
        const ScreenNode* at = nullptr;
        std::string_view rest = need.path;
        // Each round takes one name off the path and goes down one level. For "Panel/Close" the
        // first finds "Panel" among the roots and leaves "Close"; the second searches Panel's
        // children and leaves nothing. A miss clears both pointers and ends the loop. An empty
        // path never enters it and counts as missing.
        while (level && !rest.empty()) {
            const size_t slash = rest.find('/');
            const std::string_view name = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            const auto it = std::find_if(level->begin(), level->end(), [&](const ScreenNode& n) { return n.name == name; });
            at = it == level->end() ? nullptr : &*it;
            level = at ? &at->children : nullptr;
        }
        const std::string where = spec.file + ": node \"" + need.path + "\": ";
        if (!at) {
            faults.push_back(where + "missing; the game binds " + PartName(need.part) + " of that name");
            continue;
        }
        // "Object" asks for existence alone, so having found the node is enough.
        const bool has = need.part == ScreenPart::Object || (need.part == ScreenPart::Image && at->image) ||
                         (need.part == ScreenPart::Label && at->label) || (need.part == ScreenPart::Button && at->button);
        if (!has) faults.push_back(where + "must carry " + PartName(need.part) + ", which the game binds");
    }
}

// Only stores the needs. CheckGameScreens() reads them once and keeps its answer, so a declaration
// made after its first call is not checked. Several declarations for one screen are kept side by
// side and all are tested.
void DeclareScreenNeeds(std::string_view screen, std::vector<ScreenNeed> needs) {
    DeclaredNeeds().emplace_back(std::string(screen), std::move(needs));
}

// Combines the loading faults with those of the declared needs, working on a copy because the
// library is const. The result is fixed at the first call.
const std::vector<std::string>& CheckGameScreens() {
    static const std::vector<std::string> faults = [] {
        const ScreenLibrary& lib = GameScreens();
        std::vector<std::string> all = lib.faults;
        for (const auto& [screen, needs] : DeclaredNeeds()) {
            if (const ScreenSpec* spec = lib.Find(screen)) CheckScreenNeeds(*spec, needs, all);
            else all.push_back("data/ui/" + screen + ".json: missing; the game builds this screen");
        }
        return all;
    }();
    return faults;
}

// Builds all roots under the same parent but returns only the first, so the caller reaches the
// others through that parent. The result is null when the spec has no nodes.
GameObject* BuildScreen(const ScreenSpec& spec, GameObject* parent) {
    GameObject* first = nullptr;
    for (const ScreenNode& n : spec.nodes) {
        GameObject* go = BuildNode(n, parent);
        if (!first) first = go;
    }
    return first;
}

GameObject* BuildScreen(std::string_view name, GameObject* parent) {
    const ScreenSpec* spec = GameScreens().Find(name);
    if (!spec) {
        // A string_view need not end in a zero byte, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "screen data: no screen \"%.*s\" in data/ui\n", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    return BuildScreen(*spec, parent);
}

// Builds a single root of a screen with everything below it. Nested nodes are not searched, so a
// name found only deeper down is reported as missing, with the same message as an unknown screen.
GameObject* BuildScreenNode(std::string_view screen, std::string_view node, GameObject* parent) {
    const ScreenSpec* spec = GameScreens().Find(screen);
    if (spec)
        for (const ScreenNode& n : spec->nodes)
            if (n.name == node) return BuildNode(n, parent);
    std::fprintf(stderr, "screen data: no node \"%.*s\" in screen \"%.*s\"\n", static_cast<int>(node.size()),
                 node.data(), static_cast<int>(screen.size()), screen.data());
    return nullptr;
}

// Call this after Modules::indexLanguage has changed, since built labels and images hold results
// for the language they were built in. It uses the same three setters as BuildNode(), so a
// relabelled screen matches a freshly built one. Each pass finds its objects by the marker
// component added there; a null root is ignored.
void RelabelScreenTexts(GameObject* root) {
    if (!root) return;
    std::vector<ScreenText*> texts;
    root->GetComponentsInChildren(texts, true);
    for (ScreenText* t : texts)
        if (auto* l = t->gameObject()->GetComponent<Label>()) SetKeyText(*l, t->key);
    std::vector<ScreenReadingFill*> fills;
    root->GetComponentsInChildren(fills, true);
    for (ScreenReadingFill* f : fills)
        if (auto* img = f->gameObject()->GetComponent<glacier::Image>()) SetReadingFill(*img);
    std::vector<ScreenReadingAlign*> aligned;
    root->GetComponentsInChildren(aligned, true);
    for (ScreenReadingAlign* a : aligned)
        if (auto* l = a->gameObject()->GetComponent<Label>()) SetReadingAlign(*l);
}

}  // namespace glacier
