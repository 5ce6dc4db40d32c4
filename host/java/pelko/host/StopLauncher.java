package pelko.host;

import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicLong;
import jp.co.vandu.pelko.LumoMainActivity;
import pelko.engine.EngineActivity;

/**
 * Stops the game while two Java threads send it host codes, as a phone's UI thread and a video
 * module's thread may while the activity goes away; several rounds, then one more start. Loads
 * the product library. Exits 0 once every round has run.
 *
 * <pre>StopLauncher ASSETS DATA ROUNDS</pre>
 */
public final class StopLauncher {
    private StopLauncher() {}

    public static void main(String[] args) throws InterruptedException {
        int rounds = Integer.parseInt(args[2]);
        long total = 0;
        for (int r = 0; r < rounds; ++r) {
            if (!EngineActivity.nativeStart(args[0], args[1], 640, 1136)) {
                System.err.println("stop: round " + r + " did not start");
                System.exit(1);
            }
            EngineActivity.nativeFrame();
            AtomicBoolean sending = new AtomicBoolean(true);
            AtomicLong sent = new AtomicLong();
            Thread[] hosts = new Thread[2];
            for (int t = 0; t < 2; ++t) {
                hosts[t] = new Thread(() -> {
                    while (sending.get()) {
                        LumoMainActivity.QivCallC(99);
                        sent.incrementAndGet();
                    }
                }, "host-" + t);
                hosts[t].start();
            }
            while (sent.get() < 200) Thread.onSpinWait();
            for (int i = 0; i < 5; ++i) EngineActivity.nativeFrame();
            EngineActivity.nativeStop();
            long atStop = sent.get();
            while (sent.get() < atStop + 200) Thread.onSpinWait();
            sending.set(false);
            for (Thread t : hosts) t.join();
            total += sent.get();
        }
        if (!EngineActivity.nativeStart(args[0], args[1], 640, 1136)) System.exit(1);
        for (int i = 0; i < 3; ++i) EngineActivity.nativeFrame();
        EngineActivity.nativeStop();
        System.out.println("stop: " + rounds + " rounds, " + total + " codes sent");
    }
}
