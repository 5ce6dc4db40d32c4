// The host side's GL context for the JVM tests (pelko.host.EglSurface): what a phone's GL view
// gives its render thread, here from Mesa on the surfaceless platform (a pbuffer, llvmpipe), as
// OpenJDK has no EGL binding. Not part of the game's library.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <jni.h>

#include <cstdint>
#include <cstdio>

namespace {

struct Surface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

EGLDisplay surfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

void destroy(Surface* s) {
    if (s->display != EGL_NO_DISPLAY) {
        eglMakeCurrent(s->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (s->context != EGL_NO_CONTEXT) eglDestroyContext(s->display, s->context);
        if (s->surface != EGL_NO_SURFACE) eglDestroySurface(s->display, s->surface);
    }
    delete s;
}

}  // namespace

extern "C" {

// A pbuffer of width × height with an OpenGL ES 2 context, current on the calling thread; 0 (and
// a line on standard error) when EGL cannot give one.
JNIEXPORT jlong JNICALL Java_pelko_host_EglSurface_create(JNIEnv*, jclass, jint width, jint height) {
    auto* s = new Surface();
    s->display = surfacelessDisplay();
    EGLint major = 0, minor = 0;
    if (s->display == EGL_NO_DISPLAY || !eglInitialize(s->display, &major, &minor)) {
        std::fprintf(stderr, "egl: no surfaceless display (0x%x)\n", static_cast<unsigned>(eglGetError()));
        s->display = EGL_NO_DISPLAY;
        destroy(s);
        return 0;
    }
    const EGLint config[] = {EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES2_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_ALPHA_SIZE,
                             8,
                             EGL_NONE};
    EGLConfig chosen = nullptr;
    EGLint count = 0;
    const EGLint pbuffer[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(s->display, config, &chosen, 1, &count) ||
        count < 1 || (s->surface = eglCreatePbufferSurface(s->display, chosen, pbuffer)) == EGL_NO_SURFACE ||
        (s->context = eglCreateContext(s->display, chosen, EGL_NO_CONTEXT, version)) == EGL_NO_CONTEXT ||
        !eglMakeCurrent(s->display, s->surface, s->surface, s->context)) {
        std::fprintf(stderr, "egl: no OpenGL ES 2 pbuffer context (0x%x)\n",
                     static_cast<unsigned>(eglGetError()));
        destroy(s);
        return 0;
    }
    return static_cast<jlong>(reinterpret_cast<intptr_t>(s));
}

// Released from the calling thread and destroyed, as a phone's GL view does on pause.
JNIEXPORT void JNICALL Java_pelko_host_EglSurface_destroy(JNIEnv*, jclass, jlong handle) {
    if (handle != 0) destroy(reinterpret_cast<Surface*>(static_cast<intptr_t>(handle)));
}

}  // extern "C"
