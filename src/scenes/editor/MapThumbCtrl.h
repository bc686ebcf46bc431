#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "battle/MapInfo.h"
#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

// One map thumbnail: an editor slot, a campaign chapter or a gate. The picture, a name on a
// tinted strip, a status line, three stars and a lock.
class MapThumbCtrl final : public Behaviour {
public:
    static constexpr Color HOLLOW{0, 0, 0, 64.0f / 255.0f};
    static constexpr Color STRIP_EMPTY = Color::Rgba8(92, 164, 74, 128);
    static constexpr Color STRIP_LOCKED = Color::Rgba8(128, 128, 128, 128);
    static constexpr Color STRIP_EXISTED = Color::Rgba8(52, 150, 178, 128);
    static constexpr Vec2 SIZE{400, 400};

    Button* Root = nullptr;  // the whole thumbnail is its button
    Image* Thumb = nullptr;
    Label* Name = nullptr;
    Image* Bottom = nullptr;
    Label* Status = nullptr;
    std::array<Image*, 3> Stars{};
    Image* Lock = nullptr;

    // A thumbnail of SIZE with every part in place; `Root` carries the control.
    static std::unique_ptr<Button> Build(const std::string& name);

    void EditorEmpty();
    void EditorLocked();
    void EditorExisted(const MapInfo& info);
    void InitChapter(const std::string& name, const std::string& status, bool locked);
    void InitGate(const std::string& name, int stars);
    // The map's picture; none gives a clear one. The picture it replaces is let go.
    void InitThumb(const MapInfo* info);

    // Once the picture's size on screen has settled and differs from its texture's, the texture
    // is drawn again at that size (one thumbnail a frame).
    void LateUpdate(float dt) override;

private:
    // The picture's size in screen pixels as it is drawn; 0 before it is laid out.
    std::pair<int, int> ShownSize() const;
    void MakeTexture(int w, int h);

    std::optional<MapInfo> _info;
    bool _pictured = false;
    std::pair<int, int> _made{0, 0}, _seen{0, 0};
};

}  // namespace hex
