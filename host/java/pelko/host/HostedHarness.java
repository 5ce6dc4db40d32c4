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
    public static native void end();
}
