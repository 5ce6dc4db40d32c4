package jp.co.vandu.pelko.adaptors;

/** Closes a shown ad from a thread of its own, as an ad network's UI would. */
public final class AdCloser {
    /** False: the ads stay up and nobody reports a close. */
    public static volatile boolean closeOnShow = true;

    private AdCloser() {}

    static void close(String threadName, Runnable report) {
        if (!closeOnShow) return;
        Thread ui = new Thread(report, threadName);
        ui.start();
        try {
            ui.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
