package pelko.host;

import pelko.engine.EngineActivity;

/**
 * Starts the game with none of the host application's classes on the class path and runs it for
 * the given number of frames: every host call the game makes finds its class missing.
 */
public final class BareLauncher {
    private BareLauncher() {}

    public static void main(String[] args) {
        if (!EngineActivity.nativeStart(args[0], args[1], 640, 1136)) System.exit(1);
        long frames = Long.parseLong(args[2]);
        for (long i = 0; i < frames; ++i) EngineActivity.nativeFrame();
        EngineActivity.nativeStop();
    }
}
