/*
 * Gives each kind of popup row its content. Every init reads its values from a parameter table;
 * title, message and button rows clone one piece of art under themselves, while the image row
 * downloads a picture through a FileReader and puts it on its sprite when the read completes. A
 * button row keeps the name it was given and hands it to the popup when the mouse is released on
 * it.
 */
#include "windows/PopupRows.h"

#include "core/events/MouseEvent.h"
#include "data/Constant.h"
#include "data/GameData.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "windows/Popup.h"

using data::Constant;
using data::GameData;

namespace windows {

namespace {
// The art sits on the popup's centre line: rows are shifted 110 px left by the popup.
constexpr float ArtRight = 1.1f;
} // namespace

void PopupRow::placeArt(const std::vector<ArtTemplate>& art, int index, float below) {
    // An index outside the list or an empty template slot adds nothing, so the row simply has no
    // art.
    if (index < 0 || index >= static_cast<int>(art.size()) || !art[static_cast<std::size_t>(index)]) {
        return;
    }
    auto& piece = art[static_cast<std::size_t>(index)].instantiate(world());
    addChild(&piece);
    const engine::Vec3 origin = sceneObject().worldPosition();
    piece.sceneObject().setWorldPosition({origin.x + ArtRight, origin.y - below, origin.z});
    piece.ReSetPostion(false);
}

float PopupRow::artDropForCaption() const {
    // The cast and integer division drop fractions before scaling: a height of 40 gives 13, then
    // 13 / 200 * 4 = 0.26; a height of 42 gives 14 and 0.28.
    return static_cast<float>(static_cast<int>(rowHeight) / 3) / 200 * 4;
}

void wintop::init(const Corvel::Core::Utils::ParamTable& para) {
    placeArt(title, para["title_id"].asInt(), artDropForCaption());
}

void wintopMess::init(const Corvel::Core::Utils::ParamTable& para) {
    placeArt(message, para["title_id"].asInt(), artDropForCaption());
}

void PopupButtonRow::init(const Corvel::Core::Utils::ParamTable& para) {
    ButtonName = para["ButtonName"].asString();
    // This is a float division, so a height of 35 puts the caption 0.175 units down.
    placeArt(title, para["title_id"].asInt(), rowHeight / 200);
    if (auto* button = ButtonBG.get()) {
        button->addEventListener(
            Corvel::Core::Events::MouseEvent::MOUSE_UP,
            Corvel::Core::Events::EventHandlerFunction::bind(this, &PopupButtonRow::ButtonHandle));
    }
}

void PopupButtonRow::ButtonHandle() {
    if (auto* popup = Popup_Root.get()) {
        popup->DoButtonHandle(ButtonName);
    }
}

void PopupButtonRow::Dispose() {
    // With the reference cleared, a late ButtonHandle finds no popup and does nothing.
    Popup_Root = nullptr;
    PopupRow::Dispose();
}

void winImageload::init(const Corvel::Core::Utils::ParamTable&) {
    loader = makeFileReader(sceneObject());
    FileRequest request{GameData::getInstance().tujian_icon + ".png", true, true,
                        Constant::ImageServiceHost + Constant::image_Path};
    loader->read(request,
                 {[this](const std::string&) { loadCompletedHandle(); }, [this] { loadErrorHandle(); }});
}

void winImageload::loadCompletedHandle() {
    auto* images = Images.get();
    // The reader lives until the component is released, so its callback can still arrive after the
    // row was disposed.
    if (deleted() || !images || !loader) {
        return;
    }
    images->sortingLayerName = "winAd";
    images->sortingOrder = 1;
    images->mainMaterial().mainTexture = loader->texture();
}

// A missing icon leaves the row blank; the popup works as usual.
void winImageload::loadErrorHandle() {}

} // namespace windows
