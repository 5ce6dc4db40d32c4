package pelko.host;

/** The harness's replay hooks in the game library: virtual clock, seed, load delay and the dump. */
public final class HostedHarness {
    static {
        System.loadLibrary("pelko");
    }

    private HostedHarness() {}

    public static native void replay(long epochSeconds, int seed, int loadDelayFrames);
    public static native void tick();
    public static native void advance(long microseconds);
    /** 0 written, 1 not written, 3 the state holds a NaN or an infinity. */
    public static native int dump(String path, String[] hostCommands);
    public static native void end();
}
