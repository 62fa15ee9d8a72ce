// The screens of data/ui: every shipped file is sound and builds; the validator names the file,
// the node and the fault for each kind of mistake; styles merge as documented; labels follow the
// language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "content/ScreenData.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "ui/MainGameLayout.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"

namespace glacier::test {
namespace {

// GLACIER_SOURCE_DIR has to come from the build as a string literal. The tests thus read the data
// in the source tree, whatever directory they are started from.
const std::string kDataDir = std::string(GLACIER_SOURCE_DIR) + "/data";

// The shared part of the cases below: two colours and two styles.
const std::string kStyles = R"({
  "colors": {"white": [1, 1, 1, 1], "panel": [0.1, 0.2, 0.3, 0.9]},
  "styles": {
    "panel": {"image": {"sprite": "panel", "color": "panel"}},
    "button": {"style": "panel", "button": {},
               "children": [{"name": "Text", "stretch": 6, "label": {"size": 26}}]}
  }
})";

// The name "case" is the reason why the expected messages speak of data/ui/case.json. The caller
// passes the list of faults and should start with an empty one.
ScreenSpec Parse(const std::string& json, std::vector<std::string>& faults) {
    return ParseScreen("case", json, kStyles, faults);
}

// Matches a part of a message, so a case can quote just the words that tell its fault from the
// others.
bool HasFault(const std::vector<std::string>& faults, const std::string& part) {
    for (const auto& f : faults)
        if (f.find(part) != std::string::npos) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string s;
    for (const auto& f : faults) s += f + "\n";
    return s;
}

class ScreenDataTest : public UiFixture {};

// The library is loaded as a whole and counted against the folder. Each screen is then built under
// a canvas of its own and compared node by node with its specification.
TEST_F(ScreenDataTest, EveryShippedScreenFileIsSoundAndBuilds) {
    const ScreenLibrary lib = LoadScreenLibrary(kDataDir);
    EXPECT_TRUE(lib.faults.empty()) << Joined(lib.faults);
    // Every file of data/ui but the shared styles is a screen.
    size_t files = 0;
    // The files are counted on disk, independently of the loader, so one that it passed over shows
    // up as a difference in number. README.md lies in the same folder and is left out by its
    // extension.
    for (const auto& e : std::filesystem::directory_iterator(kDataDir + "/ui"))
        if (e.path().extension() == ".json" && e.path().stem() != "styles") ++files;
    ASSERT_EQ(lib.screens.size(), files);
    // Guards against an empty folder, where the comparison above would pass as 0 == 0.
    ASSERT_GT(files, 0u);

    for (const auto& [name, spec] : lib.screens) {
        SCOPED_TRACE(name);
        // With a canvas for each screen, a path looked up below cannot be answered by a node of
        // the same name from an earlier screen.
        GameObject* canvas = GameObject::Create("Canvas" + name);
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>()->Stretch();
        ASSERT_FALSE(spec.nodes.empty());
        GameObject* root = BuildScreen(spec, canvas);
        ASSERT_NE(root, nullptr);
        // Every node of the file exists under its name, every label with a key shows a text.
        std::vector<const ScreenNode*> stack;
        // The walk keeps its own stack of pointers into `lib.screens`. They stay valid because
        // nothing changes the library while the loop runs.
        for (const ScreenNode& n : spec.nodes) stack.push_back(&n);
        while (!stack.empty()) {
            const ScreenNode* n = stack.back();
            stack.pop_back();
            // The path starts at the canvas and includes the parents, as in "A/B", so a node built
            // under the wrong parent is not found.
            GameObject* go = canvas->Find(n->path);
            ASSERT_NE(go, nullptr) << n->path;
            if (n->label && !n->label->textKey.empty()) {
                Label* l = go->GetComponent<Label>();
                ASSERT_NE(l, nullptr) << n->path;
                EXPECT_FALSE(l->text.empty()) << n->path;
            }
            for (const ScreenNode& c : n->children) stack.push_back(&c);
        }
    }
}

// The first json block of the format notes is cut out and parsed like a screen file, so the
// documented example cannot drift away from what the parser accepts.
TEST_F(ScreenDataTest, TheFormatNotesExampleIsSound) {
    std::ifstream in(kDataDir + "/ui/README.md");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string doc = ss.str();
    const size_t begin = doc.find("```json\n");
    ASSERT_NE(begin, std::string::npos);
    // The search starts behind the opening fence, which is 8 characters long with its line break.
    // Started at `begin`, it would find that same fence again.
    const size_t end = doc.find("```", begin + 8);
    // The shipped styles are used here instead of kStyles, because the example may name any style
    // a real screen can use.
    std::ifstream styles(kDataDir + "/ui/styles.json");
    std::stringstream st;
    st << styles.rdbuf();
    std::vector<std::string> faults;
    const ScreenSpec spec = ParseScreen("example", doc.substr(begin + 8, end - begin - 8), st.str(), faults);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    // An empty specification could also come back without faults; the one node shows that the
    // example was really read.
    EXPECT_EQ(spec.nodes.size(), 1u);
}

TEST_F(ScreenDataTest, ValidatorNamesTheFileTheNodeAndTheFault) {
    struct Case {
        const char* what;
        const char* json;
        const char* fault;  // a part of the expected message
    };
    // Boxes are worked out on the 480 x 800 screen with y pointing up. Anchor [1, 0.5] is the
    // point (480, 400), so a centred 40 x 40 box runs from (460, 380) to (500, 420) and is 20 over
    // the edge. In the nested case the parent covers y 700 to 800. Its child is centred 40 above
    // that top edge, at y 830 to 850, and so lies off the screen although the parent does not.
    const Case cases[] = {
        {"unknown key on a node", R"({"nodes": [{"name": "A", "size": [10, 10], "colour": "white"}]})",
         "data/ui/case.json: node \"A\": unknown key \"colour\""},
        {"unknown key in a part", R"({"nodes": [{"name": "A", "size": [10, 10], "label": {"txt": "x"}}]})",
         "node \"A\": unknown key \"txt\" in \"label\""},
        {"unknown key of the file", R"({"nodes": [{"name": "A", "size": [10, 10]}], "node": []})",
         "data/ui/case.json: unknown key \"node\""},
        {"text key missing from the table",
         R"({"nodes": [{"name": "A", "size": [10, 10], "children": [{"name": "B", "size": [10, 10], "label": {"textKey": "menuNoSuchKey"}}]}]})",
         "node \"A/B\": text key \"menuNoSuchKey\" is not in the language table"},
        {"unknown style", R"({"nodes": [{"name": "A", "size": [10, 10], "style": "panle"}]})",
         "node \"A\": unknown style \"panle\""},
        {"unknown colour", R"({"nodes": [{"name": "A", "size": [10, 10], "image": {"color": "blu"}}]})",
         "node \"A\": unknown colour \"blu\""},
        {"name twice under one parent",
         R"({"nodes": [{"name": "A", "stretch": 0, "children": [{"name": "B", "size": [1, 1]}, {"name": "B", "size": [1, 1]}]}]})",
         "node \"A/B\": name given twice under one parent"},
        {"name twice at the top", R"({"nodes": [{"name": "A", "size": [1, 1]}, {"name": "A", "size": [1, 1]}]})",
         "node \"A\": name given twice"},
        {"box off the right edge", R"({"nodes": [{"name": "A", "anchor": [1, 0.5], "size": [40, 40]}]})",
         "node \"A\": box (460, 380) to (500, 420) leaves the 480 x 800 screen"},
        {"child off its parent's screen",
         R"({"nodes": [{"name": "A", "anchor": [0, 1], "pos": [50, -50], "size": [100, 100], "children": [{"name": "B", "anchor": [0.5, 1], "pos": [0, 40], "size": [20, 20]}]}]})",
         "node \"A/B\": box"},
        {"offscreen without a reason", R"({"nodes": [{"name": "A", "stretch": -10, "offscreen": ""}]})",
         "must give the reason"},
        {"font list neither A nor B", R"({"nodes": [{"name": "A", "size": [10, 10], "label": {"font": "C"}}]})",
         "font list \"C\" is neither"},
        {"both text and key", R"({"nodes": [{"name": "A", "size": [10, 10], "label": {"text": "1", "textKey": "menuShop"}}]})",
         "both \"text\" and \"textKey\""},
        {"wrong type", R"({"nodes": [{"name": "A", "size": [10, "ten"]}]})", "\"size\" must be [x, y]"},
        {"no name", R"({"nodes": [{"size": [10, 10]}]})", "has no \"name\""},
        {"scroll content not below", R"({"nodes": [{"name": "A", "size": [10, 10], "scrollView": {"content": "C"}}]})",
         "refers to \"C\", which is not below it"},
        {"unknown fill origin", R"({"nodes": [{"name": "A", "size": [10, 10], "image": {"fill": "horizontal", "fillOrigin": "left"}}]})",
         "node \"A\": unknown image fill origin \"left\""},
        {"a result colour left out",
         R"({"nodes": [{"name": "A", "size": [10, 10], "colorBGWinLose": {"winBackground": "white", "loseBackground": "white", "winGlow": "white"}}]})",
         "colorBGWinLose has no \"loseGlow\""},
        {"no nodes", R"({"comment": "empty"})", "\"nodes\" must list"},
        {"not JSON", R"({"nodes": [)", "data/ui/case.json: not a JSON object"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults;
        Parse(c.json, faults);
        // The expected fault may stand anywhere in the list, because one mistake can draw further
        // messages. The whole list is printed when it is missing.
        EXPECT_TRUE(HasFault(faults, c.fault)) << c.what << ":\n" << Joined(faults);
    }
    // Sound data, including a box that says why it may leave the screen, has no faults.
    std::vector<std::string> faults;
    // A stretch of -300 pushes each edge out by 300, giving a 1080 x 1400 box. What excuses it is
    // the reason in "offscreen"; the empty reason in the table above is refused.
    Parse(R"({"nodes": [{"name": "A", "stretch": -300, "offscreen": "covers the screen while it pops in",
              "children": [{"name": "B", "style": "button", "anchor": [0.5, 0.5], "size": [100, 40],
                            "children": [{"name": "Text", "label": {"textKey": "menuShop", "font": "B"}}]}]}]})",
          faults);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// CheckScreenNeeds compares a parsed screen with the paths and parts the code will bind. A first
// list is met in full, then a second is wrong in four different ways.
TEST_F(ScreenDataTest, ANameTheCodeBindsMustBeInTheFileWithItsPart) {
    std::vector<std::string> faults;
    const ScreenSpec spec = Parse(R"({"nodes": [{"name": "Content", "stretch": 0, "children": [
        {"name": "ButtonWatch", "style": "button", "anchor": [0.5, 0.5], "size": [100, 40]},
        {"name": "Bar", "size": [100, 10], "image": {"fill": "horizontal"}}]}]})",
                                  faults);
    // Parsing has to be sound first, because CheckScreenNeeds adds to the same list and the count
    // further down includes whatever is already in it.
    ASSERT_TRUE(faults.empty()) << Joined(faults);
    CheckScreenNeeds(spec,
                     {{"Content", ScreenPart::Object},
                      {"Content/ButtonWatch", ScreenPart::Button},
                      {"Content/ButtonWatch/Text", ScreenPart::Label},  // from the button's style
                      {"Content/Bar", ScreenPart::Image}},
                     faults);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    // The four needs are a node that does not exist, one that exists without the part, a nested
    // node asked for by its bare name, and a path that goes on below a label without children. The
    // third shows that names are matched as full paths.
    CheckScreenNeeds(spec,
                     {{"Content/ButtonClose", ScreenPart::Button},
                      {"Content/Bar", ScreenPart::Label},
                      {"Bar", ScreenPart::Image},
                      {"Content/ButtonWatch/Text/Icon", ScreenPart::Object}},
                     faults);
    // The count is asserted before the list is indexed. The two exact messages also fix the order:
    // faults come in the order of the needs.
    ASSERT_EQ(faults.size(), 4u) << Joined(faults);
    EXPECT_EQ(faults[0], "data/ui/case.json: node \"Content/ButtonClose\": missing; the game binds a button of that name");
    EXPECT_EQ(faults[1], "data/ui/case.json: node \"Content/Bar\": must carry a label, which the game binds");
    EXPECT_TRUE(HasFault(faults, "node \"Bar\": missing"));
    EXPECT_TRUE(HasFault(faults, "node \"Content/ButtonWatch/Text/Icon\": missing"));
}

// Reading, styling and building a node recurse into its children: a screen or styles file nested
// thousands of levels deep is refused whole instead of running out of stack.
TEST_F(ScreenDataTest, AFileNestedFarTooDeepIsRefusedWhole) {
    // Each level opens an object and an array, so each closing step is "]}", and one more closes
    // the outer pair. The text is well-formed JSON, which leaves its depth as the single thing
    // wrong with it.
    std::string deep = R"({"nodes": [)";
    for (int i = 0; i < 20000; ++i) deep += R"({"name": "A", "children": [)";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    deep += "]}";
    std::vector<std::string> faults;
    const ScreenSpec spec = Parse(deep, faults);
    EXPECT_TRUE(spec.nodes.empty());
    // Comparing the whole list shows that the file is given up with one message, not with one for
    // each level or node.
    EXPECT_EQ(Joined(faults), "data/ui/case.json: nests deeper than 48 levels\n");

    // The styles are nested in the same way while the screen beside them is shallow, so the fault
    // can only come from the styles.
    std::string deepStyles = R"({"styles": {"panel": )";
    for (int i = 0; i < 20000; ++i) deepStyles += R"({"children": [)";
    for (int i = 0; i < 20000; ++i) deepStyles += "]}";
    deepStyles += "}}";
    // Without this the message from the first half would still be in the list and would satisfy
    // the check below.
    faults.clear();
    ParseScreen("case", R"({"nodes": [{"name": "A", "size": [10, 10]}]})", deepStyles, faults);
    EXPECT_TRUE(HasFault(faults, "nests deeper than 48 levels")) << Joined(faults);
}

// Two nodes use the same style: "Plain" adds nothing but its place, while "Placed" overrides some
// of the style's keys and children. Comparing them shows what is inherited, replaced and added.
TEST_F(ScreenDataTest, StylesMergeUnderTheNodesOwnKeys) {
    std::vector<std::string> faults;
    const ScreenSpec spec = Parse(R"({"nodes": [
        {"name": "Plain", "style": "button", "anchor": [0.5, 0.5], "size": [100, 40]},
        {"name": "Placed", "style": "button", "anchor": [0.5, 0.5], "pos": [0, 100], "size": [100, 40],
         "image": {"corner": 4},
         "children": [{"name": "Text", "stretch": null, "anchor": [0.5, 0], "size": [90, 20], "label": {"textKey": "menuShop"}},
                      {"name": "Icon", "size": [10, 10]}]}]})",
                                  faults);
    ASSERT_TRUE(faults.empty()) << Joined(faults);
    ASSERT_EQ(spec.nodes.size(), 2u);
    const ScreenNode& plain = spec.nodes[0];
    // Both parts come from styles: the image from "panel" and the button from "button". The
    // assertion comes first because the image is dereferenced next.
    ASSERT_TRUE(plain.image && plain.button);
    EXPECT_EQ(plain.image->sprite, "panel");                  // from "panel" through "button"
    // The style gives its colour by name. "panel" resolves to [0.1, 0.2, 0.3, 0.9] in kStyles, and
    // the last number is the alpha.
    EXPECT_FLOAT_EQ(plain.image->color.a, 0.9f);
    ASSERT_EQ(plain.children.size(), 1u);                     // the style's child
    EXPECT_EQ(plain.children[0].size.x, -12.0f);              // stretched, inset 6
    const ScreenNode& placed = spec.nodes[1];
    EXPECT_EQ(placed.image->sprite, "panel");                 // the style's key kept beside...
    EXPECT_FLOAT_EQ(placed.image->cornerRadius, 4.0f);        // ...the node's own
    ASSERT_EQ(placed.children.size(), 2u);                    // "Text" refined, "Icon" added after it
    EXPECT_EQ(placed.children[0].name, "Text");
    EXPECT_EQ(placed.children[0].anchorMin.y, 0.0f);          // null took the stretch away
    // The inherited stretch would have left -12 here, as in "Plain". With the stretch gone, the
    // node's own size of 90 applies.
    EXPECT_EQ(placed.children[0].size.x, 90.0f);
    EXPECT_FLOAT_EQ(placed.children[0].label->fontSize, 26.0f);  // the style's label size stays
    EXPECT_EQ(placed.children[0].label->textKey, "menuShop");
    EXPECT_EQ(placed.children[1].name, "Icon");
}

// One page holds a scroll view, a slider, a text field and a styled button. The file links them to
// other nodes by name, and the test checks that the built components point at the right objects.
TEST_F(ScreenDataTest, BuiltScreenLinksItsPartsAndFollowsTheLanguage) {
    std::vector<std::string> faults;
    const ScreenSpec spec = Parse(R"({"nodes": [{"name": "Page", "stretch": 0, "animator": {"open": 0.5}, "active": false,
        "children": [
          {"name": "List", "anchor": [0.5, 0.5], "size": [300, 300], "scrollView": {"content": "Content"},
           "children": [{"name": "Content", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 300],
                         "layoutGroup": {"padding": [1, 2, 3, 4], "spacing": 5, "fitContent": true}}]},
          {"name": "Volume", "anchor": [0.5, 0], "pos": [0, 50], "size": [200, 20],
           "slider": {"min": 0, "max": 10, "value": 4, "wholeNumbers": true, "fill": "Fill"},
           "children": [{"name": "Fill", "stretch": 0, "image": {"color": "white"}}]},
          {"name": "Name", "anchor": [0.5, 1], "pos": [0, -50], "size": [200, 40],
           "textField": {"text": "Typed", "limit": 12, "content": "alphanumeric"},
           "children": [{"name": "Typed", "stretch": 0, "label": {"font": "B"}}]},
          {"name": "Shop", "style": "button", "anchor": [0.5, 0.5], "pos": [0, -200], "size": [120, 50],
           "children": [{"name": "Text", "label": {"textKey": "menuShop"}}]}]}]})",
                                  faults);
    ASSERT_TRUE(faults.empty()) << Joined(faults);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<UIRect>()->Stretch();
    // The language is set before the build, because the labels get their text from the table while
    // the screen is being built.
    Modules::indexLanguage = kLangEN;
    GameObject* page = BuildScreen(spec, canvas);
    ASSERT_NE(page, nullptr);
    // The page starts inactive, so the lookups that follow also show that hidden children can be
    // found.
    EXPECT_FALSE(page->activeSelf());
    ASSERT_NE(page->GetComponent<Animator>(), nullptr);

    auto* scroll = Modules::GetChildObject(page, "List")->GetComponent<ScrollView>();
    ASSERT_NE(scroll, nullptr);
    // The file gives the content as a name; after the build the scroll view refers to the UIRect
    // of that very node.
    EXPECT_EQ(scroll->content.get(), Modules::GetChildObject(page, "Content")->GetComponent<UIRect>());
    auto* group = Modules::GetChildObject(page, "Content")->GetComponent<LayoutGroup>();
    ASSERT_NE(group, nullptr);
    // The padding is [1, 2, 3, 4] and the top one is the third number. Four different values make
    // a mix-up of the sides show.
    EXPECT_EQ(group->paddingTop, 3.0f);
    EXPECT_TRUE(group->fitContent);
    auto* slider = Modules::GetChildObject(page, "Volume")->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_EQ(slider->fillRect.get(), Modules::GetChildObject(page, "Fill")->GetComponent<UIRect>());
    auto* field = Modules::GetChildObject(page, "Name")->GetComponent<InputField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->characterLimit, 12);
    EXPECT_EQ(field->textComponent.get(), Modules::GetChildObject(page, "Typed")->GetComponent<Label>());

    // The button is looked up first and its text below it, so a node called "Text" elsewhere on
    // the page could not be taken for it.
    Label* shop = Modules::GetChildObject(Modules::GetChildObject(page, "Shop"), "Text")->GetComponent<Label>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->text, Text(AllLanguages::menuShop, kLangEN));
    Modules::indexLanguage = kLangRU;
    // The call starts at the canvas while the page below it is still inactive, so hidden labels
    // have to be reached as well. Otherwise a page opened later would show the old language.
    RelabelScreenTexts(canvas);
    EXPECT_EQ(shop->text, Text(AllLanguages::menuShop, kLangRU));
}

// The main page's controller finds every object it names in the shipped screens.
TEST_F(ScreenDataTest, MainPageControllerFindsEveryNamedObject) {
    // BuildMainGameLayout is handed a camera, a canvas and a root. They are made by hand here, so
    // the layout is tested without the rest of the game's scene.
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UIRect>()->Stretch();
    GameObject* root = GameObject::Create("MainGame", canvas);
    root->AddComponent<UIRect>()->Stretch();
    PageMainGame* page = BuildMainGameLayout(camera, canvas, root);
    ASSERT_NE(page, nullptr);
    // Published objects that other subsystems (scenery, power-ups) make, not the screens.
    const std::set<std::string> elsewhere = {"panelFakeCity", "parSpeedFly", "parReborn", "parSkisCollider",
                                             "itemShoeLeft",  "itemShoeRight", "itemMagnet", "itemRocket",
                                             "itemCable"};
// The field lists are macros that apply a given macro to each entry, so a field added to a list is
// checked here without an edit. The name serves three times: to look it up in `elsewhere`, to
// reach the member and to label the failure. The macro is defined again for each list because the
// entries differ in their arguments and in what must hold.
#define GLACIER_TEST_SET(type, name) \
    if (!elsewhere.count(#name)) EXPECT_TRUE(page->name.get() != nullptr) << #name;
    GLACIER_PAGE_PUBLISHED_FIELDS(GLACIER_TEST_SET)
#undef GLACIER_TEST_SET
#define GLACIER_TEST_SET(name) EXPECT_NE(page->name.get(), nullptr) << #name;
    GLACIER_PAGE_DIALOG_FIELDS(GLACIER_TEST_SET)
#undef GLACIER_TEST_SET
#define GLACIER_TEST_SET(name)                        \
    ASSERT_NE(page->name.get(), nullptr) << #name;     \
    EXPECT_FALSE(page->name->text.empty()) << #name;
    GLACIER_PAGE_LABELS(GLACIER_TEST_SET)
#undef GLACIER_TEST_SET
    for (const Ref<Label>* l : {&page->textTotalSkis, &page->textTotalKeys, &page->textNeedKeys, &page->textTotalKeySave})
        EXPECT_NE(l->get(), nullptr);
    // These three are checked by hand, in the same way as the labels in the loop above.
    EXPECT_NE(page->buttonPause.get(), nullptr);
    EXPECT_NE(page->parentSkis.get(), nullptr);
    EXPECT_NE(page->parentKey.get(), nullptr);
}

}  // namespace
}  // namespace glacier::test
