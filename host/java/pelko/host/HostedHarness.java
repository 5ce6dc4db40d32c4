package pelko.host;

import pelko.engine.EngineActivity;

/**
 * The harness's replay hooks of the testing library (pelko_testing): virtual clock, seed, load
 * delay and the dump. The product library has none of them. Call them on the thread that runs the
 * frames; from another thread they wait for the next frame (the dump refuses).
 */
public final class HostedHarness {
    static {
        System.loadLibrary(EngineActivity.LIBRARY);
    }

    private HostedHarness() {}

    public static native void replay(long epochSeconds, int seed, int loadDelayFrames);
    public static native void tick();
    public static native void advance(long microseconds);
    /** 0 written, 1 not written, 2 called off the frames' thread, 3 the state holds a NaN or an infinity. */
    public static native int dump(String path, String[] hostCommands);
    /** The design area as a PNG: 0 written, 1 not, 2 called off the frames' thread. */
    public static native int screenshot(String path);
    /** The game's capture of the next frame drawn, to this absolute path. */
    public static native void capture(String path);
    public static native void end();
}
