#pragma once
#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

// A carousel over a list of values (table entries, counts) with a previous and a next arrow.
// The callback hears every change with its direction, and also when an end was hit: then the
// direction says which end, whether or not the selector wrapped around.
class ConfigItemCtrl final : public Behaviour {
public:
    static constexpr int DIR_NONE = 0, DIR_PREV = -1, DIR_NEXT = 1, DIR_PREV_HEAD = -2, DIR_NEXT_TAIL = 2;
    using Action = std::function<void(int dir)>;

    Button* PrevGo = nullptr;
    Button* NextGo = nullptr;

    // Hooks the arrows up to Prev() and Next() (they are set after the control is added).
    void Start() override;

    void Init(std::vector<int> values, int index, bool loop);
    void OnSetCurrent(Action action) { _action = std::move(action); }
    void SetTurnable(bool turnable) { _turnable = turnable; }
    bool Turnable() const { return _turnable; }
    bool Loop() const { return _loop; }
    // The value at the current index; 0 for an empty list.
    int Current() const;
    int CurrentIndex() const { return _index; }
    const std::vector<int>& Values() const { return _list; }
    void Prev();
    void Next();
    // Makes the value's first position current; a value not in the list changes nothing.
    void SetCurrentDirect(int value);

private:
    void SetCurrent(int dir);
    std::vector<int> _list;
    int _index = 0;
    bool _loop = false;
    bool _turnable = true;
    Action _action;
    bool _wired = false;
};

}  // namespace hex
