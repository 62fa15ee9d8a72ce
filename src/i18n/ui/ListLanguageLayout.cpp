#include "i18n/ui/ListLanguageLayout.h"

#include <string>

#include "i18n/ui/ButtonLanguage.h"
#include "i18n/ui/LanguageMenuEntry.h"
#include "i18n/ui/MessageListLanguage.h"
#include "platform/Animator.h"
#include "platform/UI.h"

namespace glacier {

namespace {

// The glacier palette of the dialogs.
constexpr Color kNight{0.05f, 0.16f, 0.32f, 1};
constexpr Color kDim{0.02f, 0.08f, 0.18f, 0.6f};
constexpr Color kPanel{0.93f, 0.97f, 1, 1};
constexpr Color kWell{0.82f, 0.9f, 0.97f, 1};
constexpr Color kEntry{1, 1, 1, 1};

// List geometry, in reference units: eleven entries fit the well without scrolling.
constexpr float kPanelWidth = 420, kPanelHeight = 700;
constexpr float kWellWidth = 380, kWellHeight = 600;
constexpr float kEntryHeight = 48, kEntrySpacing = 6, kEntryPadding = 6;

GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->layer = parent ? parent->layer : 5;
    return obj;
}

UIRect* RectOf(GameObject* obj) {
    auto* r = obj->GetComponent<UIRect>();
    return r ? r : obj->AddComponent<UIRect>();
}

Image* MakePanel(GameObject* obj, Color color, float corner) {
    auto* img = obj->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = corner;
    return img;
}

Label* MakeText(GameObject* obj, float size, Color color, TextAlign align) {
    auto* label = obj->AddComponent<Label>();
    label->fontSize = size;
    label->fontList = 0;
    label->color = color;
    label->align = align;
    return label;
}

// The "Item" template: a button row with a flag ("Avatar") and the language's name ("Name").
GameObject* BuildItem(GameObject* content) {
    GameObject* item = Child(content, "Item");
    RectOf(item)->Place({0, 1}, {0, 0}, {kWellWidth - 20, kEntryHeight}, {0, 1});
    item->AddComponent<LayoutElement>()->preferredHeight = kEntryHeight;
    MakePanel(item, kEntry, 14);
    item->AddComponent<Button>();
    item->AddComponent<ButtonLanguage>();

    GameObject* avatar = Child(item, "Avatar");
    RectOf(avatar)->Place({0, 0.5f}, {34, 0}, {44, 30});
    MakePanel(avatar, Color::white(), 4)->raycastTarget = false;

    GameObject* name = Child(item, "Name");
    RectOf(name)->Place({0, 0.5f}, {70, 0}, {kWellWidth - 110, kEntryHeight - 4}, {0, 0.5f});
    MakeText(name, 26, kNight, TextAlign::Left);
    return item;
}

}  // namespace

MessageListLanguage* BuildListLanguageDialog(GameObject* parent) {
    GameObject* root = Child(parent, std::string(kListLanguageBoxName));
    // Larger than the screen, so the dimming still covers it while the dialog pops in from 0.6.
    RectOf(root)->Stretch(-300);
    MakePanel(root, kDim, 0);  // also keeps taps off the page below
    Animator::SetupPanel(*root->AddComponent<Animator>());
    auto* dialog = root->AddComponent<MessageListLanguage>();

    GameObject* panel = Child(root, "Panel");
    RectOf(panel)->Place({0.5f, 0.5f}, {0, 0}, {kPanelWidth, kPanelHeight});
    MakePanel(panel, kPanel, 24);

    GameObject* title = Child(panel, "Title");
    RectOf(title)->Place({0.5f, 1}, {0, -45}, {kPanelWidth - 40, 60});
    dialog->textTitle = MakeText(title, 34, kNight, TextAlign::Center);

    GameObject* well = Child(panel, "ScrollView");
    UIRect* wellRect = RectOf(well);
    wellRect->Place({0.5f, 0.5f}, {0, -35}, {kWellWidth, kWellHeight});
    MakePanel(well, kWell, 16);
    auto* scroll = well->AddComponent<ScrollView>();

    GameObject* content = Child(well, "Content");
    UIRect* contentRect = RectOf(content);
    contentRect->anchorMin = {0, 1};
    contentRect->anchorMax = {1, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->sizeDelta = {0, kWellHeight};
    auto* layout = content->AddComponent<LayoutGroup>();
    layout->paddingLeft = layout->paddingRight = 10;
    layout->paddingTop = layout->paddingBottom = kEntryPadding;
    layout->spacing = kEntrySpacing;
    layout->childControlWidth = true;
    layout->fitContent = true;
    scroll->content = contentRect;
    scroll->viewport = wellRect;
    dialog->contentList = content;

    BuildItem(content);
    root->SetActive(false);  // shown by OpenMessage
    return dialog;
}

LanguageMenuEntry* BuildLanguageMenuEntry(GameObject* parent, MessageListLanguage* dialog) {
    GameObject* holder = Child(parent, "LanguageEntry");
    RectOf(holder)->Stretch();
    auto* entry = holder->AddComponent<LanguageMenuEntry>();
    entry->listLanguageBox = dialog;

    GameObject* button = Child(holder, "LanguageButton");
    RectOf(button)->Place({1, 1}, {-44, -44}, {64, 64});
    MakePanel(button, kPanel, 32);
    button->AddComponent<Button>()->onClick = [self = Ref<LanguageMenuEntry>(entry)] {
        if (LanguageMenuEntry* e = self.get()) e->ClickOpen();
    };
    entry->button = button;

    GameObject* flag = Child(button, "Flag");
    RectOf(flag)->Place({0.5f, 0.5f}, {0, 8}, {40, 28});
    entry->flag = MakePanel(flag, Color::white(), 4);
    entry->flag->raycastTarget = false;

    GameObject* code = Child(button, "Code");
    RectOf(code)->Place({0.5f, 0}, {0, 12}, {60, 22});
    entry->code = MakeText(code, 16, kNight, TextAlign::Center);
    return entry;
}

}  // namespace glacier
