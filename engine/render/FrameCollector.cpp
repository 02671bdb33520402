/*
 * Walks the object tree and turns it into one frame's draw list. Matrix, depth and the mask in
 * force travel down the recursion as arguments, and each visible renderer gets them as its context
 * before it adds triangles. Hooks met on the way are only remembered; they run once the scene's
 * items are sorted.
 */
#include "engine/render/FrameCollector.h"

#include "engine/core/Camera.h"
#include "engine/core/Renderer.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/PostRenderHook.h"
#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace engine {
namespace {

bool live(const Component& c) {
    return c.enabled() && !c.isDestroying();
}

// Masks are axis-aligned in the target: a rotated mask clips to the bounds of its rectangle.
PixelRect maskRect(const SpriteMask& mask, const Affine2& localToTarget) {
    // The pivot is a fraction of the size: size 2 with pivot 0.5 runs from -1 to 1.
    const Vec2 low{-mask.pivot.x * mask.size.x, -mask.pivot.y * mask.size.y};
    const Vec2 high = low + mask.size;
    const std::array<Vec2, 4> corners{localToTarget.apply(low), localToTarget.apply({high.x, low.y}),
                                      localToTarget.apply(high), localToTarget.apply({low.x, high.y})};
    // All four corners count, because a rotation or the flipped y axis can make a different one
    // the lowest.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Rounds the edges, not the width, so masks that share an edge meet on the same pixel: 10.4 to
    // 20.6 gives x 10 and width 11.
    const int x0 = static_cast<int>(std::lround(minX));
    const int y0 = static_cast<int>(std::lround(minY));
    return {x0, y0, static_cast<int>(std::lround(maxX)) - x0, static_cast<int>(std::lround(maxY)) - y0};
}

struct ActiveMask {
    PixelRect rect;
    bool inverted = false;
};

// Where a renderer may draw; nothing when it cannot be seen at all. With no mask above it the
// mask area is empty: visible-inside shows nothing, visible-outside shows everything.
struct Visibility {
    bool visible = true;
    std::optional<Clip> clip;
};

Visibility visibilityOf(MaskInteraction interaction, const std::optional<ActiveMask>& mask) {
    if (interaction == MaskInteraction::None) {
        return {};
    }
    const bool wantInside = interaction == MaskInteraction::VisibleInsideMask;
    if (!mask) {
        return {!wantInside, std::nullopt};
    }
    // An inverted mask swaps the two wishes: visible-inside then draws outside the rectangle, and
    // visible-outside draws inside it.
    const bool inside = wantInside != mask->inverted;
    // Only the inside of an empty rectangle hides the renderer; its outside is the whole target.
    if (inside && mask->rect.empty()) {
        return {false, std::nullopt};
    }
    return {true, Clip{mask->rect, !inside}};
}

// Holds references and plain hook pointers, so it must not outlive the frame it walks. Every root
// has to be visited before runHooks.
class FrameWalk {
  public:
    FrameWalk(const World& scene, DrawList& target) : world(scene), list(target) {}

    // World z follows the object's own formula: each parent adds its z and scales the child's.
    void visit(const SceneObject& object, const Affine2& parentMatrix, float parentZ, float parentZScale,
               std::optional<ActiveMask> mask) {
        // Returning here skips the children too, so an inactive object hides its whole subtree,
        // while a disabled component drops out alone.
        if (!object.activeSelf() || object.isDestroying()) {
            return;
        }
        const Affine2 matrix = parentMatrix * object.localMatrix();
        const Affine2 toTarget = list.worldToTarget() * matrix;
        // With parent z 5, parent scale 2 and local z 3 the result is 11; a z scale of 0.5 on this
        // object then passes 1 to its children.
        const float z = parentZ + object.localPosition().z * parentZScale;
        // Masks get their own pass so that one listed after a renderer still clips it. The
        // parameter is a copy, so a mask reaches this object and its descendants but not its
        // siblings. A new mask replaces the inherited one instead of intersecting it, and the last
        // live one on an object wins.
        for (auto& c : object.components()) {
            if (const SpriteMask* m = c->asSpriteMask(); m && live(*m)) {
                mask = ActiveMask{maskRect(*m, toTarget), m->inverted};
            }
        }
        for (auto& c : object.components()) {
            if (!live(*c)) {
                continue;
            }
            if (const Renderer* r = c->asRenderer()) {
                collect(*r, matrix, toTarget, z, mask);
            } else if (PostRenderHook* hook = c->asPostRenderHook(); hook && hook->draw) {
                hooks.push_back(hook);
            }
        }
        const float childZScale = parentZScale * object.localScale().z;
        for (auto& child : object.children()) {
            visit(*child, matrix, z, childZScale, mask);
        }
    }

    void runHooks() {
        ImmediateDraw draw(list);
        for (PostRenderHook* hook : hooks) {
            hook->draw(draw);
        }
    }

  private:
    void collect(const Renderer& renderer, const Affine2& matrix, const Affine2& toTarget, float z,
                 const std::optional<ActiveMask>& mask) {
        Visibility visibility = visibilityOf(renderer.maskInteraction, mask);
        if (!visibility.visible) {
            return;
        }
        // The sequence given here does not matter, since addTriangles sets it for each item.
        const SortKey key{world.sortingLayerIndex(renderer.sortingLayerName), renderer.sortingOrder, z, 0};
        list.setContext({matrix, toTarget, key, visibility.clip});
        renderer.collect(list);
    }

    const World& world;
    DrawList& list;
    std::vector<PostRenderHook*> hooks;
};

} // namespace

Affine2 viewToTarget(const Rect& view, Vec2 targetSize) {
    const float sx = view.width > 0 ? targetSize.x / view.width : 0;
    const float sy = view.height > 0 ? targetSize.y / view.height : 0;
    // Flips y so that the view's lower edge lands on the target's bottom row. For a view at (-5,
    // -5) of size 10x10 on 100x100 pixels, world (-5, -5) maps to (0, 100) and (5, 5) to (100, 0).
    return {sx, 0, 0, -sy, -view.x * sx, targetSize.y + view.y * sy};
}

void collectFrame(const World& world, DrawList& list, Vec2 targetSize) {
    const Camera* camera = world.mainCamera();
    // Called even without a camera, so the previous frame's items are cleared.
    list.begin(camera ? viewToTarget(camera->viewRect(), targetSize) : Affine2{}, targetSize);
    if (!camera) {
        return;
    }
    FrameWalk walk(world, list);
    for (auto& root : world.roots()) {
        walk.visit(*root, Affine2{}, 0, 1, std::nullopt);
    }
    list.sort();
    walk.runHooks();
}

} // namespace engine
