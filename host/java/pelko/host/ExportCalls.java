package pelko.host;

import jp.co.vandu.lumobase.Dialog;
import jp.co.vandu.pelko.LumoMainActivity;

/** Calls the game's exports as a host does: from the calling thread and from threads of its own. */
public final class ExportCalls {
    private ExportCalls() {}

    /**
     * The host code and the dialog answers from this thread, then from two threads at once, each
     * sending its code `times` times; returns once every thread is done.
     */
    public static void fromThreads(int[] codes, int position, int dialog, int delegate, int times)
            throws InterruptedException {
        LumoMainActivity.QivCallC(codes[0]);
        Dialog.onConfirmClickListener(position, dialog, delegate);
        Thread[] threads = new Thread[2];
        for (int t = 0; t < 2; ++t) {
            final int code = codes[t + 1];
            threads[t] = new Thread(() -> {
                for (int i = 0; i < times; ++i) {
                    LumoMainActivity.QivCallC(code);
                    Dialog.onConfirmClickListener(position, dialog, delegate);
                }
            }, "host-" + t);
        }
        for (Thread t : threads) t.start();
        for (Thread t : threads) t.join();
    }

    /** The same answer twice, as a host that answers once too often. */
    public static void answerTwice(int position, int dialog, int delegate) {
        Dialog.onConfirmClickListener(position, dialog, delegate);
        Dialog.onConfirmClickListener(position, dialog, delegate);
    }
}
