#pragma once

// Quad batching for a GPU renderer: consecutive quads of one texture (and blend mode, where the
// mode needs a blend function of its own) wait here to go to the driver as one draw call, with
// the index list that makes each quad two triangles. The vertex type is the renderer's.

#include <cstddef>
#include <vector>

namespace engine::gpu {

template <class Vertex>
class QuadBatch {
public:
    // What a batch draws with; `texture` is the renderer's, null for no texture.
    struct Key {
        void* texture = nullptr;
        bool additive = false;
    };

    // Starts a draw: nothing waits, no batch counted.
    void begin() {
        vertices_.clear();
        key_ = Key{};
        batches_ = 0;
        unhanded_ = 0;
    }
    // Whether a quad drawn with `key` must wait for the quads before it to be sent. With one blend
    // function for every mode (premultiplied colour) only the texture ends a batch.
    bool ends(const Key& key, bool modeSplits) const {
        return !vertices_.empty() &&
               (key.texture != key_.texture || (modeSplits && key.additive != key_.additive));
    }
    // The key of the quads waiting, or of the last quad added (kept after a send).
    const Key& key() const { return key_; }
    void setKey(const Key& key) { key_ = key; }
    void add(const Vertex (&quad)[4]) { vertices_.insert(vertices_.end(), quad, quad + 4); }

    bool empty() const { return vertices_.empty(); }
    size_t quads() const { return vertices_.size() / 4; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    // Corners 0 1 2 and 0 2 3 of each waiting quad.
    const std::vector<int>& indices() {
        while (indices_.size() < quads() * 6) {
            const int base = static_cast<int>(indices_.size() / 6 * 4);
            for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
        }
        return indices_;
    }
    // Called once the waiting quads went to the driver. True when the renderer should hand the
    // frame so far to the GPU now: `handOver` quads (0 = never) were sent since the last time
    // and this is not the frame's last batch, which goes with the present.
    bool sent(bool last, size_t handOver) {
        ++batches_;
        unhanded_ += quads();
        vertices_.clear();
        if (handOver == 0 || last || unhanded_ < handOver) return false;
        unhanded_ = 0;
        return true;
    }
    // A quad the renderer drew on its own, outside a batch.
    void countSingle() { ++batches_; }
    // Draw calls of the current (or last) draw.
    size_t batches() const { return batches_; }

private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    Key key_;
    size_t batches_ = 0;
    size_t unhanded_ = 0;
};

}  // namespace engine::gpu
