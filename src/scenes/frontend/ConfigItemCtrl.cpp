/*
 * Steps an index through a list of ints and reports the result to one callback. Init, the arrows
 * and SetCurrentDirect all end in SetCurrent, which brings the index back into range before it
 * calls out, so the listener can read Current() at once. The callback has to be set before Init to
 * hear the first value.
 */
#include "scenes/frontend/ConfigItemCtrl.h"

#include <algorithm>

namespace hex {

void ConfigItemCtrl::Start() {
    if (_wired) return;
    _wired = true;
    if (PrevGo != nullptr) PrevGo->AddListener([this] { Prev(); });
    if (NextGo != nullptr) NextGo->AddListener([this] { Next(); });
}

void ConfigItemCtrl::Init(std::vector<int> values, int index, bool loop) {
    _list = std::move(values);
    _loop = loop;
    _index = index;
    SetCurrent(DIR_NONE);
}

int ConfigItemCtrl::Current() const {
    if (_index < 0 || _index >= static_cast<int>(_list.size())) return 0;
    return _list[static_cast<std::size_t>(_index)];
}

void ConfigItemCtrl::Prev() {
    if (!_turnable) return;
    --_index;
    SetCurrent(DIR_PREV);
}

void ConfigItemCtrl::Next() {
    if (!_turnable) return;
    ++_index;
    SetCurrent(DIR_NEXT);
}

void ConfigItemCtrl::SetCurrent(int dir) {
    const int last = static_cast<int>(_list.size()) - 1;
    // With three values, Next at index 2 gives 3, which becomes 0 when looping and stays 2
    // otherwise; both report DIR_NEXT_TAIL. An empty list ends at index 0 with the same direction.
    if (_index < 0) {
        _index = _loop ? std::max(last, 0) : 0;
        dir = DIR_PREV_HEAD;
    } else if (_index > last) {
        _index = _loop ? 0 : std::max(last, 0);
        dir = DIR_NEXT_TAIL;
    }
    if (_action) _action(dir);
}

void ConfigItemCtrl::SetCurrentDirect(int value) {
    auto it = std::find(_list.begin(), _list.end(), value);
    if (it == _list.end()) return;
    _index = static_cast<int>(it - _list.begin());
    SetCurrent(DIR_NONE);
}

}  // namespace hex
