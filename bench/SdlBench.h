// What the SDL draw benchmarks share: SDL's offscreen video driver with its OpenGL renderer (Mesa
// llvmpipe with a fixed thread count), the check that SDL did not fall back to the software
// renderer, frame completion, the ratio of medians over rounds that alternate in one run, and
// the raw side: the director's commands replayed in SDL_RenderGeometry batches, pixels compared.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/CheckedMain.h"
#include "engine/backend/sdl/SdlGraphicsBackend.h"
#include "engine/core/Director.h"
#include "engine/shell/HeadlessShell.h"

namespace sdl_bench {

// Before SDL starts. LP_NUM_THREADS is 2 unless set, so runs on different machines compare.
inline void useOffscreenGl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "2", 0);
}

// A window on the OpenGL renderer; null, with `error` set, when SDL gives none or falls back to the
// software renderer, whose timings would mean nothing here.
inline std::unique_ptr<engine::SdlGraphicsBackend> openGlBackend(std::string& error) {
    auto backend = engine::SdlGraphicsBackend::createWindowed();
    if (!backend) {
        error = "no SDL window";
        return nullptr;
    }
    std::printf("video driver: %s, renderer: %s, LP_NUM_THREADS=%s\n", SDL_GetCurrentVideoDriver(),
                backend->rendererName().c_str(), getenv("LP_NUM_THREADS"));
    if (backend->isSoftwareRenderer()) {
        error = "SDL fell back to the software renderer (" + backend->rendererName() +
                "): is Mesa's libgl1-mesa-dri installed?";
        return nullptr;
    }
    return backend;
}

// Waits for the GPU to finish the frame, so that each iteration pays for its own drawing.
inline void finishFrame(SDL_Renderer* r) {
    uint32_t pixel;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

struct Side {
    const char* name;
    void (*run)(benchmark::State&);
};

// Each round runs every side once, so that all see the same machine state. --check: one round of
// one iteration.
inline void registerRounds(int rounds, std::initializer_list<Side> sides) {
    const bool check = bench_check::checkOnly();
    for (int round = 0; round < (check ? 1 : rounds); ++round)
        for (const Side& side : sides) {
            auto* b = benchmark::RegisterBenchmark(side.name, side.run)->Unit(benchmark::kMicrosecond);
            if (check)
                b->Iterations(1);
            else
                b->MinTime(0.3);
        }
}

// Collects each run's time per iteration for the ratio.
class RatioReporter : public bench_check::CheckedReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) {
                times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
                cpuTimes[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
            }
        CheckedReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::vector<double>> cpuTimes;
};

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Prints the wall-time and CPU-time ratios of two sides' medians; false when either did not run
// (filtered out).
inline bool printRatio(RatioReporter& reporter, const std::string& over, const std::string& under,
                       const char* label, double target) {
    auto& t = reporter.times;
    if (t[over].empty() || t[under].empty()) return false;
    double ratio = median(t[over]) / median(t[under]);
    auto& c = reporter.cpuTimes;
    double cpuRatio = median(c[over]) / median(c[under]);
    std::printf("%s, wall time: %.3f (median of %zu rounds; target <= %.2f: %s)\n", label, ratio,
                t[over].size(), target, ratio <= target ? "met" : "NOT met");
    std::printf("%s, main-thread CPU time: %.3f\n", label, cpuRatio);
    return true;
}

// Consecutive quads of one texture and blend mode: one SDL_RenderGeometry call.
struct Batch {
    SDL_Texture* texture;  // null: plain colour quads
    SDL_BlendMode mode;
    int first;  // quad index into the vertices
    int quads;
};

// One frame of the scene's commands in window pixels.
struct RawFrame {
    SDL_Rect clip;  // the design area in the window, as the backend clips to it
    std::vector<SDL_Vertex> vertices;
    std::vector<Batch> batches;
    size_t quads() const { return vertices.size() / 4; }
};

// The director's last commands in window pixels, placed as the backend places them; `indices`
// grows to cover every quad (0, 1, 2, 0, 2, 3 of each).
inline RawFrame captureRawFrame(engine::SdlGraphicsBackend& backend, std::vector<int>& indices) {
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    auto* renderer = static_cast<SDL_Renderer*>(backend.sdlRenderer());
    int outW = backend.windowWidth(), outH = backend.windowHeight();
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const float pixelRatio = static_cast<float>(outW) / static_cast<float>(backend.windowWidth());
    const float s = view->getScale() * pixelRatio;
    const float ox = view->getViewportOrigin().x * pixelRatio;
    const float oy =
        (view->getViewportOrigin().y + view->getDesignResolutionSize().height * view->getScale()) *
        pixelRatio;
    RawFrame f;
    const engine::Size design = view->getDesignResolutionSize();
    const float left = view->getViewportOrigin().x * pixelRatio,
                top = view->getViewportOrigin().y * pixelRatio;
    f.clip = {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), 0, 0};
    f.clip.w = static_cast<int>(std::lround(left + design.width * s)) - f.clip.x;
    f.clip.h = static_cast<int>(std::lround(top + design.height * s)) - f.clip.y;
    f.clip.x = std::max(f.clip.x, 0);
    f.clip.y = std::max(f.clip.y, 0);
    f.clip.w = std::min(f.clip.w, outW - f.clip.x);
    f.clip.h = std::min(f.clip.h, outH - f.clip.y);
    for (const engine::DrawCommand& cmd : engine::Director::getInstance()->getLastCommands()) {
        if (cmd.color.a == 0) continue;  // the backend skips these too
        // The texture (an atlas page for a small picture), region, colour and blend mode the
        // backend draws with.
        engine::SdlGraphicsBackend::ResolvedCommand r;
        if (!backend.resolveCommand(cmd, f.batches.empty() ? nullptr : f.batches.back().texture, r)) continue;
        auto* texture = static_cast<SDL_Texture*>(r.texture);
        const auto mode = static_cast<SDL_BlendMode>(r.blendMode);
        if (f.batches.empty() || f.batches.back().texture != texture || f.batches.back().mode != mode)
            f.batches.push_back({texture, mode, static_cast<int>(f.vertices.size() / 4), 0});
        ++f.batches.back().quads;
        const SDL_Color c{r.color[0], r.color[1], r.color[2], r.color[3]};
        for (int i = 0; i < 4; ++i)
            f.vertices.push_back(
                {{ox + cmd.pos[i].x * s, oy - cmd.pos[i].y * s}, c, {r.uv[2 * i], r.uv[2 * i + 1]}});
    }
    while (indices.size() < f.quads() * 6) {
        const int base = static_cast<int>(indices.size() / 6 * 4);
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    return f;
}

// Batches are handed to a GL driver as the backend hands them over, so that both sides do the
// same work.
inline void drawRawFrame(SDL_Renderer* renderer, const RawFrame& f, const std::vector<int>& indices) {
    // Looked up once per renderer, outside the measured frames' work.
    static SDL_Renderer* known = nullptr;
    static void (*glFlush)() = nullptr;
    if (renderer != known) {
        SDL_RendererInfo info;
        const bool gl = SDL_GetRendererInfo(renderer, &info) == 0 &&
                        (std::strcmp(info.name, "opengl") == 0 || std::strcmp(info.name, "opengles2") == 0);
        glFlush = gl ? reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush")) : nullptr;
        known = renderer;
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderSetClipRect(renderer, &f.clip);
    size_t waiting = 0;
    for (size_t i = 0; i < f.batches.size(); ++i) {
        const Batch& b = f.batches[i];
        if (b.texture)
            SDL_SetTextureBlendMode(b.texture, b.mode);
        else
            SDL_SetRenderDrawBlendMode(renderer, b.mode);
        SDL_RenderGeometry(renderer, b.texture, &f.vertices[static_cast<size_t>(b.first) * 4], b.quads * 4,
                           indices.data(), b.quads * 6);
        waiting += static_cast<size_t>(b.quads);
        if (glFlush && i + 1 < f.batches.size() && waiting >= engine::SdlGraphicsBackend::kHandOverQuads) {
            SDL_RenderFlush(renderer);
            glFlush();
            waiting = 0;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Pixels that differ between the backend's picture of its last frame and `f` drawn raw.
inline long rawFramePixelsOff(engine::SdlGraphicsBackend& backend, const RawFrame& f,
                              const std::vector<int>& indices) {
    auto* renderer = static_cast<SDL_Renderer*>(backend.sdlRenderer());
    engine::ImageData scene;
    if (!backend.readFrame(scene)) return -1;
    drawRawFrame(renderer, f, indices);
    std::vector<uint32_t> raw(static_cast<size_t>(scene.width) * scene.height);
    const int read =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, raw.data(), scene.width * 4);
    SDL_RenderPresent(renderer);
    if (read != 0) return -1;
    long off = 0;
    for (size_t i = 0; i < raw.size(); ++i) off += std::memcmp(&raw[i], &scene.rgba[i * 4], 4) != 0;
    return off;
}

// The window pixels a frame's blended (or unblended) quads cover, each quad clipped to the frame's
// clip rectangle.
inline double coveredPixels(const RawFrame& f, bool blended) {
    struct P {
        float x, y;
    };
    // One side of the clip rectangle: keeps the part of the polygon where inside() holds.
    auto clip = [](const std::vector<P>& in, auto inside, auto cut) {
        std::vector<P> out;
        for (size_t i = 0; i < in.size(); ++i) {
            const P& a = in[i];
            const P& b = in[(i + 1) % in.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) out.push_back(cut(a, b));
        }
        return out;
    };
    const float x0 = static_cast<float>(f.clip.x), y0 = static_cast<float>(f.clip.y);
    const float x1 = x0 + static_cast<float>(f.clip.w), y1 = y0 + static_cast<float>(f.clip.h);
    auto atX = [](float x) {
        return [x](const P& a, const P& b) { return P{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    auto atY = [](float y) {
        return [y](const P& a, const P& b) { return P{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    double total = 0;
    for (const Batch& b : f.batches) {
        if ((b.mode != SDL_BLENDMODE_NONE) != blended) continue;
        for (int q = b.first; q < b.first + b.quads; ++q) {
            std::vector<P> poly;
            for (int i = 0; i < 4; ++i) {
                const SDL_FPoint& v = f.vertices[static_cast<size_t>(q) * 4 + i].position;
                poly.push_back({v.x, v.y});
            }
            poly = clip(
                poly, [x0](const P& p) { return p.x >= x0; }, atX(x0));
            poly = clip(
                poly, [x1](const P& p) { return p.x <= x1; }, atX(x1));
            poly = clip(
                poly, [y0](const P& p) { return p.y >= y0; }, atY(y0));
            poly = clip(
                poly, [y1](const P& p) { return p.y <= y1; }, atY(y1));
            double twice = 0;
            for (size_t i = 0; i < poly.size(); ++i) {
                const P& a = poly[i];
                const P& c = poly[(i + 1) % poly.size()];
                twice += static_cast<double>(a.x) * c.y - static_cast<double>(c.x) * a.y;
            }
            total += std::abs(twice) / 2;
        }
    }
    return total;
}

// The fill floor of a frame: its unblended, then its blended pixels as whole-window quads of one
// of its textures (the last of each a part of a window high), after the same clear. No frame that
// fills as many pixels the same ways can draw much faster.
inline RawFrame fillFloorFrame(const RawFrame& f, int outW, int outH) {
    RawFrame floor;
    floor.clip = {0, 0, outW, outH};
    SDL_Texture* texture = nullptr;
    for (const Batch& b : f.batches)
        if (b.texture) texture = b.texture;
    const double window = static_cast<double>(outW) * outH;
    for (const bool blended : {false, true}) {
        double left = coveredPixels(f, blended);
        const int first = static_cast<int>(floor.vertices.size() / 4);
        int quads = 0;
        while (left > 0.5) {
            const float h = static_cast<float>(std::min(1.0, left / window) * outH);
            const float w = static_cast<float>(outW);
            const SDL_Color c{255, 255, 255, 255};
            floor.vertices.push_back({{0, 0}, c, {0, 0}});
            floor.vertices.push_back({{w, 0}, c, {1, 0}});
            floor.vertices.push_back({{w, h}, c, {1, 1}});
            floor.vertices.push_back({{0, h}, c, {0, 1}});
            left -= window;
            ++quads;
        }
        if (quads > 0)
            floor.batches.push_back(
                {texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE, first, quads});
    }
    return floor;
}

// A draw benchmark's house, its start: a GL window's backend, a shell drawing with it and a view
// named `title`. Null, with `error`, when either cannot be made.
inline engine::GLView* openHouse(std::unique_ptr<engine::SdlGraphicsBackend>& backend,
                                 std::unique_ptr<engine::HeadlessShell>& shell, engine::ShellOptions options,
                                 const std::string& title, std::string& error) {
    backend = openGlBackend(error);
    if (!backend) return nullptr;
    // Before any picture loads, so that the pictures become SDL textures.
    options.graphics = backend.get();
    shell = std::make_unique<engine::HeadlessShell>(std::move(options));
    if (!shell->ok()) {
        error = "no temporary folder";
        return nullptr;
    }
    engine::GLView* view = engine::GLView::create(title);
    engine::Director::getInstance()->setOpenGLView(view);
    return view;
}

// Whether the raw side drew as many quads as the scene's frame; else false with `error`.
inline bool sameQuadCount(const RawFrame& raw, const engine::SdlGraphicsBackend& backend, const char* what,
                          std::string& error) {
    if (raw.quads() == backend.lastDrawCount()) return true;
    error = std::string(what) + " has " + std::to_string(raw.quads()) + " quads, the scene frame drew " +
            std::to_string(backend.lastDrawCount());
    return false;
}

// The house's end: the scene's nodes, the view, the shell (store, backends, clock, seed), then the
// window's backend.
inline void closeHouse(std::unique_ptr<engine::SdlGraphicsBackend>& backend,
                       std::unique_ptr<engine::HeadlessShell>& shell) {
    engine::Director* director = engine::Director::getInstance();
    director->purge();
    director->setOpenGLView(nullptr);
    shell.reset();
    backend.reset();
}

}  // namespace sdl_bench
