package jp.co.vandu.pelko;

import pelko.host.HostRecord;

/** The host's confirmation dialog: records each request and, when told to, presses a button. */
public final class Dialog {
    /** The button pressed for every request; negative: nobody answers. */
    public static volatile int answerPosition = -1;
    /** Answer from a thread of the dialog's own (as a UI thread would) instead of the caller's. */
    public static volatile boolean answerFromOwnThread = false;

    private Dialog() {}

    public static void showConfirm(String title, String message, int dialog, int delegate) {
        HostRecord.record("jp/co/vandu/pelko/Dialog", "showConfirm", "(Ljava/lang/String;Ljava/lang/String;II)V",
                title, message, dialog, delegate);
        final int position = answerPosition;
        if (position < 0) return;
        if (!answerFromOwnThread) {
            jp.co.vandu.lumobase.Dialog.onConfirmClickListener(position, dialog, delegate);
            return;
        }
        Thread ui = new Thread(() -> jp.co.vandu.lumobase.Dialog.onConfirmClickListener(position, dialog, delegate),
                "dialog-ui");
        ui.start();
        try {
            ui.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
