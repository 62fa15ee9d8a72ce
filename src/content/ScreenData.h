#pragma once
// Screen layouts as data: the files of data/ui/ (one per page or dialog, the shared colours and
// styles in styles.json) read into plain node trees, checked, and built into the scene. The
// format is described in data/ui/README.md.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

struct ScreenImageSpec {
    std::string sprite;
    Color color = Color::white();
    float cornerRadius = 12.0f;
    bool raycastTarget = true;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Start;
    bool fillReading = false;  // the fill starts where the current language's lines start
    bool enabled = true;
};

struct ScreenLabelSpec {
    std::string text;     // shown as written (numbers, signs); words come from textKey
    std::string textKey;  // a key of the language table, shown in the current language
    int fontList = 0;     // 0 = list A (titles, buttons), 1 = list B (descriptive lines)
    float fontSize = 28.0f;
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    bool alignReading = false;  // aligned where the current language's lines start
    bool richText = true;
    bool wrap = true;
    TextOutline outline;  // a rim round the letters (width 0: none)
    TextShadow shadow;    // a copy under the letters (offset zero: none)
};

struct ScreenSliderSpec {
    float minValue = 0, maxValue = 1, value = 0;
    bool wholeNumbers = false;
    std::string fill, handle;  // names of descendants, optional
};

struct ScreenTextFieldSpec {
    std::string text, placeholder;  // names of descendant labels
    int characterLimit = 0;
    InputField::ContentType contentType = InputField::ContentType::Standard;
};

struct ScreenScrollSpec {
    std::string content;   // name of the moving descendant
    std::string viewport;  // name of the clipping descendant; empty = the scroll view itself
    bool horizontal = false, vertical = true;
};

struct ScreenLayoutGroupSpec {
    LayoutGroup::Axis axis = LayoutGroup::Axis::Vertical;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false, fitContent = false;
};

struct ScreenLayoutElementSpec {
    float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1;
    bool ignoreLayout = false;
};

/// A panel's open and close animation (scale from 0.6, "TriOpen" / "TriClose").
struct ScreenAnimatorSpec {
    float openSeconds = 0.25f, closeSeconds = 0.2f;
    bool hideWhenClosed = true;
    std::string scaleTarget;  // a descendant that pops in and out instead of the whole object
    bool fade = false;        // the object's own image fades in and out meanwhile
};

/// One object of a screen with the parts it carries.
/// The race result's win and lose colours (ColorBGWinLose): backdrop and glow for each.
struct ScreenWinLoseSpec {
    Color winBackground, loseBackground, winGlow, loseGlow;
};

struct ScreenNode {
    std::string name;
    std::string path;  // "Root/Child/..." within its screen, for messages
    // Placement on the parent (UIRect fields).
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, pos{}, size{100, 100};
    Vec2 scale{1, 1};
    bool active = true;
    bool mayLeaveScreen = false;  // said so, with a reason, in the file
    std::optional<ScreenImageSpec> image;
    std::optional<ScreenLabelSpec> label;
    std::optional<bool> button;  // interactable
    bool pointerArea = false;
    std::optional<ScreenSliderSpec> slider;
    std::optional<ScreenTextFieldSpec> textField;
    std::optional<ScreenScrollSpec> scrollView;
    std::optional<ScreenLayoutGroupSpec> layoutGroup;
    std::optional<ScreenLayoutElementSpec> layoutElement;
    std::optional<ScreenAnimatorSpec> animator;
    std::optional<ScreenWinLoseSpec> winLoseColors;
    std::vector<ScreenNode> children;
};

/// One file of data/ui: the objects it puts under the parent it is built into.
struct ScreenSpec {
    std::string name;  // the file name without ".json"
    std::string file;  // as given in messages: "data/ui/<name>.json"
    std::vector<ScreenNode> nodes;
};

/// The screens of a data folder, read and checked.
struct ScreenLibrary {
    std::map<std::string, ScreenSpec, std::less<>> screens;
    std::vector<std::string> faults;  // one line per fault, naming the file, the node and the fault
    const ScreenSpec* Find(std::string_view name) const;
};

/// What the game's code binds on a screen by name: a path from the screen's top-level nodes
/// ("Content/ButtonViewAds") and the part the object there must carry. A screen is the contract
/// between its file and its controller: a name the file lacks is a fault at start, never a button
/// that silently does nothing.
enum class ScreenPart { Object, Image, Label, Button };
struct ScreenNeed {
    std::string path;
    ScreenPart part = ScreenPart::Object;
};

/// A fault for each need `spec` does not meet, as "<file>: node \"<path>\": ...".
void CheckScreenNeeds(const ScreenSpec& spec, const std::vector<ScreenNeed>& needs, std::vector<std::string>& faults);

/// Declares what the code binds on screen `screen`; CheckGameScreens checks it with the files' own
/// faults. Declared at static initialisation (ScreenNeedsDeclaration) by the file that binds.
void DeclareScreenNeeds(std::string_view screen, std::vector<ScreenNeed> needs);
struct ScreenNeedsDeclaration {
    ScreenNeedsDeclaration(std::string_view screen, std::vector<ScreenNeed> needs) {
        DeclareScreenNeeds(screen, std::move(needs));
    }
};

/// Reads one screen file's text against the shared styles text (styles.json). Every fault goes
/// to `faults` as "<file>: node \"<path>\": <fault>": unknown keys, wrong types, unknown styles or
/// colours, text keys missing from the language table, names given twice under one parent, boxes
/// that leave the 480 x 800 screen without saying so. A screen with faults is still returned as far
/// as it could be read.
ScreenSpec ParseScreen(std::string_view name, const std::string& screenJson, const std::string& stylesJson,
                       std::vector<std::string>& faults);

/// Reads every *.json of `<dataDir>/ui` (styles.json as the shared styles).
ScreenLibrary LoadScreenLibrary(const std::string& dataDir);

/// The screens of the game's data folder, read once per process; the game refuses to start on
/// their faults (CheckGameScreens).
const ScreenLibrary& GameScreens();

/// The faults of the game's screens and of the names the code binds on them (empty when every file
/// is sound and has every declared name).
const std::vector<std::string>& CheckGameScreens();

/// Builds the nodes of screen `name` under `parent`, in file order, and returns the first one
/// (nullptr when the screen is unknown). Labels with a text key get the current language's text
/// and font.
GameObject* BuildScreen(std::string_view name, GameObject* parent);
/// Builds only the top-level node `node` of screen `screen` under `parent` (templates).
GameObject* BuildScreenNode(std::string_view screen, std::string_view node, GameObject* parent);
/// Builds one spec (tests build their own specs).
GameObject* BuildScreen(const ScreenSpec& spec, GameObject* parent);

/// The text key a label of a screen shows; relabelled by RelabelScreenTexts.
class ScreenText : public Behaviour<ScreenText> {
public:
    std::string key;
};

/// An image of a screen whose fill starts where the current language's lines start (a progress
/// bar fills from the right in a right-to-left language); turned by RelabelScreenTexts.
class ScreenReadingFill : public Behaviour<ScreenReadingFill> {};
/// A label of a screen aligned where the current language's lines start (the right edge in a
/// right-to-left language); turned by RelabelScreenTexts.
class ScreenReadingAlign : public Behaviour<ScreenReadingAlign> {};

/// Gives every label under `root` (inactive ones included) that carries a ScreenText the text of
/// its key and its font list's font in the current language, and every ScreenReadingFill image
/// and ScreenReadingAlign label the fill origin and alignment of its reading direction.
void RelabelScreenTexts(GameObject* root);

}  // namespace glacier
