package pelko.engine;

/**
 * Drives the native game as a phone's activity does; the thread that starts it runs its frames.
 * Loads the product library "pelko", or the one the system property pelko.library names (the
 * tests' "pelko_testing", the same game with the harness's hooks).
 */
public final class EngineActivity {
    public static final String LIBRARY = System.getProperty("pelko.library", "pelko");

    static {
        System.loadLibrary(LIBRARY);
    }

    private EngineActivity() {}

    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    /** Start: the asset pack, the writable folder ("" for the default) and the screen in pixels. */
    public static native boolean nativeStart(String assets, String writable, int width, int height);
    /**
     * The GL view's context is current on this thread, new or again, at this size and density
     * (screen pixels per density-independent unit): call it where a phone's renderer gets
     * onSurfaceCreated and onSurfaceChanged.
     */
    public static native void nativeSurface(int width, int height, float density);
    /** One frame, drawn into the OpenGL ES 2 context current on this thread; false once the game has ended. */
    public static native boolean nativeFrame();
    /** Screen pixels, origin top left. */
    public static native void nativeTouch(int phase, int id, float x, float y);
    public static native void nativeBack();
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeStop();
}
