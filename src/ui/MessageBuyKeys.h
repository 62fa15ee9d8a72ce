#pragma once
// The dialogs at the end of a crash: not enough keys for the save-me, and the one-time welcome gift.
#include "platform/Component.h"
#include "platform/UI.h"

namespace glacier {

/// The not-enough-keys dialog (on Modules.mesNotEnoughKey); answers "StartShowMessage".
class MessageBuyKeys : public Behaviour<MessageBuyKeys> {
public:
    /// Shows the keys the save-me needs and the keys owned.
    void StartShowMessage();
    /// Tries the save-me again; without the keys the run ends (or the welcome gift comes first).
    void ButtonApply();
    /// The run ends (or the welcome gift comes first).
    void ButtonCancel();

    void Update() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

private:
    void EndRunOrGift();
    void Close();
    bool answered_ = true;  // one answer per showing
};

/// The welcome gift's box (on Modules.bonusFirstBox): closing it ends the run.
class MessageBonusFirst : public Behaviour<MessageBonusFirst> {
public:
    void ButtonCloseBox();
    void OnEnable() override { closed_ = false; }
    void Update() override;

private:
    bool closed_ = false;
};

}  // namespace glacier
