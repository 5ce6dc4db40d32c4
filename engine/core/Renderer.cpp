/*
 * Turns a scene tree into a flat, ordered list of quads for the backend. A recursive visit records
 * each node with its world transform and effective opacity, a stable sort then applies global z,
 * and each entry becomes one draw command. The node-only collection shares the visit and the sort,
 * so both orders agree.
 */
#include "engine/core/Renderer.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

namespace engine {

// Defined here, with the class, so its type information lives in the core and not in the asset
// module built above it.
Texture2D::~Texture2D() {
    // Without a backend there is nothing to give the handle back to.
    if (handle_)
        if (GraphicsBackend* b = Director::getInstance()->getBackend()) b->destroyTexture(handle_);
}

namespace {

struct Visited {
    Node* node;
    Affine world;
    int opacity;
};

// In-order visit: children with negative local z, the node, then the rest; an invisible node
// hides its subtree from drawing.
void visit(Node* n, const Affine& parentWorld, int parentOpacity, bool parentCascades, bool drawOnly,
           std::vector<Visited>& out) {
    // With drawOnly off, invisible and non-drawable nodes are recorded too.
    if (drawOnly && !n->isVisible()) return;
    Affine world = parentWorld * n->getNodeToParentTransform();
    // Opacity 128 under a cascading parent at 128 gives 128 * 128 / 255 = 64; without cascading it
    // stays 128.
    int opacity = parentCascades ? n->getOpacity() * parentOpacity / 255 : n->getOpacity();
    // Must come before the loops, which split the children at the first z that is not negative.
    n->sortChildrenIfNeeded();
    const auto& kids = n->getChildren();
    size_t i = 0;
    bool cascade = n->isCascadeOpacityEnabled();
    int passOn = cascade ? opacity : 255;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        visit(kids[i], world, passOn, cascade, drawOnly, out);
    if (!drawOnly || n->isDrawable()) out.push_back({n, world, opacity});
    for (; i < kids.size(); ++i) visit(kids[i], world, passOn, cascade, drawOnly, out);
}

void sortByGlobalZ(std::vector<Visited>& v) {
    // Stability keeps equal global z in visit order. Each node is placed by its own value; a
    // parent's does not carry over to its children.
    std::stable_sort(v.begin(), v.end(), [](const Visited& a, const Visited& b) {
        return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
    });
}

Color4B finalColor(const Node* n, int opacity) {
    const Color3B& c = n->getColor();
    return Color4B{c.r, c.g, c.b, static_cast<uint8_t>(std::clamp(opacity, 0, 255))};
}

bool spriteCommand(const Sprite* s, const Visited& v, DrawCommand& cmd) {
    Texture2D* tex = s->getTexture();
    // Also keeps the texture size divisions below from dividing by zero.
    if (!tex || tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) return false;
    const Size& content = s->getContentSize();
    const Size& trimmed = s->getTrimmedSize();
    float tw = trimmed.width, th = trimmed.height;
    // The trimmed picture is centred in the content box, then shifted. Content width 100, trimmed
    // 60 and offset 5 give x0 = 20 + 5 = 25; flipped, it becomes 100 - (25 + 60) = 15.
    float x0 = (content.width - tw) / 2.0f + s->getOffset().x;
    float y0 = (content.height - th) / 2.0f + s->getOffset().y;
    if (s->isFlippedX()) x0 = content.width - (x0 + tw);
    cmd.pos[0] = v.world.apply({x0, y0});
    cmd.pos[1] = v.world.apply({x0 + tw, y0});
    cmd.pos[2] = v.world.apply({x0 + tw, y0 + th});
    cmd.pos[3] = v.world.apply({x0, y0 + th});

    float W = static_cast<float>(tex->getPixelsWide());
    float H = static_cast<float>(tex->getPixelsHigh());
    const Rect& r = s->getTextureRect();
    Vec2 bl, br, tr, tl;
    if (s->isTextureRectRotated()) {
        // Stored turned 90° clockwise: the picture's left column is the region's top row.
        bl = {r.origin.x / W, r.origin.y / H};
        // In a turned region the extents trade places: it is th wide and tw high in the texture.
        br = {r.origin.x / W, (r.origin.y + tw) / H};
        tr = {(r.origin.x + th) / W, (r.origin.y + tw) / H};
        tl = {(r.origin.x + th) / W, r.origin.y / H};
    } else {
        bl = {r.origin.x / W, (r.origin.y + th) / H};
        br = {(r.origin.x + tw) / W, (r.origin.y + th) / H};
        tr = {(r.origin.x + tw) / W, r.origin.y / H};
        tl = {r.origin.x / W, r.origin.y / H};
    }
    // Swapping left and right mirrors the picture itself; the quad's place was already mirrored
    // through x0.
    if (s->isFlippedX()) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    cmd.uv[0] = bl;
    cmd.uv[1] = br;
    cmd.uv[2] = tr;
    cmd.uv[3] = tl;
    cmd.texture = tex->getHandle();
    cmd.additive = s->isAdditive();
    return true;
}

}  // namespace

void collectVisitOrder(Node* root, std::vector<Node*>& out, bool drawableOnly) {
    std::vector<Visited> v;
    if (root) visit(root, Affine{}, 255, false, drawableOnly, v);
    sortByGlobalZ(v);
    out.clear();
    out.reserve(v.size());
    for (auto& e : v) out.push_back(e.node);
}

void collectDrawCommands(Scene* scene, std::vector<DrawCommand>& out) {
    out.clear();
    if (!scene) return;
    // Kept between calls so that its storage is reused from frame to frame.
    static thread_local std::vector<Visited> v;
    v.clear();
    visit(scene, Affine{}, 255, false, true, v);
    sortByGlobalZ(v);
    for (const Visited& e : v) {
        DrawCommand cmd;
        cmd.node = e.node;
        cmd.color = finalColor(e.node, e.opacity);
        auto* s = dynamic_cast<const Sprite*>(e.node);
        if (s && !s->isPlainQuad()) {
            // A sprite with no usable texture gets no command at all.
            if (!spriteCommand(s, e, cmd)) continue;
        } else {
            // Other drawables and plain-quad sprites cover their whole content box, and texture
            // stays null.
            const Size& cs = e.node->getContentSize();
            cmd.pos[0] = e.world.apply({0, 0});
            cmd.pos[1] = e.world.apply({cs.width, 0});
            cmd.pos[2] = e.world.apply({cs.width, cs.height});
            cmd.pos[3] = e.world.apply({0, cs.height});
        }
        out.push_back(cmd);
    }
}

}  // namespace engine
