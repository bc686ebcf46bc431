#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

using StandardHintDelegate = std::function<void()>;

// The two-button hint: a title, a question, confirm and cancel.
class StandardHintCtrl final : public Behaviour {
public:
    Label* Title = nullptr;
    Label* Content = nullptr;
    Button* ConfirmButton = nullptr;
    Button* CancelButton = nullptr;

    StandardHintDelegate OnConfirm;
    StandardHintDelegate OnCancel;
    StandardHintDelegate AfterDestroy;

    void Init(const std::string& title, const std::string& content);
    void Confirm();
    void Cancel();
    // Click sound, then off the popup layer.
    void Close();
    void OnDestroy() override;
};

// The panel as its template builds it.
std::unique_ptr<Node> BuildStandardHint();

}  // namespace hex
