/*
 * Activates the entry of Objects at the chosen index and deactivates the others; an index outside
 * the list hides them all, and empty references are skipped.
 */
#include "windows/MultipleView.h"

#include "engine/core/SceneObject.h"

namespace windows {

void MultipleView::init(std::int32_t index) {
    SetView(index);
}

void MultipleView::SetView(std::int32_t Id) {
    Index = Id;
    for (std::size_t i = 0; i < Objects.size(); ++i) {
        if (auto* object = Objects[i].get()) {
            object->setActive(static_cast<std::int32_t>(i) == Index);
        }
    }
}

} // namespace windows
