package pelko.host;

/** An OpenGL ES 2 context on a pbuffer (Mesa, surfaceless), made current on the calling thread. */
public final class EglSurface {
    static {
        System.loadLibrary("pelko_egl");
    }

    private EglSurface() {}

    /** 0 when EGL gives none (said on standard error). */
    public static native long create(int width, int height);
    public static native void destroy(long surface);
}
