package jp.co.vandu.lumobase;

/** Where the host's dialog answers go back to the native side. */
public final class Dialog {
    private Dialog() {}

    public static native void onConfirmClickListener(int position, int dialog, int delegate);
}
